// Every way out of the map editor with an edited plane asks first: its window's close button,
// the main window's close, closing every window at once (as the end of a session does) and the
// application's quit.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "gui/desktop_fixture.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
const std::string kQuestion =
    "Question: The file hero has been modified. Do you want to save the changes?";

class EditorClose : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "hero.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 0); });
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        map = FindElement(TYPE_MAP, "hero");
        ASSERT_GE(map, 0);
        ASSERT_NO_FATAL_FAILURE(StartMainWindow());
        editor = PressEdit(map);
        ASSERT_NE(editor, nullptr);
        // An edit as the tools make it.
        MapEditor& engine = CurrentEditor();
        engine.planes[0].cells[0] ^= 1;
        PushUndo(0);
        edited = engine.planes[0].cells;
        oldMap = dir.Read(Project[map].file);
        TestHost().boxes.clear();
    }
    // The editor is still open with its edit, and the map file as it was.
    void ExpectEditKept() {
        EXPECT_TRUE(CurrentEditor().open);
        EXPECT_EQ(window->Editor(), editor);
        EXPECT_TRUE(CurrentEditor().undoHistory[0].Modified());
        EXPECT_EQ(CurrentEditor().planes[0].cells, edited);
        EXPECT_EQ(dir.Read(Project[map].file), oldMap);
    }

    int map = -1;
    EditorWindow* editor = nullptr;
    std::vector<uint32_t> edited;
    std::string oldMap;
};

TEST_F(EditorClose, TheCloseButtonAsksAndCancelKeepsTheEdit) {
    TestHost().answers = {MsgAnswer::Cancel};
    editor->close();
    QTest::qWait(0);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{kQuestion});
    ExpectEditKept();
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(EditorClose, TheMainWindowStaysWhileTheEditorHoldsAnEdit) {
    window->close();
    QTest::qWait(0);
    EXPECT_TRUE(window->isVisible());
    ExpectEditKept();
}

TEST_F(EditorClose, ClosingEveryWindowKeepsTheEdit) {
    // The windows close in no set order and the first refusal stops the rest: either the main
    // window refuses while the editor is open, or the editor asks and is answered Cancel.
    TestHost().answers = {MsgAnswer::Cancel};
    QApplication::closeAllWindows();
    QTest::qWait(0);
    const std::vector<std::string> lines = TestHost().BoxLines();
    EXPECT_TRUE(lines.empty() || lines == std::vector<std::string>{kQuestion});
    ExpectEditKept();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(editor->isVisible());
}
TEST_F(EditorClose, QuittingTheApplicationKeepsTheEdit) {
    // Quit closes the windows first and gives up at the first refusal; the second timer ends the
    // event loop without closing anything, should the quit have been refused.
    TestHost().answers = {MsgAnswer::Cancel};
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const std::vector<std::string> lines = TestHost().BoxLines();
    EXPECT_TRUE(lines.empty() || lines == std::vector<std::string>{kQuestion});
    ExpectEditKept();
    EXPECT_TRUE(editor->isVisible());
}
}  // namespace
