// The best-quality reduction and its parts: the nearest-entry search against the plain linear
// one, Wu's boxes, the k-means refinement, and whole reductions against the Standard method.
#include "convert/palette_reduction/best_quantizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "convert/colour_tables.h"
#include "convert/palette_reduction/continuous_kmeans.h"
#include "convert/palette_reduction/kmeans_refine.h"
#include "convert/palette_reduction/nearest_entry.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "convert/palette_reduction/weighted_colours.h"
#include "convert/palette_reduction/wu_quantizer.h"
#include "reduction_test_support.h"

namespace {

std::set<uint32_t> ConvertedColours(const TestImage& image) {
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t word = image.Get(x, y);
            if (!IsTransparent(word)) {
                colours.insert(ConvertColour(word, nullptr));
            }
        }
    }
    return colours;
}

WeightedColours RandomColours(std::mt19937& random, int count, int high) {
    WeightedColours colours;
    std::set<uint32_t> seen;
    while (int(colours.colours.size()) < count) {
        uint32_t c = Entry(int32_t(random() % uint32_t(high)), int32_t(random() % uint32_t(high)),
                           int32_t(random() % uint32_t(high)));
        if (seen.insert(c).second) {
            colours.colours.push_back(c);
            colours.weights.push_back(1 + random() % 50);
        }
    }
    return colours;
}
}  // namespace

// The pruned search must choose exactly what the linear scan chooses, ties to the later entry
// included (palettes with repeated entries and colours halfway between two).
TEST(BestQuantizer, NearestEntriesEqualThePlainLinearSearch) {
    std::mt19937 random(3);
    for (int round = 0; round < 40; ++round) {
        const int high = round % 2 == 0 ? 32 : 256;
        WeightedColours colours = RandomColours(random, 300, high);
        std::vector<uint32_t> palette(40);
        for (uint32_t& e : palette) {
            e = Entry(int32_t(random() % uint32_t(high)), int32_t(random() % uint32_t(high)),
                      int32_t(random() % uint32_t(high)), round % 3 == 0 ? 0x80 : 0xFF);
        }
        palette[7] = palette[21];  // a repeated entry: the later one must win
        // Wide ranges and a bank's worth or fewer (searched another way).
        const int32_t from = round % 5,
                      to = (round / 2) % 2 == 1 ? from + 1 + round % 20 : 40 - round % 7;
        std::vector<int32_t> fast = NearestEntriesOf(colours.colours, palette, from, to);
        for (size_t i = 0; i < colours.colours.size(); ++i) {
            ASSERT_EQ(fast[i], NearestEntry(colours.colours[i], palette, from, to, INT_MAX))
                << "round " << round << " colour " << i;
        }
    }
}

// After entries moved, searching only the colours whose entry moved (and the moved entries for
// the others) chooses exactly what a search of every entry chooses.
TEST(BestQuantizer, NearestAfterMovesEqualsTheWholeSearch) {
    std::mt19937 random(8);
    for (int round = 0; round < 40; ++round) {
        const int high = round % 3 == 0 ? 256 : 32;
        WeightedColours colours = RandomColours(random, 400, high);
        const int32_t entries = round % 2 == 0 ? 12 : 120, from = round % 4;
        std::vector<uint32_t> palette(static_cast<size_t>(entries));
        for (uint32_t& e : palette) {
            e = Entry(int32_t(random() % uint32_t(high)), int32_t(random() % uint32_t(high)),
                      int32_t(random() % uint32_t(high)));
        }
        const std::vector<int32_t> before =
            NearestEntriesOf(colours.colours, palette, from, entries);
        std::vector<int32_t> moved;
        for (int32_t k = 0; k < 1 + round % 9; ++k) {
            const int32_t e = from + int32_t(random() % uint32_t(entries - from));
            if (std::find(moved.begin(), moved.end(), e) == moved.end()) {
                moved.push_back(e);
            }
            // Moved a little, onto another entry (a tie), or far.
            palette[size_t(e)] = k % 3 == 1 ? palette[size_t(from)]
                                            : Entry(int32_t(random() % uint32_t(high)),
                                                    int32_t(random() % uint32_t(high)), 3);
        }
        const std::vector<int32_t> after =
            NearestAfterMoves(colours.colours, palette, from, entries, before, moved);
        for (size_t i = 0; i < colours.colours.size(); ++i) {
            ASSERT_EQ(after[i], NearestEntry(colours.colours[i], palette, from, entries, INT_MAX))
                << "round " << round << " colour " << i;
        }
    }
}

