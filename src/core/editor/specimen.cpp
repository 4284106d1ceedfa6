/*
 * Runs the specimen window, where a piece is picked from one or more planes into the clipboard. A
 * button press fixes the start cell, moves and timed scrolling shift the mouse cell, and the
 * release copies the rectangle between them into clipboard slots marked with kSpecimenSlot. The
 * state is the current editor's SpecimenState, with scroll and start in cells but the mouse in
 * client pixels, so the mouse cell depends on the scroll position. Scrolling goes through
 * ScrollSpecimenTo, which keeps it in range.
 */
#include "editor/specimen.h"

#include <algorithm>
#include <optional>

#include "base/host.h"
#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "editor/bits_display.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_rendering.h"
#include "render/alpha_primitives.h"
#include "render/block_drawing.h"
#include "render/display_value.h"

namespace {
// The mouse may be left of the client area during a drag, so the division must round down: with 16
// pixel cells and scrollX 10, mouseX -1 gives 10 - 1 = 9, where truncation would give 10.
int32_t MouseColumn() {
    const SpecimenState& specimen = CurrentEditor().specimen;
    return specimen.scrollX + FloorDivide(specimen.mouseX, specimen.cellWidth);
}

int32_t MouseRow() {
    const SpecimenState& specimen = CurrentEditor().specimen;
    return specimen.scrollY + FloorDivide(specimen.mouseY, specimen.cellHeight);
}

// The first specimen plane that shows something at each visible cell, drawn opaque and keyed
// with the active plane's value offset, display mask and tile mask, as the main view would.
void DrawSpecimenCells() {
    const MapEditor& editor = CurrentEditor();
    const SpecimenState& specimen = editor.specimen;
    const MapPlane& active = editor.Active();
    // Only the low 10 bits are compared with blockCount on such planes, so bits above them don't
    // make a valid block look out of range: 0x1005 is checked as 5.
    const uint32_t tileMask = active.gbaBits ? 0x3FF : 0xFFFFFFFF;
    const int32_t count = std::min(int32_t(specimen.planes.size()), int32_t(MAX_SPECIMEN));
    // One row and column more than the whole ones are drawn, for the cell cut by the edge: 100
    // pixels of 16 pixel cells give 6 visible columns, and index 6 covers pixels 96 to 99.
    for (int32_t r = 0; r <= specimen.visibleRows; ++r) {
        for (int32_t c = 0; c <= specimen.visibleColumns; ++c) {
            for (int32_t k = 0; k < count; ++k) {
                std::optional<uint32_t> cell =
                    SpecimenCell(k, specimen.scrollX + c, specimen.scrollY + r);
                if (!cell) {
                    continue;
                }
                uint32_t v = *cell + uint32_t(active.valueOffset);
                if (IsTransparentBrushValue(v)) {
                    continue;
                }
                const int plane = specimen.planes[size_t(k)];
                int32_t d =
                    MapDisplayValue(int32_t(v), DisplayConditions(plane), active.displayMask);
                // The search ends at the first value that isn't transparent, even when this test
                // keeps it from being drawn, so a plane further down the list doesn't show
                // through.
                if (d >= 0 &&
                    (uint32_t(d) & tileMask) < uint32_t(editor.planes[size_t(plane)].blockCount)) {
                    DrawBlock(c * specimen.cellWidth, r * specimen.cellHeight,
                              PlaneBlockSource(plane, {}), uint32_t(d), 0, false);
                }
                break;
            }
        }
    }
}

// The rectangle being picked (white at 128), the piece picked (white at 96), or a rectangle
// past the specimen's edge (red at 128), framed in black.
void DrawSpecimenSelection() {
    const MapEditor& editor = CurrentEditor();
    const SpecimenState& specimen = editor.specimen;
    const bool picked = editor.clipboard.picked && editor.clipboard.Held();
    if (!specimen.selecting && !picked) {
        return;
    }
    // For a picked piece the rectangle is worked out again from the start cell and the mouse
    // position kept at release, which holds only while the scroll position is unchanged.
    SpecimenRect rect = SpecimenSelection();
    int32_t x = (rect.column1 - specimen.scrollX) * specimen.cellWidth;
    int32_t y = (rect.row1 - specimen.scrollY) * specimen.cellHeight;
    int32_t w = (rect.column2 - rect.column1 + 1) * specimen.cellWidth;
    int32_t h = (rect.row2 - rect.row1 + 1) * specimen.cellHeight;
    uint32_t fill = rect.outside ? 0x0000FF : 0xFFFFFF;
    int32_t alpha = rect.outside || specimen.selecting ? 128 : 96;
    FrameRectAlpha(x, y, w, h, 0x000000, 255);
    FillRectAlpha(x + 1, y + 1, w - 2, h - 2, fill, alpha);
}

}  // namespace

