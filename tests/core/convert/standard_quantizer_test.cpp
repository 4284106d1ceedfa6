/*
 * Tests the quantizer that maps an opaque pixel to the nearest palette entry within a tolerance
 * and otherwise appends its colour. QuantizeStandard fills the job's palette and indexes and
 * returns the end of the used entries, or -1 when the limit is exceeded. Small images with results
 * worked out by hand pin down the reserved colour, ties, fill index and buffer size; the last test
 * expects the same results from it and from reference::QuantizeStandard. StandardParams is filled
 * by position: tolerance, first free entry, search start, limit, shared.
 */
#include "convert/palette_reduction/standard_quantizer.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "convert/colour_tables.h"
#include "reduction_test_support.h"
#include "reference_quantize.h"
#include "support/recording_host.h"

namespace {
TestImage FourColourImage() {
    TestImage image(4, 2);
    uint32_t colours[4] = {Five(1, 2, 3), Five(31, 0, 0), Five(0, 31, 0), Five(0, 0, 31)};
    for (int32_t x = 0; x < 4; ++x) {
        image.Set(x, 0, colours[x]);
        image.Set(3 - x, 1, colours[x]);
    }
    return image;
}
}  // namespace

TEST(StandardQuantizer, FourColoursFitExactlyWithColourZeroReserved) {
    TestImage image = FourColourImage();
    auto t = MakeJob(image, EightBitRules());
    StandardParams params{0, 0, 0, 256, true};
    // Colour 0 is reserved, so a stored index is the palette entry + 1: the colour in entry 0 gets
    // index 1. The palette itself has no gap, and the return value counts 4 colours.
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Tiles, params), 4);
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 8),
              (std::vector<uint32_t>{1, 2, 3, 4, 4, 3, 2, 1}));
    EXPECT_EQ(t->palette[0], Entry(1, 2, 3));
    EXPECT_EQ(t->palette[3], Entry(0, 0, 31));
    EXPECT_EQ(t->palette[4], 0u);
    EXPECT_EQ(t->job.destWidth, 4);

    auto full = MakeJob(image, EightBitRules());
    full->job.settings.fillPalettes = true;
    // A filled palette counts 255, the limit of 256 less the reserved colour.
    EXPECT_EQ(QuantizeStandard(full->job, StandardVariant::Tiles, params), 255);
}

TEST(StandardQuantizer, OverflowReturnsMinusOne) {
    TestImage image = FourColourImage();
    auto t = MakeJob(image, EightBitRules());
    // Four colours + the reserved one need a limit of 5; with 4 the last colour has no room.
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Tiles, {0, 0, 0, 4, true}), -1);
    auto fits = MakeJob(image, EightBitRules());
    EXPECT_EQ(QuantizeStandard(fits->job, StandardVariant::Tiles, {0, 0, 0, 5, true}), 4);
}

TEST(StandardQuantizer, EqualDistancesGoToTheLaterEntry) {
    // Pixel (1, 0, 0) lies at distance 1 from both fixed entries.
    TestImage image(2, 1);
    image.Set(0, 0, Five(1, 0, 0));
    image.Set(1, 0, Five(9, 9, 9));
    auto t = MakeJob(image, PlainRules(), {Entry(0, 0, 0), Entry(2, 0, 0)});
    // Distances are sums of squared 5-bit channel differences, and one equal to the tolerance
    // still matches: (1, 0, 0) is 1 from both entries and entry 1 wins. (9, 9, 9) is 211 from the
    // nearer entry, so it is appended as entry 2 and the count is 3.
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Bitmap, {1, 2, 0, 256, true}), 3);
    EXPECT_EQ(t->indexes[0], 1u);
    EXPECT_EQ(t->indexes[1], 2u);
    EXPECT_EQ(t->palette[2], Entry(9, 9, 9));
}

