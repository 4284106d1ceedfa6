// The base of the tests that drive the desktop's real windows on the offscreen platform: the
// test application with its dialog hooks, a scratch folder as the current one holding the
// project file, the main window shown, active and started, and at the end an editor still open
// released without saving and every window gone. The fixtures derive from it and add their own
// elements; the helpers open the map editor and pick entries of the tree's and the editor's
// popup menus.
// A source that includes editor/editor.h must include it before this header (the editor object
// names a member `slots`, which Qt defines away).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "project/elements.h"
#include "support/scratch_folder.h"

class EditorWindow;
class MainWindow;
class ProjectTree;
class QAction;
class QMenu;
class QTreeWidgetItem;

// The folder the tests write their screenshots to (made on first use), beside the test program.
QString ShotFolder();

class DesktopTest : public testing::Test {
  protected:
    // `projectFile` is the project's file name inside the scratch folder.
    explicit DesktopTest(std::string projectFile = "game.kpj");
    ~DesktopTest() override;

    void SetUp() override;
    void TearDown() override;

    // Makes the main window, shows it, waits until it is active and runs its start (the
    // onstart event). A window that never becomes active is a fatal failure and is not started.
    void StartMainWindow();
    // The main window, started on first use.
    MainWindow& Window();
    ProjectTree* Tree();
    QTreeWidgetItem* ItemOf(ElementType type, const std::string& name);
    // Opens the popup menu of a tree item and triggers the entry with that text (inside the
    // submenu `sub` when given); `look` sees the menu first. An empty text triggers nothing.
    void ChooseFromMenu(QTreeWidgetItem* item, const QString& text, const QString& sub = {},
                        std::function<void(QMenu*)> look = {});

    // Selects project element `element` in the tree and presses the panel's "Edit". The
    // editor, or nullptr after a test failure.
    EditorWindow* PressEdit(int element);
    // Opens the editor on `element` as the main window does for a script or a double click.
    // The editor, or nullptr after a test failure.
    EditorWindow* EditMap(int element);
    // Gives the editor the focus and runs one frame (a frame does nothing without the focus);
    // returns the editor (nothing done to none).
    static EditorWindow* Focused(EditorWindow* editor);
    // PressEdit, then the editor focused.
    EditorWindow* OpenFromEditButton(int element);

    // Opens the editor's popup menu with its "Menu" button and lets `look` see it; the menu is
    // closed afterwards.
    static void LookAtPopup(EditorWindow* editor, std::function<void(QMenu*)> look);
    // Opens the editor's popup menu, lets `look` see it, then triggers the enabled entry found
    // by following `path` through the submenus (a test failure when there is none).
    static void ChooseFromPopup(EditorWindow* editor, const QStringList& path,
                                std::function<void(QMenu*)> look = {});
    // The entry reached by following the texts of `path` through the submenus, or nullptr.
    static QAction* EntryOf(QMenu* menu, const QStringList& path);

    ScratchFolder dir;
    std::unique_ptr<MainWindow> window;

  private:
    std::string projectFile_;
};
