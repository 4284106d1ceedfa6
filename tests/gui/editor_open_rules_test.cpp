// What the main window allows while the map editor is open, driven through the real widgets:
// the options dialog keeps the list size and the parameter models, the tree refuses to delete
// or change the map that is open, and the planes keep their elements when other records leave
// the table and when the open map is renamed or moved.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_planes.h"
#include "gui/desktop_fixture.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
const std::string kRefusal =
    "Error: Impossible while the map editor is open. Please close it before.";
const std::string kModelsRefusal =
    "Error: Impossible to work on parameters while the editor is open. Please close it before.";
const std::string kListSizeRefusal =
    "Error: Impossible to modify the number of elements in a list while the editor is open. "
    "Please close it.";

uint32_t FourTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}

class EditorOpenRules : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // A folder before the converted records: deleting it moves them all down the table.
        ASSERT_TRUE(AddFolder("art", "root"));
        WritePng(dir / "hero.png", 32, 16, FourTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        StartMainWindow();
    }
    EditorWindow* OpenEditorOn(const char* map) {
        return OpenFromEditButton(FindElement(TYPE_MAP, map));
    }
    // Tools > Options with `act` run on the dialog before its OK is clicked.
    void OptionsOk(const std::function<void(QWidget*)>& act) {
        WhenShown("optionsDialog", [act](QWidget* dialog) {
            act(dialog);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        window->Command("actionOptions")->trigger();
    }
};
}  // namespace

TEST_F(EditorOpenRules, OptionsKeepTheListSizeAndTheModelsWhileTheEditorIsOpen) {
    EditorWindow* editor = OpenEditorOn("hero");
    ASSERT_NE(editor, nullptr);
    auto* timer = editor->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    const int listSize = Settings.system.maxObjects;
    TestHost().boxes.clear();

    bool modelsEnabled = true;
    OptionsOk([&modelsEnabled, listSize](QWidget* dialog) {
        Child<QTabWidget>(dialog, "tabs")->setCurrentIndex(2);
        modelsEnabled = Child<QWidget>(dialog, "modelsPage")->isEnabled();
        Child<QTabWidget>(dialog, "tabs")->setCurrentIndex(0);
        Child<QLineEdit>(dialog, "maxObjects")->setText(QString::number(listSize + 50));
        Child<QLineEdit>(dialog, "timing")->setText("40");
    });
    EXPECT_FALSE(modelsEnabled);
    EXPECT_EQ(TestHost().BoxLines(), (std::vector<std::string>{kModelsRefusal, kListSizeRefusal}));
    EXPECT_EQ(Settings.system.maxObjects, listSize);
    // The rest of the page is stored, and the editor is redrawn with it at once.
    EXPECT_EQ(Settings.editor.Timing, 40);
    EXPECT_EQ(timer->interval(), 40);

    // Once the editor is closed, both are allowed.
    editor->close();
    QTest::qWait(0);
    ASSERT_FALSE(CurrentEditor().open);
    TestHost().boxes.clear();
    OptionsOk([&modelsEnabled, listSize](QWidget* dialog) {
        Child<QTabWidget>(dialog, "tabs")->setCurrentIndex(2);
        modelsEnabled = Child<QWidget>(dialog, "modelsPage")->isEnabled();
        Child<QLineEdit>(dialog, "maxObjects")->setText(QString::number(listSize + 50));
    });
    EXPECT_TRUE(modelsEnabled);
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
    EXPECT_EQ(Settings.system.maxObjects, listSize + 50);
}

