// The part of a rectangle that the drawing target's origin and clip leave visible, shared by the
// renderer's primitives.
#pragma once

#include <cstdint>

#include "convert/work_bitmap.h"

// Absolute target coordinates x0 <= x < x1, y0 <= y < y1; (left, top) is where the rectangle's
// own (0, 0) lands, so a pixel's offset inside the rectangle is (x - left, y - top).
struct TargetSpan {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t left = 0, top = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The visible part of the w x h rectangle at (x, y); empty when the target has no 32-bit
// storage or the width or height is not positive.
TargetSpan ClipToDrawTarget(int32_t x, int32_t y, int32_t w, int32_t h);
