// The real batch program converting into a project that an offscreen window has open: the window
// notices, reads the project again or asks, and neither side loses the other's elements; the
// batch run and the window's saves take turns on the folder's lock.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/batch_lock.h"
#include "app/outside_changes.h"
#include "app/window_commands.h"
#include "base/file_io.h"
#include "base/write_hooks.h"
#include "cli/run_program.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "gui/desktop_fixture.h"
#include "gui/desktop_host.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/long_work.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
uint32_t Tiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y, 8);
}

// The names of the records in the project file on disk.
std::vector<std::string> NamesOnDisk(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const Element& record : ProjectElementsOf(TextFromFile(folder.Read("game.kpj")))) {
        names.push_back(record.name);
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class OutsideChangesGui : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The project as make left it: hero converted and saved.
        WritePng(dir / "hero.png", 16, 8, Tiles);
        WritePng(dir / "boss.png", 24, 8, Tiles);
        WritePng(dir / "mine.png", 8, 8, Tiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
        ASSERT_TRUE(SaveProject(ProjectPath));
        StartMainWindow();
    }

    // make's rule: the real program converting boss.png into the project.
    void ConvertBossInAnotherRun() {
        ProgramResult run = RunTessellatrix({"game.kpj", "-tset src=boss.png"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
    }

    bool Shown(const std::string& name) {
        const int index = FindElement(TYPE_TILESET, name);
        return index >= 0 && window->Tree()->ItemOf(index) != nullptr;
    }
};

TEST_F(OutsideChangesGui, AProjectWithoutChangesHereIsReadAgainAndShowsTheNewElement) {
    ConvertBossInAnotherRun();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown("boss"); }, 5000));
    EXPECT_TRUE(Shown("hero"));
    // The file the watch was set on was replaced by a rename: the next run is seen as well.
    ProgramResult again = RunTessellatrix({"game.kpj", "-tset src=mine.png"}, dir.path());
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown("mine"); }, 5000));
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_FALSE(ProjectChangedSinceSaved());

    // Closing saves nothing over it that would lose the batch run's work.
    ASSERT_TRUE(CloseRequest());
    const std::vector<std::string> names = NamesOnDisk(dir);
    for (const char* name : {"hero", "boss", "mine"}) {
        EXPECT_TRUE(Holds(names, name)) << name;
    }
}

TEST_F(OutsideChangesGui, TheShownPreviewIsDrawnFromTheNewFile) {
    window->Tree()->setCurrentItem(window->Tree()->ItemOf(FindElement(TYPE_TILESET, "hero")));
    ASSERT_TRUE(window->Panel()->Facts()->text().startsWith("2 tiles"));
    WritePng(dir / "hero.png", 32, 8, Tiles);  // the artist's new hero: four tiles
    ProgramResult run = RunTessellatrix({"game.kpj", "-tset src=hero.png"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return window->Panel()->Facts()->text().startsWith("4 tiles"); }, 5000))
        << window->Panel()->Facts()->text().toStdString();
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(OutsideChangesGui, ChangesHereAreAskedAboutAndNeitherSideLosesItsElements) {
    // The window's own conversion: elements and files that the project file does not hold yet.
    ASSERT_TRUE(RunConversionCommand("-tset src=mine.png"));
    ASSERT_TRUE(ProjectChangedSinceSaved());
    TestHost().answers = {MsgAnswer::No};  // keep mine, save over theirs
    ConvertBossInAnotherRun();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown("boss"); }, 5000));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Question");
    EXPECT_EQ(TestHost().boxes[0].text, ProjectChangedQuestion(ProjectPath));
    EXPECT_TRUE(Shown("mine"));

    ASSERT_TRUE(SaveProjectCommand());
    const std::vector<std::string> names = NamesOnDisk(dir);
    for (const char* name : {"hero", "mine", "boss"}) {
        EXPECT_TRUE(Holds(names, name)) << name;
        for (const char* extension : {".til.c", ".pal.c", ".map.c"}) {
            EXPECT_TRUE(fs::exists(dir / (std::string(name) + extension))) << name << extension;
        }
    }
    EXPECT_EQ(TestHost().boxes.size(), 1u);  // the save did not ask again
}

