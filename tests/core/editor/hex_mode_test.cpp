// Hex mode and the snap grid: the 16 x 16 hex cells raise a smaller grid while the mode lasts,
// and Ctrl+H out of the mode gives every plane back the grid it had, so the session script
// keeps no grid the person never chose.
#include <gtest/gtest.h>

#include <string>

#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/hex_mode.h"
#include "editor/session_script.h"

namespace {
class HexModeGrid : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteTileset("small", 8, 8, 8);
        const int ground = AddMap("ground", 8, 8, Numbered(8, 8, 8));
        const int sky = AddMap("sky", 8, 8, Numbered(8, 8, 8));
        ASSERT_TRUE(OpenEditor(ground));
        ASSERT_EQ(OpenMapPlane(sky), OPEN_DONE);
        SetClientSize(kInitialClientWidth, kInitialClientHeight);
        Frame();
    }
    void Frame() { EditorFrame(tick += 40, true); }
    // Numpad + (steps > 0) or - (steps < 0), a frame after each.
    void SnapSteps(int steps) {
        for (int k = 0; k < std::abs(steps); ++k) {
            SnapStep(steps > 0);
            Frame();
        }
    }
    void CtrlH() {
        KeyPressed(EditorKey::HexMode);
        Frame();
    }
    uint64_t tick = 1000;
};
}  // namespace

TEST_F(HexModeGrid, LeavingGivesBackTheGridItFoundUnlessAnotherWasChosen) {
    struct Case {
        int stepsBefore;  // the grid before Ctrl+H, from 8 x 8
        int stepsDuring;  // the grid changed in hex mode
        int expected;     // the grid after Ctrl+H again
    } cases[] = {
        {0, 0, 8},
        {1, 0, 16},
        {2, 0, 32},
        // Halved in hex mode, the view raises it again to the cells: still the raised grid.
        {0, -1, 8},
        // Chosen in hex mode: kept.
        {0, 1, 32},
    };
    for (const Case& c : cases) {
        MapPlane& plane = editor.planes[0];
        plane.snapWidth = plane.snapHeight = 8;
        SnapSteps(c.stepsBefore);
        CtrlH();
        ASSERT_EQ(plane.cellWidth, 16);
        EXPECT_GE(plane.snapWidth, 16) << c.stepsBefore;
        SnapSteps(c.stepsDuring);
        CtrlH();
        ASSERT_EQ(plane.cellWidth, 8);
        EXPECT_EQ(plane.snapWidth, c.expected) << c.stepsBefore << " " << c.stepsDuring;
        EXPECT_EQ(plane.snapHeight, c.expected) << c.stepsBefore << " " << c.stepsDuring;
        const bool gridLine = SessionScriptText().find("Maps[1].Grid") != std::string::npos;
        EXPECT_EQ(gridLine, c.expected != 8) << c.stepsBefore << " " << c.stepsDuring;
    }
}

TEST_F(HexModeGrid, APlaneMadeActiveInHexModeGetsItsGridBackToo) {
    CtrlH();
    KeyPressed(EditorKey::Plane2);
    Frame();
    ASSERT_EQ(editor.activePlane, 1);
    ASSERT_EQ(editor.planes[1].snapWidth, 16);
    CtrlH();
    for (int plane : {0, 1}) {
        EXPECT_EQ(editor.planes[size_t(plane)].snapWidth, 8) << plane;
        EXPECT_EQ(editor.planes[size_t(plane)].snapHeight, 8) << plane;
    }
    const std::string session = SessionScriptText();
    EXPECT_EQ(session.find("].Grid"), std::string::npos) << session;
}

// ModeHexa.Enabled from a script switches as Ctrl+H does, the grid included.
TEST_F(HexModeGrid, TheScriptSwitchGivesTheGridBackAsWell) {
    SetHexMode(true);
    Frame();
    ASSERT_EQ(editor.planes[0].snapWidth, 16);
    SetHexMode(false);
    EXPECT_EQ(editor.planes[0].snapWidth, 8);
    EXPECT_EQ(editor.planes[0].snapHeight, 8);
}

// Written in hex mode (the editor closed in it), the session keeps the grids the person had, not
// the raised ones, so the next opening does not bring a 16 x 16 grid to the 8 x 8 map.
TEST_F(HexModeGrid, TheSessionWrittenInHexModeKeepsThePersonsGrids) {
    CtrlH();
    ASSERT_EQ(editor.planes[0].snapWidth, 16);
    std::string session = SessionScriptText();
    EXPECT_NE(session.find("ModeHexa.Enabled = true"), std::string::npos) << session;
    EXPECT_EQ(session.find("].Grid"), std::string::npos) << session;
    SnapSteps(1);  // 32 x 32, chosen in hex mode
    session = SessionScriptText();
    EXPECT_NE(session.find("    Maps[1].Grid 32, 32\n"), std::string::npos) << session;
}
