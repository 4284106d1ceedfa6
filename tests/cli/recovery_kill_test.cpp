// The program killed with SIGKILL in the middle of editing a map: the recovery copy it left is
// reported by the real program's batch run (which restores nothing) and restored by the next
// desktop start once the question is answered.
//
// The editing session runs in a child process with the desktop's own engine start-up
// (StartDesktopSession), the editor opened on the map and its frames ticking as the window's
// timer ticks them; the child is then killed, so nothing of it runs after the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/window_commands.h"
#include "base/settings.h"
#include "cli/run_program.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/recovery.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/wait_for_file.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kEdited = 6;

// A project with one 8 x 8 map of 8 x 8 blocks, every cell 1.
void WriteProject(const ScratchFolder& folder) {
    int mode = GBA_MODE_8BIT;
    Element palette = MakeElement(TYPE_PALETTE, "tiles_pal", "tiles.pal.c");
    std::vector<uint32_t> colours(256, 0xFF000000u);
    ASSERT_TRUE(GbaSavePalette(FormatOf(mode), palette, colours));
    Element tileset = MakeElement(TYPE_TILESET, "tiles", "tiles.til.c");
    std::vector<uint32_t> pixels(8 * 64, 1);
    ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, 8, 8), tileset, &palette, pixels, 8));
    Element map = MakeElement(TYPE_MAP, "ground", "ground.map.c");
    std::vector<uint32_t> cells(64, 1);
    ASSERT_TRUE(GbaSaveMap(FormatOf(mode), map, &tileset, cells, 8, 8));
    AppendElement(tileset);
    AppendElement(map);
    ASSERT_TRUE(SaveProject((folder / "p.kpj").string()));
}

// The child: the desktop's start-up, the editor on the map, one edit, then frames every 10 ms
// until it is killed (or, should the parent be gone, for at most 30 seconds).
[[noreturn]] void EditUntilKilled() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    StartDesktopSession({"p.kpj"});
    Settings.editor.recoveryInterval = 200;
    if (!OpenEditor(1)) {
        ::_exit(2);
    }
    MapEditor& editor = CurrentEditor();
    editor.planes[0].cells[9] = kEdited;
    PushUndo(0);
    for (uint64_t tick = 0; tick < 30000; tick += 10) {
        EditorFrame(tick, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(3);
}

TEST(RecoveryAfterSigkill, TheEditOfTheKilledProgramIsRestoredAfterTheQuestion) {
    ScratchFolder folder;
    folder.Enter();
    WriteProject(folder);
    const std::string original = folder.Read("ground.map.c");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EditUntilKilled();
    }
    const fs::path index = folder / kRecoveryFolder / "ground.map.c.index";
    const bool copied = WaitForFile(index, std::chrono::seconds(20));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(copied) << "no recovery copy was written";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(folder.Read("ground.map.c"), original);

    // The real program in a batch run: it says where the copy is and restores nothing.
    ProgramResult batch = RunTessellatrix({"p.kpj", "system.maxObjects 1024"}, folder.path());
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_NE(batch.err.find("Unsaved changes found: Recovery copies of unsaved map editor "
                             "changes exist in " +
                             (folder / kRecoveryFolder).string() + ": ground (ground.map.c)"),
              std::string::npos)
        << batch.err;
    EXPECT_EQ(folder.Read("ground.map.c"), original);

    // The desktop starts again on the project and the person answers Yes.
    TestHost().answers = {MsgAnswer::Yes};
    StartDesktopSession({(folder / "p.kpj").string()});
    ASSERT_EQ(TestHost().boxes.size(), 1u) << ::testing::PrintToString(TestHost().BoxLines());
    EXPECT_EQ(TestHost().boxes[0].title, "Unsaved changes found");
    EXPECT_FALSE(fs::exists(folder / kRecoveryFolder));
    PaletteEntries palette{};
    std::vector<uint32_t> tiles, cells;
    ASSERT_TRUE(LoadMap(CurrentElementFormat(), &palette, tiles, cells, Project[1]).read);
    ASSERT_EQ(cells.size(), 64u);
    EXPECT_EQ(cells[9], kEdited);
    EXPECT_EQ(cells[8], 1u);
}
}  // namespace
