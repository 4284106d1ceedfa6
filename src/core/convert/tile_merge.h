// Merges of a tile conversion that go beyond identical tiles, both off by default:
// - mirrored tiles (+flip): a tile equal to an earlier one mirrored is not stored, its map
//   entries carry the text map's mirror bits;
// - tiles shared between banks (+share): once the banks of a multi-palette conversion are
//   chosen, tiles whose bank-relative pixels are equal (mirrored too with +flip) are stored once,
//   and each map entry keeps its own bank.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/tile_conversion_tiles.h"

struct MapEntryLayout;

// The old tile numbers' new numbers and the flips that make the old tile from the new one.
struct TileRemap {
    std::vector<int> number;
    std::vector<uint8_t> flip;
};

// Stores each tile from `matchStart` on once among the tiles kept before it (mirrored too when
// `mirrored`), keeping first-met order and compact numbers; tiles before `matchStart` stay as they
// are. Rewrites `tiles` and returns where every old tile went.
TileRemap MergeEqualTiles(TileBuffer& tiles, int matchStart, bool mirrored);

// The mirror bits of `flip` in a map entry of `layout`.
uint32_t FlipBits(const MapEntryLayout& layout, int flip);

// Why +flip or +share cannot apply to a conversion, or "" when they can. `mapType` is the map
// layout's index, `banks` whether the conversion spreads its colours over several banks.
// `merging` is false when identical tiles are kept (-opt).
std::string TileMergeRefusal(bool flip, bool share, int mapType, const MapEntryLayout& layout,
                             bool banks, bool merging);
