// The home trash both hosts use: found or made where the XDG rules put it, never in the project's
// folder, and a person asked before a file is deleted for good when there is none.
#include "base/trash.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/console_host.h"
#include "support/home_environment.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Gives the permission bits alone, or 0 when the folder cannot be read, which matches none of the
// modes expected below.
mode_t Mode(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Every entry under folder, by path relative to it.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    // Directory iteration has no fixed order, so the names are sorted to compare equal from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

// An unset, an empty and a relative data home all lead to .local/share below the home folder; only
// an absolute one is used as given.
TEST(Trash, TheHomeTrashIsFoundOrMadeWhereTheXdgRulesPutIt) {
    ScratchFolder dir;
    // Makes the scratch folder current, so a wrongly used "relative/data" would appear in it and
    // be caught by the last check.
    dir.Enter();
    const std::string home = (dir / "home").string();
    fs::create_directory(home);
    struct Case {
        std::optional<std::string> dataHome;
        fs::path trash;
    } cases[] = {
        {std::nullopt, dir / "home/.local/share/Trash"},  // no ~/.local/share yet
        {(dir / "data").string(), dir / "data/Trash"},
        {"", dir / "home/.local/share/Trash"},
        {"relative/data", dir / "home/.local/share/Trash"},  // ignored, not made here
    };
    for (const Case& c : cases) {
        HomeEnvironment environment(home, c.dataHome);
        std::optional<fs::path> trash = FindHomeTrash();
        ASSERT_TRUE(trash) << c.trash;
        EXPECT_EQ(*trash, c.trash);
        EXPECT_TRUE(fs::is_directory(c.trash / "files")) << c.trash;
        EXPECT_TRUE(fs::is_directory(c.trash / "info")) << c.trash;
        EXPECT_EQ(Mode(c.trash), 0700u) << c.trash;
    }
    // The parent folders made on the way are private to the user too, not just the trash itself.
    EXPECT_EQ(Mode(dir / "home/.local"), 0700u);
    EXPECT_FALSE(fs::exists(dir / "relative"));
}

TEST(Trash, TheConsoleHostMovesFilesIntoTheHomeTrashNotIntoTheProject) {
    ScratchFolder dir;
    dir.Write("project/hero.til.c", "tiles");
    dir.Write("project/other/hero.til.c", "more tiles");
    fs::create_directory(dir / "home");
    HomeEnvironment environment((dir / "home").string(), std::nullopt);
    // The files are passed by relative names, while the info file has to record an absolute path
    // to be of use from elsewhere.
    fs::current_path(dir / "project");

    ConsoleHost host;
    ASSERT_TRUE(host.MoveToTrash("hero.til.c"));
    // Same file name as the first, from another folder: it must not overwrite the one in the
    // trash, so it is stored as hero.til.c.2, and its info file takes the same changed name.
    ASSERT_TRUE(host.MoveToTrash("other/hero.til.c"));
    // Just the emptied subfolder remains, so no trash folder was made inside the project.
    EXPECT_EQ(Listing(dir / "project"), std::vector<std::string>{"other"});
    const fs::path trash = dir / "home/.local/share/Trash";
    EXPECT_EQ(dir.Read("home/.local/share/Trash/files/hero.til.c"), "tiles");
    EXPECT_EQ(dir.Read("home/.local/share/Trash/files/hero.til.c.2"), "more tiles");
    std::string info = dir.Read("home/.local/share/Trash/info/hero.til.c.2.trashinfo");
    EXPECT_NE(info.find("[Trash Info]\nPath=" + (dir / "project/other/hero.til.c").string()),
              std::string::npos)
        << info;
    // The date depends on when the test runs, so only the presence of its line is checked.
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
}

TEST(Trash, WithoutATrashThePersonIsAskedBeforeTheFileIsDeletedForGood) {
    ScratchFolder dir;
    dir.Enter();
    dir.Write("hero.til.c", "tiles");
    dir.Write("not-a-folder", "");  // HOME is a file: nothing can be made below it
    HomeEnvironment environment((dir / "not-a-folder").string(), std::nullopt);
    std::string problem;
    // The lookup reports failure through its result and does not ask anything itself; the question
    // is left to MoveToTrash.
    EXPECT_FALSE(FindHomeTrash(&problem));
    const std::string question =
        "Question: There is no trash to move the file hero.til.c to: the folder " +
        (dir / "not-a-folder/.local/share/Trash/files").string() +
        " cannot be made (Not a directory).\nDo you want to delete the file for good?";

    ConsoleHost host;
    // ConsoleHost puts its question through the shared host, which is the recording one here, so
    // the answers are queued there: No for the first call, Yes for the second.
    TestHost().answers = {MsgAnswer::No, MsgAnswer::Yes};
    EXPECT_FALSE(host.MoveToTrash("hero.til.c"));
    EXPECT_EQ(dir.Read("hero.til.c"), "tiles");
    // Deleting for good after a Yes counts as success, just like a move to the trash.
    EXPECT_TRUE(host.MoveToTrash("hero.til.c"));
    EXPECT_FALSE(fs::exists(dir / "hero.til.c"));
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().BoxLines()[0], question);
    EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);  // No
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Warning);
    // Neither call left a substitute trash folder behind in the current folder.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"not-a-folder"});
}
