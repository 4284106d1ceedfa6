// The map editor's tool bar driven through the real window on the offscreen platform: its
// buttons and tooltips, choosing tools by clicking them and by their keys, and painting the map
// "hero" with the flood fill, the eraser and the replace, undone with Ctrl+Z and saved with Ctrl+S.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "editor/tool_input.h"
#include "gui/editor/editor_tool_bar.h"
#include "gui/editor/editor_window.h"
#include "gui/editor_window_fixture.h"

namespace {
class EditorToolBarGui : public EditorWindowGui {
  protected:
    // Clicks the tool bar's button of the tool named `name`.
    static void ClickTool(EditorWindow* editor, const char* name) {
        QAction* action = editor->ToolBar()->ActionOf(name);
        ASSERT_NE(action, nullptr) << name;
        QWidget* button = editor->ToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static bool Checked(EditorWindow* editor, const char* name) {
        QAction* action = editor->ToolBar()->ActionOf(name);
        return action && action->isChecked();
    }
    // The map's cells with column `column` set to `value` on every row.
    static std::vector<uint32_t> WithColumn(std::vector<uint32_t> cells, int column,
                                            uint32_t value) {
        for (size_t row = 0; row < cells.size() / 8; ++row) {
            cells[row * 8 + size_t(column)] = value;
        }
        return cells;
    }
};

TEST_F(EditorToolBarGui, TheBarShowsEveryToolWithItsTooltipAndTheBrushChecked) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    EditorToolBar* bar = editor->ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->y(), editor->UndoButton()->y() + editor->UndoButton()->height());
    for (int32_t i = 0; i < ToolCount(); ++i) {
        const ToolInfo info = ToolInfoAt(i);
        QAction* action = bar->ActionOf(info.name);
        ASSERT_NE(action, nullptr) << info.name;
        EXPECT_EQ(action->text(), QString(info.label));
        EXPECT_EQ(action->toolTip(), QString(info.tooltip));
        EXPECT_EQ(action->isCheckable(), !ToolIsAction(i)) << info.name;
    }
    EXPECT_TRUE(Checked(editor, "brush"));

    ClickTool(editor, "fill");
    EXPECT_EQ(CurrentTool(), FindTool("fill"));
    EXPECT_TRUE(Checked(editor, "fill"));
    EXPECT_FALSE(Checked(editor, "brush"));
    // The keys choose tools too, and the bar follows; the flips leave the choice as it was.
    QTest::keyClick(editor, Qt::Key_E);
    EXPECT_EQ(CurrentTool(), FindTool("eraser"));
    EXPECT_TRUE(Checked(editor, "eraser"));
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_TRUE(Checked(editor, "eraser"));
    // A tool's letter with Ctrl chooses nothing.
    QTest::keyClick(editor, Qt::Key_B);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(Checked(editor, "brush"));
    // The keys stay with the view after a click on the bar.
    ClickTool(editor, "highlight");
    EXPECT_FALSE(bar->hasFocus());
    QTest::keyClick(editor, Qt::Key_B);
    EXPECT_TRUE(Checked(editor, "brush"));
}

TEST_F(EditorToolBarGui, AFloodFillFromTheBarPaintsTheRegionAndUndoesInOneStep) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    const std::vector<uint32_t> before = engine.Active().cells;
    // Every row holds the same eight tiles: column 2 is one region of four like cells.
    const uint32_t value = before[2];
    const uint32_t pattern = (value + 3) % uint32_t(engine.Active().blockCount);
    QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock(int(pattern)));
    ASSERT_EQ(engine.currentPattern, pattern);

    ClickTool(editor, "fill");
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(2, 1));
    editor->Frame();
    const std::vector<uint32_t> filled = WithColumn(before, 2, pattern);
    EXPECT_EQ(engine.Active().cells, filled);
    EXPECT_TRUE(editor->UndoButton()->isEnabled());
    EXPECT_EQ(editor->windowTitle(), "hero* - Map editor");
    ASSERT_TRUE(editor->grab().save(ShotFolder() + "/editor-flood-fill.png"));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(engine.Active().cells, before);
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(engine.Active().cells, filled);

    // Saved, the file holds the fill.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    editor->Frame();
    EXPECT_EQ(MapOnDisk(), filled);
}

TEST_F(EditorToolBarGui, EraserAndReplaceChosenByTheirKeysPaintTheMap) {
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    MapEditor& engine = CurrentEditor();
    const std::vector<uint32_t> before = engine.Active().cells;

    // E, then a drag over columns 3 and 4 of row 0: two cells emptied.
    QTest::keyClick(editor, Qt::Key_E);
    QTest::mousePress(editor, Qt::LeftButton, {}, ViewPointOfCell(3, 0));
    QTest::mouseMove(editor, ViewPointOfCell(4, 0));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, ViewPointOfCell(4, 0));
    std::vector<uint32_t> expected = before;
    expected[3] = expected[4] = 0;
    EXPECT_EQ(engine.Active().cells, expected);

    // W: every use of column 5's value becomes the current pattern.
    QTest::keyClick(editor, Qt::Key_W);
    const uint32_t pattern = before[6];
    engine.currentPattern = pattern;
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(5, 2));
    expected = WithColumn(expected, 5, pattern);
    EXPECT_EQ(engine.Active().cells, expected);

    // Two steps back give the map as it was.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine.Active().cells, before);
}
}  // namespace

namespace {
// The manual beside the program: its Tools section names every tool's label and key.
TEST_F(EditorToolBarGui, TheManualListsEveryToolWithItsKey) {
    QFile manual(QCoreApplication::applicationDirPath() + "/help.html");
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
    const QString text = QString::fromUtf8(manual.readAll());
    const qsizetype start = text.indexOf("<h3 id=\"tools\">");
    ASSERT_GE(start, 0);
    const QString section = text.mid(start, text.indexOf("<h3", start + 1) - start);
    for (int32_t i = 0; i < ToolCount(); ++i) {
        const ToolInfo info = ToolInfoAt(i);
        const QString key(QChar(info.key));
        EXPECT_TRUE(section.contains(QString("<td>") + info.label) ||
                    section.contains(QString(", ") + info.label))
            << info.label;
        EXPECT_TRUE(section.contains("<td>" + key + "</td>") || section.contains(key + ", ") ||
                    section.contains(", " + key + "</td>"))
            << info.key;
    }
}
}  // namespace
