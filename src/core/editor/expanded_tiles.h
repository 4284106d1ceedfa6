// A plane's indexed tiles turned into the colours they show, for the frame being drawn, so that
// drawing a whole view blends colours instead of looking every pixel up in the palette (the
// tile blitter's colour path is the faster one). The pixels drawn are the same: entry 0, the
// transparent key, stays 0, and every other entry becomes the colour the palette (or the
// value's bank of it) gives it.
//
// Only usable for keyed drawing in an indexed colour mode whose palette entries are all opaque
// (the editor gives transparent entries the background colour when it opens a plane), and when
// the platform has a colour mode without palette to draw them in. Tiles are converted the first
// time a frame needs them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/block_drawing.h"

class ExpandedTiles {
  public:
    // Not usable unless `enabled`. `storage` (16 buffers, one per palette bank) holds the
    // converted tiles; it is only storage, kept by the caller so that frames reuse it.
    ExpandedTiles(const BlockSource& source, bool enabled,
                  std::array<std::vector<uint32_t>, 16>& storage);

    bool Usable() const { return usable_; }
    // The source that draws `value` from colours, with its tiles converted; the value's block,
    // mirrors and attribute bits are read as DrawBlock reads them.
    const BlockSource& SourceFor(uint32_t value);

  private:
    struct Bank {
        std::vector<uint32_t>* pixels = nullptr;
        std::vector<uint8_t> done;  // per 8 x 8 tile, empty until the bank is first used
    };
    void Convert(Bank& bank, uint32_t bankIndex, uint32_t firstTile, uint32_t tiles);

    const BlockSource& indexed_;
    BlockSource direct_;
    bool usable_ = false;
    bool banked_ = false;
    uint32_t indexMask_ = 0, coloursPerBank_ = 0;
    uint32_t paletteMask_ = 0, paletteShift_ = 32, valueMask_ = 0;
    std::array<Bank, 16> banks_;
};