bool SpecimenWindowAvailable() {
    const SpecimenState& specimen = CurrentEditor().specimen;
    return specimen.exists && !specimen.planes.empty();
}

bool SpecimenWindowWanted() {
    return SpecimenWindowAvailable() && CurrentEditor().specimen.shown;
}

void ToggleSpecimenWindow() {
    MapEditor& editor = CurrentEditor();
    if (!SpecimenWindowAvailable()) {
        editor.messages.ShowMessage("No plane in the specimen map: add some in Options, Specimen");
        return;
    }
    editor.specimen.shown = !editor.specimen.shown;
}

void CloseSpecimenWindow() {
    CurrentEditor().specimen.shown = false;
}

void AddSpecimenPlane(int32_t plane) {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    if (!editor.HasPlane(plane) || int32_t(specimen.planes.size()) >= MAX_SPECIMEN ||
        std::find(specimen.planes.begin(), specimen.planes.end(), plane) != specimen.planes.end()) {
        return;
    }
    specimen.planes.push_back(plane);
    editor.visibleFlag[size_t(plane)] = 0;
    const MapPlane& source = editor.planes[size_t(plane)];
    specimen.widthCells = source.widthCells;
    specimen.heightCells = source.heightCells;
    // At least 1, as ResizeSpecimen and the mouse functions divide by these.
    specimen.cellWidth = std::max(source.cellWidth, 1);
    specimen.cellHeight = std::max(source.cellHeight, 1);
    ResizeSpecimen(specimen.target.width > 0 ? specimen.target.width : 256,
                   specimen.target.height > 0 ? specimen.target.height : 256);
}

void ResizeSpecimen(int32_t clientWidth, int32_t clientHeight) {
    SpecimenState& specimen = CurrentEditor().specimen;
    clientWidth = std::max(clientWidth, 1);
    clientHeight = std::max(clientHeight, 1);
    if (specimen.target.width != clientWidth || specimen.target.height != clientHeight) {
        specimen.target.Resize(clientWidth, clientHeight, true);
    }
    specimen.visibleColumns = clientWidth / specimen.cellWidth;
    specimen.visibleRows = clientHeight / specimen.cellHeight;
    // Scrolling to the current position clamps it to the limits of the new counts, which may move
    // it and drop the picked flag.
    ScrollSpecimenTo(specimen.scrollX, specimen.scrollY);
}

// The limits stop at the last whole page: 100 cells across with 16 visible gives a maxColumn of
// 84, and a specimen smaller than the window stays at 0.
void ScrollSpecimenTo(int32_t column, int32_t row) {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    int32_t maxColumn = std::max(specimen.widthCells - specimen.visibleColumns, 0);
    int32_t maxRow = std::max(specimen.heightCells - specimen.visibleRows, 0);
    int32_t newX = std::clamp(column, 0, maxColumn);
    int32_t newY = std::clamp(row, 0, maxRow);
    // The flag goes only when the position really changes, because the picked frame is measured
    // from a mouse pixel and would cover other cells afterwards. The clipboard slots are left
    // alone.
    if (newX != specimen.scrollX || newY != specimen.scrollY) {
        editor.clipboard.picked = false;
    }
    specimen.scrollX = newX;
    specimen.scrollY = newY;
}

void ScrollSpecimenBy(int32_t columns, int32_t rows) {
    const SpecimenState& specimen = CurrentEditor().specimen;
    ScrollSpecimenTo(specimen.scrollX + columns, specimen.scrollY + rows);
}

