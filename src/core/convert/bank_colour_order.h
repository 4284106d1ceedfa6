// Palette swaps stored once (+share): the same drawing in several banks, each bank holding its
// own colours, gives tiles whose 4-bit pixels differ only because each bank lists its colours in
// its own order. Ordering each bank's colours after those of the banks before it (the first
// bank's order leads) gives such tiles equal pixels, which the merge of +share then stores once.
// Each bank's entries move together with the pixels that name them, so the picture is the same.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/tile_conversion_tiles.h"
#include "convert/tile_merge.h"

struct BankOrderInput {
    int firstTile = 0;  // tiles before (read from an existing tileset) are left alone
    int perBank = 16;   // entries a bank, entry 0 transparent
    int banks = 0;
    int fixedBanks = 0;        // banks of an existing palette: their order stays
    bool mirrored = false;     // +flip: a drawing also matches its mirror images
    uint32_t paletteMask = 0;  // the bank field of the map values
    int paletteShift = 12;
};

// Reorders the entries of banks fixedBanks.. of `palette` (perBank entries a bank) and rewrites
// the bank-relative pixels of their tiles: a tile whose drawing (its pixels up to a one-to-one
// change of colours, transparent pixels alike) an earlier bank also holds takes that tile's
// indexes where every colour pairing agrees with the pairings already made; colours in no
// shared drawing keep their entry when it is free, else take the first free one. A bank that
// shares no drawing keeps its order. Returns the banks reordered.
int AlignSwappedBanks(TileBuffer& tiles, const std::vector<uint32_t>& mapValues,
                      std::vector<uint32_t>& palette, const BankOrderInput& input);

// What +share does with the banks chosen: tiles whose bank-relative pixels are equal stored once
// (MergeEqualTiles), after AlignSwappedBanks when that stores fewer tiles; otherwise tiles and
// palette stay as they were, so a picture without palette swaps keeps its files.
TileRemap ShareBankTiles(TileBuffer& tiles, int matchStart, const std::vector<uint32_t>& mapValues,
                         std::vector<uint32_t>& palette, const BankOrderInput& input);
