/*
 * Turns two corners into a cell rectangle for each plane concerned, sets the cells inside it to
 * the empty value while counting those that held something else, and reports the summed count once
 * to the editor as a change or no change.
 */
#include "editor/eraser.h"

#include <algorithm>
#include <vector>

#include "editor/brush_planes.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"

int64_t EraseCells(MapPlane& plane, const CellRect& rect) {
    // The row pointers below rely on the cell array matching the dimensions, so a mismatch erases
    // nothing.
    if (plane.IsList() ||
        plane.cells.size() != size_t(plane.widthCells) * size_t(plane.heightCells)) {
        return 0;
    }
    int64_t changed = 0;
    // Both ends are inclusive, and a rectangle wholly outside the map leaves a start past its end,
    // so nothing runs: rows 12 to 15 on a plane 10 high become 12 to 9.
    const int32_t y1 = std::max(rect.y1, 0), y2 = std::min(rect.y2, plane.heightCells - 1);
    const int32_t x1 = std::max(rect.x1, 0), x2 = std::min(rect.x2, plane.widthCells - 1);
    for (int32_t r = y1; r <= y2; ++r) {
        uint32_t* row = plane.cells.data() + size_t(r) * size_t(plane.widthCells);
        for (int32_t c = x1; c <= x2; ++c) {
            changed += row[c] != EMPTY_CELL_VALUE ? 1 : 0;
            row[c] = EMPTY_CELL_VALUE;
        }
    }
    return changed;
}

int64_t EraseRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    const std::vector<int> planes = onlyActive ? std::vector<int>{editor.activePlane}
                                               : LinkedPlanes(editor.activePlane, EDIT_LINKS);
    int64_t changed = 0;
    for (int index : planes) {
        MapPlane& plane = editor.planes[size_t(index)];
        if (plane.IsList()) {
            continue;
        }
        if (std::optional<CellRect> rect = PlaneCellRect(index, x1, y1, x2, y2)) {
            changed += EraseCells(plane, *rect);
        }
    }
    FinishCellEdit(editor.activePlane, changed > 0);
    return changed;
}
