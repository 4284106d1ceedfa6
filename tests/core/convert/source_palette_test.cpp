/*
 * Tests the reduction that keeps the palette an image came with instead of computing a new one. A
 * test builds a job from an image and rules, attaches the palette with UseSourcePalette, may ask
 * SourcePaletteFits about the limit, and lets QuantizeWithSourcePalette fill the job's palette and
 * indexes and return the number of entries. Hand-worked cases cover the used count, fixed colours,
 * repeated colours and an empty search range; the last test compares random images with the plain
 * versions in namespace reference.
 */
#include "convert/palette_reduction/source_palette.h"

#include <gtest/gtest.h>

#include <random>

#include "reduction_test_support.h"
#include "reference_quantize.h"
#include "support/recording_host.h"

namespace {
// A 20-colour palette image whose palette has 256 entries (the rest unused).
struct PaletteImage {
    std::vector<uint32_t> palette;
    std::vector<int32_t> indexes;
    TestImage image;
};

// The generator is seeded by the caller, so a failure repeats with the same colours. Entries 20 to
// 255 stay opaque black and no pixel uses them. The image needs at least 6 pixels, because index 5
// is set by hand.
PaletteImage TwentyColourImage(int32_t width, int32_t height, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> palette(256, 0xFF000000u);
    for (int32_t i = 0; i < 20; ++i) {
        palette[size_t(i)] = 0xFF000000u | (random() & 0xFFFFFF);
    }
    std::vector<int32_t> indexes(size_t(width) * size_t(height));
    for (int32_t& index : indexes) {
        index = int32_t(random() % 20);
    }
    indexes[5] = 19;  // the last used entry appears
    TestImage image = IndexedImage(width, height, palette, indexes);
    return {palette, indexes, image};
}

void UseSourcePalette(TestJob& t, const std::vector<uint32_t>& palette, int32_t used) {
    t.job.source.palette = palette;
    t.job.source.paletteUsed = used;
}
}  // namespace

TEST(SourcePalette, PaletteImageKeepsItsIndexesAndColours) {
    PaletteImage p = TwentyColourImage(16, 8, 1);
    auto t = MakeJob(p.image, EightBitRules());
    UseSourcePalette(*t, p.palette, 20);
    ASSERT_TRUE(SourcePaletteFits(t->job, 0, 256));
    EXPECT_EQ(QuantizeWithSourcePalette(t->job, 0, 0, 256, true), 20);
    for (int32_t i = 0; i < 20; ++i) {
        uint32_t c = p.palette[size_t(i)];
        // Eight-bit channels drop to five by losing their low three bits: 0x102030 would give (2,
        // 4, 6).
        EXPECT_EQ(t->palette[size_t(i)], Entry((c >> 19) & 31, (c >> 11) & 31, (c >> 3) & 31));
    }
    EXPECT_EQ(t->palette[20], 0u);
    for (size_t i = 0; i < p.indexes.size(); ++i) {
        ASSERT_EQ(t->indexes[i], uint32_t(p.indexes[i])) << i;
    }
    auto full = MakeJob(p.image, EightBitRules());
    full->job.settings.fillPalettes = true;
    UseSourcePalette(*full, p.palette, 20);
    EXPECT_EQ(QuantizeWithSourcePalette(full->job, 0, 0, 256, true), 256);
}

TEST(SourcePalette, UsedCountDecidesWhetherItFits) {
    PaletteImage p = TwentyColourImage(8, 8, 2);
    auto t = MakeJob(p.image, EightBitRules());
    UseSourcePalette(*t, p.palette, 0);  // no palette
    EXPECT_FALSE(SourcePaletteFits(t->job, 0, 256));
    UseSourcePalette(*t, p.palette, 20);
    EXPECT_TRUE(SourcePaletteFits(t->job, 0, 20));
    EXPECT_FALSE(SourcePaletteFits(t->job, 0, 19));
    // 256 entries in the file, only 20 used: only those count.
    UseSourcePalette(*t, p.palette, 256);
    // The used count is taken as given: the same palette now counts as 256 entries, one more than
    // the limit.
    EXPECT_FALSE(SourcePaletteFits(t->job, 0, 255));
    UseSourcePalette(*t, p.palette, 20);
    EXPECT_TRUE(SourcePaletteFits(t->job, 0, 255));
    // The fixed colours already equal the first 5 entries: 15 more must fit.
    std::vector<uint32_t> fixed;
    for (int32_t i = 0; i < 5; ++i) {
        uint32_t c = p.palette[size_t(i)];
        fixed.push_back(Entry((c >> 19) & 31, (c >> 11) & 31, (c >> 3) & 31, 0x00));
    }
    auto withFixed = MakeJob(p.image, EightBitRules(), fixed);
    UseSourcePalette(*withFixed, p.palette, 20);
    EXPECT_EQ(MatchingSourceEntries(withFixed->job, 5), 5);
    EXPECT_EQ(MatchingSourceEntries(withFixed->job, 3), 3);
    // 5 matching entries + 15 new ones = 20, which a limit of 20 allows and 19 does not. Matched
    // entries are not stored twice, so the reduction below returns 20 and not 25.
    EXPECT_TRUE(SourcePaletteFits(withFixed->job, 5, 20));
    EXPECT_FALSE(SourcePaletteFits(withFixed->job, 5, 19));
    EXPECT_EQ(QuantizeWithSourcePalette(withFixed->job, 5, 0, 20, true), 20);
}

