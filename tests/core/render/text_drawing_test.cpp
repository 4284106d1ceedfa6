/*
 * Draws text with the built-in font through DrawTargetText and inspects the pixels. One test
 * checks that ink keeps to its cells and colour, the other that nothing is drawn beyond the clip.
 */
#include "base/builtin_font.h"

#include <gtest/gtest.h>

#include "core/render/canvas.h"
#include "render/text_drawing.h"

TEST(BuiltinFont, FixedMetricsInkInsideEachCellInTheColour) {
    // A top byte of 0x7F differs from both 0x00 and 0xFF, so overwriting it with the colour's byte
    // or a fixed opaque one would show.
    const uint32_t kBack = 0x7F000000;
    Canvas canvas(40, 16, kBack);
    const std::string text = "Zoom: 5%\x01";
    DrawTargetText(1, 1, text, 0x00ABCDEF);
    // Every byte takes one advance, the unprintable one included: nine bytes, nine advances.
    EXPECT_EQ(MeasureText(text), static_cast<int32_t>(text.size()) * BUILTIN_FONT_ADVANCE);
    Picture shown = canvas.Read();
    int ink = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            uint32_t p = shown.At(x, y);
            if (p == kBack) {
                continue;
            }
            ++ink;
            EXPECT_EQ(p, 0x7FABCDEFu) << x << "," << y;  // the alpha byte stays
            // Text starts at x = 1, so that is subtracted before finding the column within a cell.
            int32_t column = (x - 1) % BUILTIN_FONT_ADVANCE;
            EXPECT_LT(column, BUILTIN_GLYPH_WIDTH) << x << "," << y;
            EXPECT_GE(y, 1 + BUILTIN_FONT_TOP);
            EXPECT_LT(y, 1 + BUILTIN_FONT_TOP + BUILTIN_GLYPH_ROWS);
        }
    }
    EXPECT_GT(ink, 0);
    // A space draws nothing; an unknown byte draws its box.
    EXPECT_EQ(BuiltinGlyph(' ')[3], 0);
    EXPECT_NE(BuiltinGlyph(1)[0], 0);
}

TEST(BuiltinFont, TextIsCutAtTheClip) {
    Canvas canvas(8, 8, 0);
    SetDrawClip(3, 4);
    DrawTargetText(-2, -3, "MMMM", 0xFFFFFF);
    Picture shown = canvas.Read();
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            if (x >= 3 || y >= 4) {
                EXPECT_EQ(shown.At(x, y), 0u) << x << "," << y;
            }
        }
    }
    // The first M's ink starts at (-2, -1); its second row "##.##" crosses y = 0.
    EXPECT_EQ(shown.At(0, 0), 0u);
    // The five columns of "##.##" fall on x = -2 to 2, which puts the gap at 0 and ink at 1.
    EXPECT_EQ(shown.At(1, 0), 0x00FFFFFFu);
}
