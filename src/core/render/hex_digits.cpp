/*
 * Draws a cell's number in hex by taking four bits at a time off its low end and blitting one
 * glyph for each, so digits are placed from right to left and the lower pair comes first. The
 * glyph entries 0 and 1 serve as indexes into a two-colour palette built for each call.
 */
#include "render/hex_digits.h"

#include "formats/platform.h"
#include "render/tile_blit.h"

namespace {
// Rows top to bottom, as drawn ("#" ink).
const std::array<uint32_t, 15> GLYPHS[16] = {
    {0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0},  // 0  .#. #.# #.# #.# .#.
    {0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},  // 1  ..# .## ..# ..# ..#
    {1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1},  // 2  ##. ..# .#. #.. ###
    {1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0},  // 3  ##. ..# .#. ..# ##.
    {1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1},  // 4  #.# #.# ### ..# ..#
    {1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0},  // 5  ### #.. ##. ..# ##.
    {0, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0},  // 6  .## #.. ##. #.# .#.
    {1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0},  // 7  ### ..# .#. .#. #..
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},  // 8  .#. #.# .#. #.# .#.
    {0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0},  // 9  .#. #.# .## ..# ##.
    {0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1},  // A  .#. #.# ### #.# #.#
    {1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0},  // B  ##. #.# ##. #.# ##.
    {0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1},  // C  .## #.. #.. #.. .##
    {1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0},  // D  ##. #.# #.# #.# ##.
    {1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1},  // E  ### #.. ##. #.. ###
    {1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0},  // F  ### #.. ##. #.. #..
};
}  // namespace

// The mask keeps the lookup inside the table: 0x1A gives the glyph of A.
const std::array<uint32_t, 15>& HexGlyph(uint32_t digit) {
    return GLYPHS[digit & 0xF];
}

int32_t HexDigitsForMapType(int32_t mapType) {
    return mapType == MAP_TYPE_8 ? 2 : 4;
}

void DrawHexValue(int32_t x, int32_t y, uint32_t value, uint32_t colour,
                  const HexCellLayout& layout) {
    // The keyed blit skips entry 0, so only the second colour reaches the target.
    const uint32_t inkPalette[2] = {0, colour};
    int32_t gx = x + layout.cellWidth / 2;
    int32_t gy = y + layout.cellHeight / 2 - 1;
    for (int32_t digit = 0; digit < layout.maxDigits; ++digit) {
        // Two digits a row: the third starts the upper row above the first.
        int32_t left = gx - (digit % 2) * 4;
        // Digit 3, for example, lands at (gx - 4, gy - 6).
        int32_t top = gy - (digit / 2) * 6;
        // Indexed is passed outright, or the glyphs' 0 and 1 would be taken for colours in a
        // direct colour mode.
        BlitImageKeyed(left, top, HEX_GLYPH_WIDTH, HEX_GLYPH_HEIGHT, HexGlyph(value & 0xF).data(),
                       inkPalette, 256, TileEntries::Indexed);
        value >>= 4;
        // Tested after the shift, so value is what is still undrawn: 0x5 shows 05 and, with four
        // digits allowed, 0x123 shows 123.
        if (!layout.fillZeros && digit >= 1 && value == 0) {
            break;
        }
    }
}