void ScrollSpecimen(ScrollAxis axis, ScrollAction action, int32_t position) {
    // End asks for the large kEndCells and leaves it to ScrollSpecimenTo to clamp it to the last
    // page.
    constexpr int32_t kPageCells = 16, kEndCells = 32767;
    const SpecimenState& specimen = CurrentEditor().specimen;
    const bool across = axis == ScrollAxis::Horizontal;
    const int32_t at = across ? specimen.scrollX : specimen.scrollY;
    int32_t to = at;
    switch (action) {
        case ScrollAction::LineBack:
            to = at - kSpecimenLineCells;
            break;
        case ScrollAction::LineForward:
            to = at + kSpecimenLineCells;
            break;
        case ScrollAction::PageBack:
            to = at - kPageCells;
            break;
        case ScrollAction::PageForward:
            to = at + kPageCells;
            break;
        case ScrollAction::Thumb:
            to = position;
            break;
        case ScrollAction::Home:
            to = 0;
            break;
        case ScrollAction::End:
            to = kEndCells;
            break;
    }
    if (across) {
        ScrollSpecimenTo(to, specimen.scrollY);
    } else {
        ScrollSpecimenTo(specimen.scrollX, to);
    }
}

std::optional<uint32_t> SpecimenCell(int32_t k, int32_t column, int32_t row) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& plane = editor.planes[size_t(editor.specimen.planes[size_t(k)])];
    if (plane.IsList() || column < 0 || row < 0 || column >= plane.widthCells ||
        row >= plane.heightCells) {
        return std::nullopt;
    }
    // Rows follow one another at the plane's own width, not the specimen's: with widthCells 40,
    // column 5 of row 2 is cell 2 * 40 + 5 = 85.
    return plane.cells[size_t(row) * size_t(plane.widthCells) + size_t(column)];
}

uint32_t SpecimenValue(int32_t k, int32_t column, int32_t row) {
    return SpecimenCell(k, column, row)
        .value_or(static_cast<uint32_t>(Settings.editor.invisibleblock));
}

void DrawSpecimen() {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    if (!specimen.target.HasStorage()) {
        ResizeSpecimen(256, 256);
    }
    // DrawTarget is shared with the other drawing code, so the caller's target is put back at the
    // end; an early return in between would leave later drawing in the specimen.
    const DrawTargetState previous = DrawTarget;
    specimen.target.Select();
    FillRect(0, 0, specimen.target.width, specimen.target.height, editor.view.background);
    if (editor.HasPlane(editor.activePlane)) {
        DrawSpecimenCells();
        DrawSpecimenSelection();
    }
    DrawTarget = previous;
}

// A drag may run in either direction: start column 5 and mouse column 2 give column1 2 and column2
// 5. Past the left or top edge the mouse cell can be negative, which outside doesn't report;
// SpecimenButtonUp clamps the mouse first.
SpecimenRect SpecimenSelection() {
    const SpecimenState& specimen = CurrentEditor().specimen;
    SpecimenRect rect{std::min(specimen.startColumn, MouseColumn()),
                      std::min(specimen.startRow, MouseRow()),
                      std::max(specimen.startColumn, MouseColumn()),
                      std::max(specimen.startRow, MouseRow()), false};
    rect.outside = rect.column2 >= specimen.widthCells || rect.row2 >= specimen.heightCells;
    return rect;
}

// The mouse position is stored first because MouseColumn and MouseRow read it. The start is kept
// as a cell, so it stays on the same spot of the specimen while the view scrolls.
void SpecimenButtonDown(int32_t x, int32_t y) {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    specimen.mouseX = x;
    specimen.mouseY = y;
    specimen.startColumn = MouseColumn();
    specimen.startRow = MouseRow();
    specimen.selecting = true;
    editor.clipboard.picked = false;
    editor.tools.specimenScrollElapsed = 0;
}

void SpecimenMouseMove(int32_t x, int32_t y) {
    SpecimenState& specimen = CurrentEditor().specimen;
    if (specimen.selecting) {
        specimen.mouseX = x;
        specimen.mouseY = y;
    }
}

