#include "render/tile_blit.h"

#include <algorithm>
#include <cstddef>

#include "formats/platform.h"
#include "render/blend.h"
#include "render/target_clip.h"

namespace {
struct BlitJob {
    TargetSpan span;
    const uint32_t* src;
    int32_t w, h;
    const uint32_t* palette;
    uint32_t indexMask;
    uint32_t alpha;  // 0..255 when blending
};

// One loop per combination of the flags: all of them are compile-time constants here, so the
// inner loop holds no test of the flips, the key or the blend beyond the entry's own key.
template <bool Keyed, bool Direct, bool HFlip, bool VFlip, bool Blend>
void BlitLoop(const BlitJob& job) {
    const TargetSpan& r = job.span;
    const int64_t dx0 = r.x0 - r.left;
    const int32_t count = r.x1 - r.x0;
    constexpr ptrdiff_t step = HFlip ? -1 : 1;
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        int64_t dy = ty - r.top;
        int64_t sy = VFlip ? job.h - 1 - dy : dy;
        const uint32_t* s = job.src + sy * job.w + (HFlip ? job.w - 1 - dx0 : dx0);
        uint32_t* d = DrawTarget.Row(ty) + r.x0;
        for (int32_t i = 0; i < count; ++i, s += step) {
            uint32_t entry = *s;
            if constexpr (Keyed) {
                if (Direct ? entry <= 0x00FFFFFF : entry == 0) {
                    continue;
                }
            }
            uint32_t pixel;
            if constexpr (Direct) {
                pixel = entry;
            } else {
                pixel = job.palette[entry & job.indexMask];
            }
            if constexpr (Blend) {
                d[i] = BlendPixel(pixel, d[i], job.alpha);
            } else {
                d[i] = pixel;
            }
        }
    }
}

template <bool Keyed, bool Direct>
void BlitFlips(const BlitJob& job, bool hflip, bool vflip, bool blend) {
    int which = (hflip ? 4 : 0) | (vflip ? 2 : 0) | (blend ? 1 : 0);
    switch (which) {
        case 0:
            return BlitLoop<Keyed, Direct, false, false, false>(job);
        case 1:
            return BlitLoop<Keyed, Direct, false, false, true>(job);
        case 2:
            return BlitLoop<Keyed, Direct, false, true, false>(job);
        case 3:
            return BlitLoop<Keyed, Direct, false, true, true>(job);
        case 4:
            return BlitLoop<Keyed, Direct, true, false, false>(job);
        case 5:
            return BlitLoop<Keyed, Direct, true, false, true>(job);
        case 6:
            return BlitLoop<Keyed, Direct, true, true, false>(job);
        default:
            return BlitLoop<Keyed, Direct, true, true, true>(job);
    }
}

void Blit(bool keyed, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
          std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
          int32_t alpha, TileEntries entries) {
    bool direct = entries == TileEntries::Direct;
    if (src == nullptr || (!direct && (palette.empty() || palette.size() - 1 < indexMask))) {
        return;
    }
    BlitJob job{
        ClipToDrawTarget(x, y, w, h), src, w, h, palette.data(), indexMask, ClampAlpha(alpha)};
    if (job.span.Empty()) {
        return;
    }
    bool blend = alpha < 256;
    if (keyed) {
        direct ? BlitFlips<true, true>(job, hflip, vflip, blend)
               : BlitFlips<true, false>(job, hflip, vflip, blend);
    } else {
        direct ? BlitFlips<false, true>(job, hflip, vflip, blend)
               : BlitFlips<false, false>(job, hflip, vflip, blend);
    }
}
}  // namespace

TileEntries CurrentTileEntries() {
    if (Platforms.current == nullptr || Platforms.current->modes.empty()) {
        return TileEntries::Indexed;
    }
    return CurrentColourMode().paletteKind == PALETTE_DIRECT ? TileEntries::Direct
                                                             : TileEntries::Indexed;
}

void BlitTile(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
              std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
              int32_t alpha, TileEntries entries) {
    Blit(false, x, y, w, h, src, palette, hflip, vflip, indexMask, alpha, entries);
}

void BlitTileKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                   std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
                   int32_t alpha, TileEntries entries) {
    Blit(true, x, y, w, h, src, palette, hflip, vflip, indexMask, alpha, entries);
}

void BlitTile(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
              std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
              int32_t alpha) {
    Blit(false, x, y, w, h, src, palette, hflip, vflip, indexMask, alpha, CurrentTileEntries());
}

void BlitTileKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                   std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
                   int32_t alpha) {
    Blit(true, x, y, w, h, src, palette, hflip, vflip, indexMask, alpha, CurrentTileEntries());
}

void BlitImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                    std::span<const uint32_t> palette, int32_t alpha, TileEntries entries) {
    TargetSpan r = ClipToDrawTarget(x, y, w, h);
    bool direct = entries == TileEntries::Direct;
    if (src == nullptr || r.Empty()) {
        return;
    }
    uint32_t a = ClampAlpha(alpha);
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        const uint32_t* s = src + (ty - r.top) * w + (r.x0 - r.left);
        uint32_t* d = DrawTarget.Row(ty);
        for (int32_t tx = r.x0; tx < r.x1; ++tx, ++s) {
            uint32_t entry = *s;
            if (direct ? entry <= 0x00FFFFFF : (entry == 0 || entry >= palette.size())) {
                continue;
            }
            uint32_t pixel = direct ? entry : palette[entry];
            d[tx] = alpha < 256 ? BlendPixel(pixel, d[tx], a) : pixel;
        }
    }
}

void BlitImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                    std::span<const uint32_t> palette, int32_t alpha) {
    BlitImageKeyed(x, y, w, h, src, palette, alpha, CurrentTileEntries());
}
