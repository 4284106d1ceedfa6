// C names in the desktop: the image forms' "C name" field is filled in from the image and
// refused on "Ok!" when it is no identifier, the banner says what a derived name became, and the
// map editor's Ctrl+S writes a plane whose file holds a hyphenated name with no box.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "formats/c_identifier.h"
#include "gui/editor_window_fixture.h"
#include "gui/status_banner.h"
#include "script/script_runner.h"

namespace fs = std::filesystem;

namespace {
// The tests' host, with notices and progress reaching the window as the desktop host's do.
class WindowHost : public RecordingHost {
  public:
    MainWindow* window = nullptr;
    void Notice(const std::string& text) override {
        RecordingHost::Notice(text);
        window->ShowNotice(text);
    }
    bool Progress(const std::string& what, long long done, long long total) override {
        return window->ReportProgress(what, done, total);
    }
};

// The image "astronaut-240x160", its map open in the editor's tests.
class CNamesGui : public EditorWindowGui {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WritePng(dir / "astronaut-240x160.png", 64, 32, EightTiles);
    }
    // The window on the project as it is now, with the window's host.
    void Start() {
        StartMainWindow();
        host.window = window.get();
        SetHost(&host);
    }
    void TearDown() override {
        SetHost(&TestHost());
        EditorWindowGui::TearDown();
    }
    QString BannerText() { return Window().Banner()->Text(); }
    WindowHost host;
};
}  // namespace

TEST_F(CNamesGui, TheFormsCNameComesFromTheImageAndTheBannerSaysWhatItBecame) {
    Start();
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    auto* cName = Child<QLineEdit>(form, "cName");
    ASSERT_NE(cName, nullptr);
    EXPECT_EQ(cName->text(), "");
    host.openDialogAnswers.push_back((dir / "astronaut-240x160.png").string());
    QTest::mouseClick(Child<QPushButton>(form, "sourceBrowse"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(form, "tilesetFile")->text(), "astronaut-240x160.til.c");
    EXPECT_EQ(cName->text(), "astronaut_240x160");

    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    EXPECT_EQ(host.BoxLines(), std::vector<std::string>{});
    ASSERT_EQ(Project.count(), 3);
    for (const Element& record : Project.records) {
        EXPECT_EQ(record.name, "astronaut-240x160");
    }
    EXPECT_NE(dir.Read("astronaut-240x160.til.c").find(" astronaut_240x160_tiles["),
              std::string::npos);
    EXPECT_EQ(host.notices,
              std::vector<std::string>{"C name of astronaut-240x160: astronaut_240x160"});
    // The new map is selected and shown; the banner keeps the notice.
    QTRY_COMPARE(Tree()->currentItem(), ItemOf(TYPE_MAP, "astronaut-240x160"));
    EXPECT_EQ(BannerText(), "C name of astronaut-240x160: astronaut_240x160");

    // Typed by hand, a name that is no identifier is refused and nothing is written.
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    Child<QLineEdit>(form, "source")->setText("astronaut-240x160.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("other.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("other.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("other.map.c");
    cName = Child<QLineEdit>(form, "cName");
    cName->setText("my-hero");
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Oops...");
    EXPECT_EQ(host.boxes[0].text, NotACIdentifierText("my-hero"));
    EXPECT_EQ(Project.count(), 3);
    for (const char* file : {"other.til.c", "other.pal.c", "other.map.c"}) {
        EXPECT_FALSE(fs::exists(dir / file)) << file;
    }
    // Corrected, it names the new files' data.
    cName->setText("hero");
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(dir.Read("other.map.c").find(" hero_map["), std::string::npos);
}

TEST_F(CNamesGui, TheSimpleImageFormHasTheFieldToo) {
    Start();
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_BITMAP));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    // Whoever sets the source (a script, a person typing), the C name follows it.
    ExecuteStatement("text-01 \"gfx/1up-sprite.png\"");
    EXPECT_EQ(Child<QLineEdit>(form, "cName")->text(), "_1up_sprite");
}

TEST_F(CNamesGui, CtrlSWritesAPlaneOfAHyphenatedNameWithNoBox) {
    ASSERT_TRUE(RunConversionCommand("-tset src=astronaut-240x160.png"));
    map = FindElement(TYPE_MAP, "astronaut-240x160");
    ASSERT_GE(map, 0);
    // The map as an earlier version wrote it, its data named after the file.
    std::string old = dir.Read("astronaut-240x160.map.c");
    const size_t at = old.find("astronaut_240x160_map[");
    ASSERT_NE(at, std::string::npos);
    old.replace(at, 17, "astronaut-240x160");
    dir.Write("astronaut-240x160.map.c", old);
    Start();

    EditorWindow* editor = OpenFromEditButton();
    ASSERT_NE(editor, nullptr);
    // Each cell of a row holds the block of its column: another block changes it.
    auto paintAndSave = [&](int column) {
        QTest::mouseClick(editor, Qt::LeftButton, {}, PanelPointOfBlock((column + 1) % 8));
        QTest::mouseClick(editor, Qt::LeftButton, {}, ViewPointOfCell(column, 1));
        editor->Frame();
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        editor->Frame();
    };
    paintAndSave(2);
    EXPECT_EQ(host.BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(editor->windowTitle(), "astronaut-240x160 - Map editor");  // saved
    const std::string saved = dir.Read("astronaut-240x160.map.c");
    EXPECT_NE(saved.find("const unsigned short astronaut_240x160_map["), std::string::npos);
    EXPECT_EQ(saved.find("astronaut-240x160_map"), std::string::npos);
    EXPECT_EQ(host.notices,
              std::vector<std::string>{"C name of astronaut-240x160: astronaut_240x160"});
    EXPECT_EQ(BannerText(), "C name of astronaut-240x160: astronaut_240x160");

    // The file holds an identifier now: the next save says nothing more.
    paintAndSave(5);
    EXPECT_EQ(host.BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(MapOnDisk()[1 * 8 + 5], 6u);
}
