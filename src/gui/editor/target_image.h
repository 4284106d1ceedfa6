// The engine's render targets shown in Qt.
#pragma once

#include <QImage>

class WorkBitmap;

// Copies the top-left width x height pixels of `from` into `to` (remade when its size differs),
// turned the right way up: the engine's bitmaps are stored bottom-up. An empty target gives a
// null image.
void CopyTargetToImage(const WorkBitmap& from, int width, int height, QImage& to);
// Copies the rectangle (x, y, width, height) of `from` into the same place of `to`, which must
// already be a copy of `from` at its size (CopyTargetToImage); the part outside either is left.
void CopyTargetRectToImage(const WorkBitmap& from, int x, int y, int width, int height, QImage& to);
