/*
 * Checks the octree palette and the conversion built on it, first with small trees whose merges
 * can be followed by hand, then by comparing the fast code with the plain one in the reference
 * namespace. The conversion cases run on jobs from MakeJob, which hold their own index buffer and
 * working palette, so two implementations can work on the same image without touching each other's
 * output. Colours pass through the global colour tables, so a test that changes the mode or the
 * settings rebuilds them before converting anything.
 */
#include "convert/palette_reduction/optimal_quantizer.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "convert/colour_tables.h"
#include "convert/palette_reduction/octree_palette.h"
#include "convert/palette_reduction/source_pixels.h"
#include "drawing/work_bitmap.h"
#include "formats/platform.h"
#include "reduction_test_support.h"
#include "reference_quantize.h"
#include "support/recording_host.h"

TEST(Octree, LeavesAreMergedDeepestLevelFirst) {
    OctreeQuantizer tree(2, 8);
    tree.AddColour(0, 0, 0);
    tree.AddColour(2, 0, 0);  // shares all but the last level with black
    EXPECT_EQ(tree.LeafCount(), 2);
    tree.AddColour(255, 255, 255);  // a third leaf: black and (2, 0, 0) merge
    EXPECT_EQ(tree.LeafCount(), 2);
    // The merged leaf holds the average, (0 + 2) / 2 = 1 in red. It comes first because black's
    // path starts at child 0 of the root and white's at child 7.
    EXPECT_EQ(tree.Palette(), (std::vector<uint32_t>{0xFF010000u, 0xFFFFFFFFu}));
}

TEST(Octree, PaletteFollowsChildOrderAndAverages) {
    OctreeQuantizer tree(8, 8);
    tree.AddColour(255, 0, 0);  // child 4 at the root
    tree.AddColour(0, 0, 255);  // child 1
    tree.AddColour(0, 0, 254);  // same path as (0, 0, 255) down to the last level
    // At the last level 254 has a 0 bit where 255 has a 1, so it is the lower child and is listed
    // first.
    EXPECT_EQ(tree.Palette(), (std::vector<uint32_t>{0xFF0000FEu, 0xFF0000FFu, 0xFFFF0000u}));
    OctreeQuantizer merged(2, 8);
    merged.AddColour(255, 0, 0);
    merged.AddColour(0, 0, 255);
    merged.AddColour(0, 0, 254);
    // Both blues share one parent at the deepest level and merge first. Their average, 509 / 2, is
    // rounded down to 254, or 0xFE.
    EXPECT_EQ(merged.Palette(), (std::vector<uint32_t>{0xFF0000FEu, 0xFFFF0000u}));
}

TEST(Octree, OnlyThirtyTwoBitSourcesWithAtMostEightBits) {
    WorkBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(4, 4, 32));
    bitmap.Row(1)[2] = 0xFF123456u;
    // The remaining pixels have zero alpha and add nothing, so the palette is the single opaque
    // colour after conversion.
    EXPECT_EQ(BuildOctreePalette(bitmap, 16, 8, nullptr),
              std::vector<uint32_t>{ConvertColour(0xFF123456u, nullptr)});
    EXPECT_TRUE(BuildOctreePalette(bitmap, 16, 9, nullptr).empty());
    WorkBitmap deep;
    ASSERT_TRUE(deep.Create(4, 4, 24));
    EXPECT_TRUE(BuildOctreePalette(deep, 16, 8, nullptr).empty());
}

TEST(Octree, FastTreeEqualsThePlainOne) {
    TestImage holes = PhotoLikeImage(61, 47, 31);
    AddTransparency(holes, 5, 32);
    // 5-bit channels, then 8-bit ones (the tables of the 32-bit mode).
    for (int32_t mode : {1, 3}) {
        // The tables must be rebuilt after each mode change, or both rounds would compare the
        // trees on the same channel depth.
        Platforms.currentMode = mode;
        BuildColourTables();
        for (const TestImage& image : {PhotoLikeImage(64, 48, 30), holes, GradientImage(90, 30)}) {
            for (int32_t colours : {2, 3, 15, 100, 255}) {
                EXPECT_EQ(BuildOctreePalette(image.View(), colours, 8, nullptr),
                          reference::BuildOctreePalette(image.View(), colours, nullptr))
                    << colours << " colours, mode " << mode;
            }
        }
    }
}

