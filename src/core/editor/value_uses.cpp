/*
 * Finds or replaces one value over a whole plane; ReplaceValue checks the plane index, lets
 * ReplaceValueOnCells rewrite the cells and tells FinishCellEdit whether any changed.
 */
#include "editor/value_uses.h"

#include "editor/brush_planes.h"
#include "editor/editor.h"
#include "editor/hex_pattern.h"

CellMask CellsHoldingValueOnPlane(int plane, uint32_t value) {
    const MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return CellMask{};
    }
    return CellsHoldingValue(editor.planes[size_t(plane)], value);
}

int64_t ReplaceValueOnCells(MapPlane& plane, uint32_t from, uint32_t to) {
    if (plane.IsList()) {
        return 0;
    }
    // The mask comes before the comparison: if the masked `to` equals `from`, the loop would
    // rewrite equal values and count them as changes.
    const uint32_t stored = to & PatternMask(plane.format.mapType);
    if (stored == from) {
        return 0;
    }
    int64_t changed = 0;
    for (uint32_t& cell : plane.cells) {
        if (cell == from) {
            cell = stored;
            ++changed;
        }
    }
    return changed;
}

int64_t ReplaceValue(int plane, uint32_t from, uint32_t to) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return 0;
    }
    const int64_t changed = ReplaceValueOnCells(editor.planes[size_t(plane)], from, to);
    FinishCellEdit(plane, changed > 0);
    return changed;
}
