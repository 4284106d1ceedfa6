/*
 * Clips a rectangle to the draw target once, then blends it pixel by pixel. Frames and grid cells
 * are made of strips that do not overlap, because a pixel blended twice would come out too strong.
 */
#include "render/alpha_primitives.h"

#include "render/blend.h"
#include "render/target_clip.h"

void FillRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a) {
    TargetSpan r = ClipToDrawTarget(x, y, w, h);
    if (r.Empty()) {
        return;
    }
    uint32_t pixel = ColourRefToPixel(colour);
    uint32_t alpha = ClampAlpha(a);
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        uint32_t* row = DrawTarget.Row(ty);
        for (int32_t tx = r.x0; tx < r.x1; ++tx) {
            row[tx] = BlendPixel(pixel, row[tx], alpha);
        }
    }
}

void FrameRectAlpha(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a) {
    if (w <= 0 || h <= 0) {
        return;
    }
    FillRectAlpha(x + 1, y, w - 2, 1, colour, a);
    // With h = 1 the top and bottom rows coincide, so only one is blended.
    if (h > 1) {
        FillRectAlpha(x + 1, y + h - 1, w - 2, 1, colour, a);
    }
    FillRectAlpha(x, y, 1, h, colour, a);
    if (w > 1) {
        FillRectAlpha(x + w - 1, y, 1, h, colour, a);
    }
}

void DrawGridCell(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t a) {
    if (w <= 0 || h <= 0) {
        return;
    }
    // Stops one pixel short, leaving the corner to the column.
    FillRectAlpha(x, y + h - 1, w - 1, 1, colour, a);
    FillRectAlpha(x + w - 1, y, 1, h, colour, a);
}
