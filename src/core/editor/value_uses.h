// Every use of one value on a plane: the cells that hold it (to select them, see
// CellsHoldingValue in cell_mask.h) and the replacement of all of them by another value over the
// whole map. Values are compared whole (tile number, mirror and bank bits together).
#pragma once

#include <cstdint>

#include "editor/cell_mask.h"

struct MapPlane;

// The cells of plane `plane` (an index of the editor's planes) holding exactly `value`; an empty
// mask for an object list or a plane that is not open.
CellMask CellsHoldingValueOnPlane(int plane, uint32_t value);

// Writes `to` in every cell of the map holding `from`; returns how many cells changed. `to` is
// first kept within what the plane's map type stores (its pattern mask, as for the current
// pattern), so the map holds what its file will hold. No undo step.
int64_t ReplaceValueOnCells(MapPlane& plane, uint32_t from, uint32_t to);

// The same on plane `plane` of the editor, as one undo step on every plane of its link list
// (taken only when a cell changed, so linked undo stays in step); 0 for an object list or a
// plane that is not open.
int64_t ReplaceValue(int plane, uint32_t from, uint32_t to);
