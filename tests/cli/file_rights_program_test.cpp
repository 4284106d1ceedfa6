// Files the person may not write stay as they are, as cp leaves them: the real program run as an
// ordinary user (root may write anything) over a read-only C file or project file.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/ordinary_user.h"
#include "support/scratch_folder.h"

namespace {
uint32_t Stripes(int x, int /*y*/) {
    return x < 8 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
}

class FileRightsProgram : public testing::Test {
  protected:
    void SetUp() override {
        if (std::string why = HandFolderTo(user, folder.path()); !why.empty()) {
            GTEST_SKIP() << why;
        }
        if (CommandAsUser(user, TESSELLATRIX_BINARY, {}).empty()) {
            GTEST_SKIP() << "setpriv is needed to run the program as uid " << user.uid;
        }
        if (RunAsUser({"--version"}).status != 0) {
            GTEST_SKIP() << "uid " << user.uid << " cannot run " << TESSELLATRIX_BINARY;
        }
        for (const char* image : {"hero.png", "villain.png"}) {
            WritePng(folder / image, 16, 8, Stripes);
            GiveFileTo(user, folder / image, 0644);
        }
    }
    ProgramResult RunAsUser(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = CommandAsUser(user, TESSELLATRIX_BINARY, arguments);
        std::vector<std::string> rest(command.begin() + 1, command.end());
        return RunProgramFile(command.front(), rest, folder.path());
    }
    ProgramResult Run(const std::string& command) { return RunAsUser({"game.kpj", command}); }

    OrdinaryUser user = TestUser();
    ScratchFolder folder;
};
}  // namespace

TEST_F(FileRightsProgram, AConversionOverAReadOnlyFileFailsAndKeepsEveryFile) {
    ProgramResult first = Run("-tset src=hero col=16 +16c");
    ASSERT_EQ(first.status, 0) << first.err;
    GiveFileTo(user, folder / "hero.til.c", 0444);
    // A file of that name that is no element yet.
    folder.Write("villain.til.c", "// mine\n");
    GiveFileTo(user, folder / "villain.til.c", 0444);
    const auto before = Snapshot(folder.path());

    ProgramResult again = Run("-tset src=hero col=256 -16c");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("Error: Unable to save the file hero.til.c. Permission denied."),
              std::string::npos)
        << again.err;
    ProgramResult villain = Run("-tset src=villain col=16 +16c");
    EXPECT_EQ(villain.status, 1);
    EXPECT_NE(villain.err.find("Unable to save the file villain.til.c. Permission denied."),
              std::string::npos)
        << villain.err;

    // The tileset, its palette and map, the stray file and the project are all as they were:
    // no element was added.
    EXPECT_EQ(Snapshot(folder.path()), before);
    EXPECT_EQ(ProjectElements(FileText(folder / "game.kpj")),
              (std::vector<std::string>{"hero:tileset:hero.til.c", "hero:palette:hero.pal.c",
                                        "hero:map:hero.map.c"}));
}

TEST_F(FileRightsProgram, AReadOnlyProjectIsNotReplaced) {
    ASSERT_EQ(Run("-tset src=hero col=16 +16c").status, 0);
    GiveFileTo(user, folder / "game.kpj", 0444);
    const std::string project = FileText(folder / "game.kpj");

    ProgramResult result = Run("convert.shades 16");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("game.kpj. Permission denied."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Error: Unable to save the file "), std::string::npos) << result.err;
    EXPECT_EQ(FileText(folder / "game.kpj"), project);
}
