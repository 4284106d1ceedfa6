// The desktop killed with SIGKILL in the middle of editing a map, then started again: its
// question about the unsaved changes is answered Yes in the real box, and the edit is back in
// the map file.
//
// The session to kill is this test program started again (RecoveryKillChild, which runs only
// when the parent names its folder): the real main window and editor window on the offscreen
// platform, the map painted with the mouse, and the window's own timer driving the frames that
// write the recovery copy. Nothing of it runs after the kill.
// The editor object names a member `slots`, which Qt defines away: it comes before Qt.
#include "editor/editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_commands.h"
#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/recovery.h"
#include "formats/element_files.h"
#include "gui/desktop_host.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/main_window.h"
#include "gui/project_tree.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/wait_for_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr char kChildFolder[] = "TESSELLATRIX_RECOVERY_CHILD";
// Column 2 of row 1 of the 8 x 4 map, painted with block kPainted.
constexpr size_t kTarget = 1 * 8 + 2;
constexpr uint32_t kPainted = 5;

// Eight different tiles in a row, four rows: an 8 x 4 map of 8 x 8 blocks.
uint32_t EightTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}

QPoint CellCentre(int column, int row) {
    const EditorLayout layout = CurrentLayout();
    const MapPlane& plane = CurrentEditor().Active();
    return {layout.viewLeft + column * plane.cellWidth + plane.cellWidth / 2,
            layout.viewTop + row * plane.cellHeight + plane.cellHeight / 2};
}

std::vector<uint32_t> MapCells(int element) {
    PaletteEntries palette{};
    std::vector<uint32_t> tiles, cells;
    EXPECT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells, Project[element]).read);
    return cells;
}

// This program again, running only the child test, in `folder`; its output goes to `log`.
pid_t StartChild(const fs::path& folder, const fs::path& log) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RecoveryKillChild.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The child inherits the environment (the offscreen platform among it) with its folder.
    ::setenv(kChildFolder, folder.c_str(), 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    ::unsetenv(kChildFolder);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

// The session that is killed: the desktop's start-up, the editor opened with the panel's Edit,
// one cell painted, then the event loop until the kill (at most 30 seconds).
TEST(RecoveryKillChild, PaintsInTheEditorUntilKilled) {
    const char* folder = std::getenv(kChildFolder);
    if (!folder) {
        GTEST_SKIP() << "started by RecoveryAfterSigkill";
    }
    DialogTestApp();
    InstallDialogHooks();
    fs::current_path(folder);
    StartDesktopSession({"game.kpj"});
    Settings.editor.recoveryInterval = 300;
    const int map = FindElement(TYPE_MAP, "hero");
    ASSERT_GE(map, 0);
    MainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Start();
    window.Tree()->setCurrentItem(window.Tree()->ItemOf(map));
    QTest::mouseClick(window.Panel()->EditButton(), Qt::LeftButton);
    EditorWindow* editor = window.Editor();
    ASSERT_NE(editor, nullptr);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->Frame();
    // The pattern as a click in the panel chooses it; the painting is the window's own.
    CurrentEditor().currentPattern = kPainted;
    QTest::mouseClick(editor, Qt::LeftButton, {}, CellCentre(2, 1));
    ASSERT_EQ(CurrentEditor().Active().cells[kTarget], kPainted);
    QTest::qWait(30000);
    ADD_FAILURE() << "not killed";
}

TEST(RecoveryAfterSigkill, TheDesktopAsksAndRestoresTheEditOfTheKilledSession) {
    ScratchFolder dir;
    dir.Enter();
    SetProjectPath((dir / "game.kpj").string());
    WritePng(dir / "hero.png", 64, 32, EightTiles);
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
    ASSERT_TRUE(SaveProject(ProjectPath));
    const int map = FindElement(TYPE_MAP, "hero");
    ASSERT_GE(map, 0);
    const std::string mapFile = Project[map].file;
    const std::vector<uint32_t> before = MapCells(map);
    ASSERT_EQ(before.size(), 32u);
    ASSERT_NE(before[kTarget], kPainted);
    const std::string original = dir.Read(mapFile);

    // Beside the project folder, so that the folder holds only what the program writes.
    const fs::path log = dir.path().string() + ".child.log";
    const pid_t child = StartChild(dir.path(), log);
    ASSERT_GT(child, 0);
    const fs::path index =
        dir / kRecoveryFolder / (fs::path(mapFile).filename().string() + ".index");
    const bool copied = WaitForFile(index, std::chrono::seconds(25));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string childOutput = dir.Read(log.string());
    fs::remove(log);
    ASSERT_TRUE(copied) << "the session wrote no recovery copy:\n" << childOutput;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(dir.Read(mapFile), original);

    // Started again with the desktop's own host: the real box, answered Yes.
    DialogTestApp();
    DesktopHost host;
    SetHost(&host);
    QString title, text;
    WhenShown("QMessageBox", [&title, &text](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        title = box->windowTitle();
        text = box->text();
        box->grab().save(QCoreApplication::applicationDirPath() +
                         "/screenshots/recovery_question.png");
        box->button(QMessageBox::Yes)->click();
    });
    StartDesktopSession({(dir / "game.kpj").string()});
    SetHost(&TestHost());
    EXPECT_EQ(title, "Unsaved changes found");
    EXPECT_TRUE(text.contains("hero (" + QString::fromStdString(mapFile) + "), copied "))
        << text.toStdString();
    EXPECT_FALSE(fs::exists(dir / kRecoveryFolder));
    std::vector<uint32_t> painted = before;
    painted[kTarget] = kPainted;
    EXPECT_EQ(MapCells(FindElement(TYPE_MAP, "hero")), painted);
}
