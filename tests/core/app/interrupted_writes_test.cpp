// The desktop opening a project whose folder holds the journal of a killed run: the set is
// settled before the project is read, unless another run holds the folder (its own set).
#include "app/interrupted_writes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "app/window_commands.h"
#include "base/write_journal.h"
#include "project/elements.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// A run killed after its commit record, before it renamed the project: the new project lists a
// palette that the old one does not.
class KilledBeforeTheProjectRename : public testing::Test {
  protected:
    void SetUp() override {
        const std::string place = folder.path().string();
        folder.Write("game.kpj", "#Fichier de projet Tessellatrix\r\n");
        const std::string newProject =
            "#Fichier de projet Tessellatrix\r\n .section files\r\n  Element: art\r\n"
            "  Type: palette\r\n  File: art.pal.c\r\n  End\r\n";
        folder.Write(".game.kpj.Killed", newProject);
        WriteJournal journal;
        int error = 0;
        ASSERT_TRUE(journal.Open(place, error));
        const std::string records =
            AnnouncedRecord(place + "/game.kpj", place) +
            ReplacementRecord({0, place + "/.game.kpj.Killed", place + "/game.kpj", "",
                               newProject.size(), ContentHash(newProject)},
                              place) +
            CommitRecord();
        ASSERT_TRUE(journal.Append(records, true, error));
    }
    std::string Project() const { return (folder / "game.kpj").string(); }
    ScratchFolder folder;
};
}  // namespace

TEST_F(KilledBeforeTheProjectRename, TheDesktopFinishesTheSetBeforeItReadsTheProject) {
    StartDesktopSession({Project()});
    EXPECT_FALSE(fs::exists(folder / kWriteJournalName));
    EXPECT_FALSE(fs::exists(folder / ".game.kpj.Killed"));
    EXPECT_GE(FindElement(TYPE_PALETTE, "art"), 0);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "Interrupted run: A run that was stopped while it replaced a set of files had "
                  "written all of them: the set is now complete (game.kpj)."});
}

TEST_F(KilledBeforeTheProjectRename, AJournalOfARunAtWorkInTheFolderIsLeftToIt) {
    // Another run holds the folder's lock: the journal is that run's own.
    int other = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    SettleInterruptedWrites(Project());
    ::close(other);
    EXPECT_TRUE(fs::exists(folder / kWriteJournalName));
    EXPECT_TRUE(fs::exists(folder / ".game.kpj.Killed"));
    EXPECT_TRUE(TestHost().boxes.empty());
}
