// The part of a rectangle that the drawing target's origin and clip leave visible, shared by the
// renderer's primitives.
#pragma once

#include <algorithm>
#include <cstdint>

#include "drawing/work_bitmap.h"

// Absolute target coordinates x0 <= x < x1, y0 <= y < y1; (left, top) is where the rectangle's
// own (0, 0) lands, so a pixel's offset inside the rectangle is (x - left, y - top).
struct TargetSpan {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t left = 0, top = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The visible part of the w x h rectangle at (x, y); empty when the target has no 32-bit
// storage or the width or height is not positive.
inline TargetSpan ClipToDrawTarget(int32_t x, int32_t y, int32_t w, int32_t h) {
    TargetSpan r;
    r.left = int64_t{x} + DrawTarget.originX;
    r.top = int64_t{y} + DrawTarget.originY;
    if (DrawTarget.pixels == nullptr || DrawTarget.bitmap == nullptr ||
        DrawTarget.bitmap->bitsPerPixel != 32 || w <= 0 || h <= 0) {
        return r;
    }
    int64_t clipW = std::min(DrawTarget.clipWidth, DrawTarget.width);
    int64_t clipH = std::min(DrawTarget.clipHeight, DrawTarget.height);
    r.x0 = static_cast<int32_t>(std::clamp<int64_t>(r.left, 0, clipW));
    r.y0 = static_cast<int32_t>(std::clamp<int64_t>(r.top, 0, clipH));
    r.x1 = static_cast<int32_t>(std::clamp<int64_t>(r.left + w, 0, clipW));
    r.y1 = static_cast<int32_t>(std::clamp<int64_t>(r.top + h, 0, clipH));
    return r;
}
