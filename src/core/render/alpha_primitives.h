// Blended rectangles of the map renderer, drawn into the DrawTarget (top-down coordinates, the
// target's origin added, cut at its clip). Colours are colour references 0x00BBGGRR; the alpha
// a is 0..255 (values outside are taken as the nearest end) and each of blue, green and red
// becomes (c x a + dst x (255 - a)) >> 8, so even 255 lets 1/256 of the destination through.
// The destination's fourth byte is never changed.
#pragma once

#include <cstdint>

// Blends the whole w x h rectangle at (x, y).
void FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a);
// Blends the one-pixel border of the rectangle, each border pixel once: the top and bottom rows
// from x + 1 to x + w - 2, the left and right columns over the full height.
void FrameRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a);
// Blends a grid cell's bottom row (x to x + w - 2) and right column (full height), so that
// cells laid side by side draw one-pixel grid lines.
void DrawGridCell(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a);
