/*
 * Derives pulsing alphas and colours from a clock value alone, keeping no state.
 */
#include "render/pulse.h"

#include <algorithm>

int32_t PulseLevel(uint64_t tickMs) {
    // Tick 600 gives p 300 and so level 211.
    int32_t p = static_cast<int32_t>(tickMs % 1024) / 2;
    return p < 256 ? p : 511 - p;
}

int32_t CursorAlpha(int32_t level) {
    return std::max(1, 255 - level);
}

uint32_t HoverHighlightColour(int32_t level) {
    return 0xFF | static_cast<uint32_t>(level & 0xFF) << 8;
}

uint32_t PatternHighlightColour(int32_t level) {
    return static_cast<uint32_t>((255 - level) & 0xFF) << 8 | 0xFF0000;
}
