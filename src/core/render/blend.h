// The renderer's colour arithmetic: Windows colour references turned into pixel words, and the
// blend every alpha primitive uses.
#pragma once

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A colour reference 0x00BBGGRR (red in the low byte) as a pixel word 0x00RRGGBB.
constexpr uint32_t ColourRefToPixel(uint32_t colourRef) {
    return (colourRef & 0xFF) << 16 | (colourRef & 0xFF00) | (colourRef >> 16 & 0xFF);
}

// An alpha of a primitive kept to 0..255, so no channel can spill into its neighbour.
constexpr uint32_t ClampAlpha(int32_t a) {
    return static_cast<uint32_t>(std::clamp(a, 0, 255));
}

// Blue, green and red become (s x a + d x (255 - a)) >> 8 each; the destination's fourth byte
// stays. a is 0..255. Red and blue share one multiply: each product stays below 2^16.
constexpr uint32_t BlendPixel(uint32_t source, uint32_t destination, uint32_t a) {
    uint32_t rest = 255 - a;
    uint32_t redBlue = ((source & 0x00FF00FF) * a + (destination & 0x00FF00FF) * rest) >> 8;
    uint32_t green = ((source & 0x0000FF00) * a + (destination & 0x0000FF00) * rest) >> 8;
    return (destination & 0xFF000000) | (redBlue & 0x00FF00FF) | (green & 0x0000FF00);
}

#if defined(__SSE2__)
// BlendPixel on four pixels at once: each channel widened to 16 bits, where s x a + d x (255 - a)
// stays below 2^16; then the destination's fourth bytes put back.
inline __m128i BlendFour(__m128i source, __m128i destination, uint32_t a) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi16(static_cast<int16_t>(a));
    const __m128i rest = _mm_set1_epi16(static_cast<int16_t>(255 - a));
    __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), alpha),
                                _mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), rest));
    __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), alpha),
                                 _mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), rest));
    __m128i blended = _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
    const __m128i fourth = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
    return _mm_or_si128(_mm_andnot_si128(fourth, blended), _mm_and_si128(fourth, destination));
}
#endif
