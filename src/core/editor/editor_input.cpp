/*
 * Turns the window's size changes, mouse, wheel, keys, buttons and timer ticks into changes of the
 * current editor's view and drag state, and passes work on cells, objects and tools to other
 * modules. Mouse handlers first convert the client position to buffer pixels, then pick a receiver
 * from the drag mode, the place of the mouse and the kind of the active plane. A press may start a
 * drag mode, which later moves, ticks and the release consult. Layout settles the buffer sizes
 * before any scroll position is clamped, because the limits depend on them. Dialogs are left to
 * the window, which learns of them through a returned command or a flag.
 */
#include "editor/editor_input.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_rendering.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/hex_mode.h"
#include "editor/list_editing.h"
#include "editor/pixel_math.h"
#include "editor/recovery.h"
#include "editor/tool_input.h"
#include "editor/view_cells.h"
#include "editor/view_refresh.h"
#include "editor/view_zoom.h"

namespace {
MapEditor& Ed() {
    return CurrentEditor();
}

// Guards the uses of Ed().Active(): activePlane may name a plane that is not there, and the
// handlers then return early or use a default.
bool HasActive() {
    return Ed().HasPlane(Ed().activePlane);
}

// The view buffer is the view's size divided by the zoom: a zoom typed in the options or read
// from a companion script far below 1 would ask for a buffer of gigabytes, drawn again on every
// tick. Below this the view is laid out and drawn as at this zoom; the setting keeps its value.
constexpr double kSmallestZoom = 0.25;

double Zoom() {
    return EditorZoom();
}

// Rounds toward minus infinity to a multiple of step.
int32_t FloorTo(int32_t value, int32_t step) {
    // Besides leaving the value alone, this keeps a step of 0 away from the divisions below.
    if (step <= 1) {
        return value;
    }
    // Integer division truncates toward zero, so negative values are mirrored and rounded up
    // there: with step 16, 37 gives 32, and -5 gives -(20 / 16) * 16 = -16.
    return value >= 0 ? value / step * step : -((-value + step - 1) / step) * step;
}

// LayoutEditor divides by this, so it is at least 1, and 8 when no plane is active.
int32_t CellWidthForLayout() {
    return HasActive() ? std::max(Ed().Active().cellWidth, 1) : 8;
}

// The client size the window's controls were laid out for.
int32_t InitialWidth() {
    const int32_t width = Ed().view.initialClientWidth;
    return width > 0 ? width : kInitialClientWidth;
}
int32_t InitialHeight() {
    const int32_t height = Ed().view.initialClientHeight;
    return height > 0 ? height : kInitialClientHeight;
}

// Right and bottom edges are excluded: a view 256 wide covers x from 10 to 265.
bool InView(int32_t x, int32_t y) {
    const EditorView& view = Ed().view;
    return x >= kViewLeft && y >= kViewTop && x < kViewLeft + view.viewWidth &&
           y < kViewTop + view.viewHeight;
}

bool InPanel(int32_t x, int32_t y) {
    const EditorView& view = Ed().view;
    const int32_t left = view.viewWidth + kPanelGap;
    return x >= left && y >= kViewTop && x < left + view.panelShownWidth &&
           y < kViewTop + view.viewHeight;
}

// The strip ends where the panel begins: with a view 256 wide it covers x from 291 to 309, and the
// panel starts at 310.
bool InSplitter(int32_t x, int32_t y) {
    const EditorView& view = Ed().view;
    const int32_t left = view.viewWidth + kSplitterGap;
    return x >= left && x < left + kSplitterWidth && y >= kViewTop &&
           y < kViewTop + view.viewHeight;
}

// Drags for which a mouse outside the view still counts: its position is held at the edge and the
// view scrolls. A splitter drag is not among them, so its buffer position outside the view is -1.
bool Captured() {
    const DragMode mode = Ed().drag.mode;
    return mode == DragMode::Brush || mode == DragMode::Selection || mode == DragMode::ObjectMove ||
           mode == DragMode::Tool;
}

// Each mouse event runs this before anything else, and LayoutEditor runs it again with the stored
// client position. Client pixels become buffer pixels by taking off the view's corner and dividing
// by the zoom: at zoom 2, x = 110 gives (110 - 10) / 2 = 50.
void UpdateMousePosition(int32_t x, int32_t y, InputModifiers modifiers) {
    EditorView& view = Ed().view;
    const double zoom = Zoom();
    view.mouseClientX = x;
    view.mouseClientY = y;
    view.ctrlDown = modifiers.ctrl;
    view.shiftDown = modifiers.shift;
    view.mouseInView = InView(x, y);
    // Hex mode has no panel to hit, so the mouse never counts as inside it there.
    view.mouseInPanel = !Settings.modehexa.Enabled && InPanel(x, y);
    if (view.mouseInPanel) {
        view.panelMouseX = TruncPixels((x - view.viewWidth - kPanelGap) / zoom);
        view.panelMouseY = TruncPixels((y - kViewTop) / zoom);
    } else {
        view.panelMouseX = view.panelMouseY = -1;
    }
    DragState& drag = Ed().drag;
    if (view.mouseInView) {
        view.mouseX = TruncPixels((x - kViewLeft) / zoom);
        view.mouseY = TruncPixels((y - kViewTop) / zoom);
        drag.autoScroll = 0;
    } else if (Captured()) {
        // A captured drag stays on the view's edge and scrolls towards the mouse.
        drag.autoScroll = (x < kViewLeft ? SCROLL_LEFT : 0) | (y < kViewTop ? SCROLL_UP : 0) |
                          (x >= kViewLeft + view.viewWidth ? SCROLL_RIGHT : 0) |
                          (y >= kViewTop + view.viewHeight ? SCROLL_DOWN : 0);
        // The clamp needs an upper bound of at least 0, which holds because LayoutEditor keeps
        // both buffer sizes at 1 or more.
        view.mouseX = std::clamp(TruncPixels((x - kViewLeft) / zoom), 0, view.bufferWidth - 1);
        view.mouseY = std::clamp(TruncPixels((y - kViewTop) / zoom), 0, view.bufferHeight - 1);
    } else {
        view.mouseX = view.mouseY = -1;
    }
    // The distance is in client pixels, so the threshold is the same at every zoom, and 4 on
    // either axis is enough. Once set, moved stays set even if the mouse returns to the press
    // point; StartDrag clears it.
    if (drag.mode != DragMode::None && (std::abs(x - drag.pressX) >= kDragThreshold ||
                                        std::abs(y - drag.pressY) >= kDragThreshold)) {
        drag.moved = true;
    }
}

void MoveSplitter(int32_t x) {
    EditorView& view = Ed().view;
    // The panel lies right of the splitter, so moving right narrows it: from a setting of 128, a
    // move of +10 gives 118 and the view gains 10.
    const int32_t dx = x - Ed().drag.lastX;
    Ed().drag.lastX = x;
    // The inner max keeps the upper bound from falling below 64 in a client narrower than 192,
    // which std::clamp does not allow.
    view.panelSetting =
        std::clamp(view.panelSetting - dx, 64, std::max(64, view.clientWidth - 128));
    LayoutEditor();
}

// Clears what an earlier drag left behind, auto-scroll time included. It does not set lastX, which
// a splitter press must fill in itself.
void StartDrag(DragMode mode, int32_t x, int32_t y, bool ctrl) {
    DragState& drag = Ed().drag;
    drag.mode = mode;
    drag.pressX = x;
    drag.pressY = y;
    drag.moved = false;
    drag.ctrl = ctrl;
    drag.autoScroll = 0;
    drag.autoScrollElapsed = 0;
    drag.tool = -1;
    Ed().window.captureMouse = mode != DragMode::None;
}

// Leaves moved and the press position as they were, so code that runs after the end of a drag can
// still read them.
void EndDrag() {
    DragState& drag = Ed().drag;
    drag.mode = DragMode::None;
    drag.tool = -1;
    drag.autoScroll = 0;
    Ed().window.captureMouse = false;
    Ed().window.panCursor = false;
}

// The block under the mouse in the pattern panel, counted from the panel's first block.
int32_t PanelBlockUnderMouse() {
    const MapEditor& editor = Ed();
    const MapPlane& plane = editor.Active();
    const int32_t columns = std::max(editor.view.panelWidth / plane.cellWidth, 1);
    // With a panel 128 wide, 16 pixel cells and a scroll of 32, there are 8 columns and two rows
    // lie above, so first is 16 + valueOffset. A mouse at (40, 20) is in column 2 of row 1 and
    // gives 8 + 2 + first = 26 + valueOffset.
    const int32_t first = editor.view.panelScroll / plane.cellHeight * columns + plane.valueOffset;
    const int32_t column = editor.view.panelMouseX / plane.cellWidth;
    // Without this, a position right of the last whole column would count as a block of the next
    // row.
    if (column >= columns) {
        return -1;
    }
    return editor.view.panelMouseY / plane.cellHeight * columns + column + first;
}

bool ActiveIsList() {
    return HasActive() && Ed().Active().IsList();
}

void AutoScroll(int64_t elapsedMs) {
    MapEditor& editor = Ed();
    DragState& drag = editor.drag;
    if (!Captured() || drag.autoScroll == 0 || !HasActive()) {
        // Time gathered earlier is dropped, so the next scroll starts with a full period and not
        // with a jump.
        drag.autoScrollElapsed = 0;
        return;
    }
    const MapPlane& plane = editor.Active();
    const int32_t period = editor.view.shiftDown ? 10 : 50;
    drag.autoScrollElapsed += int32_t(elapsedMs);
    // Steps follow elapsed time, not the number of ticks: 120 ms at a period of 50 gives two steps
    // and carries 20 ms over to the next tick.
    while (drag.autoScrollElapsed >= period) {
        drag.autoScrollElapsed -= period;
        // The scroll position is multiplied by the plane's rate when drawn, so dividing here moves
        // the plane by one of its own cells: a 16 pixel cell at rate 0.5 needs a scroll of 32.
        const int32_t dx = TruncPixels(plane.cellWidth / plane.scrollRateX);
        const int32_t dy = TruncPixels(plane.cellHeight / plane.scrollRateY);
        if (drag.autoScroll & SCROLL_LEFT)
            editor.view.scrollX -= dx;
        if (drag.autoScroll & SCROLL_UP)
            editor.view.scrollY -= dy;
        if (drag.autoScroll & SCROLL_RIGHT)
            editor.view.scrollX += dx;
        if (drag.autoScroll & SCROLL_DOWN)
            editor.view.scrollY += dy;
        ClampScroll();
    }
}

// The smallest cell among the active plane's links; map planes keep their snap spacing at least
// one cell.
void RefreshCellSizes() {
    MapEditor& editor = Ed();
    MapPlane& active = editor.Active();
    // Starting from the plane's own cell gives the right answer when it has no links. ClampScroll
    // rounds with these sizes, so EditorFrame refreshes them first.
    active.minCellWidth = active.cellWidth;
    active.minCellHeight = active.cellHeight;
    for (int plane : LinkedPlanes(editor.activePlane, LINK_SLOTS)) {
        const MapPlane& linked = editor.planes[size_t(plane)];
        active.minCellWidth = std::min(active.minCellWidth, linked.cellWidth);
        active.minCellHeight = std::min(active.minCellHeight, linked.cellHeight);
    }
    // With 16 pixel cells, a spacing that SnapStep halved to 8 is back at 16 on the next frame
    // with focus. List planes may keep the 8.
    if (!active.IsList()) {
        active.snapWidth = std::max(active.snapWidth, active.cellWidth);
        active.snapHeight = std::max(active.snapHeight, active.cellHeight);
    }
}
}  // namespace

