// Drawing one map value as a block of tiles: the value's block number picks the block's tiles,
// and with GBA bits emulation its attribute bits pick the palette bank and mirror the block.
#pragma once

#include <cstdint>
#include <span>

// What DrawBlock needs, filled by each caller from the plane or element being drawn.
struct BlockSource {
    uint32_t blockWidth = 8;   // pixels, a multiple of 8
    uint32_t blockHeight = 8;  // pixels, a multiple of 8
    int32_t blockCount = 0;    // blocks in the tileset
    int32_t mapType = 1;       // index of the platform's MapEntryLayout (MAP_TYPE_*)
    int32_t colourMode = 0;    // index of the platform's ColourMode
    // Palette entries (pixel words 0xAARRGGBB) and tiles (64 entries per 8 x 8 tile, row by
    // row; a block is its (blockWidth / 8) x (blockHeight / 8) tiles in row-major order).
    std::span<const uint32_t> palette;
    std::span<const uint32_t> tiles;
    bool gbaBits = false;  // decode the attribute bits of a value (the plane's emulgba)
};

// Draws map value `value` with its top-left corner at (x, y) of the DrawTarget.
// - With gbaBits the attributes are value AND 0xFFFF and the block number value AND the low 16
//   bits of the map layout's value mask; without, there are no attributes and the block number
//   is the value.
// - Nothing is drawn when the block number's low 16 bits reach blockCount, when its tiles lie
//   past the end of `tiles`, or when the block size is not a positive multiple of 8. Tile
//   numbers wrap at 65536 (first tile = tiles-per-block x block number, low 16 bits).
// - A banked colour mode uses the bank of the attributes' palette field (16 entries from bank
//   x colours-per-bank, index mask colours-per-bank - 1); a single palette uses entry 0 on with
//   mask maximum colours - 1; direct colour draws the entries themselves.
// - The mirror bits flip the whole block: its tiles are placed in mirrored order and each tile
//   is mirrored by the blitter.
// - alpha 0 means opaque (256); opaque draws every entry (BlitTile), else index 0 and colours
//   with alpha 0 are transparent (BlitTileKeyed).
void DrawBlock(int32_t x, int32_t y, const BlockSource& source, uint32_t value, int32_t alpha,
               bool opaque);