TEST_F(EditorOpenRules, TheTreeRefusesToDeleteOrChangeTheOpenMap) {
    EditorWindow* editor = OpenEditorOn("hero");
    ASSERT_NE(editor, nullptr);
    const size_t records = size_t(Project.count());
    TestHost().boxes.clear();

    // The Delete key, the menu's Delete and Properties: no question, nothing changed.
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    QTest::keyClick(Tree(), Qt::Key_Delete);
    ChooseFromMenu(ItemOf(TYPE_MAP, "hero"), "Delete\t   Del");
    ChooseFromMenu(ItemOf(TYPE_MAP, "hero"), "Properties");
    EXPECT_EQ(TestHost().BoxLines(), (std::vector<std::string>(3, kRefusal)));
    EXPECT_EQ(size_t(Project.count()), records);
    ASSERT_GE(FindElement(TYPE_MAP, "hero"), 0);
    EXPECT_EQ(PlaneOfElement(FindElement(TYPE_MAP, "hero")), 0);
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(shown->isVisible() && shown->objectName() == "elementProperties");
    }

    // An element that is not open is deleted as usual (its question asked).
    TestHost().boxes.clear();
    TestHost().answers = {MsgAnswer::No};
    Tree()->setCurrentItem(ItemOf(TYPE_PALETTE, "hero"));
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_LT(FindElement(TYPE_PALETTE, "hero"), 0);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Question");
    EXPECT_TRUE(fs::exists(dir / "hero.pal.c"));

    // Once the editor is closed the map can go.
    editor->close();
    QTest::qWait(0);
    TestHost().answers = {MsgAnswer::No};
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_LT(FindElement(TYPE_MAP, "hero"), 0);
}

TEST_F(EditorOpenRules, PlanesKeepTheirElementsWhenOthersLeaveAndTheMapIsRenamedOrMoved) {
    EditorWindow* editor = OpenEditorOn("hero");
    ASSERT_NE(editor, nullptr);

    // The folder before the map leaves the table: every later record moves down one place.
    const int before = FindElement(TYPE_MAP, "hero");
    Tree()->setCurrentItem(Tree()->ItemOf(0));
    ASSERT_TRUE(Project[0].IsFolder());
    QTest::keyClick(Tree(), Qt::Key_Delete);
    ASSERT_EQ(FindElement(TYPE_MAP, "hero"), before - 1);
    EXPECT_EQ(PlaneOfElement(before - 1), 0);

    // Renamed, the map is removed and added again at the end: the plane follows it.
    const int map = FindElement(TYPE_MAP, "hero");
    Tree()->EditLabel(map);
    auto* label = qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->currentIndex()));
    ASSERT_NE(label, nullptr);
    label->setText("knight");
    Tree()->EndLabelEdit(true);
    const int renamed = FindElement(TYPE_MAP, "knight");
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(PlaneOfElement(renamed), 0);
    editor->Frame();
    EXPECT_EQ(editor->windowTitle().toStdString(), "knight - Map editor");

    // Dropped into a folder, it is added again at the end too.
    ASSERT_TRUE(AddFolder("levels", "root"));
    auto* dragged = new QMimeData;
    dragged->setData(kRecordMimeType, QByteArray::number(renamed));
    Tree()->DropAt(dragged, Tree()->visualItemRect(Tree()->ItemOf(Project.count() - 1)).center());
    delete dragged;
    const int moved = FindElement(TYPE_MAP, "knight");
    ASSERT_EQ(Project[moved].folder, "levels");
    EXPECT_EQ(PlaneOfElement(moved), 0);

    // Saved, the map's session script names the map by its record.
    TestHost().boxes.clear();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    const fs::path script = fs::path(Project[moved].file).replace_extension(".spt");
    ASSERT_TRUE(fs::exists(script));
    EXPECT_NE(dir.Read(script.string()).find("Maps.Add \"knight\", 1"), std::string::npos)
        << dir.Read(script.string());
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(EditorOpenRules, ATilesetRenamedInItsPropertiesTakesItsOpenMapAlong) {
    EditorWindow* editor = OpenEditorOn("hero");
    ASSERT_NE(editor, nullptr);
    fs::create_directory(dir / "gfx");
    TestHost().boxes.clear();
    WhenShown("elementProperties", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "file")->setText("gfx/hero-tiles.til.c");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    ChooseFromMenu(ItemOf(TYPE_TILESET, "hero"), "Properties");
    ASSERT_EQ(Project[FindElement(TYPE_TILESET, "hero")].file, "gfx/hero-tiles.til.c");
    ASSERT_TRUE(fs::exists(dir / "gfx/hero-tiles.til.c"));
    const std::string link = "\"gfx/hero-tiles.til.c\"";
    EXPECT_NE(dir.Read("hero.map.c").find(link), std::string::npos) << dir.Read("hero.map.c");

    // The open map names the new file too: saving it keeps the link.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(dir.Read("hero.map.c").find(link), std::string::npos) << dir.Read("hero.map.c");
    editor->close();
    QTest::qWait(0);

    // Shown again, the map finds its tileset.
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    QTest::qWait(0);
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
}