TEST(StandardQuantizer, LaterEntriesTakeOverARepeatedColour) {
    // With tolerance 10, pixel colour P first matches A (distance 9); B, appended later, is at
    // distance 1, so P's later pixels move to B.
    TestImage image(4, 1);
    image.Set(0, 0, Five(0, 0, 0));  // A, entry 0
    image.Set(1, 0, Five(3, 0, 0));  // P: A at 9
    image.Set(2, 0, Five(4, 4, 0));  // B: A at 32, appended as entry 1; P to B is 1 + 16 = 17
    image.Set(3, 0, Five(3, 0, 0));  // P again: A at 9 still wins (17 > 9)
    auto t = MakeJob(image, PlainRules());
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Bitmap, {10, 0, 0, 256, true}), 2);
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 4),
              (std::vector<uint32_t>{0, 0, 1, 0}));
    // Now B is nearer to P than A is, 5 against 9. The pixel already mapped to A keeps index 0 and
    // the last one gets 1, so a remembered match has to be checked against entries appended since.
    image.Set(2, 0, Five(3, 1, 2));  // B at 1 + 4 = 5 from P, at 14 from A: appended
    auto moved = MakeJob(image, PlainRules());
    EXPECT_EQ(QuantizeStandard(moved->job, StandardVariant::Bitmap, {10, 0, 0, 256, true}), 2);
    EXPECT_EQ(std::vector<uint32_t>(moved->indexes.begin(), moved->indexes.begin() + 4),
              (std::vector<uint32_t>{0, 0, 1, 1}));
}

TEST(StandardQuantizer, FillIndexAndSearchStart) {
    // 20 x 12 source in a 24 x 16 tile destination, with a fixed palette of 3 colours that
    // pixels may not match (not shared) in the 4-bit mode: new colours from F = 16.
    TestImage image(20, 12);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            image.Set(x, y, x < 10 ? Five(1, 1, 1) : 0);
        }
    }
    std::vector<uint32_t> fixed = {Entry(1, 1, 1), Entry(2, 2, 2), Entry(3, 3, 3)};
    auto t = MakeJob(image, FourBitRules(), fixed, 24, 16);
    // The search starts at entry 3, past the fixed colours, so (1, 1, 1) is not matched with entry
    // 0 but added again at entry 16, and the returned end is 17.
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Tiles, {0, 16, 3, 32, false}), 17);
    EXPECT_EQ(t->indexes[0], 17u);        // entry 16, + 1
    EXPECT_EQ(t->indexes[10], 16u);       // transparent: the fill index F
    // Indexes run by rows of the 24-wide destination: 23 is column 23 of row 0, right of the 20
    // source columns, and 24 * 15 is the start of row 15, below the 12 source rows.
    EXPECT_EQ(t->indexes[23 * 1], 16u);   // outside the source
    EXPECT_EQ(t->indexes[24 * 15], 16u);  // outside the source
    EXPECT_EQ(t->palette[16], Entry(1, 1, 1));

    // Shared: the fixed colour is matched and the fill index is 0.
    auto shared = MakeJob(image, FourBitRules(), fixed, 24, 16);
    EXPECT_EQ(QuantizeStandard(shared->job, StandardVariant::Tiles, {0, 3, 0, 16, true}), 3);
    EXPECT_EQ(shared->indexes[0], 1u);
    EXPECT_EQ(shared->indexes[10], 0u);

    // The bitmap variant converts the source size and always fills with 0.
    auto bitmap = MakeJob(image, FourBitRules(), fixed, 24, 16);
    EXPECT_EQ(QuantizeStandard(bitmap->job, StandardVariant::Bitmap, {0, 16, 3, 32, false}), 17);
    EXPECT_EQ(bitmap->job.destWidth, 20);
    EXPECT_EQ(bitmap->indexes[10], 0u);
}

TEST(StandardQuantizer, BuffersTooSmallFailQuietly) {
    TestImage image = FourColourImage();
    auto t = MakeJob(image, EightBitRules());
    // The 4 x 2 image needs 8 indexes and the span offers 7. The result is 0, which sets this case
    // apart from the -1 of a full palette.
    t->job.indexes = std::span<uint32_t>(t->indexes.data(), 7);
    EXPECT_EQ(QuantizeStandard(t->job, StandardVariant::Tiles, {0, 0, 0, 256, true}), 0);
    EXPECT_TRUE(TestHost().boxes.empty());
}

