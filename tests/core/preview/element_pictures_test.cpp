#include "preview/element_pictures.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/settings.h"
#include "core/render/canvas.h"
#include "core/render/test_block_source.h"
#include "drawing/work_bitmap.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"

namespace {
constexpr uint32_t kBack = 0xFFC0C0C0;

uint32_t Colour(size_t i) {
    return 0xFF000000 | static_cast<uint32_t>(i * 0x0A0B0C + 0x010203);
}

std::vector<uint32_t> Palette(size_t n) {
    std::vector<uint32_t> palette(n);
    for (size_t i = 0; i < n; ++i) {
        palette[i] = Colour(i);
    }
    return palette;
}

Picture Shown() {
    Picture p(PreviewBitmap.width, PreviewBitmap.height, 0);
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            p.At(x, y) = PreviewBitmap.PixelAt(x, y);
        }
    }
    return p;
}

// Tile t: every pixel index 1 + t mod 255 except index 0 in its top-left corner.
std::vector<uint32_t> SolidTiles(int32_t count) {
    std::vector<uint32_t> tiles(static_cast<size_t>(count) * 64);
    for (int32_t t = 0; t < count; ++t) {
        for (int32_t i = 0; i < 64; ++i) {
            tiles[t * 64 + i] = i == 0 ? 0 : 1 + static_cast<uint32_t>(t % 255);
        }
    }
    return tiles;
}

}  // namespace

TEST(PreviewPalette, TwentyColoursMakeTwoRowsOfSixteenShownMagnified) {
    std::vector<uint32_t> palette = Palette(256);
    palette[3] &= 0x00FFFFFF;  // the transparent colour shows the background
    EXPECT_EQ(PreviewPalette(palette, 20, 16, kBack), (ShownSize{256, 32}));
    ASSERT_EQ(PreviewBitmap.width, 16);
    ASSERT_EQ(PreviewBitmap.height, 2);
    for (int32_t i = 0; i < 32; ++i) {
        uint32_t expected = i >= 20 ? kBack : i == 3 ? kBack : Colour(i);
        EXPECT_EQ(PreviewBitmap.PixelAt(i % 16, i / 16), expected) << i;
    }
    EXPECT_EQ(PreviewPalette(palette, 20, 256, kBack), (ShownSize{4096, 16}));
}

TEST(PreviewTileset, FortyTilesMakeARowOfThirtyTwoAndOneOfEight) {
    const std::vector<uint32_t> palette = Palette(256);
    const std::vector<uint32_t> tiles = SolidTiles(40);
    EXPECT_EQ(
        PreviewTileset(Source(palette, tiles, 40, false, MAP_TYPE_16, GBA_MODE_8BIT), 256, kBack),
        (ShownSize{256, 16}));
    Picture expected(256, 16, kBack);
    for (int32_t t = 0; t < 40; ++t) {
        int32_t left = (t % 32) * 8, top = (t / 32) * 8;
        for (int32_t i = 0; i < 64; ++i) {
            // Opaque drawing: index 0 is drawn with palette entry 0.
            expected.At(left + i % 8, top + i / 8) = palette[i == 0 ? 0 : 1 + t];
        }
    }
    ExpectSamePicture(Shown(), expected);
}

TEST(PreviewTileset, TilesWiderThanTheWidthStillGetOneARow) {
    const std::vector<uint32_t> palette = Palette(256);
    const std::vector<uint32_t> tiles = SolidTiles(8);  // two 16 x 16 tiles
    BlockSource source = Source(palette, tiles, 2, false, MAP_TYPE_16, GBA_MODE_8BIT);
    source.blockWidth = source.blockHeight = 16;
    EXPECT_EQ(PreviewTileset(source, 8, kBack), (ShownSize{16, 32}));
    EXPECT_EQ(PreviewBitmap.PixelAt(9, 17), palette[1 + 5]);  // tile 1's second 8 x 8 block
}

