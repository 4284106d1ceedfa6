/*
 * Copies pixels from a WorkBitmap into a QImage row by row: either the top-left area, which also
 * sizes the image, or one rectangle into an image made beforehand.
 */
#include "gui/editor/target_image.h"

#include <algorithm>
#include <cstring>

#include "drawing/work_bitmap.h"

void CopyTargetToImage(const WorkBitmap& from, int width, int height, QImage& to) {
    width = std::min(width, from.width);
    height = std::min(height, from.height);
    if (!from.HasStorage() || width <= 0 || height <= 0) {
        to = QImage();
        return;
    }
    if (to.width() != width || to.height() != height) {
        // RGB32 takes four bytes a pixel, the uint32_t the rows are copied by, so no pixel needs
        // converting.
        to = QImage(width, height, QImage::Format_RGB32);
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(to.scanLine(y), from.Row(y), size_t(width) * sizeof(uint32_t));
    }
}

void CopyTargetRectToImage(const WorkBitmap& from, int x, int y, int width, int height,
                           QImage& to) {
    if (!from.HasStorage() || to.isNull()) {
        return;
    }
    // Clipped to both pictures: x = -5 with width 20 copies columns 0 to 14, and a rectangle
    // wholly outside copies nothing.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min({x + width, from.width, to.width()});
    const int bottom = std::min({y + height, from.height, to.height()});
    for (int row = top; row < bottom; ++row) {
        std::memcpy(reinterpret_cast<uint32_t*>(to.scanLine(row)) + left, from.Row(row) + left,
                    size_t(std::max(right - left, 0)) * sizeof(uint32_t));
    }
}
