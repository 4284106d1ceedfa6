// Filling cells with the brush: the flood fill (the region of like cells around a seed) and the
// rectangle fill, on the active plane and the planes linked to it as painting does (see
// brush_planes.h). The brush is the current pattern, or the held clipboard tiled from an origin
// cell (for a flood fill the seed cell, for a rectangle its top-left cell), whose transparent
// values (editor.invisibleblock, 0 with editor.zeromask) leave their cells as they are.
//
// A flood fill decides its region on the active plane only. A linked map plane receives, for
// each of its cells, the fill of the active cell under that cell's centre on screen (screen
// positions as PaintBrush maps them: each plane's own scroll rate and cell size). With the same
// cell size this is the same cells (shifted by the scroll difference when the rates differ);
// with another cell size a linked cell is filled when its centre lies in the region. Object
// list planes receive nothing from a flood fill. The whole fill is one undo step on every plane
// of the active plane's link list, taken only when a cell changed.
#pragma once

#include <cstdint>

#include "editor/cell_mask.h"

struct ClipboardSlot;
struct MapPlane;

// What one plane receives: a clipboard slot of width x height values tiled so that its first
// value falls on the origin cell, or `value` on every cell when there is no slot.
struct CellBrush {
    const ClipboardSlot* slot = nullptr;
    int32_t width = 0, height = 0;
    int32_t originX = 0, originY = 0;
    uint32_t value = 0;
};

// Writes the brush on the plane's cells of the mask (same size as the plane); returns how many
// cells changed value.
int64_t PaintMaskedCells(MapPlane& plane, const CellMask& mask, const CellBrush& brush);

// The flood fill from the cell under map pixel (x, y) of the active plane (onlyActive: that
// plane alone); returns how many cells changed over all planes (0 outside the map, on an object
// list, or when the brush already holds every value).
int64_t FloodFill(int32_t x, int32_t y, bool onlyActive);

// The rectangle fill between two corners in map pixels of the active plane: PaintBrush itself
// (the brush tiled from the rectangle's top-left cell, on the linked planes, one undo step).
void FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive);
