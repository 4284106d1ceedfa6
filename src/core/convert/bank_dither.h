// Dithering in the multi-palette case: once every tile has its bank, the picture is dithered
// with each pixel onto its tile's bank and the error carried across tile borders. Cells that
// showed one tile differ once dithered, so the tiles are cut again from the dithered picture
// and placed as the conversion places them (equal tiles of one bank stored once, mirrored ones
// too with +flip).
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/dither_options.h"
#include "convert/tile_conversion_tiles.h"

struct BankedPicture {
    const std::vector<uint32_t>* colours = nullptr;  // the converted picture, rows top-down
    int width = 0, height = 0;                       // whole tiles
    int perBank = 16;
    uint32_t paletteMask = 0;  // the bank field of the map values
    int paletteShift = 12;
};

struct BankedTiles {
    TileBuffer* tiles = nullptr;  // bank-relative indexes from `firstNew` on
    int firstNew = 0;             // tiles before are kept as they are (loaded, empty first)
    int matchStart = 0;           // tiles from here on take part in merging
    bool mirrored = false, merge = true;
    std::vector<uint32_t>* map = nullptr;        // per cell, rows of cells: its tile number
    std::vector<uint8_t>* flips = nullptr;       // per cell
    std::vector<uint32_t>* mapValues = nullptr;  // per tile: number and bank field
};

enum class BankDitherOutcome { Done, TooManyTiles };

// Dithers the cells whose tile is from firstTile on onto their banks of `palette` (P entries a
// bank; entry 0 of a bank is transparent, a bank's colours end at its last entry with alpha)
// and rewrites tiles, map, flips and mapValues. With `refineFrom` >= 0 (the best method) the
// colours of the banks from that bank on first move to where the dithered picture needs them.
// Does nothing without a bank field. May throw std::bad_alloc.
BankDitherOutcome DitherOntoBanks(const BankedPicture& picture, BankedTiles& banked,
                                  std::vector<uint32_t>& palette, int banks,
                                  const DitherOptions& options, int refineFrom);
