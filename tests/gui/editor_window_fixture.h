// The fixture of the tests that drive the real map editor window: the desktop set-up with a
// project holding an 8 x 4 map of eight different 8 x 8 tiles, and helpers that open the editor
// on it from the panel's "Edit", point at cells and blocks, zoom and read the map file back.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#pragma once

#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QAction>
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

// Eight different tiles in a row, four rows: an 8 x 4 map of 8 x 8 blocks.
inline uint32_t EightTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}

class EditorWindowGui : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "hero.png", 64, 32, EightTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        map = FindElement(TYPE_MAP, "hero");
        ASSERT_GE(map, 0);
        StartMainWindow();
    }
    using DesktopTest::OpenFromEditButton;
    // Opens the editor on the map "hero" with the panel's "Edit" and gives it the focus.
    EditorWindow* OpenFromEditButton() { return OpenFromEditButton(map); }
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
        EXPECT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells, Project[map]).read);
        return cells;
    }

    int map = -1;
};
