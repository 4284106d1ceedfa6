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
    // Locals, so that the stores into the target cannot be taken to change them.
    const TargetSpan r = job.span;
    const uint32_t* const palette = job.palette;
    const uint32_t indexMask = job.indexMask, alpha = job.alpha;
    const int64_t w = job.w, h = job.h;
    const int64_t dx0 = r.x0 - r.left;
    const int32_t count = r.x1 - r.x0;
    constexpr ptrdiff_t step = HFlip ? -1 : 1;
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        int64_t dy = ty - r.top;
        int64_t sy = VFlip ? h - 1 - dy : dy;
        const uint32_t* s = job.src + sy * w + (HFlip ? w - 1 - dx0 : dx0);
        uint32_t* d = DrawTarget.Row(ty) + r.x0;
        int32_t i = 0;
#if defined(__SSE2__)
        if constexpr (Blend) {
            // Four pixels a step: the entries are looked up one by one, the blend done at once,
            // and keyed entries keep what was there.
            for (; i + 4 <= count; i += 4, s += 4 * step) {
                alignas(16) uint32_t pixels[4];
                alignas(16) uint32_t shown[4];
                for (int k = 0; k < 4; ++k) {
                    uint32_t entry = s[k * step];
                    pixels[k] = Direct ? entry : palette[entry & indexMask];
                    shown[k] = !Keyed || (Direct ? entry > 0x00FFFFFF : entry != 0) ? ~0u : 0u;
                }
                __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                __m128i blended = BlendFour(_mm_load_si128(reinterpret_cast<__m128i*>(pixels)),
                                            destination, alpha);
                __m128i keep = _mm_load_si128(reinterpret_cast<__m128i*>(shown));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                                 _mm_or_si128(_mm_and_si128(keep, blended),
                                              _mm_andnot_si128(keep, destination)));
            }
        }
#endif
        for (; i < count; ++i, s += step) {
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
                pixel = palette[entry & indexMask];
            }
            if constexpr (Blend) {
                d[i] = BlendPixel(pixel, d[i], alpha);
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
