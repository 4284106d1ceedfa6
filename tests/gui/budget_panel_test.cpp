// The video-memory budget panel of the map editor, through the real window: toggled from the
// popup menu, its figures, red past a console limit, following the edits, kept for the next
// opening by the map's state script.
#include "gui/editor_window_fixture.h"

#include <QLabel>

#include "base/settings.h"
#include "editor/budget_panel_state.h"
#include "gui/editor/budget_panel.h"

namespace {
// 1280 different 8x8 tiles, 40 x 32 of them: tile n shows the bits of n.
uint32_t ManyTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + y / 8 * 40, x % 8, y % 8, 8);
}

class BudgetPanelGui : public EditorWindowGui {
  protected:
    void SetUp() override {
        ResetBudgetPanel();
        EditorWindowGui::SetUp();
        // A 32-bit map keeps tile numbers past what a text background can name.
        WritePng(dir / "wide.png", 320, 256, ManyTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=wide.png mapmode=32"));
        wide = FindElement(TYPE_MAP, "wide");
        ASSERT_GE(wide, 0);
    }
    void TearDown() override {
        EditorWindowGui::TearDown();
        ResetBudgetPanel();
    }

    static QLabel* LineStarting(BudgetPanel* panel, const QString& start) {
        for (QLabel* label : panel->Lines()) {
            if (label->text().startsWith(start)) {
                return label;
            }
        }
        return nullptr;
    }
    static bool Red(const QLabel* label) {
        return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
    }

    int wide = -1;
};

TEST_F(BudgetPanelGui, MenuShowsTheFiguresInRedPastALimitAndTheyFollowThePainting) {
    EditorWindow* editor = OpenFromEditButton(wide);
    ASSERT_NE(editor, nullptr);
    BudgetPanel* panel = editor->Budget();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    ChooseFromPopup(editor, {"Tools...", "Video memory budget"});
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "Video memory budget");

    QLabel* highest = LineStarting(panel, "  Highest tile:");
    ASSERT_NE(highest, nullptr);
    EXPECT_EQ(highest->text(),
              "  Highest tile: 1279 of 0..1023 - plane 1 \"wide\" passes the limit");
    EXPECT_TRUE(Red(highest));
    QLabel* tiles = LineStarting(panel, "  Tiles:");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->text(),
              "  Tiles: 81920 bytes, 5 character blocks of 4 - plane 1 \"wide\" "
              "passes 64 KB");
    EXPECT_TRUE(Red(tiles));
    QLabel* distinct = LineStarting(panel, "  Distinct tiles used:");
    ASSERT_NE(distinct, nullptr);
    EXPECT_EQ(distinct->text(), "  Distinct tiles used: 1280 of 1280 in the tileset");
    EXPECT_FALSE(Red(distinct));
    QLabel* total = LineStarting(panel, "Total:");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(Red(total));

    // Frames with nothing changed rebuild nothing.
    const int rebuilds = panel->Rebuilds();
    for (int i = 0; i < 5; ++i) {
        editor->Frame();
    }
    EXPECT_EQ(panel->Rebuilds(), rebuilds);

    editor->resize(800, 600);  // the whole map in the view
    QTest::qWait(0);
    // The first cell (tile 0) copied with the right button and painted over the last cell,
    // which held tile 1279: the figures follow at once.
    QTest::mouseClick(editor, Qt::RightButton, {}, ViewPointOfCell(0, 0));
    QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(39, 31));
    ASSERT_EQ(CurrentEditor().Active().cells.back(), 0u);
    highest = LineStarting(panel, "  Highest tile:");
    ASSERT_NE(highest, nullptr);
    EXPECT_TRUE(highest->text().startsWith("  Highest tile: 1278 of 0..1023"));
    EXPECT_TRUE(Red(highest));
    EXPECT_EQ(LineStarting(panel, "  Distinct tiles used:")->text(),
              "  Distinct tiles used: 1279 of 1280 in the tileset");
    EXPECT_EQ(panel->Rebuilds(), rebuilds + 1);
    ASSERT_TRUE(panel->grab().save(ShotFolder() + "/editor-budget.png"));

    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(LineStarting(panel, "  Highest tile:")->text().startsWith("  Highest tile: 1279"));

    // The menu's entry is checked while shown, and hides it again.
    ChooseFromPopup(editor, {"Tools...", "Video memory budget"}, [](QMenu* menu) {
        QAction* entry = EntryOf(menu, {"Tools...", "Video memory budget"});
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isChecked());
    });
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(BudgetPanelGui, AMapWithinTheLimitsShowsNoRedAndThePanelComesBackAtTheNextOpening) {
    Settings.system.saveMapsParamsAuto = 1;  // the state script is written at every closing
    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    ChooseFromPopup(editor, {"Tools...", "Video memory budget"});
    ASSERT_TRUE(editor->Budget()->isVisible());
    ASSERT_FALSE(editor->Budget()->Lines().empty());
    EXPECT_EQ(editor->Budget()->Lines().front()->text(), "Plane 1 \"hero\" (text map, 8 bits)");
    for (QLabel* label : editor->Budget()->Lines()) {
        EXPECT_FALSE(Red(label)) << label->text().toStdString();
    }
    editor->close();
    QTest::qWait(0);
    ASSERT_FALSE(CurrentEditor().open);

    editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Budget()->isVisible());
    // Closed by its own window, it stays closed.
    editor->Budget()->close();
    editor->Frame();
    EXPECT_FALSE(editor->Budget()->isVisible());
    EXPECT_FALSE(BudgetPanelWanted());
}
}  // namespace
