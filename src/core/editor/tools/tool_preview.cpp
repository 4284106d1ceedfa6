/*
 * Turns cell positions of the active plane into buffer pixels and blends a colour over them. Both
 * shading functions take the plane's scroll and cell size from ActiveCellsOf on each call, so they
 * follow the view without keeping state between frames. ShadeCells draws one rectangle, while
 * ShadeMaskedCells cuts a mask down to the visible part and draws it in runs.
 */
#include "editor/tools/tool_preview.h"

#include <algorithm>

#include "editor/cell_mask.h"
#include "editor/editor.h"
#include "render/alpha_primitives.h"

namespace {
// Where the active plane's cells lie in the buffer.
struct ActiveCells {
    int32_t firstColumn, firstRow, cellWidth, cellHeight;
    int32_t ScreenX(int32_t column) const { return (column - firstColumn) * cellWidth; }
    int32_t ScreenY(int32_t row) const { return (row - firstRow) * cellHeight; }
};

ActiveCells ActiveCellsOf(const ToolContext& context) {
    const EditorDocument& document = context.document;
    const MapPlane& plane = document.Active();
    // Cell sizes are raised to at least 1 because ShadeMaskedCells divides the buffer size by
    // them.
    return {FirstVisibleColumn(document, context.view, document.activePlane),
            FirstVisibleRow(document, context.view, document.activePlane),
            std::max(plane.cellWidth, 1), std::max(plane.cellHeight, 1)};
}
}  // namespace

std::optional<CellRect> DraggedCells(const ToolContext& context, const ToolPointer& pointer) {
    const EditorDocument& document = context.document;
    return PlaneCellRectIn(document, context.view, document.activePlane, context.drag.startX,
                           context.drag.startY, pointer.mapX, pointer.mapY);
}

void ShadeCells(const ToolContext& context, const CellRect& rect, uint32_t colour, int32_t alpha) {
    const ActiveCells cells = ActiveCellsOf(context);
    const int32_t x = cells.ScreenX(rect.x1), y = cells.ScreenY(rect.y1);
    // x2 and y2 are inside the rectangle, so its far edge is the start of the next cell. With
    // firstColumn 10 and cells 16 wide, columns 12 to 14 run from x = 32 to 80, a width of 48.
    FillRectAlpha(x, y, cells.ScreenX(rect.x2 + 1) - x, cells.ScreenY(rect.y2 + 1) - y, colour,
                  alpha);
}

void ShadeMaskedCells(const ToolContext& context, const CellMask& mask, uint32_t colour,
                      int32_t alpha) {
    if (mask.Empty()) {
        return;
    }
    const ActiveCells cells = ActiveCellsOf(context);
    const EditorView& view = context.view;
    // The first visible column or row may be negative, while the mask is only asked about
    // positions from 0.
    const int32_t firstColumn = std::max(cells.firstColumn, 0);
    const int32_t firstRow = std::max(cells.firstRow, 0);
    // The division is not reduced by one, so a partly visible last column is included: a buffer
    // 100 wide with cells of 16 gives 6, and the column starting at x = 96 is still shaded. The
    // mask's own width is the other limit.
    const int32_t lastColumn =
        std::min(mask.width - 1, cells.firstColumn + view.bufferWidth / cells.cellWidth);
    const int32_t lastRow =
        std::min(mask.height - 1, cells.firstRow + view.bufferHeight / cells.cellHeight);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        // Runs of masked cells along the row are shaded as one rectangle.
        int32_t column = firstColumn;
        while (column <= lastColumn) {
            if (!mask.Has(column, row)) {
                ++column;
                continue;
            }
            const int32_t start = column;
            while (column <= lastColumn && mask.Has(column, row)) {
                ++column;
            }
            // Here column is one past the run: a run from 3 to 5 stops at 6 and is drawn 3 cells
            // wide. Each cell belongs to one run, so none is blended twice.
            FillRectAlpha(cells.ScreenX(start), cells.ScreenY(row),
                          (column - start) * cells.cellWidth, cells.cellHeight, colour, alpha);
        }
    }
}
