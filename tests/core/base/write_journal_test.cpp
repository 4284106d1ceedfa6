/*
 * Checks the journal of a file set both as plain text, built with the record functions and read by
 * ParseJournal, and as a real file, handled through WriteJournal. The text tests put the header
 * that Open writes in front of their records, since a text without it is read as torn and empty.
 * The file tests go through Open, Append and End in that order: End cuts the file back to its
 * header and lets another journal open in the folder. A WriteJournal destroyed without End keeps
 * its records, which stands in for a killed run.
 */
#include "base/write_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {
// A path for the text tests, which make no such folder on the disk. Paths below it are stored
// without it, so the same folder has to be given to the record functions and to ParseJournal.
const std::string kFolder = "/projects/game";

std::string Header() {
    // The header is what Open writes first; read it back from a journal made for the purpose.
    ScratchFolder folder;
    WriteJournal journal;
    int error = 0;
    EXPECT_TRUE(journal.Open(folder.path().string(), error));
    // Read while the journal is still open: with no record appended, the header is all the file
    // holds.
    return folder.Read(kWriteJournalName);
}

// The size and hash belong to no real file. The hash needs more than 32 bits, so one cut to an int
// on its way through the text would not compare equal.
JournalReplacement Replacement(const std::string& target, const std::string& backup) {
    return {3, kFolder + "/.x.AbCdEf", target, backup, 1234, 0x0123456789abcdefull};
}
}  // namespace

TEST(WriteJournal, RecordsAreReadBackWithTheirPaths) {
    const JournalReplacement inside = Replacement(kFolder + "/pics/hero.til.c", kFolder + "/.b");
    // Paths outside the folder stay absolute; tabs, line ends and backslashes survive.
    const JournalReplacement outside = Replacement("/elsewhere/a\tb\\c\nd.c", "");
    const std::string text = Header() + AnnouncedRecord(kFolder + "/hero.map.c", kFolder) +
                             ReplacementRecord(inside, kFolder) +
                             ReplacementRecord(outside, kFolder) + UndoneRecord(3) + CommitRecord();
    // The target stands between tabs without its folder: /projects/game/pics/hero.til.c is stored
    // as pics/hero.til.c.
    EXPECT_NE(text.find("\tpics/hero.til.c\t"), std::string::npos) << text;

    JournalContents read = ParseJournal(text, kFolder);
    EXPECT_FALSE(read.torn);
    EXPECT_TRUE(read.committed);
    EXPECT_EQ(read.announced, std::vector<std::string>{kFolder + "/hero.map.c"});
    ASSERT_EQ(read.replacements.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const JournalReplacement& expected = i == 0 ? inside : outside;
        EXPECT_EQ(read.replacements[i].group, expected.group);
        EXPECT_EQ(read.replacements[i].temporary, expected.temporary);
        EXPECT_EQ(read.replacements[i].target, expected.target);
        // The second record has an empty backup, meaning no old file. It must come back empty and
        // not joined to the folder, which would name the folder itself.
        EXPECT_EQ(read.replacements[i].backup, expected.backup);
        EXPECT_EQ(read.replacements[i].size, expected.size);
        EXPECT_EQ(read.replacements[i].hash, expected.hash);
    }
    // Undoing a group takes nothing out of the list: both replacements above are of group 3 and
    // are still there. Whoever uses the contents has to match them against undoneGroups.
    EXPECT_EQ(read.undoneGroups, std::vector<int>{3});
}

TEST(WriteJournal, ReadingStopsAtTheFirstRecordThatIsNotWhole) {
    const std::string before = Header() + AnnouncedRecord(kFolder + "/a.c", kFolder);
    const std::string replacement = ReplacementRecord(Replacement(kFolder + "/a.c", ""), kFolder);
    // One letter changes and the length stays, so neither the size nor the tabs give the damage
    // away.
    std::string damaged = replacement;
    damaged[damaged.find("a.c")] = 'b';  // its checksum no longer matches
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut in its middle", before + replacement.substr(0, replacement.size() / 2)},
        {"cut before its line end", before + replacement.substr(0, replacement.size() - 1)},
        {"changed", before + damaged + CommitRecord()},
        {"a commit after a cut record", before + replacement.substr(0, 20) + "\n" + CommitRecord()},
    };
    // The last two texts end in a whole commit record. It must not count, because the records lost
    // before it would leave a set that is called committed but not fully known. The one announced
    // path shows that what stands before the damage is still read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalContents read = ParseJournal(c.text, kFolder);
        EXPECT_TRUE(read.torn);
        EXPECT_FALSE(read.committed);
        EXPECT_EQ(read.announced.size(), 1u);
        EXPECT_TRUE(read.replacements.empty());
    }
    // The third text is a whole record with a matching checksum, and even that is not taken when
    // no header precedes it.
    for (const std::string& text :
         {std::string(), std::string("garbage\n"), AnnouncedRecord(kFolder + "/a.c", kFolder)}) {
        JournalContents read = ParseJournal(text, kFolder);
        EXPECT_TRUE(read.torn) << text;  // no header: not a journal
        EXPECT_TRUE(read.announced.empty());
    }
}