TEST(SourcePalette, SameColourTwiceGivesTheLaterEntry) {
    std::vector<uint32_t> palette = {0xFF102030u, 0xFFFFFFFFu, 0xFF102030u};
    TestImage image = IndexedImage(3, 1, palette, {0, 1, 2});
    auto t = MakeJob(image, EightBitRules());
    UseSourcePalette(*t, palette, 3);
    EXPECT_EQ(QuantizeWithSourcePalette(t->job, 0, 0, 256, true), 3);
    // Pixel 0 had index 0 but moves to 2, the later entry of the same colour, while the count
    // stays 3: repeated entries are kept.
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 3),
              (std::vector<uint32_t>{2, 1, 2}));
}

TEST(SourcePalette, EmptySearchRangeTakesTheNearestFixedColourWithOneMessage) {
    std::vector<uint32_t> palette = {0xFF000000u, 0xFFFFFFFFu};
    TestImage image = IndexedImage(4, 1, palette, {0, 1, 1, 0});
    image.Set(3, 0, 0);  // transparent
    // Both colours stand among the fixed colours of a palette that is not shared.
    auto t = MakeJob(image, FourBitRules(), {Entry(0, 0, 0), Entry(31, 31, 31)});
    UseSourcePalette(*t, palette, 2);
    // Both colours are found among the fixed ones, so nothing is added and the search range from 2
    // up to 2 is empty. Three opaque pixels fall back to the nearest fixed colour, yet one box is
    // raised.
    EXPECT_EQ(QuantizeWithSourcePalette(t->job, 2, 2, 16, false), 2);
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 4),
              (std::vector<uint32_t>{0, 1, 1, 2}));  // transparent: the fill index n
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Debuging: BUG: gdipCalcPalette#1"});
}

TEST(SourcePalette, FastMappingEqualsThePlainOne) {
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        std::vector<uint32_t> palette(40);
        for (uint32_t& c : palette) {
            c = 0xFF000000u | (random() & 0xFFFFFF);
        }
        palette[7] = palette[3];
        std::vector<int32_t> indexes(30 * 20);
        for (int32_t& i : indexes) {
            i = int32_t(random() % 40);
        }
        TestImage image = IndexedImage(30, 20, palette, indexes);
        AddTransparency(image, 11, uint32_t(round));
        std::vector<uint32_t> fixed = {Entry(1, 2, 3), Entry(20, 20, 20), Entry(31, 0, 9)};
        // The remainders by 2, 3, 4 and 5 mix the options: round 5 is unshared with firstFree 3,
        // searchStart 3, limit 256 and 4-bit rules. In rounds 0, 4 and 8 the 40 entries exceed the
        // limit of 16, so that case is compared too.
        bool shared = round % 2 == 0;
        int32_t firstFree = round % 3 == 0 ? 0 : 3;
        int32_t searchStart = shared ? 0 : firstFree;
        int32_t limit = round % 4 == 0 ? 16 : 256;
        ReductionRules rules = round % 5 == 0 ? FourBitRules() : EightBitRules();
        // Each version writes to its own job. The 32 x 24 destination is larger than the 30 x 20
        // image, so there are cells outside the source to fill.
        auto fast = MakeJob(image, rules, fixed, 32, 24);
        auto plain = MakeJob(image, rules, fixed, 32, 24);
        UseSourcePalette(*fast, palette, 40);
        UseSourcePalette(*plain, palette, 40);
        EXPECT_EQ(SourcePaletteFits(fast->job, firstFree, limit),
                  reference::SourcePaletteFits(plain->job, firstFree, limit));
        ExpectSameReduction(
            *fast, QuantizeWithSourcePalette(fast->job, firstFree, searchStart, limit, shared),
            *plain,
            reference::QuantizeWithSourcePalette(plain->job, firstFree, searchStart, limit, shared),
            "round " + std::to_string(round));
    }
}