double EditorZoom() {
    // A setting that is not a number also ends up as 1.0, since its comparison with 0 is false.
    return Settings.editor.Zoom > 0 ? std::max(Settings.editor.Zoom, kSmallestZoom) : 1.0;
}

void SetClientSize(int32_t width, int32_t height) {
    Ed().view.clientWidth = width;
    Ed().view.clientHeight = height;
    LayoutEditor();
}

// Must run after a change of client size, zoom, panel setting, active plane or hex mode. The order
// matters: view size, then buffers, then the mouse position and scroll limits that are computed
// from them.
void LayoutEditor() {
    EditorView& view = Ed().view;
    const double zoom = Zoom();
    const int32_t cellWidth = CellWidthForLayout();
    // At the initial client width of 464 and a panel setting of 128 this gives 256. Extra client
    // width goes to the view, and a wider panel takes its width from it: a client of 720 with the
    // same panel gives 512.
    view.viewWidth = std::max(view.clientWidth - InitialWidth() - view.panelSetting + 384, 1);
    view.viewHeight = std::max(view.clientHeight - InitialHeight() + 256, 1);
    view.bufferWidth = std::max(TruncPixels(view.viewWidth / zoom), 1);
    view.bufferHeight = std::max(TruncPixels(view.viewHeight / zoom), 1);
    // Rounded down to whole cells, but never less than one: a setting of 128 at zoom 1 with cells
    // of 24 gives 5 * 24 = 120.
    view.panelWidth =
        std::max(TruncPixels(view.panelSetting / zoom) / cellWidth * cellWidth, cellWidth);
    view.panelShownWidth =
        std::max(TruncPixels(view.panelWidth * zoom), TruncPixels(cellWidth * zoom));
    // EditorFrame compares this with the current zoom to notice changes made elsewhere.
    view.layoutZoom = zoom;
    // A zoom far below 1 could ask for a buffer larger than the memory: the buffer is then what
    // could be had, and only that much of the map is drawn.
    if (!view.target.Resize(view.bufferWidth, view.bufferHeight, true) ||
        !view.target.HasStorage()) {
        view.bufferWidth = std::max(view.target.width, 1);
        view.bufferHeight = std::max(view.target.height, 1);
    }
    // Sized after the fallback above, so the panel gets the height the view buffer really has.
    view.panelTarget.Resize(view.panelWidth, view.bufferHeight, true);
    // The mouse keeps its place on the screen; its buffer position follows the new layout.
    UpdateMousePosition(view.mouseClientX, view.mouseClientY, {view.ctrlDown, view.shiftDown});
    // The buffer and the column count may have changed, so positions valid before the layout can
    // now lie past the end.
    if (HasActive()) {
        ClampScroll();
        view.panelScroll = std::clamp(view.panelScroll, 0, MaxPanelScroll());
    }
}

