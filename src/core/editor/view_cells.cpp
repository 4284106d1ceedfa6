/*
 * Converts map pixels of the active plane to cells of any plane, and keeps the view's scroll
 * within the active plane. PlaneCellAt does the conversion from the scroll offset and the first
 * visible cell, and PlaneCellRectIn applies it to two corners. The offsets depend on the active
 * plane, while cell sizes and first cells come from the plane asked for. The plane index is used
 * unchecked except in ClampViewScroll, so callers test HasPlane first.
 */
#include "editor/view_cells.h"

#include <algorithm>

#include "editor/editor_document.h"
#include "editor/editor_view.h"
#include "editor/pixel_math.h"

namespace {
int32_t RoundDownTo(int32_t value, int32_t step) {
    // A step of 0 or less means no snapping and leaves the value as it is.
    return step > 0 ? FloorDivide(value, step) * step : value;
}
}  // namespace

int32_t FloorDivide(int32_t value, int32_t step) {
    step = std::max(step, 1);
    // Integer division rounds toward zero, so a negative value is negated and rounded up instead:
    // -9 with step 8 gives -((9 + 7) / 8) = -2.
    return value >= 0 ? value / step : -((-value + step - 1) / step);
}

int32_t ScrollOffsetX(const EditorDocument& document, const EditorView& view) {
    const MapPlane& active = document.Active();
    return RoundDownTo(TruncPixels(view.scrollX * active.scrollRateX), active.snapWidth);
}

int32_t ScrollOffsetY(const EditorDocument& document, const EditorView& view) {
    const MapPlane& active = document.Active();
    return RoundDownTo(TruncPixels(view.scrollY * active.scrollRateY), active.snapHeight);
}

int32_t FirstVisibleColumn(const EditorDocument& document, const EditorView& view, int plane) {
    const MapPlane& record = document.planes[size_t(plane)];
    // The division is done before truncating: scroll 100 at rate 0.5 over cells of 16 gives 3.125,
    // column 3. A cell width of 0 counts as 1.
    return TruncPixels(view.scrollX * record.scrollRateX / std::max(record.cellWidth, 1));
}

int32_t FirstVisibleRow(const EditorDocument& document, const EditorView& view, int plane) {
    const MapPlane& record = document.planes[size_t(plane)];
    return TruncPixels(view.scrollY * record.scrollRateY / std::max(record.cellHeight, 1));
}

CellPoint PlaneCellAt(const EditorDocument& document, const EditorView& view, int plane,
                      int32_t mapX, int32_t mapY) {
    const MapPlane& record = document.planes[size_t(plane)];
    // With offset 32, cell width 16 and first column 2, map pixel 40 gives 0 + 2 = 2, and pixel 30
    // gives -1 + 2 = 1.
    return {FloorDivide(mapX - ScrollOffsetX(document, view), record.cellWidth) +
                FirstVisibleColumn(document, view, plane),
            FloorDivide(mapY - ScrollOffsetY(document, view), record.cellHeight) +
                FirstVisibleRow(document, view, plane)};
}

bool CellInPlane(const EditorDocument& document, int plane, CellPoint cell) {
    const MapPlane& record = document.planes[size_t(plane)];
    return cell.column >= 0 && cell.row >= 0 && cell.column < record.widthCells &&
           cell.row < record.heightCells;
}

std::optional<CellRect> PlaneCellRectIn(const EditorDocument& document, const EditorView& view,
                                        int plane, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const MapPlane& record = document.planes[size_t(plane)];
    const CellPoint a = PlaneCellAt(document, view, plane, x1, y1);
    const CellPoint b = PlaneCellAt(document, view, plane, x2, y2);
    CellRect rect{std::min(a.column, b.column), std::min(a.row, b.row),
                  std::max(a.column, b.column), std::max(a.row, b.row)};
    // This test must precede the clamping: columns 12 to 14 on a map 10 wide would become x1 = 12,
    // x2 = 9, a reversed rectangle.
    if (rect.x2 < 0 || rect.y2 < 0 || rect.x1 >= record.widthCells ||
        rect.y1 >= record.heightCells) {
        return std::nullopt;
    }
    rect.x1 = std::max(rect.x1, 0);
    rect.y1 = std::max(rect.y1, 0);
    rect.x2 = std::min(rect.x2, record.widthCells - 1);
    rect.y2 = std::min(rect.y2, record.heightCells - 1);
    return rect;
}

int32_t ScrollStepX(const EditorDocument& document) {
    const MapPlane& plane = document.Active();
    return std::max({plane.snapWidth, plane.minCellWidth, 1});
}

int32_t ScrollStepY(const EditorDocument& document) {
    const MapPlane& plane = document.Active();
    return std::max({plane.snapHeight, plane.minCellHeight, 1});
}

void ClampViewScroll(const EditorDocument& document, EditorView& view) {
    if (!document.HasPlane(document.activePlane)) {
        return;
    }
    const MapPlane& plane = document.Active();
    const int32_t maxX = TruncPixels(
        ((plane.widthCells + 1) * plane.cellWidth - view.bufferWidth - 1) / plane.scrollRateX);
    const int32_t maxY = TruncPixels(
        ((plane.heightCells + 1) * plane.cellHeight - view.bufferHeight - 1) / plane.scrollRateY);
    // The inner max keeps the upper bound from falling below 0 when the map is smaller than the
    // buffer, as std::clamp needs ordered bounds. Rounding down comes last and cannot pass the
    // limit: 199 with step 8 becomes 192.
    view.scrollX =
        RoundDownTo(std::clamp(view.scrollX, 0, std::max(maxX, 0)), ScrollStepX(document));
    view.scrollY =
        RoundDownTo(std::clamp(view.scrollY, 0, std::max(maxY, 0)), ScrollStepY(document));
}