TEST(WriteJournal, OneSetAtATimeInAFolder) {
    ScratchFolder folder;
    WriteJournal journal, second;
    int error = 0;
    ASSERT_TRUE(journal.Open(folder.path().string(), error));
    // The first journal has no records yet, so it is refused for being open, not for what the file
    // holds.
    EXPECT_FALSE(second.Open(folder.path().string(), error));
    EXPECT_EQ(error, EEXIST);
    journal.End();
    EXPECT_FALSE(JournalHoldsSet(folder.path().string()));
    // The object whose Open failed can be used again once the other journal has ended.
    EXPECT_TRUE(second.Open(folder.path().string(), error));
}

// Between sets the journal stays, cut back to its header, for the next set: a set's records go
// when it ends, and one left with records is a set to settle before the next can open.
TEST(WriteJournal, TheJournalIsKeptFromSetToSet) {
    ScratchFolder folder;
    const std::string place = folder.path().string();
    // Made in a folder of its own, yet compared byte for byte with the file in this one: the
    // header holds nothing that depends on the folder.
    const std::string header = Header();
    {
        WriteJournal journal;
        int error = 0;
        ASSERT_TRUE(journal.Open(place, error));
        ASSERT_TRUE(journal.Append(AnnouncedRecord(place + "/a.c", place), true, error));
        EXPECT_TRUE(JournalHoldsSet(place));
        journal.End();
    }
    EXPECT_EQ(folder.Read(kWriteJournalName), header);
    EXPECT_FALSE(JournalHoldsSet(place));
    {
        WriteJournal journal;
        int error = 0;
        ASSERT_TRUE(journal.Open(place, error));
        ASSERT_TRUE(journal.Append(CommitRecord(), true, error));
        // Killed here: the records stay for the next run.
    }
    EXPECT_EQ(folder.Read(kWriteJournalName), header + CommitRecord());
    EXPECT_TRUE(JournalHoldsSet(place));
    WriteJournal next;
    int error = 0;
    EXPECT_FALSE(next.Open(place, error));
    // The same error as for a journal that another object has open, so the code alone does not
    // tell a running set from one left behind.
    EXPECT_EQ(error, EEXIST);
}

// A journal cut short while it was made (or a file of that name that is not one) is made again.
TEST(WriteJournal, AJournalWithoutAWholeHeaderIsMadeAgain) {
    ScratchFolder folder;
    const std::string place = folder.path().string();
    const std::string header = Header();
    // Nothing at all, the header's first ten bytes, and a text as long as the header with other
    // bytes, which a check of the size alone would accept.
    for (const std::string& left :
         {std::string(), header.substr(0, 10), std::string(header.size(), 'x')}) {
        folder.Write(kWriteJournalName, left);
        EXPECT_FALSE(JournalHoldsSet(place));
        WriteJournal journal;
        int error = 0;
        ASSERT_TRUE(journal.Open(place, error)) << left;
        ASSERT_TRUE(journal.Append(CommitRecord(), true, error));
        // An exact match shows that the old bytes were replaced and not appended to.
        EXPECT_EQ(folder.Read(kWriteJournalName), header + CommitRecord()) << left;
        journal.End();
    }
}

TEST(WriteJournal, ARecordThatDidNotFitLeavesNoPartOfItBehind) {
    ScratchFolder folder;
    SmallDisk disk(folder / "disk", 64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "this machine does not let the tests mount a small file system";
    }
    const std::string place = disk.path().string();
    WriteJournal journal;
    int error = 0;
    ASSERT_TRUE(journal.Open(place, error));
    ASSERT_TRUE(journal.Append(AnnouncedRecord(place + "/a.c", place), true, error));
    // The disk is filled only now, because the header and the first record need room.
    disk.LeaveFree(0);
    // More than the rest of the journal's page: part of it is written before the disk is full.
    EXPECT_FALSE(
        journal.Append(AnnouncedRecord(place + "/" + std::string(6000, 'b'), place), true, error));
    EXPECT_EQ(error, ENOSPC);
    disk.Clear();
    // The same journal goes on after the failure. Had a part of the long record stayed, this
    // commit would follow a broken record, and the text would read as torn and not committed.
    ASSERT_TRUE(journal.Append(CommitRecord(), true, error));
    JournalContents read = ParseJournal(FileText(disk.path() / kWriteJournalName), place);
    EXPECT_FALSE(read.torn);
    EXPECT_TRUE(read.committed);
    EXPECT_EQ(read.announced, std::vector<std::string>{place + "/a.c"});
}
