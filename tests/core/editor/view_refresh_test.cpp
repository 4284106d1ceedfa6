// The editor's ticks draw only what changed: nothing while nothing moves, the map cursor alone
// while only its pulse or its information box changes, and every partial drawing leaves the same
// pixels as a whole frame composed from scratch at the same clock.
#include "editor/view_refresh.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/editor_rendering.h"
#include "editor/editor_save.h"
#include "editor/view_zoom.h"

namespace {
using ViewRefresh = EditorTest;

std::vector<uint32_t> Pixels(const WorkBitmap& bitmap) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        pixels.insert(pixels.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.width);
    }
    return pixels;
}

// Client point of the middle of view cell (column, row) at zoom 1 and 16-pixel blocks.
constexpr int32_t CellX(int32_t column) {
    return kViewLeft + column * 16 + 8;
}
constexpr int32_t CellY(int32_t row) {
    return kViewTop + row * 16 + 8;
}

class ViewRefreshOpen : public ViewRefresh {
  protected:
    void SetUp() override {
        ViewRefresh::SetUp();
        const int map = AddMap("ground", 40, 30, Numbered(40, 30, 8));
        ASSERT_TRUE(OpenEditor(map));
        SetClientSize(kInitialClientWidth, kInitialClientHeight);
        editor.messages.Clear();  // "Welcome!" fades over three seconds: a whole frame each tick
        EditorFrame(0, true);
    }
    const FrameSchedule& Drawn() const { return editor.view.schedule; }
    BufferRect Whole() const { return {0, 0, editor.view.bufferWidth, editor.view.bufferHeight}; }
};

TEST_F(ViewRefreshOpen, NothingIsDrawnWhileNothingChangesAndTheCursorAloneWhileItPulses) {
    EXPECT_EQ(Drawn().changed, Whole());
    EXPECT_TRUE(Drawn().panelChanged);
    // The mouse is outside the view: no tick draws anything.
    for (uint64_t tick : {10, 20, 500, 5000}) {
        EditorFrame(tick, true);
        EXPECT_TRUE(Drawn().changed.Empty()) << tick;
        EXPECT_FALSE(Drawn().panelChanged) << tick;
    }
    // The mouse comes into the view: one whole frame; then nothing while the pulse moves less
    // than a step (5 levels in 10 ms), and the cursor's cell alone once it has (45 in 90 ms).
    MouseMove(CellX(3), CellY(2), {});
    EditorFrame(5010, true);
    EXPECT_EQ(Drawn().changed, Whole());
    EditorFrame(5020, true);
    EXPECT_TRUE(Drawn().changed.Empty());
    EditorFrame(5100, true);
    EXPECT_EQ(Drawn().changed, (BufferRect{48, 32, 16, 16}));
    EXPECT_FALSE(Drawn().panelChanged);
    // After it has rested a while the information box appears beside it: drawn with the cell.
    EditorFrame(5700, true);
    EXPECT_TRUE(Drawn().changed.Contains({48, 32, 16, 16}));
    EXPECT_GT(Drawn().changed.width, 16);
    EXPECT_LT(Drawn().changed.width * Drawn().changed.height, Whole().width * Whole().height / 4);
    // A change of state draws the whole frame again.
    Settings.maps.Transparency = 1;
    EditorFrame(5710, true);
    EXPECT_EQ(Drawn().changed, Whole());
    // So does a request, as the window makes after a dialog.
    EditorFrame(5720, true);
    RequestWholeFrame();
    EditorFrame(5730, true);
    EXPECT_EQ(Drawn().changed, Whole());
    // Without the focus nothing is drawn.
    EditorFrame(5740, false);
    EXPECT_TRUE(Drawn().changed.Empty());
}

TEST_F(ViewRefreshOpen, ThePanelIsDrawnWhileTheMouseIsOverItAndUntilItsHighlightHasFaded) {
    const EditorLayout layout = CurrentLayout();
    MouseMove(layout.panelLeft + 4, layout.panelTop + 4, {});
    uint64_t tick = 10;
    EditorFrame(tick, true);
    for (int i = 0; i < 5; ++i) {
        EditorFrame(tick += 10, true);
        EXPECT_TRUE(Drawn().panelChanged);
        EXPECT_TRUE(Drawn().changed.Empty());  // the view has no cursor to draw
    }
    MouseMove(2, 2, {});  // outside both
    int ticksDrawn = 0;
    for (int i = 0; i < 100; ++i) {
        EditorFrame(tick += 10, true);
        ticksDrawn += Drawn().panelChanged ? 1 : 0;
    }
    EXPECT_GT(ticksDrawn, 1);   // the highlight fades back to the resting alpha...
    EXPECT_LT(ticksDrawn, 60);  // ...and then the panel is left alone
    EditorFrame(tick += 10, true);
    EXPECT_FALSE(Drawn().panelChanged);
}