EditorLayout CurrentLayout() {
    const EditorView& view = Ed().view;
    EditorLayout layout;
    layout.viewWidth = view.viewWidth;
    layout.viewHeight = view.viewHeight;
    layout.panelLeft = view.viewWidth + kPanelGap;
    layout.panelWidth = view.panelShownWidth;
    layout.panelHeight = view.viewHeight;
    layout.splitterLeft = view.viewWidth + kSplitterGap;
    // The buttons keep their distance from the bottom: a client 80 pixels taller than the initial
    // one puts them at 370.
    layout.buttonsTop = 290 + (view.clientHeight - InitialHeight());
    // What surrounds the view, plus a view of 256: a client of 720 with a view of 512 gives 208 +
    // 256 = 464. A wider panel raises the minimum.
    layout.minimumClientWidth = view.clientWidth - view.viewWidth + 256;
    layout.minimumClientHeight = view.clientHeight - view.viewHeight + 256;
    return layout;
}

void ClampScroll() {
    ClampViewScroll(Ed(), Ed().view);
}

void ScrollView(ScrollAxis axis, ScrollAction action, int32_t position) {
    MapEditor& editor = Ed();
    // The arrow keys come through here too, so they are held back during these drags as well.
    // AutoScroll changes the position directly and still works.
    if (!HasActive() || editor.drag.mode == DragMode::Brush ||
        editor.drag.mode == DragMode::Selection) {
        return;
    }
    const MapPlane& plane = editor.Active();
    const bool horizontal = axis == ScrollAxis::Horizontal;
    int32_t& scroll = horizontal ? editor.view.scrollX : editor.view.scrollY;
    const double rate = horizontal ? plane.scrollRateX : plane.scrollRateY;
    const int32_t minCell = std::max(horizontal ? plane.minCellWidth : plane.minCellHeight, 1);
    switch (action) {
        case ScrollAction::LineBack:
            // The distance is 32 pixels on the plane itself, so a plane with rate 0.5 moves the
            // scroll position by 64. Pages do the same with 192.
            scroll -= TruncPixels(32 / rate);
            break;
        case ScrollAction::LineForward:
            scroll += TruncPixels(32 / rate);
            break;
        case ScrollAction::PageBack:
            scroll -= TruncPixels(192 / rate);
            break;
        case ScrollAction::PageForward:
            scroll += TruncPixels(192 / rate);
            break;
        case ScrollAction::Thumb:
            // The thumb can stop anywhere, so its position is rounded down to the smallest linked
            // cell: 37 with cells of 16 gives 32.
            scroll = FloorTo(position, minCell);
            break;
        case ScrollAction::Home:
            scroll = 0;
            break;
        case ScrollAction::End:
            // A large value that ClampScroll brings down to the plane's limit when that is lower.
            scroll = 32767;
            break;
    }
    ClampScroll();
}

