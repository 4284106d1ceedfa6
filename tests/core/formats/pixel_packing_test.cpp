/*
 * Checks the conversion between pixel values and the values stored for the console, in both
 * directions. The tests feed small hand-worked inputs to the packing functions and compare the
 * results with literals, then run the unpacking functions over a prefilled pixel buffer. A tileset
 * value may hold two pixels while bitmap and palette values hold one, which is why they are tested
 * apart.
 */
#include "formats/pixel_packing.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/gba_platform.h"

// The console's layouts, by hand: two 4-bit pixels a byte with the left one low, 15-bit colours
// red low and bit 15 for transparency, everything else as it is.
TEST(PixelPacking, TilesetValuesOfEachMode) {
    std::vector<uint32_t> pixels(128);
    for (size_t k = 0; k < pixels.size(); ++k) {
        pixels[k] = uint32_t(k % 16);
    }
    const std::vector<uint32_t> four = PackTilesetPixels(GBA_MODE_4BIT, pixels, 2);
    ASSERT_EQ(four.size(), 64u);
    EXPECT_EQ(four[0], 0x10u);
    EXPECT_EQ(four[1], 0x32u);
    EXPECT_EQ(four[7], 0xFEu);

    // Each channel here holds 0 to 31 in a byte of its own, with blue lowest. 0xFF00001F is full
    // blue and opaque, giving 31 << 10 = 0x7C00; 0x001F0000 is full red with a zero top byte,
    // giving 31 plus bit 15, 0x801F.
    std::vector<uint32_t> tile(64, 0xFF00001Fu);
    tile[1] = 0x001F0000u;
    const std::vector<uint32_t> packed = PackTilesetPixels(GBA_MODE_15BIT, tile, 1);
    ASSERT_EQ(packed.size(), 64u);
    EXPECT_EQ(packed[0], 0x7C00u);
    EXPECT_EQ(packed[1], 0x801Fu);

    for (int mode : {GBA_MODE_8BIT, GBA_MODE_32BIT}) {
        EXPECT_EQ(PackTilesetPixels(mode, pixels, 2), pixels) << mode;
    }
    // Only whole 8x8 tiles of the pixels given are packed.
    EXPECT_EQ(PackTilesetPixels(GBA_MODE_8BIT, pixels, 1).size(), 64u);
}

TEST(PixelPacking, TilesetValuesUnpackToTheirPixels) {
    struct Case {
        int mode;
        bool raw;
        std::vector<uint32_t> values, pixels;
    } cases[] = {
        {GBA_MODE_4BIT, false, {0x21, 0xF0}, {1, 2, 0, 15}},
        {GBA_MODE_8BIT, false, {7, 255}, {7, 255}},
        {GBA_MODE_15BIT, false, {0x7C00, 0x801F}, {0xFF0000F8u, 0x00F80000u}},
        {GBA_MODE_15BIT, true, {0x7C00, 0x801F}, {0x7C00, 0x801F}},
        {GBA_MODE_32BIT, false, {0x12345678u}, {0x12345678u}},
    };
    for (const Case& c : cases) {
        // The filler 0xDEAD is in none of the expected results, so a pixel left unwritten shows up
        // as a difference. Without raw, 15-bit channels come out multiplied by 8 (31 becomes
        // 0xF8); with raw the stored value passes through.
        std::vector<uint32_t> pixels(c.pixels.size(), 0xDEADu);
        UnpackTilesetValues(c.mode, c.values, pixels, c.raw);
        EXPECT_EQ(pixels, c.pixels) << c.mode << " " << c.raw;
    }
    // Pixels beyond what the values hold are left as they are.
    std::vector<uint32_t> pixels(5, 9);
    UnpackTilesetValues(GBA_MODE_4BIT, std::vector<uint32_t>{0x21}, pixels, false);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 2, 9, 9, 9}));
}

TEST(PixelPacking, BitmapsAndPalettesHoldOneValuePerPixelOrEntry) {
    const std::vector<uint32_t> colours = {0xFF00001Fu, 0x001F0000u, 0xFF000000u};
    const std::vector<uint32_t> fifteen = {0x7C00, 0x801F, 0x0000};
    EXPECT_EQ(PackPaletteEntries(colours), fifteen);
    EXPECT_EQ(PackBitmapPixels(GBA_MODE_15BIT, colours), fifteen);
    // A 4-bit bitmap holds one index a value.
    const std::vector<uint32_t> indexes = {1, 2, 15};
    EXPECT_EQ(PackBitmapPixels(GBA_MODE_4BIT, indexes), indexes);
    EXPECT_EQ(PackBitmapPixels(GBA_MODE_32BIT, colours), colours);

    std::vector<uint32_t> pixels(3);
    UnpackBitmapValues(GBA_MODE_15BIT, fifteen, pixels, false);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000F8u, 0x00F80000u, 0xFF000000u}));
    UnpackBitmapValues(GBA_MODE_15BIT, fifteen, pixels, true);
    EXPECT_EQ(pixels, fifteen);
    UnpackBitmapValues(GBA_MODE_4BIT, indexes, pixels, false);
    EXPECT_EQ(pixels, indexes);
    // This pair of functions keeps the 0 to 31 scale, unlike UnpackBitmapValues without raw, so
    // these colours return exactly.
    for (uint32_t entry : colours) {
        EXPECT_EQ(UnpackColour15(PackColour15(entry)), entry) << entry;
    }
}
