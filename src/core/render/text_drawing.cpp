/*
 * Hands the host a view of the DrawTarget's own pixel memory for drawing text, and asks the same
 * host for text widths. A target that cannot take text yields a default surface, which the draw
 * call recognises by its null pixels.
 */
#include "render/text_drawing.h"

#include <algorithm>

#include "drawing/work_bitmap.h"

TextSurface DrawTargetTextSurface() {
    TextSurface surface;
    if (DrawTarget.pixels == nullptr || DrawTarget.bitmap == nullptr ||
        DrawTarget.bitmap->bitsPerPixel != 32) {
        return surface;
    }
    surface.pixels = DrawTarget.pixels;
    surface.stride = DrawTarget.stride;
    surface.rows = DrawTarget.rows;
    // The clip never exceeds the target: a clipWidth of 300 on a width of 240 gives 240.
    surface.clipWidth = std::min(DrawTarget.clipWidth, DrawTarget.width);
    surface.clipHeight = std::min(DrawTarget.clipHeight, DrawTarget.height);
    surface.originX = DrawTarget.originX;
    surface.originY = DrawTarget.originY;
    return surface;
}

void DrawTargetText(int32_t x, int32_t y, const std::string& text, uint32_t colour) {
    TextSurface surface = DrawTargetTextSurface();
    if (surface.pixels != nullptr && !text.empty()) {
        CurrentHost().DrawText(surface, x, y, text, colour);
    }
}

int32_t MeasureText(const std::string& text) {
    return CurrentHost().TextWidth(text);
}