TEST(BestQuantizer, WuKeepsColoursThatFitAndSplitsSeparateClusters) {
    // Fewer colours than wanted: each is a box of its own, so the palette is the colours.
    WeightedColours few{{Entry(1, 2, 3), Entry(30, 0, 9), Entry(5, 5, 5), Entry(0, 31, 31)},
                        {4, 1, 9, 2}};
    std::vector<uint32_t> palette = WuPalette(few, 8);
    EXPECT_EQ(std::set<uint32_t>(palette.begin(), palette.end()),
              std::set<uint32_t>(few.colours.begin(), few.colours.end()));
    // Two far clusters and two colours: each colour is its cluster's weighted mean, rounded.
    // Dark: (2,2,2) x3 and (4,2,2) x1 -> red 10/4 = 2.5 -> 3. Light: (28,30,30) and (30,30,30).
    WeightedColours clusters{{Entry(2, 2, 2), Entry(4, 2, 2), Entry(28, 30, 30), Entry(30, 30, 30)},
                             {3, 1, 1, 1}};
    palette = WuPalette(clusters, 2);
    EXPECT_EQ(std::set<uint32_t>(palette.begin(), palette.end()),
              (std::set<uint32_t>{Entry(3, 2, 2), Entry(29, 30, 30)}));
}

TEST(BestQuantizer, RefinementNeverLosesAndKeepsFixedEntries) {
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        WeightedColours colours = RandomColours(random, 500, 32);
        std::vector<uint32_t> palette(32);
        for (uint32_t& e : palette) {
            e = Entry(int32_t(random() % 32), int32_t(random() % 32), int32_t(random() % 32));
        }
        const RefineRange range{round % 3, 4, 4 + 4 * (round % 4 + 1)};
        const std::vector<uint32_t> before = palette;
        const int64_t start = MappingSquaredError(colours, palette, range.from, range.to);
        const int64_t refined = round % 2 == 0 ? RefinePalette(colours, palette, range)
                                               : SwapRefinePalette(colours, palette, range, 20);
        EXPECT_LE(refined, start) << round;
        EXPECT_EQ(refined, MappingSquaredError(colours, palette, range.from, range.to)) << round;
        for (int32_t e = 0; e < range.movable; ++e) {
            EXPECT_EQ(palette[size_t(e)], before[size_t(e)]) << round;
        }
    }
    // Two clusters, entries started on the wrong side of both: k-means finds the two means.
    WeightedColours two{{Entry(0, 0, 0), Entry(2, 0, 0), Entry(30, 30, 30), Entry(30, 30, 28)},
                        {1, 1, 1, 1}};
    std::vector<uint32_t> start = {Entry(0, 0, 0), Entry(1, 0, 0)};
    EXPECT_EQ(RefinePalette(two, start, RefineRange{0, 0, 2}), 1 + 1 + 1 + 1);
    EXPECT_EQ(std::set<uint32_t>(start.begin(), start.end()),
              (std::set<uint32_t>{Entry(1, 0, 0), Entry(30, 30, 29)}));
}

// The means left unrounded until they converge: the two clusters' means, rounded; fixed entries
// stay and take part in the mapping.
TEST(BestQuantizer, ContinuousRefinementFindsTheMeansAndKeepsFixedEntries) {
    WeightedColours two{{Entry(0, 0, 0), Entry(2, 0, 0), Entry(30, 30, 30), Entry(30, 30, 28)},
                        {1, 1, 1, 1}};
    std::vector<uint32_t> start = {Entry(0, 0, 0), Entry(1, 0, 0)};
    EXPECT_EQ(ContinuousRefinePalette(two, start, RefineRange{0, 0, 2}), 4);
    EXPECT_EQ(std::set<uint32_t>(start.begin(), start.end()),
              (std::set<uint32_t>{Entry(1, 0, 0), Entry(30, 30, 29)}));
    // A fixed entry on the dark cluster: the one movable entry goes to the light one.
    std::vector<uint32_t> fixed = {Entry(1, 0, 0), Entry(2, 0, 0)};
    EXPECT_EQ(ContinuousRefinePalette(two, fixed, RefineRange{0, 1, 2}), 4);
    EXPECT_EQ(fixed, (std::vector<uint32_t>{Entry(1, 0, 0), Entry(30, 30, 29)}));
    std::mt19937 random(2);
    WeightedColours many = RandomColours(random, 600, 32);
    std::vector<uint32_t> palette(16, Entry(9, 9, 9));
    palette[3] = Entry(31, 0, 5);
    const int64_t error = ContinuousRefinePalette(many, palette, RefineRange{0, 4, 16});
    EXPECT_EQ(error, MappingSquaredError(many, palette, 0, 16));
    EXPECT_EQ(palette[3], Entry(31, 0, 5));
}

