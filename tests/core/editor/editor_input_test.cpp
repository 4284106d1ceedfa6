/*
 * Drives the editor as its window would, with mouse, wheel, key, scroll, resize and frame calls,
 * and checks the view, panel, drag and messages that result. The brush and copy tools are replaced
 * by recorders, so a test sees the gesture passed to a tool without cells being changed.
 * Input::Open must come first in most tests: it opens a map and sets the client size that gives a
 * 256 x 256 view, on which the expected numbers rest. Window positions are turned into buffer
 * positions by taking off the view's origin of 10, 10, and into map pixels by adding the scroll.
 * The last test sends random events and checks rules that must hold after each one.
 */
#include "editor/editor_input.h"

#include <gtest/gtest.h>

#include <random>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/plane_properties.h"
#include "editor/tool_input.h"
#include "editor/tools/tool_gesture.h"

namespace {
using EditorInput = EditorTest;

// What the brush and copy tools were asked to do: start and end in map pixels, and Ctrl.
struct ToolCalls {
    // Each entry is start x, start y, end x, end y and Ctrl as 0 or 1.
    std::vector<std::array<int32_t, 5>> paints, copies;
};
// Lives at file scope because the recording tools keep references to its vectors and sit in the
// editor's tool set, outside the test object.
ToolCalls calls;

// Stands in for a default tool: the same gesture, and the rectangle it would act on recorded.
class RecordingTool : public EditorTool {
  public:
    // The tool keeps a reference to the vector, not a copy, so the vector must outlive it.
    RecordingTool(const char* name, DragMode mode, std::vector<std::array<int32_t, 5>>& into)
        : name_(name), mode_(mode), into_(into) {}
    ToolInfo Info() const override { return {name_, name_, name_, 0}; }
    void Press(ToolContext& context, const ToolPointer& pointer) override {
        // Starting the gesture is what fills context.drag, from which Release later reads the
        // starting point.
        StartGesture(context, mode_, pointer);
    }
    void Release(ToolContext& context, const ToolPointer& pointer) override {
        // The start comes from the drag and the end from the pointer at release. Ctrl is also the
        // one held at release, so a key pressed halfway through the drag counts.
        into_.push_back(
            {context.drag.startX, context.drag.startY, pointer.mapX, pointer.mapY, pointer.ctrl});
    }

  private:
    const char* name_;
    DragMode mode_;
    std::vector<std::array<int32_t, 5>>& into_;
};

void InstallRecordingTools() {
    // Empties what an earlier test recorded. Assigning to the same object leaves its vectors in
    // place, so references held by tools stay valid.
    calls = ToolCalls{};
    EditorToolSet& set = CurrentEditor().toolSet;
    // The recorder takes the slot and the name of the tool it replaces, so the editor's own
    // routing of buttons to tools is still what gets tested.
    set.tools[size_t(FindTool(kBrushToolName))] =
        std::make_unique<RecordingTool>(kBrushToolName, DragMode::Brush, calls.paints);
    set.tools[size_t(FindTool(kCopyBrushToolName))] =
        std::make_unique<RecordingTool>(kCopyBrushToolName, DragMode::Selection, calls.copies);
}

class Input : public EditorInput {
  protected:
    void SetUp() override {
        EditorInput::SetUp();
        InstallRecordingTools();
    }

