// Screenshots of the main window on a real X server (Xvfb), for people to look at: a tileset, a
// map and a palette preview, the tilemap form, and the map editor (two planes with the grid, hex
// mode, the bits window, the specimen window), written to screenshots/ beside the test program. The
// test starts itself again under xvfb-run; without Xvfb or ImageMagick it is skipped. The editor's
// header comes before Qt's, whose keyword macros would break its member names.
#include "editor/editor.h"

#include "gui/editor/editor_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/options_pages.h"
#include "gui/editor/specimen_window.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/preview_view.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_path.h"
#include "script/script_runner.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
const char kUnderX[] = "TESSELLATRIX_SCREENSHOTS_UNDER_X";
void Shoot(const QString& name);
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 720;

QString ShotFolder() {
    return QCoreApplication::applicationDirPath() + "/screenshots";
}

const char* kShots[] = {"main-tileset.png",          "main-map.png",
                        "main-palette.png",          "main-tilemap-form.png",
                        "main-progress.png",         "editor-screen.png",
                        "options-advanced.png",      "editor-screen-planes-grid.png",
                        "editor-screen-hex.png",     "editor-screen-bits.png",
                        "editor-screen-specimen.png"};

// Forwards progress to the window, as the desktop host does, and takes one screenshot while
// the work runs.
class ShootingHost : public RecordingHost {
  public:
    MainWindow* window = nullptr;
    int reports = 0;
    bool Progress(const std::string& what, long long done, long long total) override {
        bool go = window->ReportProgress(what, done, total);
        if (reports++ == 2) {
            Shoot(kShots[4]);
        }
        return go;
    }
};

// A small level: sky, hills, a brick ground and a few coins; tiles repeat, so the tileset is
// much smaller than the picture.
uint32_t Scene(int x, int y) {
    if (y >= 128) {
        bool mortar = y % 8 == 0 || (x + (y / 8 % 2) * 4) % 8 == 0;
        return mortar ? Rgb(96, 48, 24) : Rgb(200, 96, 40);
    }
    int hill = 100 + static_cast<int>(18 * std::sin(x / 24.0));
    if (y >= hill) {
        return (x / 8 + y / 8) % 2 ? Rgb(40, 160, 56) : Rgb(56, 184, 72);
    }
    int cx = x % 48 - 24, cy = y - 60;
    if (cx * cx + cy * cy < 36) {
        return Rgb(248, 216, 32);
    }
    return Rgb(96, 160 + y / 8 * 4, 248);
}

// Clouds and bushes over the mask colour: a plane that lets the one below show through.
uint32_t Decoration(int x, int y) {
    int cx = x % 96 - 48, cy = y - 40;
    if (cx * cx / 4 + cy * cy < 120) {
        return Rgb(248, 248, 248);
    }
    int bx = (x + 40) % 128 - 64, by = y - 124;
    if (y < 128 && bx * bx + by * by * 4 < 300) {
        return Rgb(24, 120, 40);
    }
    return Rgb(255, 0, 254);
}

void Shoot(const QString& name) {
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(20);
    }
    QProcess import;
    import.start("import", {"-window", "root", ShotFolder() + "/" + name});
    ASSERT_TRUE(import.waitForFinished(20000));
    EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
}
}  // namespace

TEST(Screenshots, MainWindowUnderXvfb) {
    if (qEnvironmentVariableIsSet(kUnderX)) {
        GTEST_SKIP() << "this is the run under Xvfb";
    }
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty() ||
        QStandardPaths::findExecutable("import").isEmpty()) {
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
    }
    DialogTestApp();
    std::filesystem::create_directories(ShotFolder().toStdString());
    for (const char* shot : kShots) {
        std::filesystem::remove((ShotFolder() + "/" + shot).toStdString());
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kUnderX, "1");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    run.setProcessEnvironment(environment);
    run.start("xvfb-run",
              {"-a", "-s", QString("-screen 0 %1x%2x24").arg(kScreenWidth).arg(kScreenHeight),
               QCoreApplication::applicationFilePath(), "--gtest_filter=Screenshots.Take"});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString()
                                 << run.readAllStandardError().toStdString();
    for (const char* shot : kShots) {
        QImage image(ShotFolder() + "/" + shot);
        EXPECT_EQ(image.size(), QSize(kScreenWidth, kScreenHeight)) << shot;
    }
}