// On photographs the best method maps the pixels with less error than the Standard method, in
// every mode, for one bank and for 256 colours, with or without transparency.
TEST(BestQuantizer, BeatsTheStandardMethodOnGeneratedPhotos) {
    struct Case {
        int32_t width, height;
        uint32_t seed;
        ReductionRules rules;
        int32_t limit;
        bool holes;
    } cases[] = {
        {96, 64, 1, EightBitRules(), 256, false}, {96, 64, 2, FourBitRules(), 16, false},
        {80, 80, 3, EightBitRules(), 64, true},   {64, 48, 4, PlainRules(), 16, true},
        {120, 40, 5, PlainRules(), 256, false},
    };
    for (const Case& c : cases) {
        TestImage image = PhotoLikeImage(c.width, c.height, c.seed);
        if (c.holes) {
            AddTransparency(image, 9, c.seed);
        }
        const StandardParams params{0, 0, 0, c.limit, true};
        auto best = MakeJob(image, c.rules);
        int32_t used = QuantizeBest(best->job, StandardVariant::Tiles, params);
        const int32_t available = c.limit - (c.rules.reservesColourZero ? 1 : 0);
        ASSERT_GE(used, 2) << c.seed;
        EXPECT_LE(used, available) << c.seed;
        auto standard = MakeJob(image, c.rules);
        ASSERT_GE(QuantizeStandardWithSearch(standard->job, StandardVariant::Tiles, params), 1);
        EXPECT_LT(MappedSquaredError(*best, image), MappedSquaredError(*standard, image)) << c.seed;
        for (size_t i = 0; i < best->indexes.size(); ++i) {
            ASSERT_LT(best->indexes[i], uint32_t(c.limit)) << c.seed;
        }
    }
}

TEST(BestQuantizer, AnImageThatFitsKeepsItsColours) {
    for (int32_t colours : {1, 15, 40, 255}) {
        TestImage image = PixelArtImage(64, 40, colours, uint32_t(colours));
        const std::set<uint32_t> expected = ConvertedColours(image);
        ASSERT_LE(expected.size(), size_t(colours));
        const int32_t limit = colours <= 15 ? 16 : 256;
        auto t = MakeJob(image, EightBitRules());
        int32_t used = QuantizeBest(t->job, StandardVariant::Tiles, {0, 0, 0, limit, true});
        ASSERT_EQ(used, int32_t(expected.size()));
        EXPECT_EQ(std::set<uint32_t>(t->palette.begin(), t->palette.begin() + used), expected);
        EXPECT_EQ(MappedSquaredError(*t, image), 0) << colours;
    }
}

// An existing palette: its entries stay as they are; unshared, no pixel takes one of them, and
// pixels outside the image take the first new entry of the bank.
TEST(BestQuantizer, ExistingColoursStayAndTheSearchStartHolds) {
    TestImage image = PhotoLikeImage(40, 24, 9);
    const std::vector<uint32_t> fixed = {Entry(31, 0, 0), Entry(0, 31, 0), Entry(0, 0, 31)};
    for (bool shared : {true, false}) {
        auto t = MakeJob(image, FourBitRules(), fixed, 48, 32);
        const StandardParams params{0, 3, shared ? 0 : 3, 16, shared};
        int32_t used = QuantizeBest(t->job, StandardVariant::Tiles, params);
        ASSERT_EQ(used, 15);
        EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), t->palette.begin()));
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 48; ++x) {
                uint32_t index = t->indexes[size_t(y) * 48 + size_t(x)];
                if (x >= 40 || y >= 24) {
                    EXPECT_EQ(index, shared ? 0u : 3u);
                } else if (!shared) {
                    EXPECT_GE(index, 4u);  // new entries 3.. written + 1
                }
            }
        }
    }
}

TEST(BestQuantizer, SameInputSameBytesAndFilledPalettes) {
    TestImage image = PhotoLikeImage(64, 64, 21);
    auto first = MakeJob(image, FourBitRules());
    auto second = MakeJob(image, FourBitRules());
    const StandardParams params{0, 0, 0, 16, true};
    int32_t a = QuantizeBest(first->job, StandardVariant::Tiles, params);
    int32_t b = QuantizeBest(second->job, StandardVariant::Tiles, params);
    ExpectSameReduction(*first, a, *second, b, "two runs");
    TestImage small = PixelArtImage(16, 16, 3, 2);
    auto filled = MakeJob(small, EightBitRules());
    filled->job.settings.fillPalettes = true;
    EXPECT_EQ(QuantizeBest(filled->job, StandardVariant::Bitmap, {0, 0, 0, 256, true}), 255);
}
