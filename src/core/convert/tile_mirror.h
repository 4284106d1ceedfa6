// Mirror images of tiles, and the merging of tiles that are another tile's mirror image.
//
// A text map entry can flip its tile horizontally and vertically, so a tile that equals an earlier
// tile mirrored need not be stored: its entries name the earlier tile with the mirror bits set.
// Tiles are held in 8x8 block order (tile_conversion_tiles.h); a tile larger than 8x8 is mirrored
// as the console mirrors it: the order of its blocks and each block.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "convert/tile_conversion_tiles.h"

// Orientations as a text map entry gives them: bit 0 horizontal, bit 1 vertical.
constexpr int FLIP_NONE = 0;
constexpr int FLIP_H = 1;
constexpr int FLIP_V = 2;
constexpr int FLIP_HV = 3;

// Writes `tile` (tileWidth x tileHeight values, block order) seen under `flip` into `out`.
void MirrorTile(const uint32_t* tile, int tileWidth, int tileHeight, int flip, uint32_t* out);

struct MirrorMatch {
    int number = -1;  // -1 when no earlier tile matches
    int flip = FLIP_NONE;
};

// Finds, for a tile, the lowest-numbered indexed tile that equals it under one of the four
// orientations (no flip tried first), in linear time: each tile is keyed by the smallest hash of
// its four orientations, which all tiles of one mirror class share, and confirmed value by value.
class MirrorTileIndex {
  public:
    MirrorTileIndex(int tileWidth, int tileHeight);

    // Indexes tile `number` of `tiles`; call in increasing order of numbers. A tile whose mirror
    // class is already indexed is not, since the indexed one has the lower number.
    void Add(const TileBuffer& tiles, int number);
    // Every tile from `first` to the end of `tiles`.
    void AddFrom(const TileBuffer& tiles, int first);
    MirrorMatch Find(const TileBuffer& tiles, const uint32_t* tile) const;
    // Indexes tile `number`, the tile that the last Find did not find, without hashing it again.
    void AddNotFound(int number) { classes_.emplace(lastKey_, number); }

  private:
    // Fills orientations_ with the tile under each flip and returns the class key.
    uint64_t Orient(const uint32_t* tile) const;
    MirrorMatch Match(const TileBuffer& tiles, uint64_t key) const;

    int tileWidth_, tileHeight_, tileValues_;
    std::unordered_multimap<uint64_t, int> classes_;
    mutable std::vector<uint32_t> orientations_;  // four tiles, FLIP_NONE to FLIP_HV
    mutable uint64_t lastKey_ = 0;
};