int32_t MaxPanelScroll() {
    const MapEditor& editor = Ed();
    if (!HasActive()) {
        return 0;
    }
    const MapPlane& plane = editor.Active();
    const int32_t columns = std::max(editor.view.panelWidth / plane.cellWidth, 1);
    // Blocks below valueOffset are not shown, so they take no rows. With 200 blocks left, 8
    // columns, 16 pixel cells and a buffer 256 high, 25 rows less 16 shown gives 9 * 16 = 144. A
    // partly filled last row counts as a row.
    const int32_t blocks = std::max(plane.blockCount - plane.valueOffset, 0);
    const int32_t rows = (blocks + columns - 1) / columns;
    const int32_t shown = editor.view.bufferHeight / plane.cellHeight;
    return std::max(rows - shown, 0) * plane.cellHeight;
}

void ScrollPanel(ScrollAction action, int32_t position) {
    MapEditor& editor = Ed();
    if (!HasActive()) {
        return;
    }
    const int32_t row = std::max(editor.Active().cellHeight, 1);
    int32_t& scroll = editor.view.panelScroll;
    switch (action) {
        case ScrollAction::LineBack:
            scroll -= 2 * row;
            break;
        case ScrollAction::LineForward:
            scroll += 2 * row;
            break;
        case ScrollAction::PageBack:
            scroll -= 12 * row;
            break;
        case ScrollAction::PageForward:
            scroll += 12 * row;
            break;
        case ScrollAction::Thumb:
            // Rounds to the nearest row, unlike the view's thumb: with rows of 16, position 23
            // gives 16 and 25 gives 32.
            scroll = (position + row / 2) / row * row;
            break;
        case ScrollAction::Home:
            scroll = 0;
            break;
        case ScrollAction::End:
            scroll = MaxPanelScroll();
            break;
    }
    scroll = std::clamp(scroll, 0, MaxPanelScroll());
}

