/*
 * Mirrors tiles held in 8x8 block order and finds stored tiles that equal a given one under some
 * flip. Orient makes all four orientations in a shared scratch buffer and takes their smallest
 * hash as the key; Match then compares the tiles under that key with the buffer. Orient must
 * therefore run for the same tile just before Match. Find also remembers its key, so that a tile
 * it did not find can be indexed cheaply.
 */
#include "convert/tile_mirror.h"

#include <algorithm>
#include <cstring>

// `out` must be a separate buffer, since blocks are written to new places while others are still
// to be read.
void MirrorTile(const uint32_t* tile, int tileWidth, int tileHeight, int flip, uint32_t* out) {
    const int blocksX = tileWidth / 8, blocksY = tileHeight / 8;
    const bool h = (flip & FLIP_H) != 0, v = (flip & FLIP_V) != 0;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            const uint32_t* block = tile + (static_cast<size_t>(by) * blocksX + bx) * 64;
            // In a 16x8 tile under FLIP_H, block 0 goes to place 1 and each of its rows is
            // reversed, so column 0 ends in column 15.
            const int toX = h ? blocksX - 1 - bx : bx, toY = v ? blocksY - 1 - by : by;
            uint32_t* target = out + (static_cast<size_t>(toY) * blocksX + toX) * 64;
            for (int row = 0; row < 8; ++row) {
                const uint32_t* from = block + row * 8;
                uint32_t* to = target + (v ? 7 - row : row) * 8;
                if (h) {
                    std::reverse_copy(from, from + 8, to);
                } else {
                    std::memcpy(to, from, 8 * sizeof(uint32_t));
                }
            }
        }
    }
}

MirrorTileIndex::MirrorTileIndex(int tileWidth, int tileHeight)
    : tileWidth_(tileWidth),
      tileHeight_(tileHeight),
      tileValues_(tileWidth * tileHeight),
      orientations_(static_cast<size_t>(tileWidth) * tileHeight * 4) {}

// Mirror images of one another have the same four orientations in a different order, so their
// smallest hash is equal.
uint64_t MirrorTileIndex::Orient(const uint32_t* tile) const {
    uint64_t key = ~0ull;
    for (int flip = FLIP_NONE; flip <= FLIP_HV; ++flip) {
        uint32_t* oriented = orientations_.data() + static_cast<size_t>(flip) * tileValues_;
        if (flip == FLIP_NONE) {
            std::memcpy(oriented, tile, tileValues_ * sizeof(uint32_t));
        } else {
            MirrorTile(tile, tileWidth_, tileHeight_, flip, oriented);
        }
        key = std::min(key, HashTileValues(oriented, tileValues_));
    }
    return key;
}

// The flips are their own inverses, so a stored tile S equals the tile T under flip f exactly
// when S equals T's own orientation f, which Orient has already made.
MirrorMatch MirrorTileIndex::Match(const TileBuffer& tiles, uint64_t key) const {
    MirrorMatch best;
    auto [begin, end] = classes_.equal_range(key);
    for (auto it = begin; it != end; ++it) {
        // Entries under one key come in no set order, so higher numbers are skipped to end with
        // the lowest.
        if (best.number >= 0 && it->second > best.number) {
            continue;
        }
        const uint32_t* stored = tiles.tile(it->second);
        // A tile that is its own mirror image matches with FLIP_NONE first and so gets no needless
        // mirror bits.
        for (int flip = FLIP_NONE; flip <= FLIP_HV; ++flip) {
            const uint32_t* oriented =
                orientations_.data() + static_cast<size_t>(flip) * tileValues_;
            if (std::memcmp(stored, oriented, tileValues_ * sizeof(uint32_t)) == 0) {
                best = {it->second, flip};
                break;
            }
        }
    }
    return best;
}

// Overwrites the orientations but leaves lastKey_ alone.
void MirrorTileIndex::Add(const TileBuffer& tiles, int number) {
    uint64_t key = Orient(tiles.tile(number));
    if (Match(tiles, key).number < 0) {
        classes_.emplace(key, number);
    }
}

void MirrorTileIndex::AddFrom(const TileBuffer& tiles, int first) {
    for (int number = first; number < tiles.count(); ++number) {
        Add(tiles, number);
    }
}

// Although const, it writes the scratch buffer and lastKey_, so one index must not be searched
// from two threads at once.
MirrorMatch MirrorTileIndex::Find(const TileBuffer& tiles, const uint32_t* tile) const {
    lastKey_ = Orient(tile);
    return Match(tiles, lastKey_);
}