    // A map of width x height 16-pixel cells in a window whose view is 256 x 256.
    void Open(int width, int height) {
        const int map = AddMap("level", width, height, Numbered(width, height, 8));
        ASSERT_TRUE(OpenEditor(map));
        // Set after opening so that the layout is worked out for this map with a known window
        // size.
        SetClientSize(kInitialClientWidth, kInitialClientHeight);
    }
    void RunRandomEvents(unsigned seed);
};

TEST_F(Input, LayoutFollowsTheClientSizeTheZoomAndThePanelWidth) {
    Open(4, 4);
    EditorLayout layout = CurrentLayout();
    EXPECT_EQ(layout.viewWidth, 256);
    EXPECT_EQ(layout.viewHeight, 256);
    EXPECT_EQ(layout.panelLeft, 256 + 54);
    EXPECT_EQ(layout.splitterLeft, 256 + 35);
    EXPECT_EQ(layout.buttonsTop, 290);
    EXPECT_EQ(editor.view.panelWidth, 128);
    EXPECT_EQ(editor.view.target.width, 256);
    EXPECT_EQ(editor.view.panelTarget.height, 256);

    Settings.editor.Zoom = 2.5;
    SetClientSize(kInitialClientWidth + 100, kInitialClientHeight + 50);
    layout = CurrentLayout();
    EXPECT_EQ(layout.viewWidth, 356);
    EXPECT_EQ(layout.viewHeight, 306);
    EXPECT_EQ(editor.view.bufferWidth, 142);  // trunc(356 / 2.5)
    EXPECT_EQ(editor.view.bufferHeight, 122);
    // trunc(128 / 2.5) = 51, down to a multiple of 16; shown at trunc(48 x 2.5).
    EXPECT_EQ(editor.view.panelWidth, 48);
    // The panel is drawn 48 pixels wide and shown at 48 x 2.5 = 120, less than the 128 set,
    // because its width was cut to whole cells.
    EXPECT_EQ(editor.view.panelShownWidth, 120);
    EXPECT_EQ(layout.buttonsTop, 340);
    // The client width less the present view plus a view of 256: the 100 added above cancels out
    // and this equals kInitialClientWidth.
    EXPECT_EQ(layout.minimumClientWidth, kInitialClientWidth + 100 - 356 + 256);
    EXPECT_EQ(editor.view.target.width, 142);

    // A window laid out for another size says so.
    Settings.editor.Zoom = 1.0;
    editor.view.initialClientWidth = 500;
    editor.view.initialClientHeight = 400;
    SetClientSize(600, 450);
    // The view is 256 wide with a panel of 128, hence 384 less the panel. The 100 pixels beyond
    // the initial width of 500 go to the view, giving 356.
    EXPECT_EQ(CurrentLayout().viewWidth, 600 - 500 - 128 + 384);
    EXPECT_EQ(CurrentLayout().viewHeight, 450 - 400 + 256);
    EXPECT_EQ(CurrentLayout().buttonsTop, 290 + 50);

    // A zoom asking for more buffer than the machine has keeps the buffer it had.
    Settings.editor.Zoom = 1e-12;
    LayoutEditor();
    EXPECT_EQ(editor.view.bufferWidth, editor.view.target.width);
    EXPECT_EQ(editor.view.bufferHeight, editor.view.target.height);
    EXPECT_LT(editor.view.bufferWidth, 10000);
    // A frame must still run with the buffers that were kept.
    EditorFrame(0, true);

    // The panel never gets narrower than one cell.
    Settings.editor.Zoom = 4.0;
    editor.view.panelSetting = 64;
    LayoutEditor();
    // 64 / 4 is exactly one cell of 16, shown at 16 x 4 = 64.
    EXPECT_EQ(editor.view.panelWidth, 16);
    EXPECT_EQ(editor.view.panelShownWidth, 64);
}

// A wheel step changes the zoom by 0.5 between 1 and 4. A step that would leave this range changes
// nothing and shows no message. Multiples of 0.5 are exact in a double, so plain equality is
// enough.
TEST_F(Input, ZoomStepsStopAtOneAndFour) {
    Open(4, 4);
    struct Case {
        double from;
        int32_t steps;
        double to;
        const char* message;  // null: none shown
    } cases[] = {
        {3.5, 1, 4.0, "Zoom: 400%"},  {4.0, 1, 4.0, nullptr},      {1.0, -1, 1.0, nullptr},
        {1.5, -1, 1.0, "Zoom: 100%"}, {1.0, 1, 1.5, "Zoom: 150%"},
    };
    for (const Case& c : cases) {
        Settings.editor.Zoom = c.from;
        // Opening the map has already left messages, which would spoil the count below.
        editor.messages.Clear();
        MouseWheel(c.steps, {true, false});
        EXPECT_EQ(Settings.editor.Zoom, c.to) << c.from;
        if (c.message) {
            ASSERT_EQ(editor.messages.Lines().size(), 1u) << c.from;
            EXPECT_EQ(editor.messages.Lines()[0].text, c.message);
        } else {
            EXPECT_TRUE(editor.messages.Lines().empty()) << c.from;
        }
    }
    // Without Ctrl the wheel goes to the pattern: down raises it.
    MouseWheel(-2, {});
    EXPECT_EQ(editor.currentPattern, 2u);
}

// A size below 64 doubles even if that takes it past 64, so 48 becomes 96, while 64 itself stays.
// Halving stops at 1. Width and height are judged apart, so 48 x 64 becomes 96 x 64.
TEST_F(Input, NumpadDoublesAndHalvesEachDirectionOnItsOwn) {
    Open(4, 4);
    struct Case {
        int32_t w, h;
        bool larger;
        int32_t toW, toH;
    } cases[] = {{48, 64, true, 96, 64},
                 {1, 8, false, 1, 4},
                 {32, 2, true, 64, 4},
                 {64, 64, true, 64, 64},
                 {2, 1, false, 1, 1}};
    for (const Case& c : cases) {
        editor.planes[0].snapWidth = c.w;
        editor.planes[0].snapHeight = c.h;
        KeyPressed(c.larger ? EditorKey::NumpadPlus : EditorKey::NumpadMinus);
        EXPECT_EQ(editor.planes[0].snapWidth, c.toW) << c.w << "x" << c.h;
        EXPECT_EQ(editor.planes[0].snapHeight, c.toH) << c.w << "x" << c.h;
        EXPECT_EQ(editor.messages.Lines().back().text,
                  "Grid step: " + std::to_string(c.toW) + "x" + std::to_string(c.toH));
    }
    // "Welcome!", "Map opened: level" and one grid line.
    EXPECT_EQ(editor.messages.Lines().size(), 3u);
}

TEST_F(Input, ScrollingStopsAtTheMapsEndRoundedDownToTheSnap) {
    Open(40, 30);  // 640 x 480 pixels in a 256 x 256 buffer
    struct Case {
        double rate;
        int32_t snap;
        int32_t maxX, maxY;
    } cases[] = {
        // ((40 + 1) x 16 - 256 - 1) / rate = 399 / rate, rounded down to the snap; vertically
        // ((30 + 1) x 16 - 256 - 1) / rate = 239 / rate.
        {1.0, 16, 384, 224},
        {0.5, 16, 784, 464},
        {1.0, 32, 384, 224},
        // The scroll keeps to the larger of the snap and the cell.
        {1.0, 8, 384, 224},
    };
    // For rate 0.5 the limits are 798 and 478, cut to 49 x 16 = 784 and 29 x 16 = 464. With a snap
    // of 8 the step is still the 16-pixel cell: 399 gives 384, where steps of 8 would give 392.
    for (const Case& c : cases) {
        editor.planes[0].scrollRateX = editor.planes[0].scrollRateY = c.rate;
        editor.planes[0].snapWidth = editor.planes[0].snapHeight = c.snap;
        ScrollView(ScrollAxis::Horizontal, ScrollAction::End);
        ScrollView(ScrollAxis::Vertical, ScrollAction::End);
        EXPECT_EQ(editor.view.scrollX, c.maxX) << c.rate << " " << c.snap;
        EXPECT_EQ(editor.view.scrollY, c.maxY) << c.rate << " " << c.snap;
    }
    editor.planes[0].scrollRateX = editor.planes[0].scrollRateY = 1.0;
    editor.planes[0].snapWidth = editor.planes[0].snapHeight = 16;
    ScrollView(ScrollAxis::Horizontal, ScrollAction::Home);
    EXPECT_EQ(editor.view.scrollX, 0);
    KeyPressed(EditorKey::Right);
    EXPECT_EQ(editor.view.scrollX, 32);
    ScrollView(ScrollAxis::Horizontal, ScrollAction::PageForward);
    EXPECT_EQ(editor.view.scrollX, 224);
    // A thumb position is cut down to the scroll step as well: 100 becomes 6 x 16 = 96.
    ScrollView(ScrollAxis::Horizontal, ScrollAction::Thumb, 100);
    EXPECT_EQ(editor.view.scrollX, 96);
    ScrollView(ScrollAxis::Horizontal, ScrollAction::LineBack);
    // A page moved 192 pixels above, from 32 to 224. Less than that is left here, so the scroll
    // stops at 0 and does not go negative.
    ScrollView(ScrollAxis::Horizontal, ScrollAction::PageBack);
    EXPECT_EQ(editor.view.scrollX, 0);
    // Rates far from 1 give limits that still fit.
    editor.planes[0].scrollRateX = 1e-9;
    ScrollView(ScrollAxis::Horizontal, ScrollAction::End);
    // 399 / 1e-9 is far beyond a 32-bit integer, so the limit is held at 32767 before it is cut to
    // the snap, which gives 32752.
    EXPECT_EQ(editor.view.scrollX, 32767 / 16 * 16);
    EditorFrame(5, true);
    editor.planes[0].scrollRateX = 1e9;
    ScrollView(ScrollAxis::Horizontal, ScrollAction::End);
    EXPECT_EQ(editor.view.scrollX, 0);
    EditorFrame(10, true);
    editor.planes[0].scrollRateX = 1.0;
    // A map smaller than the view does not scroll.
    editor.planes[0].widthCells = 10;
    ScrollView(ScrollAxis::Horizontal, ScrollAction::End);
    EXPECT_EQ(editor.view.scrollX, 0);
}

TEST_F(Input, ButtonsInTheViewAreBrushesAndSelectionsInMapPixels) {
    Open(40, 30);
    editor.view.scrollX = 32;
    // Left press at buffer (5, 6), release at (40, 20): map pixels add the scroll offset.
    MouseDown(MouseButton::Left, 15, 16, {});
    EXPECT_TRUE(editor.window.captureMouse);
    MouseMove(50, 30, {});
    MouseUp(MouseButton::Left, 50, 30, {true, false});
    ASSERT_EQ(calls.paints.size(), 1u);
    // The press at 15, 16 is buffer 5, 6 and, with the scroll of 32, map 37, 6. The release at 50,
    // 30 is buffer 40, 20 and map 72, 20. The final 1 is the Ctrl held at release.
    EXPECT_EQ(calls.paints[0], (std::array<int32_t, 5>{37, 6, 72, 20, 1}));
    EXPECT_FALSE(editor.window.captureMouse);

    MouseDown(MouseButton::Right, 10, 10, {});
    MouseUp(MouseButton::Right, 10, 10, {});
    ASSERT_EQ(calls.copies.size(), 1u);
    EXPECT_EQ(calls.copies[0], (std::array<int32_t, 5>{32, 0, 32, 0, 0}));

    // A right click outside the view and the panel asks for the menu.
    MouseDown(MouseButton::Right, 5, 300, {});
    EXPECT_TRUE(editor.window.popupMenuRequested);
    EXPECT_EQ(calls.copies.size(), 1u);
}

TEST_F(Input, ALeftClickOnThePanelPicksTheBlockUnderTheMouse) {
    Open(4, 4);
    editor.planes[0].valueOffset = 1;
    // The tileset has only 8 blocks, which fill a single row of 8 columns. The count is raised so
    // that the second row can be clicked.
    editor.planes[0].blockCount = 64;
    const int32_t panelLeft = CurrentLayout().panelLeft;
    // 128 / 16 = 8 columns; the second row, fourth column: block 8 + 3 + 1, stored as 11.
    MouseDown(MouseButton::Left, panelLeft + 3 * 16 + 2, 10 + 16 + 5, {});
    MouseUp(MouseButton::Left, panelLeft + 3 * 16 + 2, 10 + 16 + 5, {});
    EXPECT_EQ(editor.currentPattern, uint32_t(8 + 3 + 1 - 1));
    EXPECT_TRUE(calls.paints.empty());
    // Not in hex mode, where the panel is hidden.
    Settings.modehexa.Enabled = 1;
    // A pick here would give a block of the first row, so an unchanged 11 shows that the click was
    // ignored.
    MouseUp(MouseButton::Left, panelLeft + 2, 12, {});
    EXPECT_EQ(editor.currentPattern, uint32_t(8 + 3 + 1 - 1));
}

TEST_F(Input, APressBecomesADragAfterFourPixels) {
    Open(40, 30);
    struct Case {
        int32_t dx, dy;
        bool moved;
    } cases[] = {{3, 0, false}, {0, -3, false}, {4, 0, true}, {0, -4, true}, {3, 3, false}};
    // Each axis is measured on its own: 3, 3 is more than four pixels along the diagonal and still
    // no drag. The release ends each gesture so that the next case starts afresh.
    for (const Case& c : cases) {
        MouseDown(MouseButton::Left, 100, 100, {});
        MouseMove(100 + c.dx, 100 + c.dy, {});
        EXPECT_EQ(editor.drag.moved, c.moved) << c.dx << "," << c.dy;
        MouseUp(MouseButton::Left, 100 + c.dx, 100 + c.dy, {});
    }
}

TEST_F(Input, ACapturedDragOutsideTheViewScrollsOneCellEveryFiftyMilliseconds) {
    Open(40, 30);
    // Gives the frame clock a starting time, so that the next frame measures 120 ms and not the
    // time since zero.
    EditorFrame(1000, true);
    MouseDown(MouseButton::Left, 100, 100, {});
    MouseMove(500, 300, {});  // right of and below the view
    EXPECT_EQ(editor.drag.autoScroll, SCROLL_RIGHT | SCROLL_DOWN);
    // The mouse is at 490, 290 from the view's corner and is held to the last buffer pixel, 255 in
    // both directions.
    EXPECT_EQ(editor.view.mouseX, 255);
    EXPECT_EQ(editor.view.mouseY, 255);
    EditorFrame(1120, true);  // two steps, 20 ms kept
    EXPECT_EQ(editor.view.scrollX, 32);
    EXPECT_EQ(editor.view.scrollY, 32);
    EditorFrame(1150, true);
    // The 20 ms kept and the 30 ms since make one more step of 50 ms.
    EXPECT_EQ(editor.view.scrollX, 48);
    // Without the focus nothing happens.
    EditorFrame(1160, false);
    EXPECT_EQ(editor.view.scrollX, 48);
    // With Shift every 10 ms.
    MouseMove(500, 300, {false, true});
    EditorFrame(1190, true);
    // Four steps, not three: the frame at 1160 had no focus and did not use up any time, so 40 ms
    // are counted from 1150.
    EXPECT_EQ(editor.view.scrollX, 48 + 4 * 16);
    MouseMove(100, 100, {});
    EXPECT_EQ(editor.drag.autoScroll, 0);
}

TEST_F(Input, PanningMovesByWholeSnapSteps) {
    Open(40, 30);
    editor.view.scrollX = 128;
    MouseDown(MouseButton::Middle, 200, 100, {});
    EXPECT_TRUE(editor.window.panCursor);
    MouseMove(212, 100, {});  // less than a step
    EXPECT_EQ(editor.view.scrollX, 128);
    MouseMove(220, 100, {});  // 20 pixels: one step of 16
    EXPECT_EQ(editor.view.scrollX, 112);
    MouseMove(232, 100, {});  // 32 in all: two steps
    // The distance is measured from the press. The last move of 12 pixels is less than a step by
    // itself, but with the 4 left over from before it makes 16. The view scrolls against the
    // mouse, as if the map were dragged along.
    EXPECT_EQ(editor.view.scrollX, 96);
    MouseUp(MouseButton::Middle, 232, 100, {});
    EXPECT_FALSE(editor.window.panCursor);
    EXPECT_EQ(editor.drag.mode, DragMode::None);
}

TEST_F(Input, TheSplitterWidensThePanelWithinItsLimits) {
    Open(4, 4);
    SetClientSize(800, 400);
    const int32_t splitter = CurrentLayout().splitterLeft + 2;
    MouseDown(MouseButton::Left, splitter, 50, {});
    MouseMove(splitter - 40, 50, {});
    // Dragging the splitter left widens the panel: 128 + 40 = 168. The next two moves overshoot on
    // purpose and stop at 64 and at the client width less 128.
    EXPECT_EQ(editor.view.panelSetting, 168);
    EXPECT_EQ(CurrentLayout().viewWidth, 800 - kInitialClientWidth - 168 + 384);
    MouseMove(splitter + 400, 50, {});
    EXPECT_EQ(editor.view.panelSetting, 64);
    MouseMove(splitter - 2000, 50, {});
    EXPECT_EQ(editor.view.panelSetting, 800 - 128);
    MouseUp(MouseButton::Left, 0, 50, {});
    // The press belonged to the splitter, so the brush must not have received a gesture.
    EXPECT_TRUE(calls.paints.empty());
}

TEST_F(Input, KeysSwitchPlanesAndTellTheWindowWhatItMustOpen) {
    const int first = AddMap("a", 2, 2, {0, 1, 2, 3});
    const int second = AddMap("b", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(OpenMapPlane(second), OPEN_DONE);
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    EXPECT_EQ(KeyPressed(EditorKey::Plane2), WindowCommand::None);
    EXPECT_EQ(editor.activePlane, 1);
    // Only two planes are open, so the key for a fifth leaves the active plane alone.
    EXPECT_EQ(KeyPressed(EditorKey::Plane5), WindowCommand::None);
    EXPECT_EQ(editor.activePlane, 1);
    EXPECT_EQ(KeyPressed(EditorKey::AddBackground), WindowCommand::AddBackground);
    EXPECT_EQ(KeyPressed(EditorKey::Options), WindowCommand::Options);
    EXPECT_EQ(KeyPressed(EditorKey::Enter), WindowCommand::None);  // a map plane
    EXPECT_EQ(ButtonPressed(EditorButton::Menu), WindowCommand::PopupMenu);
    editor.planes[1].cells[0] = 3;
    // Nothing is linked here, so this stores a snapshot of the active plane, number 1, which the
    // Cancel button then undoes.
    PushUndoLinked();
    ButtonPressed(EditorButton::Cancel);
    EXPECT_EQ(editor.planes[1].cells[0], 0u);
    KeyPressed(EditorKey::Redo);
    EXPECT_EQ(editor.planes[1].cells[0], 3u);
}
TEST_F(Input, CtrlSSavesTheLinkedPlanesAndWritesTheStateScript) {
    const int first = AddMap("a", 2, 2, {0, 1, 2, 3});
    const int second = AddMap("b", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(OpenMapPlane(second), OPEN_DONE);
    LinkPlanes({0, 1});
    editor.planes[0].cells[0] = 7;
    editor.planes[1].cells[3] = 6;
    PushUndoLinked();
    EXPECT_EQ(editor.window.title, "a* - Map editor");
    KeyPressed(EditorKey::Save);
    EXPECT_EQ(editor.window.title, "a - Map editor");
    EXPECT_FALSE(editor.undoHistory[1].Modified());
    // The state script counts planes from 1, so the linked planes 0 and 1 are written as 1, 2.
    // Reading it back is what reopens the second plane below.
    EXPECT_NE(folder.Read("a.map.spt").find("    Fonds.Link 1, 2\r\n"), std::string::npos);
    ASSERT_TRUE(CloseEditor());
    EXPECT_EQ(TestHost().boxes.size(), 0u);  // nothing left to ask about
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(editor.planeCount, 2);
    EXPECT_EQ(editor.planes[0].cells[0], 7u);
    EXPECT_EQ(editor.planes[1].cells[3], 6u);
}
// Whatever the events, the scroll stays inside the map on the scroll step, the panel inside its
// limits, the buffers at the layout's size, and a captured drag's mouse inside the buffer.
TEST_F(Input, RandomEventsKeepTheViewConsistent) {
    Open(37, 23);
    // The map is not reopened between seeds, so each run starts from the view, zoom and snap the
    // previous one left.
    for (unsigned seed : {12345u, 7u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        RunRandomEvents(seed);
    }
}

void Input::RunRandomEvents(unsigned seed) {
    std::mt19937 random(seed);
    // Gives a number from 0 to n - 1, so n must be above zero.
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const EditorKey keys[] = {EditorKey::NumpadPlus, EditorKey::NumpadMinus, EditorKey::Left,
                              EditorKey::Right,      EditorKey::Up,          EditorKey::Down,
                              EditorKey::Undo,       EditorKey::Redo};
    uint64_t tick = 0;
    for (int step = 0; step < 3000; ++step) {
        // x runs from -100 to 799 and y from -100 to 599, so positions outside the window are
        // tried too, as during a captured drag.
        const int32_t x = pick(900) - 100, y = pick(700) - 100;
        const InputModifiers modifiers{pick(4) == 0, pick(4) == 0};
        const MouseButton button = MouseButton(pick(3));
        // Numbers 7 and 8 both fall to the default, which makes mouse moves twice as likely as any
        // other event.
        switch (pick(9)) {
            case 0:
                MouseDown(button, x, y, modifiers);
                break;
            case 1:
                MouseUp(button, x, y, modifiers);
                break;
            case 2:
                MouseWheel(pick(3) - 1, modifiers);
                break;
            case 3:
                KeyPressed(keys[pick(8)]);
                break;
            case 4:
                SetClientSize(kInitialClientWidth + pick(600) - 200,
                              kInitialClientHeight + pick(400) - 150);
                break;
            case 5:
                ScrollView(ScrollAxis(pick(2)), ScrollAction(pick(7)), pick(2000) - 500);
                break;
            case 6:
                ScrollPanel(ScrollAction(pick(7)), pick(500));
                break;
            default:
                MouseMove(x, y, modifiers);
                break;
        }
        if (step % 7 == 0) {
            // The tick only grows within a run, by 0 to 119 ms, so a frame may bring no automatic
            // scroll step or several.
            EditorFrame(tick += uint64_t(pick(120)), true);
        }
        const MapPlane& plane = editor.planes[0];
        const EditorView& view = editor.view;
        // The scroll step is the larger of the snap and the plane's smallest cell. The 1 keeps the
        // remainder below from dividing by zero.
        const int32_t stepX = std::max({plane.snapWidth, plane.minCellWidth, 1});
        const int32_t stepY = std::max({plane.snapHeight, plane.minCellHeight, 1});
        // The same limit as in the scrolling test, with the scroll rate of 1 that no event here
        // changes. It is not cut to the step, since the remainder is checked on its own.
        const int32_t maxX =
            std::max(0, (plane.widthCells + 1) * plane.cellWidth - view.bufferWidth - 1);
        const int32_t maxY =
            std::max(0, (plane.heightCells + 1) * plane.cellHeight - view.bufferHeight - 1);
        ASSERT_GE(view.scrollX, 0) << step;
        ASSERT_GE(view.scrollY, 0) << step;
        ASSERT_LE(view.scrollX, maxX) << step;
        ASSERT_LE(view.scrollY, maxY) << step;
        ASSERT_EQ(view.scrollX % stepX, 0) << step;
        ASSERT_EQ(view.scrollY % stepY, 0) << step;
        ASSERT_GE(view.panelSetting, 64) << step;
        ASSERT_LE(view.panelScroll, MaxPanelScroll()) << step;
        ASSERT_EQ(view.target.width, view.bufferWidth) << step;
        ASSERT_EQ(view.target.height, view.bufferHeight) << step;
        ASSERT_EQ(view.panelTarget.width, view.panelWidth) << step;
        // Only these two modes are checked for a mouse held inside the buffer; a pan or a splitter
        // drag is left out.
        if (editor.drag.mode == DragMode::Brush || editor.drag.mode == DragMode::Selection) {
            ASSERT_GE(view.mouseX, 0) << step;
            ASSERT_LT(view.mouseX, view.bufferWidth) << step;
            ASSERT_LT(view.mouseY, view.bufferHeight) << step;
        }
    }
}
}  // namespace
