// Tiles of a tile conversion: cutting an image into tiles stored as 8x8 blocks, and the tile
// buffer with its merging of identical tiles.
//
// Inside a tile the pixels are stored as 8x8 blocks: block rows top to bottom, blocks left to
// right within a block row, and the 64 values of a block row by row. An 8x8 tile is therefore in
// plain row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The tile conversion holds 8192 blocks of 8x8 pixels at most.
constexpr int MAX_TILE_BLOCKS = 8192;

// Copies the tile whose top-left pixel is (x, y) of a top-down buffer `width` pixels wide into
// `out` (tileWidth x tileHeight values) in 8x8 block order. Tile sizes are multiples of 8.
void CutTile(const uint32_t* pixels, int width, int x, int y, int tileWidth, int tileHeight,
             uint32_t* out);

// The reverse: writes a tile stored in block order back into normal row order (tileWidth values
// per row).
void TileToRows(const uint32_t* blocks, int tileWidth, int tileHeight, uint32_t* rows);

// A 64-bit hash of `count` tile values, used to look tiles up for merging.
uint64_t HashTileValues(const uint32_t* values, int count);

// The tile buffer of a conversion. Tiles are looked up by a hash of their values and confirmed
// value by value, so merging is linear in the number of tiles; among identical tiles the one with
// the lowest number is found.
class TileBuffer {
  public:
    TileBuffer(int tileWidth, int tileHeight);

    int tileValues() const { return tileValues_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    int count() const { return count_; }
    int blocksPerTile() const { return tileValues_ / 64; }
    uint32_t* tile(int number) {
        return values_.data() + static_cast<size_t>(number) * tileValues_;
    }
    const uint32_t* tile(int number) const {
        return values_.data() + static_cast<size_t>(number) * tileValues_;
    }
    std::vector<uint32_t>& values() { return values_; }

    // Adds a tile of zeros (the transparent first tile) or tiles read from a file; neither is
    // looked up for merging until StartMatchingAt says so.
    void AppendZeroTile();
    void AppendTiles(const uint32_t* values, int tiles);

    // Tiles numbered `first` and above take part in merging (the tiles before are loaded tiles
    // that may not be reused). Call before the first Find.
    void StartMatchingAt(int first);

    // The lowest tile number at or after the matching start that holds the same values, or -1.
    int Find(const uint32_t* tile) const;
    // Appends a tile and returns its number; a tile that may be merged is indexed.
    int Append(const uint32_t* tile);

    // True when one more tile would reach the block limit.
    bool Full() const {
        return static_cast<long long>(blocksPerTile()) * count_ >= MAX_TILE_BLOCKS;
    }

  private:
    void Index(int number);
    void Grow();
    uint64_t Hash(const uint32_t* tile) const { return HashTileValues(tile, tileValues_); }

    int tileWidth_, tileHeight_;
    int tileValues_;
    int count_ = 0;
    int matchStart_ = 0;
    std::vector<uint32_t> values_;
    // Open addressing over tile numbers (-1 empty), with each slot's hash beside it.
    std::vector<int> slots_;
    std::vector<uint64_t> slotHashes_;
    int indexed_ = 0;
};
