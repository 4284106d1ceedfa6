// Palette reduction on an image loaded from a file, in the current colour mode.
#include <gtest/gtest.h>

#include "convert/image_codecs/image_codecs.h"
#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "convert/palette_reduction/source_palette.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "drawing/work_bitmap.h"
#include "formats/platform.h"
#include "reduction_test_support.h"
#include "support/scratch_folder.h"

// Sends an indexed image through GIF encoding and loading, then reduces it with the palette that
// came back. The six used colours stay distinct at 5 bits per channel, so each pixel has exactly
// one nearest entry and its index can be compared directly.
TEST(LoadedImageReduction, GifKeepsItsPaletteOrderAndIndexes) {
    ScratchFolder folder;
    // 6 used entries, listed in an order no quantizer would choose, then unused ones.
    std::vector<uint32_t> palette = {0xFFFFFFFFu, 0xFF102030u, 0xFF00FF00u, 0xFF808080u,
                                     0xFFF00000u, 0xFF0000F8u, 0xFF123456u, 0xFF654321u};
    std::vector<int32_t> indexes(12 * 5);
    // 7 is 1 modulo 6, so the index steps by one along a row and each row starts one higher: row 0
    // begins 0, 1, 2 and row 1 begins 1, 2, 3. Entries 6 and 7 are never used.
    for (size_t i = 0; i < indexes.size(); ++i) {
        indexes[i] = int32_t((i * 7 + i / 12) % 6);
    }
    TestImage image = IndexedImage(12, 5, palette, indexes);
    std::optional<std::string> gif = EncodeGif(image.View(), palette, false);
    ASSERT_TRUE(gif);
    folder.Write("art.gif", *gif);

    std::optional<SourceImage> loaded =
        LoadSourceImage((folder / "art.gif").string(), CurrentColourMode(),
                        Settings.convert.maskColor, ConversionLimits());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->paletteUsed, 6);
    const int32_t width = loaded->width, height = loaded->height;

    std::vector<uint32_t> buffer(size_t(width) * size_t(height)), working(257, 0);
    ReductionJob job = ReductionJobFor(*loaded, CurrentColourMode(), buffer, working);
    ASSERT_TRUE(job.rules.reservesColourZero);  // the GBA's 8-bit mode is current
    ASSERT_TRUE(SourcePaletteFits(job, 0, 256));
    EXPECT_EQ(QuantizeWithSourcePalette(job, 0, 0, 256, true), 6);
    // The indexes come back without the shift by one that the standard method adds for the
    // reserved colour, because here the source's own entry 0 takes that place.
    for (size_t i = 0; i < indexes.size(); ++i) {
        ASSERT_EQ(buffer[i], uint32_t(indexes[i])) << i;
    }
    // 0xFF102030 has channels 16, 32 and 48, which divided by 8 give 2, 4 and 6. Entry 6 stays 0
    // because the unused colours are not copied.
    EXPECT_EQ(working[1], Entry(2, 4, 6));
    EXPECT_EQ(working[6], 0u);
}

TEST(LoadedImageReduction, PngThroughTheStandardMethod) {
    ScratchFolder folder;
    TestImage image = PhotoLikeImage(40, 24, 3);
    image.Set(0, 0, 0x00000000u);  // transparent
    std::optional<std::string> png = EncodePng(image.View(), true);
    ASSERT_TRUE(png);
    folder.Write("photo.png", *png);
    std::optional<SourceImage> loaded =
        LoadSourceImage((folder / "photo.png").string(), CurrentColourMode(),
                        Settings.convert.maskColor, ConversionLimits());
    ASSERT_TRUE(loaded);

    // The destination is 8 columns wider than the 40-pixel source, so index 40 is the first
    // padding pixel of row 0.
    std::vector<uint32_t> buffer(48 * 24), working(257, 0);
    ReductionJob job = ReductionJobFor(*loaded, CurrentColourMode(), buffer, working, 48, 24);
    int32_t chosen = 0;
    int32_t used =
        QuantizeStandardWithSearch(job, StandardVariant::Tiles, {0, 0, 0, 16, true}, &chosen);
    // Tolerance 0 would need an entry for each distinct colour. A limit of 16 less the reserved
    // colour leaves 15.
    EXPECT_GT(chosen, 0);
    ASSERT_GE(used, 2);
    ASSERT_LE(used, 15);
    EXPECT_EQ(buffer[0], 0u);   // transparent
    EXPECT_EQ(buffer[40], 0u);  // outside the source
    EXPECT_GE(buffer[1], 1u);   // colour 0 reserved
    // The same pass on the image itself gives the same indexes.
    std::vector<uint32_t> again(48 * 24), againPalette(257, 0);
    ReductionJob direct =
        ReductionJobFor(*loaded, CurrentColourMode(), again, againPalette, 48, 24);
    // Swapping in the pixels from before encoding shows that the PNG round trip changed nothing
    // the reduction depends on, and that the search leaves the result of one pass at the chosen
    // tolerance.
    direct.source.target = image.View();
    EXPECT_EQ(QuantizeStandard(direct, StandardVariant::Tiles, {chosen, 0, 0, 16, true}), used);
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(againPalette, working);
}
