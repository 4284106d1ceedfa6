/*
 * Copies rectangles of palette indexes or colours into the drawing target, optionally mirrored,
 * keyed and blended. The tile calls all go through Blit, which checks the palette, clips once and
 * packs a BlitJob; BlitFlips then picks the wide or the baseline loops, and RunFlips turns the
 * run-time flags into template arguments. Both loop families have to give the same pixels, so a
 * change to the key or the blend in one needs its match in the other. BlitImageKeyed has a loop of
 * its own, because it checks each index against the palette.
 */
#include "render/tile_blit.h"

#include <algorithm>
#include <cstddef>

#include "formats/platform.h"
#include "render/blend.h"
#include "render/target_clip.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {
// One blit's arguments, with the pointers borrowed for the call. The span is already clipped,
// while w and h stay the full source size, which the row stride and the mirroring need.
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
    // Source columns cut away on the left: a tile with left -3 clipped at 0 gives 3.
    const int64_t dx0 = r.x0 - r.left;
    const int32_t count = r.x1 - r.x0;
    // Only the source pointer runs backwards for a mirrored tile; the target is written left to
    // right.
    constexpr ptrdiff_t step = HFlip ? -1 : 1;
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        int64_t dy = ty - r.top;
        // With h 8 and vflip, the tile's top row reads source row 7.
        int64_t sy = VFlip ? h - 1 - dy : dy;
        // The cut columns are mirrored as well: with w 8 and dx0 3, a flipped row starts at source
        // column 4 and moves left.
        const uint32_t* s = job.src + sy * w + (HFlip ? w - 1 - dx0 : dx0);
        uint32_t* d = DrawTarget.Row(ty) + r.x0;
        int32_t i = 0;
#if defined(__SSE2__)
        // Plain copies skip this block and use the one-pixel loop below, which also finishes the
        // last one to three pixels of a blended row.
        if constexpr (Blend) {
            // Four pixels a step: the entries are looked up one by one, the blend done at once,
            // and keyed entries keep what was there (a step of four keyed ones is skipped).
            for (; i + 4 <= count; i += 4, s += 4 * step) {
                const uint32_t e0 = s[0], e1 = s[step], e2 = s[2 * step], e3 = s[3 * step];
                __m128i pixels;
                if constexpr (Direct) {
                    // The intrinsic takes the highest lane first, so e0 ends up in the lowest
                    // lane, over the leftmost pixel.
                    pixels = _mm_set_epi32(int32_t(e3), int32_t(e2), int32_t(e1), int32_t(e0));
                } else {
                    pixels = _mm_set_epi32(
                        int32_t(palette[e3 & indexMask]), int32_t(palette[e2 & indexMask]),
                        int32_t(palette[e1 & indexMask]), int32_t(palette[e0 & indexMask]));
                }
                // The unaligned forms are needed because a span can start at any pixel.
                __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
                __m128i blended = BlendFour(pixels, destination, alpha);
                if constexpr (Keyed) {
                    // Lanes whose entry is transparent keep the destination.
                    __m128i key =
                        Direct ? _mm_srli_epi32(pixels, 24)
                               : _mm_set_epi32(int32_t(e3), int32_t(e2), int32_t(e1), int32_t(e0));
                    __m128i hidden = _mm_cmpeq_epi32(key, _mm_setzero_si128());
                    // All 16 byte flags set means four hidden lanes; continue still advances i and
                    // s.
                    if (_mm_movemask_epi8(hidden) == 0xFFFF) {
                        continue;
                    }
                    // Each hidden lane is all ones or all zeros, so the two halves never overlap
                    // and OR joins them.
                    blended = _mm_or_si128(_mm_andnot_si128(hidden, blended),
                                           _mm_and_si128(hidden, destination));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blended);
            }
        }
