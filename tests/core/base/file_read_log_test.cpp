/*
 * Checks that an open log notes the files read whole while it is alive, with the version each had,
 * and that ReadsUnchanged later tells whether those files are still the same. Logs nest: a read
 * goes to the inner and the outer one.
 */
#include "base/file_read_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_io.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(FileReadLog, NotesEachFileReadWholeInEveryOpenLog) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("a.c", "a");
    folder.Write("b.c", "b");
    FileReadLog whole;
    ASSERT_TRUE(ReadWholeFile("a.c"));
    {
        FileReadLog step;
        ASSERT_TRUE(ReadWholeFile("b.c"));
        ASSERT_FALSE(ReadWholeFile("missing.c"));
        // The failed read of missing.c leaves no entry.
        ASSERT_EQ(step.reads().size(), 1u);
        EXPECT_EQ(step.reads()[0].path, "b.c");
    }
    ASSERT_TRUE(ReadWholeFile("a.c"));
    // The outer log holds a.c, b.c and a.c again: repeated reads are not merged.
    ASSERT_EQ(whole.reads().size(), 3u);
    EXPECT_EQ(whole.reads()[0].version, VersionOfFile("a.c"));
    EXPECT_TRUE(ReadsUnchanged(whole.reads()));
}

// A file replaced (as a safe write replaces it, even with the same bytes), changed where it is,
// or removed is no longer as it was read.
TEST(FileReadLog, ReplacedChangedAndRemovedFilesAreNotAsRead) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("a.c", "old");
    // Returns a copy of the notes, which outlives the log that ends with the call.
    auto readA = [] {
        FileReadLog log;
        EXPECT_TRUE(ReadWholeFile("a.c"));
        return log.reads();
    };
    std::vector<FileRead> replaced = readA();
    folder.Write("new.c", "old");
    fs::rename(folder / "new.c", folder / "a.c");
    EXPECT_FALSE(ReadsUnchanged(replaced));
    std::vector<FileRead> grown = readA();
    folder.Write("a.c", "older");
    EXPECT_FALSE(ReadsUnchanged(grown));
    std::vector<FileRead> removed = readA();
    fs::remove(folder / "a.c");
    EXPECT_FALSE(ReadsUnchanged(removed));
}
