/*
 * Reads the value stored under a map pixel and carries the mask of matching cells from one frame
 * to the next. CellsOf holds the plane against the copy in seen_ and either rebuilds copy and mask
 * or corrects single flags. Both must describe the same cells, because a correction starts from
 * the old flag.
 */
#include "editor/value_highlight.h"

#include "editor/editing_tools.h"
#include "editor/editor.h"

std::optional<uint32_t> ValueUnderPointer(int32_t x, int32_t y) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& plane = editor.Active();
    if (!editor.HasPlane(editor.activePlane) || plane.IsList()) {
        return std::nullopt;
    }
    const std::optional<CellRect> cell = PlaneCellRect(editor.activePlane, x, y, x, y);
    const size_t index = cell ? size_t(cell->y1) * size_t(plane.widthCells) + size_t(cell->x1) : 0;
    if (!cell || index >= plane.cells.size()) {
        return std::nullopt;
    }
    return plane.cells[index];
}

const CellMask& ValueHighlight::CellsOf(int planeIndex, const MapPlane& plane, uint32_t value) {
    const bool sameMap = planeIndex == plane_ && value == value_ &&
                         seen_.size() == plane.cells.size() && mask_.width == plane.widthCells &&
                         mask_.height == plane.heightCells;
    if (!sameMap) {
        plane_ = planeIndex;
        value_ = value;
        seen_.assign(plane.cells.begin(), plane.cells.end());  // keeps its storage
        mask_ = CellsHoldingValue(plane, value);
        ++recomputations_;
        return mask_;
    }
    for (size_t i = 0; i < seen_.size(); ++i) {
        if (seen_[i] != plane.cells[i]) {
            seen_[i] = plane.cells[i];
            const uint8_t flag = plane.cells[i] == value ? 1 : 0;
            // Adding the new flag and taking off the old keeps the count right without a recount:
            // a cell that stops matching gives 0 - 1 = -1.
            mask_.count += int64_t{flag} - int64_t{mask_.flags[i]};
            mask_.flags[i] = flag;
        }
    }
    return mask_;
}

void ValueHighlight::Clear() {
    plane_ = -1;
    seen_.clear();
    mask_ = CellMask{};
}
