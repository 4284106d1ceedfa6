// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include "gui/editor_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "editor/editor_planes.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"

// Starts the main window, opens the map editor through its real widgets, and takes both down. The
// editor's state is reached through CurrentEditor(), not through the window, so closing releases
// that state first, then deletes the editor window, then the main window.
std::unique_ptr<MainWindow> StartedMainWindow() {
    auto window = std::make_unique<MainWindow>();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Start();
    return window;
}

EditorWindow* OpenWithEditButton(MainWindow& window, int element) {
    window.Tree()->setCurrentItem(window.Tree()->ItemOf(element));
    QPushButton* edit = window.Panel()->EditButton();
    EXPECT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    EditorWindow* editor = window.Editor();
    // A failed EXPECT_TRUE does not return, so a click that a disabled button ignored can also
    // arrive here without an editor.
    if (!editor) {
        ADD_FAILURE() << "the editor did not open";
        return nullptr;
    }
    editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    return editor;
}

void CloseEditorTest(std::unique_ptr<MainWindow>& window) {
    if (CurrentEditor().open) {
        ReleaseEditor();
    }
    // The pointer may be empty if a test stopped before its window was made.
    if (window) {
        delete window->Editor();
    }
    window.reset();
}
