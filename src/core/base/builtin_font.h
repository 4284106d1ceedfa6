// The built-in text font: fixed metrics, so text drawn by the console host and by the tests
// gives the same pixels on every machine. Each printable ASCII character (32 to 126) is a glyph
// of 5 x 9 pixels (7 rows above the baseline, 2 below for descenders) in a cell of
// BUILTIN_FONT_ADVANCE x BUILTIN_FONT_HEIGHT; the ink starts BUILTIN_FONT_TOP rows below the
// top of the cell. Any other byte shows as an empty box.
#pragma once

#include <cstdint>
#include <string>

#include "base/host.h"

constexpr int32_t BUILTIN_FONT_ADVANCE = 6;  // pixels from one character to the next
constexpr int32_t BUILTIN_FONT_HEIGHT = 12;  // height of a line of text
constexpr int32_t BUILTIN_FONT_TOP = 2;      // blank rows above the ink
constexpr int32_t BUILTIN_GLYPH_WIDTH = 5;
constexpr int32_t BUILTIN_GLYPH_ROWS = 9;

// The glyph rows of a byte, top to bottom; bit 4 of a row is its leftmost pixel.
const uint8_t* BuiltinGlyph(unsigned char c);

// Draws text in the built-in font with its cell's top-left corner at (x, y); ink pixels take
// the colour's red, green and blue and keep the surface's alpha byte.
void DrawBuiltinText(const TextSurface& surface, int32_t x, int32_t y, const std::string& text,
                     uint32_t colour);
// BUILTIN_FONT_ADVANCE per byte.
int32_t BuiltinTextWidth(const std::string& text);
