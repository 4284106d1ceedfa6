// Inputs the editor harnesses of fuzz/ found faults with (companion scripts, hostile map and list
// files, operation texts), kept as cases.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor_input.h"
#include "editor/session_script.h"

namespace {
using FuzzedEditor = EditorTest;

// A zoom far below 1 in the companion script asked for a view buffer of gigabytes, filled again
// on every frame. The view is drawn as at a quarter; the script keeps the zoom it was given.
TEST_F(FuzzedEditor, ATinyZoomFromTheCompanionScriptKeepsTheViewBufferSmall) {
    const int map = AddMap("level", 4, 4, Numbered(4, 4, 8));
    const struct {
        const char* zoom;
        const char* written;
    } cases[] = {{"0.1", "0.10"}, {"0.01", "0.01"}, {"0.0000001", "0.00"}};
    for (const auto& c : cases) {
        folder.Write("level.map.spt",
                     std::string("    Editor.Zoom = ") + c.zoom + "\r\n    End\r\n");
        ASSERT_TRUE(OpenEditor(map)) << c.zoom;
        SetClientSize(kInitialClientWidth, kInitialClientHeight);
        EditorFrame(10, true);
        EXPECT_EQ(editor.view.bufferWidth, 256 * 4) << c.zoom;
        EXPECT_EQ(editor.view.bufferHeight, 256 * 4) << c.zoom;
        EXPECT_EQ(editor.view.target.width, 256 * 4) << c.zoom;
        EXPECT_LE(editor.view.panelTarget.width, 128 * 4) << c.zoom;
        EXPECT_NE(SessionScriptText().find(std::string("Editor.Zoom = ") + c.written + "\n"),
                  std::string::npos)
            << c.zoom;
        ReleaseEditor();
    }
}
}  // namespace
