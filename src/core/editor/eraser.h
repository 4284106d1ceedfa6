// The eraser: cells set back to the empty value over a rectangle, on the active plane and the
// planes linked to it (the first EDIT_LINKS of its link list, or the active plane alone with
// onlyActive), whatever the clipboard holds. The empty value is 0, what a new map holds and what
// the move of "Blocks copy" leaves behind; it is a valid entry of every map type. Object list
// planes are left as they are (objects are removed with the list tools). The erase is one undo
// step on every plane of the active plane's link list, taken only when a cell changed.
#pragma once

#include <cstdint>

struct CellRect;
struct MapPlane;

constexpr uint32_t EMPTY_CELL_VALUE = 0;

// Sets the rectangle's cells (within the map) to EMPTY_CELL_VALUE; returns how many changed.
int64_t EraseCells(MapPlane& plane, const CellRect& rect);

// The eraser between two corners in map pixels of the active plane (cells as PaintBrush maps
// them on each plane); returns how many cells changed over all planes.
int64_t EraseRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive);