void MouseMove(int32_t x, int32_t y, InputModifiers modifiers) {
    UpdateMousePosition(x, y, modifiers);
    // The tool has first claim on a move; the splitter and the list see only what it declines.
    if (MoveTool(modifiers)) {
        return;
    }
    if (Ed().drag.mode == DragMode::Splitter) {
        // Takes the client position, because the buffer position is -1 while the mouse is over the
        // splitter.
        MoveSplitter(x);
        return;
    }
    if (ActiveIsList()) {
        ListMouseMove(Ed().view.mouseX, Ed().view.mouseY, modifiers.shift);
    }
}

void MouseDown(MouseButton button, int32_t x, int32_t y, InputModifiers modifiers) {
    MapEditor& editor = Ed();
    UpdateMousePosition(x, y, modifiers);
    if (!HasActive()) {
        return;
    }
    const bool hex = Settings.modehexa.Enabled != 0;
    const bool inView = editor.view.mouseInView;
    // Tested before the place of the mouse and the kind of plane, so the tool code receives middle
    // presses on list planes and outside the view too.
    if (button == MouseButton::Middle) {
        PressTool(button, modifiers);
        return;
    }
    if (button == MouseButton::Left && InSplitter(x, y)) {
        StartDrag(DragMode::Splitter, x, y, false);
        editor.drag.lastX = x;
        return;
    }
    // In hex mode mouseInPanel is false, so a right press anywhere outside the view asks for the
    // menu. Otherwise a right press on the panel falls through and does nothing.
    if (button == MouseButton::Right && (!inView && (hex || !editor.view.mouseInPanel))) {
        editor.window.popupMenuRequested = true;
        return;
    }
    if (!inView) {
        return;
    }
    if (ActiveIsList()) {
        ListButtonDown(button == MouseButton::Left ? 0 : 1, editor.view.mouseX, editor.view.mouseY,
                       modifiers.ctrl, modifiers.shift);
        // Started for the right button as well, so that MouseUp recognises the release by its mode
        // and sends it to the list.
        StartDrag(DragMode::ObjectMove, x, y, modifiers.ctrl);
        return;
    }
    PressTool(button, modifiers);
}