#endif
        for (; i < count; ++i, s += step) {
            uint32_t entry = *s;
            if constexpr (Keyed) {
                // An index is tested before the mask: with mask 15, entry 16 is drawn in palette
                // colour 0, while entry 0 is skipped.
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

#if defined(__x86_64__)
// The loop eight pixels at a time for processors with AVX2 (chosen at run time). Eight entries
// are loaded at once (reversed for a mirrored row); a 16-colour bank is looked up in registers,
// a larger palette one entry at a time; the blend and the key work on eight pixels at once.
template <bool Keyed, bool Direct, bool HFlip, bool VFlip, bool Blend>
__attribute__((target("avx2"))) void BlitLoopWide(const BlitJob& job) {
    const TargetSpan r = job.span;
    const uint32_t* const palette = job.palette;
    const uint32_t indexMask = job.indexMask, alpha = job.alpha;
    const int64_t w = job.w, h = job.h;
    const int64_t dx0 = r.x0 - r.left;
    const int32_t count = r.x1 - r.x0;
    constexpr ptrdiff_t step = HFlip ? -1 : 1;
    const bool bank = !Direct && indexMask == 15;  // the palette holds at least 16 entries
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i bankLow = zero, bankHigh = zero;
    if (bank) {
        // Blit has already turned away a palette with fewer than indexMask + 1 entries, so with
        // mask 15 both loads of eight stay inside it.
        bankLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette));
        bankHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette + 8));
    }
    // The two weights add up to 255, so a weighted sum is at most 255 x 255 = 65025 and fits an
    // unsigned 16-bit lane.
    const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(alpha));
    const __m256i rest = _mm256_set1_epi16(static_cast<int16_t>(255 - alpha));
    const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000));
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        int64_t dy = ty - r.top;
        int64_t sy = VFlip ? h - 1 - dy : dy;
        const uint32_t* s = job.src + sy * w + (HFlip ? w - 1 - dx0 : dx0);
        uint32_t* d = DrawTarget.Row(ty) + r.x0;
        int32_t i = 0;
        for (; i + 8 <= count; i += 8, s += 8 * step) {
            __m256i entries =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(HFlip ? s - 7 : s));
            // In a mirrored row s points at the last of the eight entries in memory, hence the
            // load from s - 7 and the reversal here, which puts the entry at s first.
            if constexpr (HFlip) {
                entries = _mm256_permutevar8x32_epi32(entries, reverse);
            }
            __m256i pixels;
            if constexpr (Direct) {
                pixels = entries;
            } else if (bank) {
                // The permute looks at the low three bits of an index, so each half of the bank is
                // looked up separately and upper chooses between them: index 11 takes entry 3 of
                // bankHigh.
                __m256i index = _mm256_and_si256(entries, _mm256_set1_epi32(15));
                __m256i upper = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
                pixels = _mm256_blendv_epi8(
                    _mm256_permutevar8x32_epi32(bankLow, index),
                    _mm256_permutevar8x32_epi32(bankHigh, _mm256_sub_epi32(index, eight)), upper);
            } else {
                // The aligned store below requires this 32-byte alignment.
                alignas(32) uint32_t e[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(e), entries);
                pixels = _mm256_setr_epi32(
                    int(palette[e[0] & indexMask]), int(palette[e[1] & indexMask]),
                    int(palette[e[2] & indexMask]), int(palette[e[3] & indexMask]),
                    int(palette[e[4] & indexMask]), int(palette[e[5] & indexMask]),
                    int(palette[e[6] & indexMask]), int(palette[e[7] & indexMask]));
            }
            __m256i destination = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
            __m256i shown = pixels;
            if constexpr (Blend) {
                // Interleaving with zero widens bytes to 16 bits. Unpack and pack both work within
                // each 128-bit half, so the pixels come back in their original order.
                __m256i low = _mm256_add_epi16(
                    _mm256_mullo_epi16(_mm256_unpacklo_epi8(pixels, zero), a),
                    _mm256_mullo_epi16(_mm256_unpacklo_epi8(destination, zero), rest));
                __m256i high = _mm256_add_epi16(
                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(pixels, zero), a),
                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(destination, zero), rest));
                // After the shift a channel is at most 254, so packing never saturates. Source 200
                // over 100 at alpha 128 gives (25600 + 12700) >> 8 = 149.
                shown = _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
                // Puts the destination's own fourth byte back over the blended one.
                shown = _mm256_or_si256(_mm256_andnot_si256(fourth, shown),
                                        _mm256_and_si256(fourth, destination));
            }
            if constexpr (Keyed) {
                __m256i key = Direct ? _mm256_srli_epi32(entries, 24) : entries;
                // Hidden lanes take their old pixel, so the store can write all eight.
                shown = _mm256_blendv_epi8(shown, destination, _mm256_cmpeq_epi32(key, zero));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), shown);
        }
        // The last count mod 8 pixels: a span of 13 leaves 5. They sit beside pixels from the loop
        // above, so BlendPixel has to round as that blend does.
        for (; i < count; ++i, s += step) {
            uint32_t entry = *s;
            if (Keyed && (Direct ? entry <= 0x00FFFFFF : entry == 0)) {
                continue;
            }
            uint32_t pixel = Direct ? entry : palette[entry & indexMask];
            d[i] = Blend ? BlendPixel(pixel, d[i], alpha) : pixel;
        }
    }
}

// Whether the eight-pixel loops may run: the processor has AVX2 and no test asked for the
// baseline loops.
bool wideLoopsAllowed = true;

// The processor is asked once, on the first call; the flag is read every time, so a change applies
// from the next blit.
bool UseWideLoops() {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && wideLoopsAllowed;
}
#endif

