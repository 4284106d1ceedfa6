/*
 * Draws an object list plane in record order and then, on the active plane only, the selection
 * highlight and the snap grid over it; the cursor is a separate pass that shows the dragged
 * rectangle or the block about to be placed. Both passes turn list positions into buffer pixels by
 * taking off a scroll offset made of whole snap steps. While objects are dragged their new
 * positions are computed for display alone, and the records stay as they are.
 */
#include "editor/list_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_rendering.h"
#include "editor/list_editing.h"
#include "editor/pixel_math.h"
#include "render/alpha_primitives.h"
#include "render/block_drawing.h"
#include "render/display_value.h"
#include "render/pulse.h"

namespace {
// Colour references 0x00BBGGRR.
constexpr uint32_t kSelectionFrame = 0xFF0000;  // blue
constexpr uint32_t kDragFrame = 0x800000;       // dark blue
constexpr uint32_t kDragFill = 0xFFC080;        // light blue

// Whole snap steps, rounded towards zero: scroll 100 at rate 0.5 with snap 16 is 3.125 steps, so
// 48. The formula has to stay the same as in ListOffsetX and ListOffsetY, or objects would be
// drawn away from where the mouse finds them.
int32_t Offset(int32_t scroll, double rate, int32_t snap) {
    snap = std::max(snap, 1);
    return TruncPixels(std::trunc(scroll * rate / snap) * snap);
}

int32_t FrameCursorAlpha() {
    return CursorAlpha(PulseLevel(CurrentEditor().view.lastTick));
}

// The grid of the active list plane's snap spacing, stopping one pixel short of its extent.
void DrawListGrid(const MapPlane& plane, int32_t offsetX, int32_t offsetY) {
    const EditorView& view = CurrentEditor().view;
    // Besides hiding a grid too dense to read, the lower bound of 4 keeps a zero step out of the
    // remainders and loops below.
    if (!Settings.editor.Grid || plane.snapWidth < 4 || plane.snapHeight < 4) {
        return;
    }
    const Rgb8& c = Settings.editor.GridColor;
    const uint32_t colour = uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
    const int32_t limitX = std::min(view.bufferWidth, plane.PixelWidth() - offsetX - 1);
    const int32_t limitY = std::min(view.bufferHeight, plane.PixelHeight() - offsetY - 1);
    // An offset that is not a multiple of the step starts the grid before the buffer's edge: 50
    // with step 16 starts at -2.
    for (int32_t y = -(offsetY % plane.snapHeight); y < limitY; y += plane.snapHeight) {
        for (int32_t x = -(offsetX % plane.snapWidth); x < limitX; x += plane.snapWidth) {
            DrawGridCell(x, y, plane.snapWidth, plane.snapHeight, colour,
                         Settings.editor.AlphaGrid);
        }
    }
}

// Rounds down below zero as well, where plain division would round towards zero: -5 with step 16
// gives -16.
int32_t FloorTo(int32_t value, int32_t step) {
    return FloorDivide(value, step) * std::max(step, 1);
}

// While grabbed objects are dragged on the active plane, where they would be dropped: they are
// drawn there, and not at the place they leave.
std::optional<ObjectMove> MoveBeingDragged(int32_t planeIndex) {
    const MapEditor& editor = CurrentEditor();
    if (planeIndex != editor.activePlane || editor.tools.listGesture != LIST_GESTURE_MOVE ||
        !editor.drag.moved || editor.view.mouseX < 0 || editor.view.mouseY < 0) {
        return std::nullopt;
    }
    // The release applies the result of this same function, so the objects are shown where they
    // will land.
    return PendingObjectMove(editor.view.mouseX, editor.view.mouseY, editor.view.shiftDown);
}

int32_t ShownX(const std::optional<ObjectMove>& move, int32_t index, int32_t x) {
    return move && move->Moves(index) ? move->MovedX(x) : x;
}
int32_t ShownY(const std::optional<ObjectMove>& move, int32_t index, int32_t y) {
    return move && move->Moves(index) ? move->MovedY(y) : y;
}
}  // namespace

