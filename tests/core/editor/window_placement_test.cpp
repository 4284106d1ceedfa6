// Placing the editor's windows: the numbers of Editor.Move, Specimen.Move and Bits.Move, and the
// monitor rule that keeps a window where a monitor shows it.
#include "editor/window_placement.h"

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "memory_planes.h"
#include "script/script_runner.h"

namespace {
const std::vector<MonitorArea> kTwoMonitors = {{0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}};

TEST(WindowPlacement, StatementsReadASizeOrASizeAndAPosition) {
    struct Case {
        const char* arguments;
        bool withMaximise;
        bool read;
        WindowGeometry expected;
    } cases[] = {
        {"640, 480", true, true, {640, 480, 0, 0, false, false, true}},
        {"640, 480, 10, 20", false, true, {640, 480, 10, 20, false, true, true}},
        {"640,480,-1000,-8, true", true, true, {640, 480, -1000, -8, true, true, true}},
        {"640, 480, 10, 20, false", true, true, {640, 480, 10, 20, false, true, true}},
        {"640, 480, 10, 20, true", false, true, {640, 480, 10, 20, false, true, true}},
        {"640, 480, true", true, false, {}},  // "true" counts as a third number
        {"640", true, false, {}},
        {"", true, false, {}},
    };
    for (const Case& c : cases) {
        std::optional<WindowGeometry> read = ReadWindowGeometry(c.arguments, c.withMaximise);
        ASSERT_EQ(read.has_value(), c.read) << c.arguments;
        if (!read) {
            continue;
        }
        const WindowGeometry& e = c.expected;
        EXPECT_EQ((std::vector<int32_t>{read->width, read->height, read->left, read->top}),
                  (std::vector<int32_t>{e.width, e.height, e.left, e.top}))
            << c.arguments;
        EXPECT_EQ(read->positioned, e.positioned) << c.arguments;
        EXPECT_EQ(read->maximised, e.maximised) << c.arguments;
        EXPECT_TRUE(read->requested);
    }
    EXPECT_FALSE(ReadWindowPosition("10", 100, 50));
    EXPECT_FALSE(ReadWindowPosition("10, 20, 30", 100, 50));
}

TEST(WindowPlacement, APositionIsTakenOnlyWhereAMonitorShowsIt) {
    struct Case {
        WindowGeometry request;
        WindowPlacement expected;
    } cases[] = {
        // A size alone is taken wherever the window is.
        {{640, 480, 0, 0, false, false, true}, {true, false, false}},
        // On the primary monitor, on the one to its left, or overlapping an edge by one pixel.
        {{640, 480, 100, 100, false, true, true}, {true, true, false}},
        {{640, 480, -900, 40, true, true, true}, {true, true, true}},
        {{640, 480, 1919, 1079, false, true, true}, {true, true, false}},
        {{640, 480, -1919, 0, false, true, true}, {true, true, false}},
        // Just past every monitor, or where a monitor that is gone was: nothing at all.
        {{640, 480, 1920, 0, true, true, true}, {false, false, false}},
        {{640, 480, -1280, 1024, false, true, true}, {false, false, false}},
        {{640, 480, 5000, 5000, false, true, true}, {false, false, false}},
        // A rectangle without an area touches nothing.
        {{0, 0, 100, 100, false, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        const WindowPlacement placement = PlacementOf(c.request, kTwoMonitors);
        EXPECT_EQ(placement.resize, c.expected.resize) << c.request.left << "," << c.request.top;
        EXPECT_EQ(placement.move, c.expected.move) << c.request.left << "," << c.request.top;
        EXPECT_EQ(placement.maximise, c.expected.maximise)
            << c.request.left << "," << c.request.top;
    }
    EXPECT_FALSE(PlacementOf({640, 480, 0, 0, false, true, true}, {}).move);
}

TEST(WindowPlacement, EditorMoveAsksTheWindowForItsGeometry) {
    AddMemoryMapPlane(2, 2, 8, 0);
    ExecuteStatement("editor.move 700, 500, -600, 30, true");
    const WindowGeometry& asked = CurrentEditor().requestedGeometry;
    EXPECT_TRUE(asked.requested);
    EXPECT_EQ(asked.width, 700);
    EXPECT_EQ(asked.left, -600);
    EXPECT_TRUE(asked.maximised);
    CurrentEditor().requestedGeometry = WindowGeometry{};
    ExecuteStatement("editor.deplace 700, 500, 30");  // three numbers: nothing
    EXPECT_FALSE(CurrentEditor().requestedGeometry.requested);
}
}  // namespace
