// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include "gui/desktop_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "editor/editor_planes.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/project_path.h"

namespace {
// The editor the main window holds, or a test failure when none opened.
EditorWindow* OpenedEditor(MainWindow& window) {
    EditorWindow* editor = window.Editor();
    if (!editor) {
        ADD_FAILURE() << "the editor did not open";
    }
    return editor;
}
}  // namespace

QString ShotFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    // mkpath also succeeds when the folder is already there, so every caller may ask for the
    // folder without checking first.
    QDir().mkpath(folder);
    return folder;
}

DesktopTest::DesktopTest(std::string projectFile) : projectFile_(std::move(projectFile)) {}

DesktopTest::~DesktopTest() = default;

// The application and its hooks come before anything that could need a widget, and the scratch
// folder is entered before the project path is set inside it. The main window is not made here but
// by the first call of Window() or StartMainWindow().
void DesktopTest::SetUp() {
    DialogTestApp();
    InstallDialogHooks();
    dir.Enter();
    SetProjectPath((dir / projectFile_).string());
}

void DesktopTest::TearDown() {
    if (CurrentEditor().open) {
        ReleaseEditor();
    }
    if (window) {
        // The main window is asked for its editor, so it must still exist here and is reset last.
        // Deleting a null pointer does nothing, which covers a test that opened no editor.
        delete window->Editor();
    }
    window.reset();
}

void DesktopTest::StartMainWindow() {
    window = std::make_unique<MainWindow>();
    window->show();
    window->activateWindow();
    // A failed ASSERT leaves this function alone: Start() is skipped, but the caller runs on with
    // a window that was made and never started.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Start();
}

MainWindow& DesktopTest::Window() {
    // The test is on the pointer, not on a successful start, so after a failed activation later
    // calls return the same window instead of making another.
    if (!window) {
        StartMainWindow();
    }
    return *window;
}

ProjectTree* DesktopTest::Tree() {
    return Window().Tree();
}

QTreeWidgetItem* DesktopTest::ItemOf(ElementType type, const std::string& name) {
    return Tree()->ItemOf(FindElement(type, name));
}

void DesktopTest::ChooseFromMenu(QTreeWidgetItem* item, const QString& text, const QString& sub,
                                 std::function<void(QMenu*)> look) {
    const bool record = Tree()->RecordOf(item) >= 0;
    // The action is queued before the last line of this method opens the menu. It copies the texts
    // and `look`, so it does not lean on the caller's arguments. An item with a record number of 0
    // or more waits for the record menu, another one for the category menu.
    WhenShown(record ? "recordMenu" : "categoryMenu", [text, sub, look](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (look) {
            look(menu);
        }
        QMenu* from = menu;
        for (QAction* action : menu->actions()) {
            if (!sub.isEmpty() && action->text() == sub) {
                from = action->menu();
            }
        }
        QAction* chosen = nullptr;
        for (QAction* action : from->actions()) {
            if (action->text() == text) {
                chosen = action;
            }
        }
        if (chosen) {
            chosen->trigger();
        } else if (!text.isEmpty()) {
            ADD_FAILURE() << "no menu entry " << text.toStdString();
        }
        menu->close();
    });
    Tree()->RunTreeCommand(item, Tree()->mapToGlobal(QPoint(5, 5)));
}

EditorWindow* DesktopTest::PressEdit(int element) {
    // Tree() goes through Window(), which makes the main window when there is none, so `window`
    // can be used directly on the next line.
    Tree()->setCurrentItem(Tree()->ItemOf(element));
    QPushButton* edit = window->Panel()->EditButton();
    EXPECT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    return OpenedEditor(*window);
}

EditorWindow* DesktopTest::EditMap(int element) {
    Window().EditMap(element);
    return OpenedEditor(*window);
}

EditorWindow* DesktopTest::Focused(EditorWindow* editor) {
    // A null editor passes straight through, so OpenFromEditButton can chain the calls: the
    // failure was already recorded by OpenedEditor.
    if (editor) {
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        editor->Frame();
    }
    return editor;
}

EditorWindow* DesktopTest::OpenFromEditButton(int element) {
    return Focused(PressEdit(element));
}

void DesktopTest::LookAtPopup(EditorWindow* editor, std::function<void(QMenu*)> look) {
    WhenShown("editorPopupMenu", [look](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        // `look` is called without a test, so it must hold a function. ChooseFromPopup accepts an
        // empty one because it passes its own lambda here and tests the caller's inside it.
        look(menu);
        menu->close();
    });
    QTest::mouseClick(editor->MenuButton(), Qt::LeftButton);
}

void DesktopTest::ChooseFromPopup(EditorWindow* editor, const QStringList& path,
                                  std::function<void(QMenu*)> look) {
    LookAtPopup(editor, [path, look](QMenu* menu) {
        if (look) {
            look(menu);
        }
        QAction* found = EntryOf(menu, path);
        if (found && found->isEnabled()) {
            found->trigger();
        } else {
            ADD_FAILURE() << "no enabled menu entry " << path.join(" > ").toStdString();
        }
    });
}

// For the path {"File", "Save"} the first round finds "File" and moves `menu` to its submenu,
// where the second round looks for "Save". An empty path gives nullptr.
QAction* DesktopTest::EntryOf(QMenu* menu, const QStringList& path) {
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        // An entry without a submenu leaves `menu` null. The empty list then makes the next text
        // of the path fail instead of reading through the null pointer.
        for (QAction* action : menu ? menu->actions() : QList<QAction*>{}) {
            if (action->text() == text) {
                found = action;
            }
        }
        if (!found) {
            return nullptr;
        }
        menu = found->menu();
    }
    return found;
}
