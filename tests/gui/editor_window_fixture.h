// The fixture of the tests that drive the real map editor window: a project with an 8 x 4 map of
// eight different 8 x 8 tiles, the main window shown and active, and helpers that open the
// editor from the panel's "Edit" (giving it the focus, since a frame does nothing without it),
// point at cells and blocks, and pick entries of the editor's popup menu.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#pragma once

#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "formats/element_files.h"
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

// Eight different tiles in a row, four rows: an 8 x 4 map of 8 x 8 blocks.
inline uint32_t EightTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}

inline QString ShotFolder() {
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}

class EditorWindowGui : public testing::Test {
  protected:
    void SetUp() override {
        DialogTestApp();
        InstallDialogHooks();
        dir.Enter();
        SetProjectPath((dir / "game.kpj").string());
        WritePng(dir / "hero.png", 64, 32, EightTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        map = TrouveElement(TYPE_CARTE, "hero");
        ASSERT_GE(map, 0);
        window = std::make_unique<MainWindow>();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->Start();
    }
    void TearDown() override {
        if (CurrentEditor().open) {
            ReleaseEditor();
        }
        delete window->Editor();
        window.reset();
    }
    // Opens the editor with the panel's "Edit" and gives it the focus.
    EditorWindow* OpenFromEditButton(int element = -1) {
        window->Tree()->setCurrentItem(window->Tree()->ItemOf(element < 0 ? map : element));
        QPushButton* edit = window->Panel()->EditButton();
        EXPECT_TRUE(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        EditorWindow* editor = window->Editor();
        if (editor) {
            editor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            editor->Frame();
        }
        return editor;
    }
    static QPoint ViewPointOfCell(int column, int row) {
        const EditorLayout layout = CurrentLayout();
        const MapPlane& plane = CurrentEditor().Active();
        return {layout.viewLeft + column * plane.cellWidth + plane.cellWidth / 2,
                layout.viewTop + row * plane.cellHeight + plane.cellHeight / 2};
    }
    static QPoint PanelPointOfBlock(int block) {
        const EditorLayout layout = CurrentLayout();
        const MapEditor& editor = CurrentEditor();
        const MapPlane& plane = editor.Active();
        const int perRow = editor.view.panelWidth / plane.cellWidth;
        return {layout.panelLeft + (block % perRow) * plane.cellWidth + plane.cellWidth / 2,
                layout.panelTop + (block / perRow) * plane.cellHeight + plane.cellHeight / 2};
    }
    static void CtrlWheelUp(EditorWindow* editor) {
        const QPoint at = ViewPointOfCell(1, 1);
        QWheelEvent wheel(at, editor->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor, &wheel);
    }
    std::vector<uint32_t> MapOnDisk() {
        PaletteEntries palette{};
        std::vector<uint32_t> tiles, cells;
        EXPECT_EQ(LoadMap(&palette, tiles, cells, Project[map]), 1);
        return cells;
    }

    // Opens the editor's popup menu with its "Menu" button, lets `look` see it, then triggers
    // the entry found by following `path` through the submenus.
    void ChooseFromPopup(EditorWindow* editor, const QStringList& path,
                         std::function<void(QMenu*)> look = {}) {
        WhenShown("editorPopupMenu", [path, look](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (look) {
                look(menu);
            }
            QAction* found = EntryOf(menu, path);
            if (found) {
                found->trigger();
            } else {
                ADD_FAILURE() << "no menu entry " << path.join(" > ").toStdString();
            }
            menu->close();
        });
        QTest::mouseClick(editor->MenuButton(), Qt::LeftButton);
    }
    static QAction* EntryOf(QMenu* menu, const QStringList& path) {
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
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

    ScratchFolder dir;
    int map = -1;
    std::unique_ptr<MainWindow> window;
};
