// "tessellatrix PROJECT --edit NAME", run as a file manager or a Makefile `edit` target runs it:
// the real program opens its desktop on the offscreen platform with the map editor on that map
// (the map's companion script, which the editor runs as it opens the map, leaves a mark), and
// "--edit" without a name is refused before any window is needed.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"
#include "support/wait_for_file.h"

namespace {
const char kNeedsAName[] =
    "Error: --edit needs the name of a map or list element of the project: tessellatrix "
    "PROJECT --edit NAME\n";

uint32_t FourTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y % 8, 8);
}
}  // namespace

TEST(EditOption, WithoutANameItIsRefusedBeforeAnyWindow) {
    ScratchFolder folder;
    // No display: the refusal comes before the desktop would say it has none.
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"game.kpj", "--edit"}, {"--edit"}}) {
        ProgramResult result = RunTessellatrix(words, folder.path(), noDisplay);
        EXPECT_EQ(result.status, 1) << words.size();
        EXPECT_EQ(result.err, kNeedsAName);
        EXPECT_EQ(result.out, "");
        // Nothing ran: no project was made.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(EditOption, TheDesktopOpensWithTheEditorOnThatMap) {
    if (!TESSELLATRIX_HAVE_GUI) {
        GTEST_SKIP() << "built without the desktop";
    }
    ScratchFolder folder;
    WritePng(folder / "my hero.png", 32, 16, FourTiles);
    WritePng(folder / "other.png", 16, 16, FourTiles);
    ProgramResult converted =
        RunTessellatrix({"game.kpj", "-tset src=\"my hero\":-tset src=other"}, folder.path());
    ASSERT_EQ(converted.status, 0) << converted.err;
    // Each map's companion script marks its opening.
    folder.Write("my hero.map.spt", "exec \"touch hero-opened\"\n");
    folder.Write("other.map.spt", "exec \"touch other-opened\"\n");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    const std::filesystem::path log = folder.path().string() + ".err";
    const pid_t program = StartTessellatrix(
        {"game.kpj", "--edit", "my", "hero"}, folder.path(), log,
        {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (folder / "runtime").string()});
    ASSERT_GT(program, 0);
    const bool opened = WaitForFile(folder / "hero-opened", std::chrono::seconds(30));
    // The desktop is still running, the editor open: it ends only when the person closes it.
    int status = 0;
    const bool running = ::waitpid(program, &status, WNOHANG) == 0;
    ::kill(program, SIGKILL);
    ::waitpid(program, &status, 0);
    const std::string errors = folder.Read(log.string());
    std::filesystem::remove(log);
    EXPECT_TRUE(opened) << errors;
    EXPECT_TRUE(running) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "other-opened"));
    EXPECT_EQ(errors.find("Error"), std::string::npos) << errors;
}
