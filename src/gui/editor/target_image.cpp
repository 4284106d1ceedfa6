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
        to = QImage(width, height, QImage::Format_RGB32);
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(to.scanLine(y), from.Row(y), size_t(width) * sizeof(uint32_t));
    }
}