void MouseUp(MouseButton button, int32_t x, int32_t y, InputModifiers modifiers) {
    MapEditor& editor = Ed();
    UpdateMousePosition(x, y, modifiers);
    const DragMode mode = editor.drag.mode;
    // The plane may have gone during the drag; ending it here keeps the mouse from staying
    // captured.
    if (!HasActive()) {
        EndDrag();
        return;
    }
    if (button == MouseButton::Middle) {
        ReleaseTool(button, modifiers);
        return;
    }
    if (mode == DragMode::Splitter) {
        EndDrag();
        return;
    }
    if (mode == DragMode::ObjectMove) {
        // The drag ends first, so the list code runs with the mode back at None and the capture
        // released.
        EndDrag();
        ListButtonUp(button == MouseButton::Left ? 0 : 1, editor.view.mouseX, editor.view.mouseY,
                     modifiers.ctrl, modifiers.shift);
        return;
    }
    if (ReleaseTool(button, modifiers)) {
        return;
    }
    // Blocks are picked on release, and only when the tool has not taken that release.
    if (button == MouseButton::Left && editor.view.mouseInPanel && !Settings.modehexa.Enabled) {
        const int32_t block = PanelBlockUnderMouse();
        if (block >= 0) {
            PickPattern(block);
        }
    }
}

WindowCommand MouseDoubleClick(int32_t x, int32_t y, InputModifiers modifiers) {
    UpdateMousePosition(x, y, modifiers);
    if (ActiveIsList() && Ed().view.mouseInView &&
        (Ed().selection.currentObject >= 0 || !Ed().selection.selectedObjects.empty())) {
        return WindowCommand::ObjectParameters;
    }
    return WindowCommand::None;
}

