// The pulse of the editor's highlights: a level that runs 0 -> 255 -> 0 every 1024 ms of the
// clock the caller passes in, and the alphas and colours made from it.
#pragma once

#include <cstdint>

// p = (tick mod 1024) / 2; p below 256 gives p, else 511 - p.
int32_t PulseLevel(uint64_t tickMs);
// Cursor and drag alpha: max(1, 255 - level).
int32_t CursorAlpha(int32_t level);
// Colour references (0x00BBGGRR): the hovered block's highlight is red 255, green level, blue 0;
// the current pattern's is red 0, green 255 - level, blue 255.
uint32_t HoverHighlightColour(int32_t level);
uint32_t PatternHighlightColour(int32_t level);
