// A plane's grid and size through the real editor window on the offscreen platform: Ctrl+H into
// hex mode and out again gives the 8 x 8 map its grid back, and a resize made in the plane
// properties is taken back and made again with the Cancel and Redo buttons.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "editor/session_script.h"
#include "gui/dialog_test_support.h"
#include "gui/editor/editor_window.h"
#include "gui/editor_window_fixture.h"

namespace {
void SetText(QWidget* dialog, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(dialog, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

using EditorLayoutGui = EditorWindowGui;
}  // namespace

TEST_F(EditorLayoutGui, CtrlHTwiceGivesTheMapItsGridBack) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapPlane& plane = CurrentEditor().Active();
    ASSERT_EQ(plane.snapWidth, 8);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    editor->Frame();
    ASSERT_EQ(plane.cellWidth, 16);
    EXPECT_EQ(plane.snapWidth, 16);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(plane.cellWidth, 8);
    EXPECT_EQ(plane.snapWidth, 8);
    EXPECT_EQ(plane.snapHeight, 8);
    // The session the editor keeps for the map names no grid.
    EXPECT_EQ(SessionScriptText().find("].Grid"), std::string::npos);
}

TEST_F(EditorLayoutGui, AResizeIsUndoneAndRedoneWithTheButtons) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    const std::vector<uint32_t> before = engine.Active().cells;  // 8 x 4
    WhenShown("planePropertiesDialog", [](QWidget* dialog) {
        auto* tabs = Child<QTabWidget>(dialog, "pages");
        QWidget* page = Child<QWidget>(dialog, "propertiesPage");
        ASSERT_TRUE(tabs && page);
        tabs->setCurrentWidget(page);
        SetText(dialog, "width", "12");
        SetText(dialog, "height", "3");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ChooseFromPopup(editor, {"Backgrounds...", "Properties...", "hero"});
    editor->Frame();
    ASSERT_EQ(engine.Active().widthCells, 12);
    ASSERT_EQ(engine.Active().heightCells, 3);
    const std::vector<uint32_t> resized = engine.Active().cells;
    EXPECT_TRUE(TestHost().boxes.empty());
    ASSERT_TRUE(editor->UndoButton()->isEnabled());
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");

    QTest::mouseClick(editor->UndoButton(), Qt::LeftButton);
    editor->Frame();
    EXPECT_EQ(engine.Active().widthCells, 8);
    EXPECT_EQ(engine.Active().heightCells, 4);
    EXPECT_EQ(engine.Active().cells, before);
    EXPECT_EQ(editor->windowTitle(), "hero - Map editor");
    ASSERT_TRUE(editor->RedoButton()->isEnabled());

    QTest::mouseClick(editor->RedoButton(), Qt::LeftButton);
    editor->Frame();
    EXPECT_EQ(engine.Active().widthCells, 12);
    EXPECT_EQ(engine.Active().cells, resized);
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");
}