void ZoomStep(int32_t steps) {
    double& zoom = Settings.editor.Zoom;
    const double before = zoom;
    // Only the sign of steps counts: a turn of 3 still moves the zoom by 0.5. At 4.0 upward or 1.0
    // downward nothing changes, so there is no layout and no message.
    if (steps > 0 && zoom < 4.0) {
        zoom += 0.5;
    } else if (steps < 0 && zoom > 1.0) {
        zoom -= 0.5;
    }
    if (zoom != before) {
        LayoutEditor();
        Ed().messages.ShowMessageKeyed("Zoom: %i%%", int(zoom * 100));
    }
}

void MouseWheel(int32_t steps, InputModifiers modifiers) {
    if (steps == 0) {
        return;
    }
    if (modifiers.ctrl) {
        ZoomStep(steps);
    } else {
        WheelPattern(steps);
    }
}

void SnapStep(bool larger) {
    MapEditor& editor = Ed();
    if (!HasActive()) {
        return;
    }
    MapPlane& plane = editor.Active();
    // Each direction is tested on its own, before it changes: 16x64 becomes 32x64, and a spacing
    // of 48 still doubles to 96.
    for (int32_t* snap : {&plane.snapWidth, &plane.snapHeight}) {
        if (larger && *snap < 64) {
            *snap *= 2;
        } else if (!larger && *snap > 1) {
            *snap /= 2;
        }
    }
    // The view keeps to the new step, so what is drawn and where the mouse paints stay the same
    // cells.
    ClampScroll();
    editor.messages.ShowMessageKeyed("Grid step: %ix%i", plane.snapWidth, plane.snapHeight);
}

namespace {
// Called before undo and redo, so that no selection made on the objects as they were outlives the
// change. A currentObject of -1 means none.
void DropObjects() {
    Ed().selection.selectedObjects.clear();
    Ed().selection.currentObject = -1;
    DropObjectSelectionOfTools();
}

void Paste() {
    if (ActiveIsList()) {
        ListPaste();
    } else {
        PasteClipboard();
    }
}
}  // namespace

WindowCommand KeyPressed(EditorKey key) {
    // The tool is asked before any shortcut is looked up, so a key it takes has no other effect.
    if (!HasActive() || CurrentToolTakesKey(key)) {
        return WindowCommand::None;
    }
    const int keyIndex = int(key);
    // Relies on Plane1 to Plane10 being consecutive in EditorKey: Plane3 gives index 2.
    if (keyIndex >= int(EditorKey::Plane1) && keyIndex <= int(EditorKey::Plane10)) {
        SetActivePlane(keyIndex - int(EditorKey::Plane1));
        // The panel is rounded to the active plane's cell width, so another plane may need another
        // layout.
        LayoutEditor();
        return WindowCommand::None;
    }
    switch (key) {
        case EditorKey::Undo:
            DropObjects();
            UndoLinked();
            break;
        case EditorKey::Redo:
            DropObjects();
            RedoLinked();
            break;
        case EditorKey::HexMode:
            ToggleHexMode();
            // The layout also works out mouseInPanel again, which depends on hex mode.
            LayoutEditor();
            break;
        case EditorKey::AddBackground:
            return WindowCommand::AddBackground;
        case EditorKey::Specimen:
            return WindowCommand::ToggleSpecimen;
        case EditorKey::ScriptPrompt:
            return WindowCommand::ScriptPrompt;
        case EditorKey::Save:
            SaveLinked();
            break;
        case EditorKey::Paste:
            Paste();
            break;
        case EditorKey::Copy:
            // Copy, Cut and Delete act here on list planes only; on other planes they have an
            // effect only if the tool took the key above.
            if (ActiveIsList())
                ListCopy();
            break;
        case EditorKey::Cut:
            if (ActiveIsList())
                ListCut();
            break;
        case EditorKey::Delete:
            if (ActiveIsList())
                ListDelete();
            break;
        case EditorKey::Options:
            return WindowCommand::Options;
        case EditorKey::NumpadPlus:
            SnapStep(true);
            break;
        case EditorKey::NumpadMinus:
            SnapStep(false);
            break;
        case EditorKey::Left:
            ScrollView(ScrollAxis::Horizontal, ScrollAction::LineBack);
            break;
        case EditorKey::Right:
            ScrollView(ScrollAxis::Horizontal, ScrollAction::LineForward);
            break;
        case EditorKey::Up:
            ScrollView(ScrollAxis::Vertical, ScrollAction::LineBack);
            break;
        case EditorKey::Down:
            ScrollView(ScrollAxis::Vertical, ScrollAction::LineForward);
            break;
        case EditorKey::Enter:
            return ActiveIsList() ? WindowCommand::ObjectParameters : WindowCommand::None;
        case EditorKey::Help:
            return WindowCommand::Help;
        case EditorKey::UserHelp:
            return WindowCommand::UserHelp;
        case EditorKey::ZoomToFit:
            ZoomToFit();
            break;
        default:
            break;
    }
    return WindowCommand::None;
}

