// The hex view's digits: a cell's value drawn with a tiny built-in 3 x 5 font, the low byte on
// the lower row and the high byte above it, two digits each.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t HEX_GLYPH_WIDTH = 3;
constexpr int32_t HEX_GLYPH_HEIGHT = 5;

// Glyph of digit 0..15: 15 entries row by row, 1 ink and 0 transparent.
const std::array<uint32_t, 15>& HexGlyph(uint32_t digit);

// How a plane's cells show their values.
struct HexCellLayout {
    int32_t cellWidth = 16;
    int32_t cellHeight = 16;
    int32_t maxDigits = 4;   // 2 for 8-bit maps, 4 for 16- and 32-bit maps
    bool fillZeros = false;  // draw all maxDigits digits (the "Append zeros" option)
};

// The most digits a map type shows: 2 for 8-bit maps (MAP_TYPE_8), else 4.
int32_t HexDigitsForMapType(int32_t mapType);

// Draws the value of the cell whose top-left corner is (x, y) in the pixel colour, opaque.
// The lowest digit's glyph is at (x + cellWidth / 2, y + cellHeight / 2 - 1), the next one 4
// pixels to its left; the third and fourth are 6 pixels higher in the same two places. Digits
// stop after the second when what is left of the value is 0, unless fillZeros.
void DrawHexValue(int32_t x, int32_t y, uint32_t value, uint32_t colour,
                  const HexCellLayout& layout);
