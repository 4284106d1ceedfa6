/*
 * Empties the chosen cells in one pass over the active plane, then drops the selection and reports
 * the edit through FinishCellEdit.
 */
#include "editor/selection_erase.h"

#include "editor/brush_planes.h"
#include "editor/editor_document.h"
#include "editor/eraser.h"

int64_t EraseCellSelection(EditorDocument& document) {
    CellSelection& selection = document.cellSelection;
    if (selection.Empty() || selection.plane != document.activePlane ||
        !document.HasPlane(selection.plane)) {
        return 0;
    }
    MapPlane& plane = document.planes[size_t(selection.plane)];
    if (plane.IsList() || selection.cells.width != plane.widthCells ||
        selection.cells.height != plane.heightCells) {
        return 0;
    }
    int64_t changed = 0;
    for (int32_t y = 0; y < plane.heightCells; ++y) {
        for (int32_t x = 0; x < plane.widthCells; ++x) {
            uint32_t& cell = plane.cells[size_t(y) * size_t(plane.widthCells) + size_t(x)];
            // Cells already empty are not counted: five chosen cells, two of them empty, return 3,
            // and with none changed FinishCellEdit gets false.
            if (selection.cells.Has(x, y) && cell != EMPTY_CELL_VALUE) {
                cell = EMPTY_CELL_VALUE;
                ++changed;
            }
        }
    }
    // Copied out first, because the next line resets the selection that holds the plane's index.
    const int edited = selection.plane;
    selection = CellSelection{};
    FinishCellEdit(edited, changed > 0);
    return changed;
}
