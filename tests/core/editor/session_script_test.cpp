#include "editor/session_script.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/bits_display.h"
#include "editor/editor_save.h"
#include "editor/plane_properties.h"
#include "editor/window_placement.h"

namespace {
using SessionScript = EditorTest;

// Two planes with a rate, a condition, a hidden plane, links, hex mode and view settings.
void SetUpState(MapEditor& editor) {
    editor.planes[1].scrollRateY = 0.5;
    editor.planes[0].snapWidth = 32;
    AddPlaneCondition(0, *ReadCondition({"0x10", "0x1f", "0x100", true}));
    AddPlaneCondition(1, *ReadCondition({"3", "", "7", false}));
    editor.visibleFlag[1] = 0;
    LinkPlanes({0, 1});
    Settings.modehexa.Enabled = 1;
    Settings.editor.Grid = 1;
    Settings.maps.AlphaGfx = 100;
    Settings.editor.Zoom = 2.0;
    // A text map opens with the GBA bits emulation on: turned off on the first plane, kept on
    // the second.
    editor.planes[0].gbaBits = false;
    editor.planes[1].gbaBits = true;
    editor.window.geometry = {800, 600, 10, 20, false, true, false};
    editor.specimen.exists = false;
}

TEST_F(SessionScript, WritesEveryLineOfTheStateAndAFreshEditorReadsItBack) {
    const int ground = AddMap("ground", 4, 3, Numbered(4, 3, 8));
    const int decor = AddMap("decor", 4, 3, Numbered(4, 3, 5));
    ASSERT_TRUE(OpenEditor(ground));
    ASSERT_EQ(OpenMapPlane(decor), OPEN_DONE);
    SetUpState(editor);

    const std::string expected =
        "    Maps.Add \"ground\", 1\n"
        "    Maps[1].Grid 32, 16\n"
        "    Maps[1].AddCondition 0x10,0x1f 0x100=\n"
        "    Maps[1].EmulGBA = false\n"
        "    Maps.Add \"decor\", 2\n"
        "    Maps[2].Visible = false\n"
        "    Maps[2].ScrollRate 1.000000, 0.500000\n"
        "    Maps[2].AddCondition 0x3,0x3 0x7\n"
        "    Maps[2].EmulGBA = true\n"
        "    Maps.Transparency = false\n"
        "    ModeHexa.Enabled = true\n"
        "    ModeHexa.ActiveMap = true\n"
        "    ModeHexa.FillZeros = false\n"
        "    Editor.Grid = true\n"
        "    Maps.AlphaGfx = 100\n"
        "    Editor.Zoom = 2.00\n"
        "    Editor.Move 800, 600, 10, 20, false\n"
        "    Fonds.Link 1, 2\n"
        "    End\n\n\n\n";
    EXPECT_EQ(SessionScriptText(), expected);
    ASSERT_TRUE(WriteSessionScript());
    // Written as a text file, next to the map.
    std::string crlf;
    // Text mode turns each "\n" into "\r\n", so the bytes on disk differ from SessionScriptText by
    // that alone.
    for (char c : expected) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(folder.Read("ground.map.spt"), crlf);

    ASSERT_TRUE(CloseEditor());
    // A fresh editor: nothing of the first one is left but the files.
    ResetEditor();
    // SetUpState also wrote into Settings, which ResetEditor may not be relied on to clear.
    // Without this reset the grid, alpha and zoom checks below could pass on leftover values.
    ResetSettings();
    ASSERT_TRUE(OpenEditor(ground));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    ASSERT_EQ(editor.planeCount, 2);
    EXPECT_EQ(Project[editor.planeElement[1]].name, "decor");
    EXPECT_EQ(editor.planes[0].snapWidth, 32);
    EXPECT_EQ(editor.planes[0].snapHeight, 16);
    EXPECT_EQ(editor.planes[1].scrollRateX, 1.0);
    EXPECT_EQ(editor.planes[1].scrollRateY, 0.5);
    EXPECT_EQ(editor.visibleFlag[0], 1);
    EXPECT_EQ(editor.visibleFlag[1], 0);
    EXPECT_FALSE(editor.planes[0].gbaBits);
    EXPECT_TRUE(editor.planes[1].gbaBits);
    EXPECT_EQ(editor.planeConditions[0],
              (std::vector<PlaneCondition>{{0x10, 0x1f, 0x10 - 0x100, 1}}));
    EXPECT_EQ(editor.planeConditions[1], (std::vector<PlaneCondition>{{3, 3, 3 - 7, 0}}));
    EXPECT_EQ(LinksText(0), "1, 2");
    EXPECT_EQ(LinksText(1), "1, 2");
    EXPECT_EQ(Settings.modehexa.Enabled, 1);
    EXPECT_EQ(Settings.editor.Grid, 1);
    EXPECT_EQ(Settings.maps.AlphaGfx, 100);
    EXPECT_EQ(Settings.editor.Zoom, 2.0);
    // The script's Move line is read into a request, apart from editor.window.geometry; its order
    // is width, height, left, top, maximised.
    EXPECT_TRUE(editor.requestedGeometry.requested);
    EXPECT_EQ(editor.requestedGeometry.width, 800);
    EXPECT_EQ(editor.requestedGeometry.top, 20);
    EXPECT_FALSE(editor.requestedGeometry.maximised);
    // Read back, the state writes the same script again.
    SetUpState(editor);
    // SetUpState has now added the same conditions and link a second time. The unchanged text
    // shows that repeating them gives no duplicate lines.
    EXPECT_EQ(SessionScriptText(), expected);
}

TEST_F(SessionScript, PlanesNotToReopenAndDefaultsWriteNoLines) {
    const int ground = AddMap("ground", 2, 2, {0, 1, 2, 3});
    const int decor = AddMap("decor", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(ground));
    ASSERT_EQ(OpenMapPlane(decor), OPEN_DONE);
    editor.reopenFlag[1] = false;
    editor.specimen.exists = false;
    Settings.editor.GridColor = Rgb8{1, 2, 3};
    Settings.editor.PreciseZoom = 1;
    Settings.maps.Transparency = 1;
    EXPECT_EQ(SessionScriptText(),
              "    Maps.Add \"ground\", 1\n"
              "    Maps[1].EmulGBA = true\n"
              "    Maps.Transparency = true\n"
              "    ModeHexa.Enabled = false\n"
              "    ModeHexa.ActiveMap = true\n"
              "    ModeHexa.FillZeros = false\n"
              "    Editor.Grid = false\n"
              "    Editor.GridColor = RGB(1,2,3)\n"
              "    Editor.Zoom = 1.00\n"
              "    Editor.PreciseZoom = true\n"
              "    End\n\n\n\n");
    // Switched off, nothing is written.
    Settings.system.saveMapsParams = 0;
    ASSERT_TRUE(WriteSessionScript());
    EXPECT_FALSE(std::filesystem::exists(folder / "ground.map.spt"));
}
// The lines of the windows: what each window's state at closing writes.
TEST_F(SessionScript, OnlyWindowsThatWereOpenComeBackAndOnlyWithTheirRealGeometry) {
    const int map = AddMap("ground", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(map));
    const auto windowLines = [] {
        std::string lines;
        for (const char* name : {"Bits.", "Specimen.", "Editor.Move"}) {
            size_t at = 0;
            const std::string text = SessionScriptText();
            while ((at = text.find(std::string("    ") + name, at)) != std::string::npos) {
                const size_t end = text.find('\n', at);
                lines += text.substr(at + 4, end - at - 4) + "\n";
                at = end;
            }
        }
        return lines;
    };
    // Never shown: the specimen keeps its setting only; no window reported a size.
    EXPECT_EQ(windowLines(), "Specimen.Show true\n");
    // The bits display opened and closed again: its names are set up, its window stays shut.
    ShowBitsWindow();
    ShowBitsWindow();
    ASSERT_TRUE(editor.bits.setUp);
    EXPECT_EQ(windowLines(), "Specimen.Show true\n");
    // Open, but its window has not reported where it is yet.
    ShowBitsWindow();
    EXPECT_EQ(windowLines(), "Bits.Show\nSpecimen.Show true\n");
    // The windows reported their geometry.
    editor.bits.left = 30;
    editor.bits.top = 40;
    editor.bits.positionReported = true;
    editor.specimen.width = 200;
    editor.specimen.height = 150;
    editor.specimen.left = 500;
    editor.specimen.top = 60;
    editor.window.geometry = {640, 480, 5, 6, true, true, false};
    EXPECT_EQ(windowLines(),
              "Bits.Show\nBits.Move 30, 40\nSpecimen.Move 200, 150, 500, 60\n"
              "Specimen.Show true\nEditor.Move 640, 480, 5, 6, true\n");
}

// A script written before these rules, with the bits window always shown and a specimen of no
// size, still opens: the bits display comes up as it asks, the empty geometries are ignored.
TEST_F(SessionScript, AnOldScriptWithEmptyGeometriesStillOpens) {
    const int map = AddMap("ground", 2, 2, {0, 1, 2, 3});
    folder.Write("ground.map.spt",
                 "    Maps.Add \"ground\", 1\n"
                 "    Bits.Show\n"
                 "    Editor.Move 0, 0, 0, 0, false\n"
                 "    Specimen.Move 0, 0, 0, 0\n"
                 "    Specimen.Show true\n"
                 "    End\n");
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(editor.planeCount, 1);
    EXPECT_TRUE(editor.bits.visible);
    EXPECT_EQ(PlacementOf(editor.specimen.requested, {{0, 0, 1920, 1080}}).move, false);
    EXPECT_EQ(PlacementOf(editor.requestedGeometry, {{0, 0, 1920, 1080}}).move, false);
    EXPECT_EQ(PlacementOf(editor.requestedGeometry, {{0, 0, 1920, 1080}}).resize, false);
}

TEST_F(SessionScript, ClosingWritesItWhenAPlaneWasSavedOrWhenAskedToAlways) {
    const int map = AddMap("ground", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(map));
    ASSERT_TRUE(CloseEditor());  // nothing saved, not asked to
    EXPECT_FALSE(std::filesystem::exists(folder / "ground.map.spt"));

    Settings.system.saveMapsParamsAuto = 1;
    ASSERT_TRUE(OpenEditor(map));
    ASSERT_TRUE(CloseEditor());
    EXPECT_TRUE(std::filesystem::exists(folder / "ground.map.spt"));
}
}  // namespace