TEST_F(OutsideChangesGui, AMapModifiedInTheEditorIsAskedAboutAndTheProjectWaitsForTheEditor) {
    const int map = FindElement(TYPE_MAP, "hero");
    window->EditMap(map);
    ASSERT_TRUE(window->Editor());
    MapEditor& editor = CurrentEditor();
    ASSERT_EQ(editor.planes[0].widthCells, 2);
    editor.planes[0].cells[0] = 1;
    PushUndo(0);

    WritePng(dir / "hero.png", 32, 8, Tiles);  // four tiles: a map of four cells
    TestHost().answers = {MsgAnswer::Yes};     // read it again, lose the edit
    // align=4 is saved in the project: the run rewrites the project file too (a run that
    // changes nothing in it leaves it alone).
    ProgramResult run = RunTessellatrix({"game.kpj", "-tset src=hero.png align=4"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(QTest::qWaitFor([] { return !TestHost().boxes.empty(); }, 5000));
    EXPECT_EQ(TestHost().boxes[0].text, ElementChangedQuestion("hero", "hero.map.c"));
    EXPECT_EQ(editor.planes[0].widthCells, 4);
    EXPECT_FALSE(editor.undoHistory[0].Modified());
    // The project file changed too, but its table holds the editor's planes: it waits.
    EXPECT_TRUE(FindOutsideChanges().project);

    window->Editor()->close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->Editor(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !FindOutsideChanges().project; }, 5000));
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_TRUE(Shown("hero"));
}

TEST_F(OutsideChangesGui, TheBatchRunWaitsWhileTheWindowWrites) {
    const std::string before = dir.Read("game.kpj");
    QProcess batch;
    {
        // The window is in the middle of writing the project's files.
        ProjectWriteLock writing;
        ASSERT_TRUE(writing.Held());
        batch.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        batch.start(TESSELLATRIX_BINARY, {"game.kpj", "-tset src=boss.png"});
        ASSERT_TRUE(batch.waitForStarted(5000));
        EXPECT_FALSE(batch.waitForFinished(500));
        EXPECT_EQ(dir.Read("game.kpj"), before);
        EXPECT_FALSE(fs::exists(dir / "boss.til.c"));
    }
    ASSERT_TRUE(batch.waitForFinished(10000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    EXPECT_TRUE(Holds(NamesOnDisk(dir), "boss"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Shown("boss"); }, 5000));
}
TEST_F(OutsideChangesGui, TheWindowKeepsPaintingWhileItsSaveWaitsForABatchRun) {
    // The desktop's own host: progress goes to the window's banner, progress bar and Stop.
    DesktopHost host;
    host.SetOwner(window.get());
    host.SetProgressSink([this](const std::string& what, long long done, long long total) {
        return window->ReportProgress(what, done, total);
    });
    SetHost(&host);
    ASSERT_TRUE(RunConversionCommand("-tset src=mine.png"));
    // Another process holds the folder, and lets go by itself after a while should the window
    // not paint (the test then fails instead of waiting for ever). Its command waits on the
    // pipe QProcess gives it, so that it ends with the test rather than outliving it.
    QProcess otherRun;
    otherRun.start("flock",
                   {"-o", QString::fromStdString(dir.path().string()), "timeout", "20", "cat"});
    ASSERT_TRUE(otherRun.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !BatchFolderLock(ProjectPath, [] { return false; }).Acquired(); }, 5000));
    QString shownWhileWaiting;
    bool busyWhileWaiting = false;
    QTimer::singleShot(300, [&] {
        auto* bar = window->findChild<QProgressBar*>();
        shownWhileWaiting = bar && bar->isVisible() ? bar->format() : QString();
        busyWhileWaiting = window->Work()->Busy() && window->Work()->StopButton()->isVisible();
        const std::string before = dir.Read("game.kpj");
        EXPECT_EQ(before.find("mine.til.c"), std::string::npos);  // not written yet
        otherRun.kill();
    });
    const bool saved = SaveProjectCommand();
    SetHost(&TestHost());
    otherRun.waitForFinished(5000);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_TRUE(shownWhileWaiting.startsWith("Waiting for another run of Tessellatrix"))
        << shownWhileWaiting.toStdString();
    EXPECT_TRUE(Holds(NamesOnDisk(dir), "mine"));
}
}  // namespace
