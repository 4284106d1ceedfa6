// The renderer's colour arithmetic: Windows colour references turned into pixel words, and the
// blend every alpha primitive uses.
#pragma once

#include <algorithm>
#include <cstdint>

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
