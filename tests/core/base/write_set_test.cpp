#include "base/write_set.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <set>

#include "base/file_io.h"
#include "base/write_group.h"
#include "base/write_hooks.h"
#include "base/write_journal.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace fs = std::filesystem;

namespace {
class WriteSetTest : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        folder.Write("a.c", "old a");
        folder.Write("b.c", "old b");
    }
    void TearDown() override { SetWrittenFileObserver({}); }
    // The folder's files; the journal only while it holds a set (between sets it stays, cut back
    // to its header).
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            std::string name = entry.path().filename().string();
            if (name != kWriteJournalName || JournalHoldsSet(folder.path().string())) {
                names.insert(name);
            }
        }
        return names;
    }
    // A set's files as a batch run writes them: one on its own, then a group (a conversion)
    // that writes a file of the set again and adds one.
    void WriteTheSet() {
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        EXPECT_EQ(folder.Read("a.c"), "new a");  // later steps read the new file
        WriteGroup conversion;
        ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
        ASSERT_TRUE(WriteFileSafely("c.c", "new c"));
        ASSERT_TRUE(WriteFileSafely("a.c", "newer a"));
        EXPECT_EQ(folder.Read("b.c"), "old b");  // until the group commits
        ASSERT_TRUE(conversion.Commit());
        EXPECT_TRUE(JournalHoldsSet(folder.path().string()));
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(WriteSetTest, UndoPutsEveryOldFileBackAndRemovesTheNewOnes) {
    WriteSet set;
    WriteTheSet();
    EXPECT_EQ(set.Undo(), (std::vector<std::string>{"a.c", "b.c", "c.c"}));
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(folder.Read("b.c"), "old b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(WriteSetTest, FinishKeepsEveryNewFileAndNothingElse) {
    {
        WriteSet set;
        WriteTheSet();
        set.CommitWithNextReplacement();
        ASSERT_TRUE(WriteFileSafely("game.kpj", "project"));
        EXPECT_TRUE(set.Finish());
    }
    EXPECT_EQ(folder.Read("a.c"), "newer a");
    EXPECT_EQ(folder.Read("b.c"), "new b");
    EXPECT_EQ(folder.Read("c.c"), "new c");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c", "c.c", "game.kpj"}));
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(WriteSetTest, ASetThatEndsWithoutFinishIsUndone) {
    {
        WriteSet set;
        WriteTheSet();
    }
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(WriteSetTest, AGroupWithoutASetIsASetOfItsOwn) {
    {
        WriteGroup conversion;
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        ASSERT_TRUE(WriteFileSafely("c.c", "new c"));
        EXPECT_TRUE(JournalHoldsSet(folder.path().string()));
        ASSERT_TRUE(conversion.Commit());
        EXPECT_FALSE(JournalHoldsSet(folder.path().string()));
    }
    EXPECT_EQ(folder.Read("a.c"), "new a");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c", "c.c"}));
}

TEST_F(WriteSetTest, AGroupStoppedBetweenItsRenamesPutsTheRenamedFilesBack) {
    // Memory runs out when the second file has been renamed.
    int notified = 0;
    SetWrittenFileObserver([&notified](const std::string&) {
        if (++notified == 2) {
            throw std::bad_alloc();
        }
    });
    {
        WriteGroup conversion;
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
        ASSERT_TRUE(WriteFileSafely("c.c", "new c"));
        EXPECT_THROW(conversion.Commit(), std::bad_alloc);
    }
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(folder.Read("b.c"), "old b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(WriteSetTest, AStepThatCannotRenameLeavesTheOldSetAndSaysWhich) {
    fs::create_directory(folder / "c.c");  // a folder where the set wants a file
    {
        WriteGroup conversion;
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        ASSERT_TRUE(WriteFileSafely("c.c", "new c"));
        EXPECT_FALSE(conversion.Commit());
    }
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c", "c.c"}));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to save the file c.c.\nIs a directory."});
}

// A new file that the step syncs (it was written under the set) and that cannot be synced fails
// the step before any rename, as a rename that fails does.
TEST_F(WriteSetTest, AStepWhoseNewFileCannotBeSyncedLeavesTheOldSet) {
    WriteSet set;
    folder.Write(".b.c.Synced", "new b");
    std::vector<PendingFile> step = {
        {(folder / ".b.c.Synced").string(), "b.c", 5, ContentHash("new b"), true},
        {(folder / ".a.c.Absent").string(), "a.c", 5, ContentHash("new a"), false}};
    int error = 0;
    std::string failed;
    EXPECT_FALSE(set.Replace(step, error, failed));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(failed, "a.c");
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(folder.Read("b.c"), "old b");
    EXPECT_TRUE(set.Undo().empty());
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(WriteSetTest, AJournalLeftByAKilledRunIsSettledBeforeTheNextSetBegins) {
    // A run killed while it wrote its new files: its journal and its temporary file.
    {
        WriteJournal left;
        int error = 0;
        ASSERT_TRUE(left.Open(folder.path().string(), error));
        ASSERT_TRUE(left.Append(AnnouncedRecord((folder / "a.c").string(), folder.path().string()),
                                true, error));
    }
    folder.Write(".a.c.Killed", "half of a new a");
    WriteGroup conversion;
    ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
    ASSERT_TRUE(conversion.Commit());
    EXPECT_EQ(folder.Read("b.c"), "new b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(WriteSetTest, WhenTheCurrentFolderTakesNoJournalItGoesBesideTheFiles) {
    // A desktop started in a folder it may not write, converting into another one.
    SmallDisk readOnly(folder / "system", 64 * 1024);
    if (!readOnly.mounted() || !readOnly.SetReadOnly(true)) {
        GTEST_SKIP() << "this machine does not let the tests mount a small file system";
    }
    fs::current_path(readOnly.path());
    {
        WriteGroup conversion;
        ASSERT_TRUE(WriteFileSafely((folder / "a.c").string(), "new a"));
        ASSERT_TRUE(WriteFileSafely((folder / "c.c").string(), "new c"));
        EXPECT_TRUE(JournalHoldsSet(folder.path().string()));
        ASSERT_TRUE(conversion.Commit());
    }
    EXPECT_EQ(folder.Read("a.c"), "new a");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c", "c.c", "system"}));
}