namespace {
struct Scenario {
    const char* name;
    ReductionRules rules;
    std::vector<uint32_t> fixed;
    int32_t firstFree, searchStart, limit;
    bool shared;
    int32_t destWidth, destHeight;
};

// The 56 x 48 destination is larger than the photos but narrower than the 64 x 9 gradient. A
// firstFree of 16 with 5 fixed colours leaves a gap in front of the new ones.
std::vector<Scenario> Scenarios() {
    std::vector<uint32_t> fixed = {Entry(0, 0, 0), Entry(31, 31, 31), Entry(20, 4, 9),
                                   Entry(12, 12, 30), Entry(5, 25, 5, 0x80)};
    return {
        {"8-bit", EightBitRules(), {}, 0, 0, 256, true, 0, 0},
        {"8-bit, 40 colours", EightBitRules(), {}, 0, 0, 40, true, 0, 0},
        {"4-bit bank", FourBitRules(), {}, 0, 0, 16, true, 56, 48},
        {"4-bit unshared", FourBitRules(), fixed, 16, 5, 32, false, 56, 48},
        {"shared fixed", EightBitRules(), fixed, 5, 0, 64, true, 0, 0},
        {"unshared fixed", EightBitRules(), fixed, 5, 5, 200, false, 0, 0},
        {"no reserved colour", PlainRules(), {}, 0, 0, 256, true, 0, 0},
    };
}

std::vector<std::pair<const char*, TestImage>> Images() {
    std::vector<std::pair<const char*, TestImage>> images;
    images.emplace_back("photo", PhotoLikeImage(48, 40, 1));
    TestImage holes = PhotoLikeImage(37, 29, 2);
    AddTransparency(holes, 9, 3);
    images.emplace_back("photo with holes", holes);
    images.emplace_back("pixel art", PixelArtImage(40, 36, 14, 4));
    images.emplace_back("gradient", GradientImage(64, 9));
    TestImage art = PixelArtImage(21, 19, 40, 5);
    AddTransparency(art, 5, 6);
    images.emplace_back("pixel art with holes", art);
    return images;
}

// Green forced even: a colour mode hook that merges colours.
uint32_t EvenGreen(uint32_t colour) {
    // Clears bit 8, the lowest of the green byte, so greens 4 and 5 both become 4 and two source
    // colours can end as one.
    return colour & ~0x100u;
}
}  // namespace

TEST(StandardQuantizer, FastPassesEqualThePlainOnes) {
    int overflows = 0, fits = 0;
    for (int effects = 0; effects < 2; ++effects) {
        if (effects) {
            Settings.convert.shades = 99;
            Settings.convert.gamma[1] = 0.7;
            Settings.convert.add[2] = -20;
        }
        // Built in each round, after the settings are changed, so that the tables can take them
        // up. The round without effects comes first, since the changed settings stay for the rest
        // of the test.
        BuildColourTables();
        for (auto& [imageName, image] : Images()) {
            for (Scenario s : Scenarios()) {
                if (effects) {
                    s.rules.hook = EvenGreen;
                }
                for (StandardVariant variant : {StandardVariant::Tiles, StandardVariant::Bitmap}) {
                    // Tolerance 0 accepts exact matches; 300 still accepts a difference of 10 in
                    // all three channels (3 * 100).
                    for (int32_t tolerance : {0, 2, 9, 40, 300}) {
                        for (int32_t useMax : {0, 1}) {
                            StandardParams p{tolerance, s.firstFree, s.searchStart, s.limit,
                                             s.shared};
                            auto fast = MakeJob(image, s.rules, s.fixed, s.destWidth, s.destHeight);
                            auto plain =
                                MakeJob(image, s.rules, s.fixed, s.destWidth, s.destHeight);
                            fast->job.settings.fillPalettes = useMax != 0;
                            plain->job.settings.fillPalettes = useMax != 0;
                            int32_t fastResult = QuantizeStandard(fast->job, variant, p);
                            int32_t plainResult =
                                reference::QuantizeStandard(plain->job, variant, p);
                            (plainResult == -1 ? overflows : fits) += 1;
                            ExpectSameReduction(*fast, fastResult, *plain, plainResult,
                                                std::string(imageName) + ", " + s.name +
                                                    ", tolerance " + std::to_string(tolerance) +
                                                    ", variant " + std::to_string(int(variant)) +
                                                    ", effects " + std::to_string(effects) +
                                                    ", max " + std::to_string(useMax));
                        }
                    }
                }
            }
        }
    }
    // Both outcomes are covered.
    EXPECT_GT(overflows, 100);
    // The loops make 1400 comparisons (2 * 5 * 7 * 2 * 5 * 2). Asking for over 100 of each outcome
    // keeps the test from passing on cases that all fit or all overflow.
    EXPECT_GT(fits, 100);
}