// The loops as types, so that one switch picks the instance of either family.
template <bool Keyed, bool Direct, bool HFlip, bool VFlip, bool Blend>
struct BaselineLoop {
    static void Run(const BlitJob& job) { BlitLoop<Keyed, Direct, HFlip, VFlip, Blend>(job); }
};
#if defined(__x86_64__)
template <bool Keyed, bool Direct, bool HFlip, bool VFlip, bool Blend>
struct WideLoop {
    static void Run(const BlitJob& job) { BlitLoopWide<Keyed, Direct, HFlip, VFlip, Blend>(job); }
};
#endif

// Loop is a class template because a function template cannot be a template argument. The flags
// form a number from 0 to 7: hflip with blend is 4 + 1, case 5, and default takes 7, where all
// three are set.
template <template <bool, bool, bool, bool, bool> class Loop, bool Keyed, bool Direct>
void RunFlips(const BlitJob& job, bool hflip, bool vflip, bool blend) {
    switch ((hflip ? 4 : 0) | (vflip ? 2 : 0) | (blend ? 1 : 0)) {
        case 0:
            return Loop<Keyed, Direct, false, false, false>::Run(job);
        case 1:
            return Loop<Keyed, Direct, false, false, true>::Run(job);
        case 2:
            return Loop<Keyed, Direct, false, true, false>::Run(job);
        case 3:
            return Loop<Keyed, Direct, false, true, true>::Run(job);
        case 4:
            return Loop<Keyed, Direct, true, false, false>::Run(job);
        case 5:
            return Loop<Keyed, Direct, true, false, true>::Run(job);
        case 6:
            return Loop<Keyed, Direct, true, true, false>::Run(job);
        default:
            return Loop<Keyed, Direct, true, true, true>::Run(job);
    }
}

// The family is chosen once per blit, outside the pixel loops.
template <bool Keyed, bool Direct>
void BlitFlips(const BlitJob& job, bool hflip, bool vflip, bool blend) {
#if defined(__x86_64__)
    if (UseWideLoops()) {
        return RunFlips<WideLoop, Keyed, Direct>(job, hflip, vflip, blend);
    }
#endif
    RunFlips<BaselineLoop, Keyed, Direct>(job, hflip, vflip, blend);
}

void Blit(bool keyed, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
          std::span<const uint32_t> palette, bool hflip, bool vflip, uint32_t indexMask,
          int32_t alpha, TileEntries entries) {
    bool direct = entries == TileEntries::Direct;
    // The empty test has to come first, since size() - 1 would wrap to a huge number. Comparing
    // this way also avoids indexMask + 1, which wraps for a mask of all ones. Sixteen entries pass
    // with mask 15 and fail with mask 16.
    if (src == nullptr || (!direct && (palette.empty() || palette.size() - 1 < indexMask))) {
        return;
    }
    BlitJob job{
        ClipToDrawTarget(x, y, w, h), src, w, h, palette.data(), indexMask, ClampAlpha(alpha)};
    // Leaves before a loop computes any row address; this also covers a target without 32-bit
    // storage.
    if (job.span.Empty()) {
        return;
    }
    // Decided from the caller's alpha, not the clamped one in the job. Alpha 255 still blends,
    // turning a source channel of 255 into 254; from 256 on pixels are copied whole.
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

// Returning the old setting lets a caller restore it afterwards. Without the wide loops there is
// nothing to switch, and the result is false.
bool UseWideTileLoops(bool allowed) {
#if defined(__x86_64__)
    bool before = wideLoopsAllowed;
    wideLoopsAllowed = allowed;
    return before;
#else
    (void)allowed;
    return false;
#endif
}

TileEntries CurrentTileEntries() {
    // There is no colour mode to ask without a platform that has modes, so this test must precede
    // CurrentColourMode.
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

// The entry kind is looked up on each call, so tiles follow a change of colour mode.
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

// Unlike the tile calls, a short or empty palette does not stop the whole draw; each entry is
// checked on its own.
void BlitImageKeyed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* src,
                    std::span<const uint32_t> palette, int32_t alpha, TileEntries entries) {
    TargetSpan r = ClipToDrawTarget(x, y, w, h);
    bool direct = entries == TileEntries::Direct;
    if (src == nullptr || r.Empty()) {
        return;
    }
    uint32_t a = ClampAlpha(alpha);
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        // Starts past the rows and columns cut away: with left -2 clipped at 0, each row begins at
        // its entry 2.
        const uint32_t* s = src + (ty - r.top) * w + (r.x0 - r.left);
        // Not offset by x0 as in the tile loops, because tx below is already an absolute column.
        uint32_t* d = DrawTarget.Row(ty);
        for (int32_t tx = r.x0; tx < r.x1; ++tx, ++s) {
            uint32_t entry = *s;
            // The size test guards the lookup below, as no mask limits the index here.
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
