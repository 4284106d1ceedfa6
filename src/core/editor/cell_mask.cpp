/*
 * Builds and fills cell masks while keeping count equal to the number of set flags.
 */
#include "editor/cell_mask.h"

#include "editor/editor.h"

CellMask::CellMask(int32_t maskWidth, int32_t maskHeight)
    : width(maskWidth), height(maskHeight), flags(size_t(maskWidth) * size_t(maskHeight), 0) {}

// Adding a cell twice counts it once. Unlike Has(), this does not check bounds, so the caller must
// pass a cell inside the mask.
void CellMask::Add(int32_t x, int32_t y) {
    uint8_t& flag = flags[size_t(y) * size_t(width) + size_t(x)];
    count += flag == 0 ? 1 : 0;
    flag = 1;
}

CellMask CellsHoldingValue(const MapPlane& plane, uint32_t value) {
    // Cells that do not match the plane's dimensions also give the empty 0 x 0 mask.
    if (plane.IsList() ||
        plane.cells.size() != size_t(plane.widthCells) * size_t(plane.heightCells)) {
        return CellMask{};
    }
    CellMask mask(plane.widthCells, plane.heightCells);
    for (size_t i = 0; i < plane.cells.size(); ++i) {
        if (plane.cells[i] == value) {
            mask.flags[i] = 1;
            ++mask.count;
        }
    }
    return mask;
}