TEST(Optimal, TooFewColoursAvailable) {
    // Entries 10 up to the bound of 11 leave one free place, and the method needs at least two.
    TestImage image = GradientImage(8, 8);
    auto t = MakeJob(image, EightBitRules());
    EXPECT_EQ(QuantizeOptimal(t->job, 10, 11), 0);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Fatal error: The available color number is too low "
                                       "for this conversion."});
}

// There is room enough here, but the octree yields a single colour, which is refused with a
// different message from the one for too little room.
TEST(Optimal, OneColourImageCannotReachTwo) {
    TestImage image(4, 4);
    for (uint32_t& pixel : image.storage) {
        pixel = Five(3, 3, 3);
    }
    auto t = MakeJob(image, EightBitRules());
    EXPECT_EQ(QuantizeOptimal(t->job, 0, 255), 0);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Unable to convert the bitmap because the "
                                       "required colors count cannot be reached."});
}

TEST(Optimal, FixedColoursComeFirstAndTiesGoToTheOctreeEntry) {
    TestImage image(3, 1);
    image.Set(0, 0, Five(0, 0, 0));
    image.Set(1, 0, Five(31, 31, 31));
    image.Set(2, 0, 0);
    auto t = MakeJob(image, EightBitRules(), {Entry(0, 0, 0), Entry(31, 0, 0)}, 4, 1);
    EXPECT_EQ(QuantizeOptimal(t->job, 2, 255), 4);
    EXPECT_EQ(t->palette[2], Entry(0, 0, 0));
    EXPECT_EQ(t->palette[3], Entry(31, 31, 31));
    // Black is equally near to entries 0 and 2. The later one wins, and adding 1 for the reserved
    // colour gives 3. White is entry 3 and becomes 4. The transparent pixel and the padding column
    // get 0.
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 4),
              (std::vector<uint32_t>{3, 4, 0, 0}));
}

TEST(Optimal, FastMappingEqualsThePlainOne) {
    TestImage holes = PhotoLikeImage(50, 33, 41);
    AddTransparency(holes, 8, 42);
    std::vector<uint32_t> fixed = {Entry(0, 0, 0), Entry(31, 31, 31), Entry(10, 20, 30)};
    Settings.convert.alpha[0] = 40;
    BuildColourTables();
    for (const TestImage& image :
         {PhotoLikeImage(64, 40, 40), holes, PixelArtImage(30, 30, 20, 43)}) {
        // With 0 the octree colours overwrite the fixed ones from the start of the palette; with 3
        // the fixed colours stay and take part in the nearest-colour search.
        for (int32_t firstFree : {0, 3}) {
            for (int32_t bound : {15, 255}) {
                auto fast = MakeJob(image, EightBitRules(), fixed, 64, 48);
                auto plain = MakeJob(image, EightBitRules(), fixed, 64, 48);
                ExpectSameReduction(*fast, QuantizeOptimal(fast->job, firstFree, bound), *plain,
                                    reference::QuantizeOptimal(plain->job, firstFree, bound),
                                    "bound " + std::to_string(bound));
            }
        }
    }
}

TEST(CopySourcePixels, CopiesOrConvertsAndZeroesOutside) {
    TestImage image(2, 1);
    image.Set(0, 0, 0xFFFF0810u);
    image.Set(1, 0, 0x00FFFFFFu);  // transparent: copied as it is
    auto t = MakeJob(image, EightBitRules(), {}, 3, 2);
    ASSERT_TRUE(CopySourcePixels(t->job, true));
    // 0xFF, 0x08 and 0x10 divided by 8 give 0x1F, 0x01 and 0x02, with the alpha kept. MakeJob
    // fills the buffer with a nonzero pattern, so the zeros outside the source must have been
    // written by the call.
    EXPECT_EQ(std::vector<uint32_t>(t->indexes.begin(), t->indexes.begin() + 6),
              (std::vector<uint32_t>{0xFF1F0102u, 0x00FFFFFFu, 0, 0, 0, 0}));
    ASSERT_TRUE(CopySourcePixels(t->job, false));
    EXPECT_EQ(t->indexes[0], 0xFFFF0810u);
}
