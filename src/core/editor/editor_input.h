// The editor window's input model: the window forwards its size, mouse, wheel, keys, buttons and
// timer ticks here and then shows view.target and view.panelTarget where the layout says, and
// reads MapEditor::window (title, buttons, "Mem:" text, cursor, capture, popup menu) and
// MapEditor::requestedGeometry (what scripts asked for the window).
//
// Client coordinates are the window's; the view sits at (10, 10) and is viewWidth x viewHeight,
// the pattern panel at (viewWidth + 54, 10), the splitter between them at viewWidth + 35.
#pragma once

#include <cstdint>

// The client size the window's controls are laid out for: with it and a panel 128 wide the view
// is 256 x 256 (the panel's scroll bar on its right, the buttons below).
constexpr int32_t kInitialClientWidth = 464;
constexpr int32_t kInitialClientHeight = 320;
constexpr int32_t kViewLeft = 10, kViewTop = 10;
constexpr int32_t kPanelGap = 54;     // from the view's width to the panel's left edge
constexpr int32_t kSplitterGap = 35;  // from the view's width to the splitter
constexpr int32_t kSplitterWidth = 19;
constexpr int32_t kDragThreshold = 4;  // pixels the mouse moves before a press becomes a drag

// Where the window puts its controls, from the last layout.
struct EditorLayout {
    int32_t viewLeft = kViewLeft, viewTop = kViewTop, viewWidth = 0, viewHeight = 0;
    int32_t panelLeft = 0, panelTop = kViewTop, panelWidth = 0, panelHeight = 0;
    int32_t splitterLeft = 0;
    int32_t buttonsTop = 0;  // the bottom row of buttons
    int32_t minimumClientWidth = 0, minimumClientHeight = 0;
};

// The zoom the view is laid out and drawn at: Editor.Zoom, taken as at least 0.25 (1 when it is
// not positive).
double EditorZoom();

// The client size changed (also at opening): the view, buffer and panel are laid out again.
void SetClientSize(int32_t width, int32_t height);
// Recomputes the layout from the client size, the zoom and the panel width setting.
void LayoutEditor();
EditorLayout CurrentLayout();

// Clamps the scroll position to the active plane: at most
// trunc(((cells + 1) x cell size - buffer size - 1) / rate), then rounded down to
// max(snap spacing, smallest linked cell size).
void ClampScroll();

enum class ScrollAxis { Horizontal, Vertical };
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Thumb, Home, End };
// The view's scroll bars (ignored during a brush or selection drag).
void ScrollView(ScrollAxis axis, ScrollAction action, int32_t position = 0);
// The pattern panel's scroll bar: 2 rows a line, 12 a page.
void ScrollPanel(ScrollAction action, int32_t position = 0);
// The highest panel scroll that still shows the last row of blocks.
int32_t MaxPanelScroll();

// What the window must do itself after a key or a button (dialogs and windows it owns).
enum class WindowCommand {
    None,
    AddBackground,
    ToggleSpecimen,
    ScriptPrompt,
    Options,
    Help,
    UserHelp,
    PopupMenu,
    ObjectParameters,
};

enum class MouseButton { Left, Right, Middle };
struct InputModifiers {
    bool ctrl = false;
    bool shift = false;
};

void MouseMove(int32_t x, int32_t y, InputModifiers modifiers);
// The mouse left the window (or the window lost the activation): no brush preview, no
// position box, no hovered block until it comes back. Ignored while a drag holds the mouse.
void MouseLeave();
void MouseDown(MouseButton button, int32_t x, int32_t y, InputModifiers modifiers);
void MouseUp(MouseButton button, int32_t x, int32_t y, InputModifiers modifiers);
// On a list plane: the object parameters of the selection.
WindowCommand MouseDoubleClick(int32_t x, int32_t y, InputModifiers modifiers);
// steps > 0 for the wheel turned up (away from the user).
void MouseWheel(int32_t steps, InputModifiers modifiers);
// Ctrl + wheel: the zoom moves by 0.5 between 1.0 and 4.0, with "Zoom: %i%%".
void ZoomStep(int32_t steps);

enum class EditorKey {
    Plane1,
    Plane2,
    Plane3,
    Plane4,
    Plane5,
    Plane6,
    Plane7,
    Plane8,
    Plane9,
    Plane10,
    Undo,
    Redo,
    HexMode,
    AddBackground,
    Specimen,
    ScriptPrompt,
    Save,
    Paste,
    Copy,
    Cut,
    Delete,
    Options,
    NumpadPlus,
    NumpadMinus,
    Left,
    Right,
    Up,
    Down,
    Enter,
    Help,
    UserHelp,
    ZoomToFit,  // Ctrl+F: the zoom that shows the whole active plane (view_zoom.h)
};
WindowCommand KeyPressed(EditorKey key);
enum class EditorButton { Cancel, Redo, Menu, Paste };
WindowCommand ButtonPressed(EditorButton button);

// Numpad + and -: the active plane's snap spacing doubled while below 64 (halved while above
// 1), each direction on its own, with "Grid step: %ix%i".
void SnapStep(bool larger);

// One timer tick at clock tickMs. Recovery copies are kept up (TickRecovery) in any case; nothing
// else happens while no window of the program has the focus. Refreshes the linked cell sizes, moves
// the view while a captured drag is held outside it, draws what changed (view_refresh.h: nothing,
// the cursor alone or the whole frame) and updates what the window reads.
void EditorFrame(uint64_t tickMs, bool hasFocus);
