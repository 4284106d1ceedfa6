/*
 * Cuts tiles out of an image into 8x8 block order and back, and keeps a growing list of tiles with
 * a hash table for finding equal ones. Tile values lie end to end in one vector, and the table
 * holds only tile numbers and hashes. Appending from the matching start on also indexes the tile,
 * and Find then walks the same slots that Index filled. Tiles before that start have numbers but
 * cannot be found.
 */
#include "convert/tile_conversion_tiles.h"

#include <cstring>

// The whole tile must lie inside the image, as nothing is clipped. For a 16x8 tile, the first 64
// values out are columns 0 to 7 of all eight rows, the next 64 columns 8 to 15.
void CutTile(const uint32_t* pixels, int width, int x, int y, int tileWidth, int tileHeight,
             uint32_t* out) {
    for (int blockY = 0; blockY < tileHeight; blockY += 8) {
        for (int blockX = 0; blockX < tileWidth; blockX += 8) {
            for (int row = 0; row < 8; ++row) {
                const uint32_t* source =
                    pixels + static_cast<size_t>(y + blockY + row) * width + x + blockX;
                std::memcpy(out, source, 8 * sizeof(uint32_t));
                out += 8;
            }
        }
    }
}

// Visits blocks and rows in the order CutTile wrote them, so the input is read straight through.
// The two buffers must not overlap.
void TileToRows(const uint32_t* blocks, int tileWidth, int tileHeight, uint32_t* rows) {
    for (int blockY = 0; blockY < tileHeight; blockY += 8) {
        for (int blockX = 0; blockX < tileWidth; blockX += 8) {
            for (int row = 0; row < 8; ++row) {
                std::memcpy(rows + static_cast<size_t>(blockY + row) * tileWidth + blockX, blocks,
                            8 * sizeof(uint32_t));
                blocks += 8;
            }
        }
    }
}

TileBuffer::TileBuffer(int tileWidth, int tileHeight)
    : tileWidth_(tileWidth), tileHeight_(tileHeight), tileValues_(tileWidth * tileHeight) {
    // The slot count must stay a power of two, since a hash is reduced to a slot with a mask of
    // size - 1.
    slots_.assign(64, -1);
    slotHashes_.assign(64, 0);
}

uint64_t HashTileValues(const uint32_t* tile, int count) {
    // Two 64-bit lanes of multiply-rotate mixing, folded at the end.
    uint64_t a = 0x9E3779B97F4A7C15ull, b = 0xC2B2AE3D27D4EB4Full;
    int i = 0;
    for (; i + 1 < count; i += 2) {
        a = (a ^ tile[i]) * 0xFF51AFD7ED558CCDull;
        // Multiplication carries changes only towards higher bits; the rotation brings them back
        // down for the next round.
        a = (a << 29) | (a >> 35);
        b = (b ^ tile[i + 1]) * 0xC4CEB9FE1A85EC53ull;
        b = (b << 31) | (b >> 33);
    }
    for (; i < count; ++i) {
        a = (a ^ tile[i]) * 0xFF51AFD7ED558CCDull;
    }
    uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ull);
    // The shifts fold high bits into the low ones, which are the bits that choose a slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Places the stored hashes again without reading tiles. Indexed tiles are all different, so no
// comparison is needed. A hash of 70 prefers slot 6 of 64 and slot 70 of 128.
void TileBuffer::Grow() {
    std::vector<int> oldSlots = std::move(slots_);
    std::vector<uint64_t> oldHashes = std::move(slotHashes_);
    slots_.assign(oldSlots.size() * 2, -1);
    slotHashes_.assign(oldSlots.size() * 2, 0);
    size_t mask = slots_.size() - 1;
    for (size_t i = 0; i < oldSlots.size(); ++i) {
        if (oldSlots[i] < 0) {
            continue;
        }
        size_t slot = oldHashes[i] & mask;
        while (slots_[slot] >= 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = oldSlots[i];
        slotHashes_[slot] = oldHashes[i];
    }
}

void TileBuffer::Index(int number) {
    // At least half the slots stay empty, so each probe loop meets an empty one and ends. The
    // first growth comes with the 33rd indexed tile, as 66 > 64.
    if ((indexed_ + 1) * 2 > static_cast<int>(slots_.size())) {
        Grow();
    }
    const uint32_t* values = tile(number);
    uint64_t hash = Hash(values);
    size_t mask = slots_.size() - 1;
    size_t slot = hash & mask;
    while (slots_[slot] >= 0) {
        // A tile equal to an indexed one is never needed: the indexed one has the lower number.
        if (slotHashes_[slot] == hash &&
            std::memcmp(tile(slots_[slot]), values, tileValues_ * sizeof(uint32_t)) == 0) {
            return;
        }
        slot = (slot + 1) & mask;
    }
    slots_[slot] = number;
    slotHashes_[slot] = hash;
    ++indexed_;
}

void TileBuffer::AppendZeroTile() {
    values_.resize(values_.size() + tileValues_, 0);
    ++count_;
}

void TileBuffer::AppendTiles(const uint32_t* values, int tiles) {
    values_.insert(values_.end(), values, values + static_cast<size_t>(tiles) * tileValues_);
    count_ += tiles;
}

// Going upwards lets the lowest number of equal tiles win. Tiles indexed earlier are not taken
// out, hence the call before matching begins.
void TileBuffer::StartMatchingAt(int first) {
    matchStart_ = first;
    for (int number = first; number < count_; ++number) {
        Index(number);
    }
}

int TileBuffer::Find(const uint32_t* values) const {
    uint64_t hash = Hash(values);
    size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask; slots_[slot] >= 0; slot = (slot + 1) & mask) {
        if (slotHashes_[slot] == hash &&
            std::memcmp(tile(slots_[slot]), values, tileValues_ * sizeof(uint32_t)) == 0) {
            return slots_[slot];
        }
    }
    return -1;
}

// Stores the tile even if an equal one exists, so look with Find first. The insertion can move the
// storage: pointers from tile() become invalid, and `values` must not point into this buffer.
int TileBuffer::Append(const uint32_t* values) {
    int number = count_;
    values_.insert(values_.end(), values, values + tileValues_);
    ++count_;
    if (number >= matchStart_) {
        Index(number);
    }
    return number;
}
