// Where the cells of the document's planes lie in a view: a map pixel of the active plane
// becomes a cell of any plane through the screen, so that linked planes with other scroll rates
// receive the same screen rectangle.
//
// The active plane's scroll offset is trunc(scroll x rate) rounded down to its snap spacing; a
// map pixel minus that offset is a screen (buffer) position, which divided by plane k's cell
// size (rounding toward minus infinity) plus k's first visible cell (trunc(scroll x k's rate /
// k's cell size)) is k's cell.
#pragma once

#include <cstdint>
#include <optional>

struct EditorDocument;
struct EditorView;

// A cell of a plane: column and row.
struct CellPoint {
    int32_t column = 0, row = 0;
    bool operator==(const CellPoint&) const = default;
};

// A rectangle of cells, corners included.
struct CellRect {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t Width() const { return x2 - x1 + 1; }
    int32_t Height() const { return y2 - y1 + 1; }
};

// value / step rounded toward minus infinity (step taken as at least 1).
int32_t FloorDivide(int32_t value, int32_t step);

// The active plane's scroll offset in the view.
int32_t ScrollOffsetX(const EditorDocument& document, const EditorView& view);
int32_t ScrollOffsetY(const EditorDocument& document, const EditorView& view);
// The first column and row of `plane` in the view.
int32_t FirstVisibleColumn(const EditorDocument& document, const EditorView& view, int plane);
int32_t FirstVisibleRow(const EditorDocument& document, const EditorView& view, int plane);
// The cell of `plane` under a map pixel of the active plane (it may lie outside the map).
CellPoint PlaneCellAt(const EditorDocument& document, const EditorView& view, int plane,
                      int32_t mapX, int32_t mapY);
// Whether a cell lies inside the plane's map.
bool CellInPlane(const EditorDocument& document, int plane, CellPoint cell);
// The cells of `plane` under a rectangle of map pixels of the active plane (corners in any
// order), ordered and clamped to the map; nothing when it lies wholly outside.
std::optional<CellRect> PlaneCellRectIn(const EditorDocument& document, const EditorView& view,
                                        int plane, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The spacing the view's scroll keeps to on the active plane: its snap spacing, or its smallest
// linked cell, whichever is larger.
int32_t ScrollStepX(const EditorDocument& document);
int32_t ScrollStepY(const EditorDocument& document);
// Clamps the view's scroll to the active plane: at most
// trunc(((cells + 1) x cell size - buffer size - 1) / rate), then rounded down to the scroll step.
void ClampViewScroll(const EditorDocument& document, EditorView& view);