WindowCommand ButtonPressed(EditorButton button) {
    switch (button) {
        case EditorButton::Cancel:
            // Cancel does what the Undo key does, but without asking the current tool first.
            DropObjects();
            UndoLinked();
            break;
        case EditorButton::Redo:
            DropObjects();
            RedoLinked();
            break;
        case EditorButton::Menu:
            return WindowCommand::PopupMenu;
        case EditorButton::Paste:
            Paste();
            break;
    }
    return WindowCommand::None;
}

void EditorFrame(uint64_t tickMs, bool hasFocus) {
    MapEditor& editor = Ed();
    editor.view.schedule.ClearDrawn();
    if (editor.open) {
        // Also while another program has the focus: unsaved work is kept all the same.
        TickRecovery(tickMs);
    }
    if (!hasFocus || !editor.open) {
        return;
    }
    if (editor.window.activatePlaneRequest >= 0) {
        SetActivePlane(editor.window.activatePlaneRequest);
        // Reset so that one request switches the plane once and does not undo later switches on
        // each tick.
        editor.window.activatePlaneRequest = -1;
    }
    // Catches a zoom set in the options or by a script, which does not pass through ZoomStep. The
    // effective zoom is compared, so a setting going from 0.1 to 0.2 causes no layout: both count
    // as 0.25.
    if (Zoom() != editor.view.layoutZoom) {
        LayoutEditor();
    }
    if (HasActive()) {
        RefreshCellSizes();
        // Spacings and sizes may have changed since the last frame (properties, scripts).
        ClampScroll();
        // There is no earlier tick to measure from on the first frame, so no time has passed for
        // auto-scroll.
        const int64_t elapsed = editor.view.firstFrame ? 0 : int64_t(tickMs - editor.view.lastTick);
        AutoScroll(elapsed);
    }
    editor.window.pasteEnabled = editor.clipboard.Held();
    // Comes last, so that the frame shows the plane, layout and scroll position settled above.
    RefreshView(tickMs);
}

void MouseLeave() {
    EditorView& view = Ed().view;
    // A captured drag keeps following the mouse outside the view (auto-scroll).
    if (Captured()) {
        return;
    }
    // Outside every part of the window, so that a layout made before the mouse comes back
    // does not find it over the view again.
    view.mouseClientX = view.mouseClientY = -1;
    view.mouseInView = view.mouseInPanel = false;
    view.mouseX = view.mouseY = -1;
    view.panelMouseX = view.panelMouseY = -1;
    // UpdateMousePosition does not touch the hover fields, so without this they would keep the
    // last cell.
    view.hoverCellX = view.hoverCellY = -1;
    view.hoverCounter = 0;
}
