// Several palette banks after an existing palette: the entries already in the palette stay at
// their indexes, so the images converted with it earlier keep their colours. With the palette
// shared, a tile whose colours are all in one existing bank uses that bank as it is; the other
// tiles get whole new banks after the used ones, built by the multi-palette conversion.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/multi_palette.h"

enum class KeptBanksOutcome { Done, Unreachable, NoPalette, Cancelled };

struct KeptBanksResult {
    KeptBanksOutcome outcome = KeptBanksOutcome::Done;
    std::vector<uint32_t> palette;    // the existing entries, then the new banks
    int colours = 0;                  // entries of palette to write
    std::vector<uint32_t> mapValues;  // per tile number: the value that replaces its map entries
};

// tiles: tileCount tiles of tileWidth x tileHeight values as the multi-palette conversion takes
// them (tiles before firstTile already hold indexes and keep their number). existing: the first
// existingCount entries of the palette. options.colours counts the whole palette, existing banks
// included; Unreachable when the tiles left over do not fit in the banks that remain.
KeptBanksResult ConvertAfterExistingBanks(uint32_t* tiles, int firstTile, int tileCount,
                                          int tileWidth, int tileHeight,
                                          const std::vector<uint32_t>& existing, int existingCount,
                                          bool shared, int paletteSize,
                                          const MultiPaletteOptions& options);
