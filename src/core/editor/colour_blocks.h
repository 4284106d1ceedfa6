// A plane's blocks turned into the colours they show, for the frame being drawn, so that a view
// is drawn one block at a time from colours instead of one 8 x 8 tile at a time through the
// palette (fewer, longer rows for the blitter, and no palette look-up per pixel). The pixels
// drawn are those DrawBlock draws keyed: entry 0, the transparent key, stays 0, every other
// entry becomes the colour the palette (or the value's bank of it) gives it, and the mirror bits
// mirror the whole block.
//
// Usable for an indexed colour mode whose palette entries are all opaque (the editor gives
// transparent entries the background colour when it opens a plane), on a platform with a
// colour mode without palette. A block is converted the first time a frame draws it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/block_drawing.h"

class ColourBlocks {
  public:
    // Not usable unless `enabled`. `storage` (one buffer per palette bank) holds the converted
    // blocks; it is only storage, kept by the caller so that frames reuse it.
    ColourBlocks(const BlockSource& source, bool enabled,
                 std::array<std::vector<uint32_t>, 16>& storage);

    bool Usable() const { return usable_; }
    // Draws `value` with its top-left corner at (x, y), as DrawBlock(x, y, source, value, alpha,
    // false) does.
    void Draw(int32_t x, int32_t y, uint32_t value, int32_t alpha);

  private:
    const uint32_t* Image(uint32_t bank, uint32_t block, uint32_t firstTile);

    const BlockSource& source_;
    std::array<std::vector<uint32_t>, 16>& storage_;
    std::array<std::vector<uint8_t>, 16> done_;  // per block, empty until the bank is used
    bool usable_ = false;
    bool banked_ = false;
    uint32_t indexMask_ = 0, coloursPerBank_ = 0;
    uint32_t paletteMask_ = 0, paletteShift_ = 32, valueMask_ = 0, hMirror_ = 0, vMirror_ = 0;
    uint32_t blockEntries_ = 0, tilesPerBlock_ = 0, tilesAcross_ = 0;
};