TEST_F(ViewRefreshOpen, LeavingTheViewTakesTheBrushPreviewAndThePositionBoxAway) {
    const std::vector<uint32_t> withoutMouse = Pixels(editor.view.target);
    MouseMove(CellX(5), CellY(5), {});
    EditorFrame(100, true);
    EditorFrame(900, true);  // long enough for the position box
    ASSERT_GE(editor.view.hoverCounter, Settings.editor.popuptime);
    EXPECT_NE(Pixels(editor.view.target), withoutMouse);
    MouseLeave();
    EXPECT_FALSE(editor.view.mouseInView);
    EditorFrame(910, true);
    EXPECT_EQ(Pixels(editor.view.target), withoutMouse);
    // A layout made while the mouse is away (a zoom typed in the options) leaves it away.
    LayoutEditor();
    EXPECT_FALSE(editor.view.mouseInView);
    // Back in: the box waits for its time again.
    MouseMove(CellX(5), CellY(5), {});
    EditorFrame(920, true);
    EXPECT_LT(editor.view.hoverCounter, Settings.editor.popuptime);
    // A drag that holds the mouse keeps following it.
    MouseDown(MouseButton::Left, CellX(5), CellY(5), {});
    MouseLeave();
    EXPECT_TRUE(editor.view.mouseInView);
    MouseUp(MouseButton::Left, CellX(5), CellY(5), {});
}

// The partial drawing against the plain one: random mouse positions, drags, brushes, hex mode
// and clock steps; after each run of ticks the buffer is compared with a whole frame composed
// at the same clock.
TEST_F(ViewRefreshOpen, PartialTicksLeaveTheSamePixelsAsAWholeFrame) {
    editor.view.schedule.pulseStep = 0;  // every tick draws the pulse as it is at that tick
    std::mt19937 random(7);
    const auto pick = [&random](int32_t n) { return int32_t(random() % uint32_t(n)); };
    uint64_t tick = 100;
    int partialTicks = 0;
    for (int step = 0; step < 120; ++step) {
        const int32_t x = CellX(pick(16)) + pick(16) - 8, y = CellY(pick(16)) + pick(16) - 8;
        switch (pick(8)) {
            case 0:  // a selection copied: the brush becomes a piece of the map
                MouseDown(MouseButton::Right, x, y, {});
                MouseMove(x + pick(40), y + pick(40), {});
                MouseUp(MouseButton::Right, x + pick(40), y + pick(40), {});
                break;
            case 1:  // a brush drag held while the clock runs
                MouseDown(MouseButton::Left, x, y, {});
                MouseMove(x + pick(48), y + pick(48), {});
                break;
            case 2:
                MouseUp(MouseButton::Left, x, y, {});
                break;
            case 3:
                KeyPressed(EditorKey::HexMode);
                break;
            case 4:
                MouseLeave();
                break;
            default:
                MouseMove(x, y, {});
                break;
        }
        editor.messages.Clear();
        for (int t = pick(6) + 1; t > 0; --t) {
            EditorFrame(tick += uint64_t(pick(300) + 1), true);
            const BufferRect& changed = editor.view.schedule.changed;
            partialTicks += !changed.Empty() && !(changed == Whole()) ? 1 : 0;
        }
        const std::vector<uint32_t> partial = Pixels(editor.view.target);
        ComposeView(tick);  // the same clock: nothing moves on, the same frame drawn whole
        ASSERT_EQ(partial, Pixels(editor.view.target)) << "step " << step;
    }
    EXPECT_GT(partialTicks, 50);
}

TEST_F(ViewRefresh, TheZoomThatFitsShowsTheWholeMapBetweenAQuarterAndFourTimes) {
    struct Case {
        int32_t columns, rows;
        double zoom;
    } cases[] = {
        {24, 16, 1.0},   // 384 x 256 pixels: the view exactly
        {48, 16, 0.5},   // twice as wide
        {64, 64, 0.25},  // 1024 pixels high: 0.25
        {7, 3, 3.42},    // 112 x 48 pixels: trunc(384 / 112 x 100) hundredths
        {2, 2, 4.0},     // small maps stop at the wheel's largest zoom
        {400, 400, 0.25},
    };
    for (const Case& c : cases) {
        const int map = AddMap(std::to_string(c.columns) + "x" + std::to_string(c.rows), c.columns,
                               c.rows, Numbered(c.columns, c.rows, 8));
        ASSERT_TRUE(OpenEditor(map));
        // 128 pixels wider than the window's first size: a 384 x 256 view.
        SetClientSize(kInitialClientWidth + 128, kInitialClientHeight);
        ASSERT_EQ(editor.view.viewWidth, 384);
        editor.view.scrollX = editor.view.scrollY = 32;
        KeyPressed(EditorKey::ZoomToFit);
        EXPECT_DOUBLE_EQ(Settings.editor.Zoom, c.zoom) << c.columns << "x" << c.rows;
        if (c.zoom > 0.25) {
            EXPECT_GE(editor.view.bufferWidth, c.columns * 16);
            EXPECT_GE(editor.view.bufferHeight, c.rows * 16);
            EXPECT_EQ(editor.view.scrollX, 0);
            EXPECT_EQ(editor.view.scrollY, 0);
        }
        ASSERT_FALSE(editor.messages.Lines().empty());
        EXPECT_EQ(editor.messages.Lines().back().format, "Zoom: %i%%");
        ReleaseEditor();
    }
}

TEST_F(ViewRefresh, TheEditorOpensAtTheZoomItWasClosedAt) {
    const int map = AddMap("ground", 8, 8, Numbered(8, 8, 8));
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(Settings.editor.Zoom, 1.0);
    ZoomStep(1);
    ZoomStep(1);
    ASSERT_TRUE(CloseEditor());
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(Settings.editor.Zoom, 2.0);
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    EXPECT_EQ(editor.view.bufferWidth, editor.view.viewWidth / 2);
}
}  // namespace