void DrawListPlane(const uint32_t* palette, int32_t scrollX, int32_t scrollY, int32_t alpha,
                   int32_t planeIndex) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(planeIndex) || !editor.planes[size_t(planeIndex)].IsList()) {
        return;
    }
    const MapPlane& plane = editor.planes[size_t(planeIndex)];
    const ObjectList& list = plane.list;
    std::span<const uint32_t> colours;
    // A non-null pointer must reach PaletteEntries{}.size() entries, since the span takes its
    // length from there; a null one passes on an empty span.
    if (palette != nullptr) {
        colours = std::span<const uint32_t>(palette, PaletteEntries{}.size());
    }
    const BlockSource source = PlaneBlockSource(planeIndex, colours);
    const std::vector<MapCondition> conditions = DisplayConditions(planeIndex);
    const int32_t offsetX = Offset(scrollX, plane.scrollRateX, plane.snapWidth);
    const int32_t offsetY = Offset(scrollY, plane.scrollRateY, plane.snapHeight);
    const std::optional<ObjectMove> move = MoveBeingDragged(planeIndex);
    for (int32_t i = 0; i < list.count; ++i) {
        const uint8_t* record = list.Record(i);
        // A record holds x at byte 0, y at byte 4 and its block value at byte 8. The value goes
        // through the plane's conditions and mask first, and a result outside 0..blockCount - 1
        // draws nothing.
        int32_t d = MapDisplayValue(RecordInt(record, 8), conditions, plane.displayMask);
        if (d >= 0 && d < plane.blockCount) {
            DrawBlock(ShownX(move, i, RecordInt(record, 0)) - offsetX,
                      ShownY(move, i, RecordInt(record, 4)) - offsetY, source, uint32_t(d), alpha,
                      false);
        }
    }
    if (planeIndex != editor.activePlane) {
        return;
    }
    // Red stays full and the pulse goes into the green byte, so the fill moves from red towards
    // yellow as the alpha rises: 0x80 gives 0x0080FF.
    const uint32_t highlight = 0x0000FF | uint32_t(FrameCursorAlpha()) << 8;
    for (int32_t index : SelectedObjects()) {
        if (index < 0 || index >= list.count) {
            continue;
        }
        int32_t x = ShownX(move, index, RecordInt(list.Record(index), 0)) - offsetX;
        int32_t y = ShownY(move, index, RecordInt(list.Record(index), 4)) - offsetY;
        // The frame lies one pixel outside the block on each side, so a 16 x 16 block gets an 18 x
        // 18 frame.
        FrameRectAlpha(x - 1, y - 1, plane.cellWidth + 2, plane.cellHeight + 2, kSelectionFrame,
                       128);
        FillRectAlpha(x, y, plane.cellWidth, plane.cellHeight, highlight, 128);
    }
    DrawListGrid(plane, offsetX, offsetY);
}

void DrawListCursor(int32_t mouseX, int32_t mouseY) {
    MapEditor& editor = CurrentEditor();
    const EditorView& view = editor.view;
    if (!editor.HasPlane(editor.activePlane) || !editor.Active().IsList() || mouseX < 0 ||
        mouseY < 0 || mouseX >= view.bufferWidth || mouseY >= view.bufferHeight) {
        return;
    }
    const MapPlane& plane = editor.Active();
    const int32_t alpha = FrameCursorAlpha();
    const bool snap = !view.shiftDown;
    const ToolsState& tools = editor.tools;
    const int32_t gesture = tools.listGesture;
    if (gesture == LIST_GESTURE_RECTANGLE || gesture == LIST_GESTURE_BRUSH) {
        // The start is kept in map pixels and converted again on each call, so it stays on its
        // spot of the map if the view scrolls during the drag. The added 1 makes the far edges
        // exclusive.
        int32_t x1 = std::min(ActiveScreenX(tools.listStartX), mouseX);
        int32_t y1 = std::min(ActiveScreenY(tools.listStartY), mouseY);
        int32_t x2 = std::max(ActiveScreenX(tools.listStartX), mouseX) + 1;
        int32_t y2 = std::max(ActiveScreenY(tools.listStartY), mouseY) + 1;
        // Rounding buffer pixels agrees with the list's grid because the scroll offset is itself a
        // multiple of the snap.
        if (snap) {
            x1 = FloorTo(x1, plane.snapWidth);
            y1 = FloorTo(y1, plane.snapHeight);
            // Negating around the rounding turns it into rounding up: 33 with snap 16 becomes 48,
            // while 32 stays 32.
            x2 = -FloorTo(-x2, plane.snapWidth);
            y2 = -FloorTo(-y2, plane.snapHeight);
        }
        FrameRectAlpha(x1, y1, x2 - x1, y2 - y1, kDragFrame, alpha);
        FillRectAlpha(x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2, kDragFill, alpha);
        return;
    }
    // DrawListPlane already shows the dragged objects at their destination, so no brush is drawn
    // over them.
    if (gesture == LIST_GESTURE_MOVE) {
        return;
    }
    uint32_t value = editor.currentPattern;
    const ClipboardSlot& slot = editor.clipboard.slots[size_t(ActiveClipboardSlot())];
    // A held piece takes precedence over the pattern, and its first object stands for the whole
    // piece.
    if (editor.clipboard.Held() && slot.objectCount > 0) {
        value = uint32_t(RecordInt(slot.objects.data(), 8));
    }
    const int32_t offsetX = ListOffsetX(editor.activePlane);
    const int32_t offsetY = ListOffsetY(editor.activePlane);
    int32_t x = mouseX + offsetX, y = mouseY + offsetY;
    if (snap) {
        x = SnapPosition(x, plane.snapWidth);
        y = SnapPosition(y, plane.snapHeight);
    }
    int32_t d =
        MapDisplayValue(int32_t(value), DisplayConditions(editor.activePlane), plane.displayMask);
    if (d >= 0 && d < plane.blockCount) {
        DrawBlock(x - offsetX, y - offsetY, PlaneBlockSource(editor.activePlane, {}), uint32_t(d),
                  alpha, true);
    }
}