void SpecimenButtonUp(int32_t x, int32_t y) {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    if (!specimen.selecting) {
        return;
    }
    specimen.selecting = false;
    // The end is kept within the visible cells.
    specimen.mouseX =
        std::clamp(x, 0, std::max(specimen.visibleColumns * specimen.cellWidth - 1, 0));
    // With 6 rows of 16 pixels the last allowed pixel is 95. The inner max keeps the upper bound
    // from falling to -1 when no whole row fits, as std::clamp needs low <= high.
    specimen.mouseY = std::clamp(y, 0, std::max(specimen.visibleRows * specimen.cellHeight - 1, 0));
    SpecimenRect rect = SpecimenSelection();
    int32_t columns = rect.column2 - rect.column1 + 1;
    int32_t rows = rect.row2 - rect.row1 + 1;
    if (rect.outside || specimen.planes.empty()) {
        return;
    }
    // A slot holds CLIP_SIZE by CLIP_SIZE values, so a larger piece wouldn't fit. The refusals
    // come before EmptyClipboard, so the previous clipboard survives them.
    if (columns > CLIP_SIZE || rows > CLIP_SIZE) {
        ShowMessageBox("Oops...", "Selection is too big to be copied.", MsgButtons::Ok,
                       MsgIcon::Warning);
        return;
    }
    EditorClipboard& clipboard = editor.clipboard;
    EmptyClipboard();
    int32_t count = std::min(int32_t(specimen.planes.size()), int32_t(MAX_SPECIMEN));
    for (int32_t k = 0; k < count; ++k) {
        // The slot number isn't reused for the next plane, so slot k still stands for specimen
        // plane k.
        if (editor.planes[size_t(specimen.planes[size_t(k)])].IsList()) {
            continue;
        }
        ClipboardSlot& slot = clipboard.slots[size_t(k)];
        if (slot.values.empty()) {
            slot.values.assign(size_t(CLIP_SIZE) * CLIP_SIZE, 0);
        }
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                slot.At(r, c) = SpecimenValue(k, rect.column1 + c, rect.row1 + r);
            }
        }
        slot.valid = true;
        editor.tools.slotPlane[size_t(k)] = kSpecimenSlot;
    }
    clipboard.width = columns;
    clipboard.height = rows;
    clipboard.planes = count;
    clipboard.picked = true;
    clipboard.sourcePlane = editor.activePlane;
    clipboard.rectX = rect.column1 * specimen.cellWidth;
    clipboard.rectY = rect.row1 * specimen.cellHeight;
    clipboard.rectWidth = columns * specimen.cellWidth;
    clipboard.rectHeight = rows * specimen.cellHeight;
    editor.window.pasteEnabled = true;
    RefreshBits(BitsShownValue());
}

bool SpecimenPieceHeld() {
    return SpecimenPieceHeld(CurrentEditor());
}

bool SpecimenPieceHeld(const EditorDocument& editor) {
    if (!editor.clipboard.Held()) {
        return false;
    }
    // The first slot may be unmarked when its plane is an object list, so the slots in use are
    // searched until a marked one is found.
    for (int32_t k = 0; k < std::min(editor.clipboard.planes, int32_t(CLIP_SLOTS)); ++k) {
        if (editor.tools.slotPlane[size_t(k)] == kSpecimenSlot) {
            return true;
        }
    }
    return false;
}

std::vector<int> SpecimenPiecePlanes() {
    return SpecimenPiecePlanes(CurrentEditor());
}

std::vector<int> SpecimenPiecePlanes(const EditorDocument& editor) {
    std::vector<int> planes = {editor.activePlane};
    for (int plane : LinkedPlanes(editor, editor.activePlane, EDIT_LINKS)) {
        if (plane != editor.activePlane && int(planes.size()) < EDIT_LINKS) {
            planes.push_back(plane);
        }
    }
    return planes;
}

// Whole 100 ms steps are spent and the rest is carried over: 250 ms gives 2 steps, or 4 cells
// without Shift, and leaves 50 for the next call. Time is used up while the mouse is inside too,
// so leaving the window causes no jump.
void SpecimenAutoScroll(int32_t elapsedMs, bool shift) {
    MapEditor& editor = CurrentEditor();
    SpecimenState& specimen = editor.specimen;
    if (!specimen.selecting) {
        return;
    }
    int32_t& pending = editor.tools.specimenScrollElapsed;
    pending += std::max(elapsedMs, 0);
    int32_t steps = pending / 100;
    pending %= 100;
    int32_t distance = steps * (shift ? 8 : 2);
    int32_t dx = 0, dy = 0;
    if (specimen.mouseX < 0) {
        dx = -distance;
    } else if (specimen.mouseX >= specimen.target.width) {
        dx = distance;
    }
    if (specimen.mouseY < 0) {
        dy = -distance;
    } else if (specimen.mouseY >= specimen.target.height) {
        dy = distance;
    }
    ScrollSpecimenBy(dx, dy);
}
