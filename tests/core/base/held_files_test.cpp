#include "base/held_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/file_io.h"
#include "base/write_group.h"
#include "base/write_journal.h"
#include "base/write_set.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// The folder's names; the journal only while it holds a set (between sets it stays, cut back to
// its header).
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != kWriteJournalName || JournalHoldsSet(folder.string())) {
            names.insert(name);
        }
    }
    return names;
}
}  // namespace

// Files written while held stay beside their targets, whole, until a set puts them in place;
// the targets keep their old files meanwhile.
TEST(HeldFiles, WritesAreHeldUntilASetPutsThemInPlace) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("a.c", "old a");
    HeldFiles held;
    {
        HeldFiles::Holding holding(held);
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
        ASSERT_TRUE(group.Commit());
    }
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_FALSE(fs::exists(folder / "b.c"));
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(PendingFilesWhole(held.files()));
    EXPECT_TRUE(fs::exists(folder / kHeldFilesFolder));

    WriteSet set;
    std::vector<PendingFile> files = held.TakeAll();
    int error = 0;
    std::string failed;
    ASSERT_TRUE(set.Replace(files, error, failed));
    ASSERT_TRUE(set.Finish());
    held.ReleaseAnnouncements();
    EXPECT_EQ(folder.Read("a.c"), "new a");
    EXPECT_EQ(folder.Read("b.c"), "new b");
    EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"a.c", "b.c"}));
}

// The writers leave held files to the holding's Sync, which syncs them all at once: none is
// synced on its own as it is written, and a set that takes them after Sync syncs none again.
TEST(HeldFiles, HeldFilesAreSyncedTogetherBySync) {
    ScratchFolder folder;
    folder.Enter();
    HeldFiles held;
    {
        HeldFiles::Holding holding(held);
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        WriteGroup group;
        ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
        ASSERT_TRUE(WriteFileSafely("c.c", "new c"));
        ASSERT_TRUE(group.Commit());
    }
    ASSERT_EQ(held.size(), 3u);
    for (const PendingFile& file : held.files()) {
        EXPECT_FALSE(file.synced) << file.target;
    }
    int error = 0;
    ASSERT_TRUE(held.Sync(error));
    for (const PendingFile& file : held.files()) {
        EXPECT_TRUE(file.synced) << file.target;
    }
    EXPECT_TRUE(PendingFilesWhole(held.files()));
}

TEST(HeldFiles, WhatIsStillHeldGoesWhenTheHoldingEnds) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("a.c", "old a");
    {
        HeldFiles held;
        HeldFiles::Holding holding(held);
        ASSERT_TRUE(WriteFileSafely("a.c", "new a"));
        ASSERT_TRUE(WriteFileSafely("b.c", "new b"));
    }
    EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"a.c"}));
    EXPECT_EQ(folder.Read("a.c"), "old a");
}

// The temporary files that a killed run's holding announced go; those of a holding alive stay.
TEST(HeldFiles, AbandonedHoldingsAreRemovedAndLiveOnesKept) {
    ScratchFolder folder;
    folder.Enter();
    HeldFiles alive;
    HeldFiles::Holding holding(alive);
    ASSERT_TRUE(WriteFileSafely("live.c", "held by a run that goes on"));
    // A run killed after it made its temporary file: its announcements, which no one locks.
    folder.Write(".dead.c.Killed", "half");
    const std::string dead = (folder / "dead.c").string();
    folder.Write(std::string(kHeldFilesFolder) + "/pass.Killed", dead + std::string(1, '\0'));

    RemoveAbandonedHeldFiles(folder.path().string());
    EXPECT_FALSE(fs::exists(folder / ".dead.c.Killed"));
    EXPECT_FALSE(fs::exists(folder / kHeldFilesFolder / "pass.Killed"));
    EXPECT_TRUE(PendingFilesWhole(alive.files()));
    EXPECT_TRUE(fs::exists(folder / kHeldFilesFolder));
}
