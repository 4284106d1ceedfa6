// The region a flood fill covers: the cells 4-connected to a seed cell (left, right, up, down;
// never diagonally) that hold the same whole stored value as the seed. It is found by scanning
// runs of a row and keeping the runs still to visit on a heap-allocated stack, so that a map of
// any size (1024 x 1024 cells and more) needs no deep call chain.
#pragma once

#include <cstdint>

#include "editor/cell_mask.h"

struct MapPlane;

// The region of the seed cell (x, y) of the plane; an empty mask when the cell lies outside the
// map or the plane is an object list.
CellMask FloodRegion(const MapPlane& plane, int32_t x, int32_t y);
