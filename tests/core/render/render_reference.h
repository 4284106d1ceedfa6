// Plain references of the tile blitter and the block drawer: one pixel at a time, straight from
// the rules, with no clipping arithmetic (pixels outside the picture are dropped one by one).
// The fast renderer must give the very same pictures.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/render/canvas.h"

struct ReferenceTileFlags {
    bool keyed = false;
    bool direct = false;
    bool hflip = false, vflip = false;
    uint32_t indexMask = 0xFF;
    int32_t alpha = 256;
};

inline void ReferencePut(Picture& p, int64_t x, int64_t y, uint32_t pixel, int32_t alpha) {
    if (!p.Inside(x, y)) {
        return;
    }
    uint32_t& d = p.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
    d = alpha >= 256 ? pixel : ReferenceBlend(pixel, d, static_cast<uint32_t>(std::max(alpha, 0)));
}

// One source entry of a tile or block put at (x, y): keyed entries skipped, looked up unless
// direct.
inline void ReferenceEntry(Picture& p, int64_t x, int64_t y, uint32_t entry,
                           const uint32_t* palette, const ReferenceTileFlags& f) {
    if (f.keyed && (f.direct ? entry <= 0x00FFFFFF : entry == 0)) {
        return;
    }
    ReferencePut(p, x, y, f.direct ? entry : palette[entry & f.indexMask], f.alpha);
}

inline void ReferenceBlit(Picture& p, int32_t x, int32_t y, int32_t w, int32_t h,
                          const uint32_t* src, const uint32_t* palette, ReferenceTileFlags f) {
    for (int32_t sy = 0; sy < h; ++sy) {
        for (int32_t sx = 0; sx < w; ++sx) {
            int64_t dx = x + int64_t{f.hflip ? w - 1 - sx : sx};
            int64_t dy = y + int64_t{f.vflip ? h - 1 - sy : sy};
            ReferenceEntry(p, dx, dy, src[sy * w + sx], palette, f);
        }
    }
}

// A block of the tileset as one picture: pixel (bx, by) of block n is pixel (bx mod 8, by mod
// 8) of tile n x tilesPerBlock + (by / 8) x (width / 8) + bx / 8.
inline uint32_t ReferenceBlockEntry(const std::vector<uint32_t>& tiles, int32_t width,
                                    int32_t height, uint32_t block, int32_t bx, int32_t by) {
    uint32_t tilesPerBlock = static_cast<uint32_t>(width * height / 64);
    uint32_t tile =
        ((tilesPerBlock * block) & 0xFFFF) + static_cast<uint32_t>((by / 8) * (width / 8) + bx / 8);
    return tiles[static_cast<size_t>(tile) * 64 + static_cast<size_t>((by % 8) * 8 + bx % 8)];
}

// The whole block mirrored as one picture, in the colours of `palette` from `first` on.
inline void ReferenceBlock(Picture& p, int32_t x, int32_t y, const std::vector<uint32_t>& tiles,
                           int32_t width, int32_t height, uint32_t block, const uint32_t* palette,
                           ReferenceTileFlags f) {
    for (int32_t by = 0; by < height; ++by) {
        for (int32_t bx = 0; bx < width; ++bx) {
            int64_t dx = x + int64_t{f.hflip ? width - 1 - bx : bx};
            int64_t dy = y + int64_t{f.vflip ? height - 1 - by : by};
            ReferenceEntry(p, dx, dy, ReferenceBlockEntry(tiles, width, height, block, bx, by),
                           palette, f);
        }
    }
}
