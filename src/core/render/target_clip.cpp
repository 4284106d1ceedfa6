/*
 * Cuts a rectangle to the part of the target that may be drawn on.
 */
#include "render/target_clip.h"

#include <algorithm>

TargetSpan ClipToDrawTarget(int32_t x, int32_t y, int32_t w, int32_t h) {
    TargetSpan r;
    // Widened first, so adding the origin cannot overflow.
    r.left = int64_t{x} + DrawTarget.originX;
    r.top = int64_t{y} + DrawTarget.originY;
    if (DrawTarget.pixels == nullptr || DrawTarget.bitmap == nullptr ||
        DrawTarget.bitmap->bitsPerPixel != 32 || w <= 0 || h <= 0) {
        return r;
    }
    int64_t clipW = std::min(DrawTarget.clipWidth, DrawTarget.width);
    int64_t clipH = std::min(DrawTarget.clipHeight, DrawTarget.height);
    // All edges are clamped to the same limits, so a rectangle wholly outside ends with equal
    // edges and counts as empty.
    r.x0 = static_cast<int32_t>(std::clamp<int64_t>(r.left, 0, clipW));
    r.y0 = static_cast<int32_t>(std::clamp<int64_t>(r.top, 0, clipH));
    r.x1 = static_cast<int32_t>(std::clamp<int64_t>(r.left + w, 0, clipW));
    r.y1 = static_cast<int32_t>(std::clamp<int64_t>(r.top + h, 0, clipH));
    return r;
}
