#include "base/write_group.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_io.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Files in the folder, hidden temporary files included.
int FilesIn(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}
}  // namespace

TEST(WriteGroup, FilesReplaceTheirTargetsOnlyWhenTheGroupCommits) {
    ScratchFolder folder;
    folder.Write("a.c", "old a");
    folder.Write("b.c", "old b");
    {
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely((folder / "a.c").string(), "new a"));
        ASSERT_TRUE(WriteFileSafely((folder / "b.c").string(), "new b"));
        EXPECT_EQ(folder.Read("a.c"), "old a");
        {
            WriteGroup inner;  // only the outermost group renames
            ASSERT_TRUE(WriteFileSafely((folder / "c.c").string(), "new c"));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "c.c"));
        EXPECT_TRUE(group.Commit());
    }
    EXPECT_EQ(folder.Read("a.c"), "new a");
    EXPECT_EQ(folder.Read("b.c"), "new b");
    EXPECT_EQ(folder.Read("c.c"), "new c");
    EXPECT_EQ(FilesIn(folder.path()), 3);
}

TEST(WriteGroup, AGroupThatEndsWithoutCommitLeavesTheOldFilesAndNoTemporaryOne) {
    ScratchFolder folder;
    folder.Write("a.c", "old a");
    {
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely((folder / "a.c").string(), "new a"));
        // The second file of the set cannot be written: its folder does not exist.
        EXPECT_FALSE(WriteFileSafely((folder / "missing" / "b.c").string(), "new b"));
    }
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(FilesIn(folder.path()), 1);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
    // Without a group a write replaces its file at once.
    EXPECT_TRUE(WriteFileSafely((folder / "a.c").string(), "new a"));
    EXPECT_EQ(folder.Read("a.c"), "new a");
}