namespace {
// Runs a frame now and shoots the screen.
void ShootFrame(EditorWindow* editor, const char* name) {
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    Shoot(name);
}

// The editor with a second plane and the grid, in hex mode, with the bits window, and with the
// second plane's pieces in the specimen, one of them picked and painted.
void ShootEditorViews(EditorWindow* editor, const ScratchFolder& dir) {
    WritePng(dir / "decor.png", 384, 160, Decoration);
    ASSERT_TRUE(RunConversionCommand("-tset src=decor.png col=16 +16c"));
    ASSERT_EQ(AddBackground(FindElement(TYPE_MAP, "decor")), OPEN_DONE);
    // The active plane is drawn over the others: the decoration, over the level.
    QTest::keyClick(editor, Qt::Key_2, Qt::ControlModifier);
    Settings.editor.Grid = 1;
    ShootFrame(editor, kShots[7]);

    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    editor->setFocus();
    ShootFrame(editor, kShots[8]);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    Settings.editor.Grid = 0;

    ExecuteStatement("bits.show");
    ExecuteStatement("bits.move 810, 0");
    ShootFrame(editor, kShots[9]);
    ExecuteStatement("bits.show");  // shown, so this hides it
    editor->Frame();

    // The decoration's own pieces in the specimen: a cloud picked there and painted twice over
    // the hills.
    ExecuteStatement("specimen.addmap 2");
    ExecuteStatement("specimen.move 212, 180, 810, 0");
    QTest::keyClick(editor, Qt::Key_2, Qt::ControlModifier);
    editor->Frame();
    SpecimenWindow* specimen = editor->Specimen();
    ASSERT_TRUE(specimen->isVisible());
    const auto cell = [](QPoint origin, int column, int row) {
        return origin + QPoint(column * 8 + 4, row * 8 + 4);
    };
    QTest::mousePress(specimen, Qt::LeftButton, {}, cell({0, 0}, 3, 3));
    QTest::mouseMove(specimen, cell({0, 0}, 8, 6));
    QTest::mouseRelease(specimen, Qt::LeftButton, {}, cell({0, 0}, 8, 6));
    const QPoint view(CurrentLayout().viewLeft, CurrentLayout().viewTop);
    QTest::mousePress(editor, Qt::LeftButton, {}, cell(view, 1, 11));
    QTest::mouseMove(editor, cell(view, 12, 14));
    QTest::mouseRelease(editor, Qt::LeftButton, {}, cell(view, 12, 14));
    const MapPlane& decor = CurrentEditor().planes[1];
    EXPECT_TRUE(CurrentEditor().clipboard.picked);
    EXPECT_EQ(decor.cells[size_t(11 * decor.widthCells + 7)],
              decor.cells[size_t(3 * decor.widthCells + 3)]);
    ShootFrame(editor, kShots[10]);
    // Left unsaved: the close asks, and the answer is No.
    TestHost().answers.push_back(MsgAnswer::No);
}
}  // namespace

TEST(Screenshots, Take) {
    if (!qEnvironmentVariableIsSet(kUnderX)) {
        GTEST_SKIP() << "runs under Xvfb only, started by MainWindowUnderXvfb";
    }
    DialogTestApp();
    InstallDialogHooks();
    ScratchFolder dir;
    dir.Enter();
    SetProjectPath((dir / "level.kpj").string());
    WritePng(dir / "level.png", 384, 160, Scene);
    ASSERT_TRUE(RunConversionCommand("-tset src=level.png col=16 +16c"));

    MainWindow window;
    window.move(0, 0);
    window.resize(kScreenWidth, kScreenHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Start();
    ProjectTree* tree = window.Tree();
    // Each with the pointer over a block, so the information and the magnified block show.
    struct Shot {
        ElementType type;
        const char* file;
        QPoint pointer;
    } records[] = {{TYPE_TILESET, kShots[0], {84, 4}},
                   {TYPE_MAP, kShots[1], {26, 62}},
                   {TYPE_PALETTE, kShots[2], {90, 6}}};
    for (const Shot& shot : records) {
        tree->setCurrentItem(tree->ItemOf(FindElement(shot.type, "level")));
        window.Panel()->Preview()->PointAt(shot.pointer.x(), shot.pointer.y());
        Shoot(shot.file);
    }
    tree->setCurrentItem(tree->CategoryItem(TYPE_TILESET));
    // The form as a person fills it in: an image and the three files it gives.
    if (QWidget* form = window.Panel()->Form()) {
        const char* fields[][2] = {{"source", "title.png"},
                                   {"tilesetFile", "title.til.c"},
                                   {"paletteFile", "title.pal.c"},
                                   {"mapFile", "title.map.c"}};
        for (const auto& [name, text] : fields) {
            if (auto* edit = form->findChild<QLineEdit*>(name)) {
                edit->setText(text);
            }
        }
    }
    Shoot(kShots[3]);

    // A conversion into 16 banks of a picture of many colours, shot while it runs.
    WritePng(dir / "many.png", 256, 256, [](int x, int y) {
        return Rgb((x * 7 + y * 3) % 256, (x * y / 64) % 256, (y * 5 + x / 3) % 256);
    });
    if (QWidget* form = window.Panel()->Form()) {
        const char* fields[][2] = {{"source", "many.png"},
                                   {"tilesetFile", "many.til.c"},
                                   {"paletteFile", "many.pal.c"},
                                   {"mapFile", "many.map.c"},
                                   {"colours", "255"}};
        for (const auto& [name, text] : fields) {
            if (auto* edit = form->findChild<QLineEdit*>(name)) {
                edit->setText(text);
            }
        }
        ShootingHost host;
        host.window = &window;
        SetHost(&host);
        window.Panel()->Confirm();
        SetHost(&TestHost());
        EXPECT_GT(host.reports, 2);
    }

    // The map editor opened from the panel's "Edit", and the options dialog's advanced page.
    tree->setCurrentItem(tree->ItemOf(FindElement(TYPE_MAP, "level")));
    QTest::mouseClick(window.Panel()->EditButton(), Qt::LeftButton);
    EditorWindow* editor = window.Editor();
    ASSERT_NE(editor, nullptr);
    editor->move(0, 0);
    editor->resize(800, 560);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    Shoot(kShots[5]);
    ShootEditorViews(editor, dir);
    editor->close();

    OptionsDialogWidget options;
    options.move(0, 0);
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    if (auto* tabs = options.findChild<QTabWidget*>()) {
        tabs->setCurrentIndex(1);
    }
    if (auto* advanced = options.findChild<QPushButton*>("advanced")) {
        advanced->click();
    }
    Shoot(kShots[6]);
    options.hide();
    window.hide();
}
