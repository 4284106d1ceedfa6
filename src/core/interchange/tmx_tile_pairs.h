// The (tile number, palette bank) pairs of an exported tileset, and how a map entry splits into
// a pair and mirror bits under the map's entry layout.
#pragma once

#include <cstdint>

#include "formats/platform.h"

struct TilePair {
    uint32_t tile = 0;  // the entry without its bank and mirror bits
    uint32_t bank = 0;
    auto operator<=>(const TilePair&) const = default;
};

struct SplitEntry {
    TilePair pair;
    bool mirrorX = false, mirrorY = false;
};

SplitEntry SplitMapEntry(uint32_t entry, const MapEntryLayout& layout);
// The entry that a pair and mirror bits make under the layout (bits a field lacks are dropped).
uint32_t JoinMapEntry(const TilePair& pair, bool mirrorX, bool mirrorY,
                      const MapEntryLayout& layout);

// Whether the pair's tile number and bank fit the entries of that map type: the entry made of
// them splits back into them and fits the entry's width (8, 16 or 32 bits).
bool PairFits(const TilePair& pair, int mapType);

// The layout of map type (MAP_TYPE_*) on the current platform.
const MapEntryLayout& LayoutOfMapType(int mapType);
