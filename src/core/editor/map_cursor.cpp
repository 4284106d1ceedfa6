/*
 * Draws what the mouse shows on the active map plane: a translucent preview of the brush, the
 * marked rectangle of a selection drag, and a small information box once the mouse has rested.
 * DrawMapCursor turns the buffer position into a cell, sorts the drag corners and gives the cells
 * to a CursorPainter that lives for that one call. The areas drawn are gathered in
 * view.schedule.cursor, which is emptied at the start of the call. The hover cell and counter stay
 * in the view between calls to time the box.
 */
#include <cmath>
#include <cstdio>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "editor/tool_input.h"
#include "render/alpha_primitives.h"
#include "render/hex_digits.h"
#include "render/pulse.h"
#include "render/text_drawing.h"

namespace {
// Adds a rectangle the cursor draws to what it covers this frame.
void NoteCursorArea(int32_t x, int32_t y, int32_t width, int32_t height) {
    EditorView& view = CurrentEditor().view;
    view.schedule.cursor = view.schedule.cursor.United(
        BufferRect{x, y, width, height}.Clipped(view.bufferWidth, view.bufferHeight));
}

// The active plane's cell under a buffer position.
CellPoint MouseCell(const MapPlane& plane, int32_t x, int32_t y) {
    return {FloorDivide(x + ActiveScrollOffsetX(), plane.cellWidth),
            FloorDivide(y + ActiveScrollOffsetY(), plane.cellHeight)};
}

// No scroll offset is added here, unlike in MouseCell: drag starts are kept in map pixels, so the
// start stays on its cell when the view scrolls during a drag.
CellPoint CellOfMapPixel(const MapPlane& plane, int32_t x, int32_t y) {
    return {FloorDivide(x, plane.cellWidth), FloorDivide(y, plane.cellHeight)};
}

// The format must take exactly two int32_t values. The longest text made here, "Position: " with
// two 11-character numbers and a comma, has 33 characters and fits the buffer.
std::string Format(const char* format, int32_t a, int32_t b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Holds references to the editor and its active plane, with the pulse alpha, conditions and first
// visible cell worked out once, so it must not be kept after the plane or the scroll position
// changes.
class CursorPainter {
  public:
    CursorPainter(MapEditor& editor, uint64_t tickMs)
        : editor_(editor),
          plane_(editor.Active()),
          alpha_(CursorAlpha(PulseLevel(tickMs))),
          conditions_(DisplayConditions(editor.activePlane)),
          firstColumn_(FirstColumn(editor.activePlane)),
          firstRow_(FirstRow(editor.activePlane)),
          hex_(Settings.modehexa.Enabled != 0) {
        source_ = PlaneBlockSource(editor.activePlane, {});
        // PlaneBlockSource fills in the tile size of the format; the cursor draws blocks at the
        // size of the plane's cells instead.
        source_.blockWidth = uint32_t(plane_.cellWidth);
        source_.blockHeight = uint32_t(plane_.cellHeight);
    }

    int32_t Alpha() const { return alpha_; }
    // Cells sit at whole multiples of the cell size, as in DrawMapPlane: with first column 10 and
    // 16-pixel cells, column 12 starts at x = 32.
    int32_t ScreenX(int32_t column) const { return (column - firstColumn_) * plane_.cellWidth; }
    int32_t ScreenY(int32_t row) const { return (row - firstRow_) * plane_.cellHeight; }

    // The brush's value for cell (column, row) of a rectangle starting at (c0, r0).
    uint32_t BrushValue(int32_t column, int32_t row, int32_t c0, int32_t r0) const {
        const ClipboardSlot* slot = ActiveBrushSlot();
        if (!slot) {
            return editor_.currentPattern;
        }
        const EditorClipboard& clip = editor_.clipboard;
        // The clipboard block repeats from the rectangle's own corner, even one outside the map:
        // with c0 = -1 and a block 2 wide, column 0 takes block column 1. The column and row must
        // not lie before c0 and r0, or the remainder turns negative.
        return slot->At((row - r0) % clip.height, (column - c0) % clip.width);
    }

    void DrawValue(int32_t column, int32_t row, uint32_t stored) const {
        const uint32_t v = stored + uint32_t(plane_.valueOffset);
        const int32_t x = ScreenX(column), y = ScreenY(row);
        NoteCursorArea(x, y, plane_.cellWidth, plane_.cellHeight);
        // Digits show the value with the plane's offset added, but before the display conditions
        // and mask, which apply to graphics alone. An alpha of 200 gives the ink 0xFF3700C8.
        if (hex_) {
            // Red fading into blue with the pulse.
            const uint32_t ink = 0xFF000000u | uint32_t(255 - alpha_) << 16 | uint32_t(alpha_);
            DrawHexValue(
                x, y, v, ink,
                {plane_.cellWidth, plane_.cellHeight, HexDigitsForMapType(plane_.format.mapType),
                 Settings.modehexa.FillZeros != 0});
            return;
        }
        const int32_t d = MapDisplayValue(int32_t(v), conditions_, plane_.displayMask);
        DrawBlock(x, y, source_, uint32_t(d), alpha_, true);
    }

    bool InMap(CellPoint cell) const {
        return cell.column >= 0 && cell.row >= 0 && cell.column < plane_.widthCells &&
               cell.row < plane_.heightCells;
    }

  private:
    MapEditor& editor_;
    const MapPlane& plane_;
    int32_t alpha_;
    std::vector<MapCondition> conditions_;
    int32_t firstColumn_, firstRow_;
    bool hex_;
    BlockSource source_;
};

struct CellRange {
    CellPoint from, to;  // from is the top-left
};

// The drag rectangle from its start to the mouse, with the start as its top-left corner.
CellRange DragRange(const MapPlane& plane, CellPoint mouse) {
    const DragState& drag = CurrentEditor().drag;
    // Each axis is sorted on its own, so a drag may run in any direction: start (5, 2) and mouse
    // (3, 4) give from (3, 2) and to (5, 4).
    CellPoint start = CellOfMapPixel(plane, drag.startX, drag.startY);
    CellRange range{{std::min(start.column, mouse.column), std::min(start.row, mouse.row)},
                    {std::max(start.column, mouse.column), std::max(start.row, mouse.row)}};
    return range;
}

void DrawInfoBox(int32_t mouseX, int32_t mouseY, const std::string& first,
                 const std::string& second) {
    const EditorView& view = CurrentEditor().view;
    const int32_t width = std::max(MeasureText(first), MeasureText(second)) + 10;
    int32_t x = mouseX + 16, y = mouseY + 16;
    // The box flips to the left of the mouse when it would touch the right edge. With a width of
    // 120 in a 640-pixel buffer, mouse x 503 keeps it at 519, while 504 moves it to 384. The test
    // below does the same for the height, 51 being the gap of 16 plus the box's 35.
    if (x + width >= view.bufferWidth) {
        x = mouseX - width;
    }
    if (mouseY + 51 >= view.bufferHeight) {
        y = mouseY - 35;
    }
    NoteCursorArea(x, y, width, 35);
    FrameRectAlpha(x, y, width, 35, 0x0000FF, 128);
    FillRectAlpha(x + 1, y + 1, width - 2, 33, 0x000000, 128);
    DrawTargetText(x + 5, y + 2, first, 0xFFFFFF);
    DrawTargetText(x + 5, y + 17, second, 0xFFFFFF);
}
}  // namespace

void DrawMapCursor(int32_t mouseX, int32_t mouseY, uint64_t tickMs, int64_t elapsedMs) {
    MapEditor& editor = CurrentEditor();
    EditorView& view = editor.view;
    // Cleared before the early return, so a cursor that isn't drawn leaves no area from the call
    // before.
    view.schedule.cursor = {};
    if (!editor.HasPlane(editor.activePlane) || editor.Active().IsList() || mouseX < 0 ||
        mouseY < 0 || mouseX >= view.bufferWidth || mouseY >= view.bufferHeight) {
        return;
    }
    const MapPlane& plane = editor.Active();
    const CursorPainter painter(editor, tickMs);
    const CellPoint mouse = MouseCell(plane, mouseX, mouseY);
    const DragMode mode = editor.drag.mode;
    const bool held = editor.clipboard.Held();
    const CellRange range = DragRange(plane, mouse);
    // Only the far edges are tested here; a negative corner is cut off by the loops' starting
    // values, while BrushValue still gets the uncut corner to keep the repeat in step.
    const bool rangeInMap =
        range.from.column < plane.widthCells && range.from.row < plane.heightCells;
    const int32_t lastColumn = std::min(range.to.column, plane.widthCells - 1);
    const int32_t lastRow = std::min(range.to.row, plane.heightCells - 1);
    if (mode == DragMode::Brush) {
        if (rangeInMap) {
            for (int32_t r = std::max(range.from.row, 0); r <= lastRow; ++r) {
                for (int32_t c = std::max(range.from.column, 0); c <= lastColumn; ++c) {
                    painter.DrawValue(c, r,
                                      painter.BrushValue(c, r, range.from.column, range.from.row));
                }
            }
        }
    } else if (mode == DragMode::Selection) {
        const CellPoint start = CellOfMapPixel(plane, editor.drag.startX, editor.drag.startY);
        if (painter.InMap(start)) {
            const int32_t x = painter.ScreenX(std::max(range.from.column, 0));
            const int32_t y = painter.ScreenY(std::max(range.from.row, 0));
            // The last column and row are inclusive, so + 1 gives the far edge: columns 2 to 4 of
            // 16 pixels, unscrolled, span x 32 to 80. A start inside the map keeps the size
            // positive.
            NoteCursorArea(x, y, painter.ScreenX(lastColumn + 1) - x,
                           painter.ScreenY(lastRow + 1) - y);
            FillRectAlpha(x, y, painter.ScreenX(lastColumn + 1) - x,
                          painter.ScreenY(lastRow + 1) - y, 0xFF0000, painter.Alpha());
        }
    } else if (painter.InMap(mouse) && CurrentToolShowsBrush()) {
        // The mouse cell is its own rectangle corner, so with a held clipboard this previews the
        // block's top-left value.
        painter.DrawValue(mouse.column, mouse.row,
                          painter.BrushValue(mouse.column, mouse.row, mouse.column, mouse.row));
    }

    // The information box appears once the mouse has rested on one cell for a while.
    const bool dragging = mode == DragMode::Brush || mode == DragMode::Selection;
    // Time counts in whole units of 10 ms, the unit popuptime is compared in; a call after 25 ms
    // adds 2. Changing cells during a drag doesn't reset the counter, so a box already showing
    // stays while the rectangle grows.
    if (mouse.column == view.hoverCellX && mouse.row == view.hoverCellY) {
        view.hoverCounter += int32_t(elapsedMs / 10);
    } else if (!dragging) {
        view.hoverCounter = 0;
    }
    view.hoverCellX = mouse.column;
    view.hoverCellY = mouse.row;
    if (!Settings.editor.popupinfos || view.hoverCounter < Settings.editor.popuptime) {
        return;
    }
    const CellPoint start = CellOfMapPixel(plane, editor.drag.startX, editor.drag.startY);
    const int32_t width = range.to.column - range.from.column + 1;
    const int32_t height = range.to.row - range.from.row + 1;
    std::string first, second;
    if (mode == DragMode::Brush && held) {
        first = Format("Size: %ix%i", width, height);
        second = Format("Pattern: %ix%i", editor.clipboard.width, editor.clipboard.height);
    } else if (dragging) {
        first = Format("Start: %i,%i", start.column, start.row);
        second = Format("Size: %ix%i", width, height);
    } else {
        // The lookup below has no bounds check of its own, so a mouse beyond the map must leave
        // here. The value shown is the stored one, without valueOffset.
        if (!painter.InMap(mouse)) {
            return;
        }
        first = Format("Position: %i,%i", mouse.column, mouse.row);
        const uint32_t value =
            plane.cells[size_t(mouse.row) * size_t(plane.widthCells) + size_t(mouse.column)];
        char text[64];
        std::snprintf(text, sizeof text, "Value: %i (%x)", int32_t(value), value);
        second = text;
    }
    DrawInfoBox(mouseX, mouseY, first, second);
}
