/*
 * Tests reduction onto a fixed 256-entry palette at three levels. The nearest-entry lookup is
 * compared with an exhaustive search, then the palette and indexes written into a small job are
 * checked by hand. Last, whole reductions are compared with a reference implementation, on images
 * with and without transparent pixels. When colour 0 is reserved, a stored index is one above its
 * palette entry.
 */
#include "convert/palette_reduction/halftone.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/settings.h"
#include "convert/colour_tables.h"
#include "reduction_test_support.h"
#include "reference_quantize.h"

TEST(Halftone, PaletteOverridesAndLaterEntryOnTies) {
    const auto& palette = HalftonePalette();
    EXPECT_EQ(palette[245], 0xFFFFFFu);
    EXPECT_EQ(palette[255], 0x000001u);
    // The cube starts at entry 16 and steps each channel by 0x33: red 5, green 0, blue 3 is entry
    // 199, so FF, 00, 99.
    EXPECT_EQ(palette[16 + 36 * 5 + 6 * 0 + 3], 0xFF0099u);
    // White stands at 15 (VGA), 231 (cube) and 245: the last one wins.
    EXPECT_EQ(NearestHalftoneEntry(255, 255, 255, 256), 245);
    // The last argument bounds the search. With 255 entries the exact match at 255 is out of
    // reach, and black at distance 1 is the best left.
    EXPECT_EQ(NearestHalftoneEntry(0, 0, 1, 256), 255);
    EXPECT_EQ(NearestHalftoneEntry(0, 0, 1, 255), 16);  // black: VGA 0 and cube 16
}

TEST(Halftone, NearestEntryEqualsTheFullSearch) {
    const auto& palette = HalftonePalette();
    for (int32_t entries : {255, 256}) {
        for (int32_t r = 0; r < 256; r += 5) {
            for (int32_t g = 0; g < 256; g += 7) {
                for (int32_t b = 0; b < 256; b += 9) {
                    int32_t best = INT_MAX, expected = 0;
                    for (int32_t e = 0; e < entries; ++e) {
                        uint32_t h = palette[size_t(e)];
                        int32_t dr = r - int32_t(h >> 16), dg = g - int32_t((h >> 8) & 0xFF),
                                db = b - int32_t(h & 0xFF);
                        // The <= lets a later entry replace an equally near one, which is the tie
                        // rule the lookup must reproduce.
                        if (dr * dr + dg * dg + db * db <= best) {
                            best = dr * dr + dg * dg + db * db;
                            expected = e;
                        }
                    }
                    ASSERT_EQ(NearestHalftoneEntry(r, g, b, entries), expected)
                        << r << "," << g << "," << b;
                }
            }
        }
    }
}

TEST(Halftone, WorkingPaletteAndIndexes) {
    TestImage image(3, 1);
    image.Set(0, 0, 0xFFFFFFFFu);
    image.Set(1, 0, 0);  // transparent
    image.Set(2, 0, 0xFF000000u);
    // The job is 4 x 2 for a 3 x 1 image, so index 3 is the spare column and index 4 starts the
    // spare row.
    auto t = MakeJob(image, EightBitRules(), {}, 4, 2);
    t->palette[7] = 0x12000000u;  // alpha bytes are kept
    EXPECT_EQ(QuantizeHalftone(t->job), 255);
    EXPECT_EQ(t->palette[245], Entry(31, 31, 31, 0));
    EXPECT_EQ(t->palette[255], Entry(0, 0, 0, 0));
    EXPECT_EQ(t->palette[7] >> 24, 0x12u);
    EXPECT_EQ(t->indexes[0], 246u);  // white, + 1
    EXPECT_EQ(t->indexes[1], 0u);
    EXPECT_EQ(t->indexes[2], 17u);  // black: cube entry 16, + 1
    EXPECT_EQ(t->indexes[3], 0u);   // outside the source
    EXPECT_EQ(t->indexes[4], 0u);
}

TEST(Halftone, FastDitheringEqualsThePlainOne) {
    TestImage holes = PhotoLikeImage(45, 31, 21);
    AddTransparency(holes, 6, 22);
    std::vector<std::pair<const char*, TestImage>> images;
    images.emplace_back("photo", PhotoLikeImage(50, 40, 20));
    images.emplace_back("holes", holes);
    images.emplace_back("gradient", GradientImage(70, 20));
    Settings.convert.shades = 15;
    BuildColourTables();
    for (auto& [name, image] : images) {
        for (ReductionRules rules : {EightBitRules(), PlainRules()}) {
            // Six spare columns and one spare row make the job larger than its image, so the area
            // outside the source is compared too.
            auto fast = MakeJob(image, rules, {}, image.width + 6, image.height + 1);
            auto plain = MakeJob(image, rules, {}, image.width + 6, image.height + 1);
            ExpectSameReduction(*fast, QuantizeHalftone(fast->job), *plain,
                                reference::QuantizeHalftone(plain->job), name);
            // Colour 0 reserved: entry 255 is never used, so no index reaches 256.
            if (rules.reservesColourZero) {
                for (uint32_t index : fast->indexes) {
                    ASSERT_LE(index, 255u);
                }
            }
        }
    }
}
