#include "render/alpha_primitives.h"

#include <gtest/gtest.h>

#include "core/render/canvas.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFFFF;
}

TEST(AlphaPrimitives, BlendOfEachChannelAndTheKeptAlphaByte) {
    struct Case {
        uint32_t colourRef;
        int32_t a;
        uint32_t destination, expected;
    };
    const Case cases[] = {
        // 255 still lets 1/256 of the destination through: white on white darkens to 254.
        {0xFFFFFF, 255, 0xFFFFFFFF, 0xFFFEFEFE},
        // Alpha 0 keeps 255/256 of the destination.
        {0x000000, 0, 0x80FFFFFF, 0x80FEFEFE},
        // Red in the colour reference's low byte lands in the pixel's red byte.
        {0x0000FF, 255, 0x00000000, 0x00FE0000},
        {0xFF0000, 128, 0x12000000, 0x1200007F},  // blue: 255 x 128 >> 8
        // 0x603000 at 128 over 0x204060: blue (0x60 x 128 + 0x60 x 127) >> 8 = 0x5F, green
        // (0x30 x 128 + 0x40 x 127) >> 8 = 0x37, red (0 + 0x20 x 127) >> 8 = 0x0F.
        {0x603000, 128, 0xFF204060, 0xFF0F375F},
        // Outside 0..255 the nearest end is taken.
        {0xFFFFFF, 300, 0xFF000000, 0xFFFEFEFE},
        {0xFFFFFF, -5, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        Canvas canvas(1, 1, c.destination);
        FillRectAlpha(0, 0, 1, 1, c.colourRef, c.a);
        EXPECT_EQ(canvas.bitmap.PixelAt(0, 0), c.expected)
            << std::hex << c.colourRef << " at " << std::dec << c.a;
    }
}

TEST(AlphaPrimitives, RectanglesCutAtTheClipAndOrigin) {
    Canvas canvas(5, 4, kWhite);
    SetDrawClip(4, 3);
    DrawTarget.originX = 1;
    FillRectAlpha(-3, -1, 5, 3, 0x000000, 255);  // absolute x -2..2, y -1..1
    Picture expected = PictureFromArt({"###..", "###..", ".....", "....."},
                                      {{'#', ReferenceBlend(0, kWhite, 255)}, {'.', kWhite}});
    ExpectSamePicture(canvas.Read(), expected);
}

TEST(AlphaPrimitives, FramesAndGridCellsBlendEachPixelOnce) {
    // Blending twice would show as a darker pixel ('2'); each border pixel must be '1'.
    const uint32_t once = ReferenceBlend(0x000000, kWhite, 128);
    const std::map<char, uint32_t> colours{{'.', kWhite}, {'1', once}};
    struct Case {
        const char* what;
        void (*draw)(int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t);
        int32_t x, y, w, h;
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"frame", FrameRectAlpha, 1, 1, 4, 3, {"......", ".1111.", ".1..1.", ".1111.", "......"}},
        {"flat frame",
         FrameRectAlpha,
         1,
         1,
         4,
         1,
         {"......", ".1111.", "......", "......", "......"}},
        {"thin frame",
         FrameRectAlpha,
         1,
         1,
         1,
         3,
         {"......", ".1....", ".1....", ".1....", "......"}},
        // The grid cell: bottom row one pixel short, right column full height.
        {"grid cell", DrawGridCell, 1, 1, 4, 3, {"......", "....1.", "....1.", ".1111.", "......"}},
        {"grid cell 1x1",
         DrawGridCell,
         0,
         0,
         1,
         1,
         {"1.....", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(6, 5, kWhite);
        c.draw(c.x, c.y, c.w, c.h, 0x000000, 128);
        ExpectSamePicture(canvas.Read(), PictureFromArt(c.art, colours), c.what);
    }
}

TEST(AlphaPrimitives, TiledGridCellsDrawOnePixelLines) {
    Canvas canvas(8, 6, kWhite);
    for (int32_t y = 0; y < 6; y += 3) {
        for (int32_t x = 0; x < 8; x += 4) {
            DrawGridCell(x, y, 4, 3, 0x000000, 255);
        }
    }
    const uint32_t line = ReferenceBlend(0, kWhite, 255);
    Picture expected =
        PictureFromArt({"...#...#", "...#...#", "########", "...#...#", "...#...#", "########"},
                       {{'.', kWhite}, {'#', line}});
    ExpectSamePicture(canvas.Read(), expected);
}