TEST(PreviewMap, EntriesPastTheTilesetStayInTheBackground) {
    std::vector<uint32_t> palette = Palette(256);
    const std::vector<uint32_t> tiles = SolidTiles(3);
    const std::vector<uint32_t> map = {0, 2, 3, 1, 0x10002, 7};
    PreviewMap(map, 3, 2, Source(palette, tiles, 3, false, MAP_TYPE_16, GBA_MODE_8BIT), kBack);
    ASSERT_EQ(PreviewBitmap.width, 24);
    ASSERT_EQ(PreviewBitmap.height, 16);
    struct Cell {
        int32_t x, y;
        uint32_t expected;
    };
    // Pixel (1, 1) of each cell: its tile's colour 1 + tile, or the background.
    const Cell cells[] = {{0, 0, palette[1]}, {1, 0, palette[3]}, {2, 0, kBack},
                          {0, 1, palette[2]}, {1, 1, palette[3]},  // low 16 bits: tile 2
                          {2, 1, kBack}};
    for (const Cell& c : cells) {
        EXPECT_EQ(PreviewBitmap.PixelAt(c.x * 8 + 1, c.y * 8 + 1), c.expected) << c.x << "," << c.y;
    }
}

TEST(PreviewMap, GbaBitsChooseTheBankAndMirrorTheTile) {
    std::vector<uint32_t> palette = Palette(256);
    palette[16] &= 0x00FFFFFF;  // bank 1's colour 0 is transparent: it shows the background
    std::vector<uint32_t> tiles(2 * 64, 4);
    tiles[64 + 0] = 0;  // tile 1's top-left corner is colour 0
    tiles[64 + 1] = 9;
    const std::vector<uint32_t> map = {0x1C01};
    PreviewMap(map, 1, 1, Source(palette, tiles, 2, true, MAP_TYPE_16, GBA_MODE_4BIT), kBack);
    // Mirrored both ways, the corner lands at (7, 7) and its neighbour at (6, 7).
    EXPECT_EQ(PreviewBitmap.PixelAt(7, 7), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(6, 7), palette[16 + 9]);
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), palette[16 + 4]);
    // A 32-bit entry's value field is the whole value: 0x10001 names no tile of the two with
    // the bits, and tile 1 (its low 16 bits) without.
    const std::vector<uint32_t> wide = {0x10001};
    PreviewMap(wide, 1, 1, Source(palette, tiles, 2, true, MAP_TYPE_32, GBA_MODE_4BIT), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 0), kBack);
    PreviewMap(wide, 1, 1, Source(palette, tiles, 2, false, MAP_TYPE_32, GBA_MODE_4BIT), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 0), palette[9]);
    // Without the bits, 0x1C01 is tile 7169: past the tileset.
    PreviewMap(map, 1, 1, Source(palette, tiles, 2, false, MAP_TYPE_16, GBA_MODE_4BIT), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), kBack);
}

TEST(PreviewMap, MemoryLimitShrinksThePictureAndKeepsTheShortfall) {
    // 1024 pixels allowed: the 32 x 64 picture of a 4 x 8 map becomes trunc(32 x sqrt(1/2)) x
    // trunc(32 / sqrt(1/2)) = 22 x 45.
    Settings.system.MaxMemory = 4 * 1024;
    const std::vector<uint32_t> palette = Palette(256);
    const std::vector<uint32_t> tiles = SolidTiles(1);
    const std::vector<uint32_t> map(32, 0);
    ShownSize shown =
        PreviewMap(map, 4, 8, Source(palette, tiles, 1, false, MAP_TYPE_16, GBA_MODE_8BIT), kBack);
    EXPECT_EQ(PreviewBitmap.memoryNeeded, 32u * 64u * 4u);
    EXPECT_EQ(shown, (ShownSize{22, 45}));
    EXPECT_EQ(PreviewBitmap.PixelAt(17, 41), palette[1]);
}

TEST(PreviewBitmapElement, EntryZeroAndTransparentColoursShowTheBackground) {
    std::vector<uint32_t> palette = Palette(256);
    palette[5] &= 0x00FFFFFF;
    const std::vector<uint32_t> indexes = {0, 1, 5, 7};
    PreviewBitmapElement(indexes, palette, 2, 2, GBA_MODE_8BIT, kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 0), palette[1]);
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 1), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), palette[7]);

    const std::vector<uint32_t> colours = {0x00FF0000, 0xFF00FF00, 0x80123456};
    PreviewBitmapElement(colours, {}, 3, 1, GBA_MODE_15BIT, kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 0), 0xFF00FF00u);
    EXPECT_EQ(PreviewBitmap.PixelAt(2, 0), 0x80123456u);
}
