// The folder as a run killed in the middle of a set leaves it, made step by step as the set
// makes it, then settled as the next run settles it.
#include "base/write_recovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Each test acts out a set up to the point where the run dies. The helpers change the files in the
// folder at once but collect the records in a string, which Settle writes out before it runs the
// recovery. Call them in the order of a real set: Temporary for the new files, Record for the
// whole step, Commit if it got that far, then Rename.
class KilledRun : public testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The new file of a target, as the safe writer leaves it before the rename.
    std::string Temporary(const std::string& target, const std::string& bytes) {
        // The first name for a.c is .a.c.Tmp1xx, with six characters after the last dot. A tenth
        // file in one test would get seven, so keep the count below ten or change the pattern.
        std::string name = "." + target + ".Tmp" + std::to_string(++made) + "xx";
        folder.Write(name, bytes);
        // This record names the target alone, so the recovery has to recognise the temporary file
        // by its name.
        journal += AnnouncedRecord(Path(target), place);
        return name;
    }
    // The step's record, written before its renames.
    void Record(const std::string& target, const std::string& temporary, const std::string& backup,
                const std::string& bytes, int group = 0) {
        // An empty backup stays empty, as Path("") would name the folder. Size and hash come from
        // the bytes passed in and not from the file, so a test can damage the file afterwards and
        // leave the record as it was.
        journal += ReplacementRecord(
            {group, Path(temporary), Path(target), backup.empty() ? "" : Path(backup), bytes.size(),
             ContentHash(bytes)},
            place);
    }
    // The old file's second name, then the new file renamed over it.
    void Rename(const std::string& target, const std::string& temporary,
                const std::string& backup) {
        // After the link the old bytes have two names, and the rename takes away just one of them,
        // so they survive under the backup name. A file the set adds has nothing to link. A failed
        // ASSERT here leaves this helper, not the test that called it.
        if (!backup.empty()) {
            ASSERT_EQ(::link(Path(target).c_str(), Path(backup).c_str()), 0);
        }
        fs::rename(folder / temporary, folder / target);
    }
    void Commit() { journal += CommitRecord(); }
    // No WriteJournal is open on the folder at this point, as after a real kill.
    SettledSet Settle() {
        folder.Write(kWriteJournalName, journal);
        return SettleJournalIn(place);
    }
    // Hidden names and the journal are listed too, so comparing with the expected names also
    // proves that temporary files, backups and the journal itself are gone.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::vector<std::string> Paths(const std::vector<std::string>& names) const {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            paths.push_back(Path(name));
        }
        return paths;
    }

    // The order of these members matters: place is made from folder, and the journal's initialiser
    // uses both.
    ScratchFolder folder;
    const std::string place = folder.path().string();
    // Starts the text with a real header, without which no record would be read. The file is
    // removed again so that each test begins with an empty folder. The local made hides the
    // counter below, which is not yet initialised here.
    std::string journal = [this] {
        WriteJournal made;
        int error = 0;
        EXPECT_TRUE(made.Open(place, error));
        std::string header = folder.Read(kWriteJournalName);
        made.End();
        std::filesystem::remove(folder / kWriteJournalName);
        return header;
    }();
    int made = 0;
};
}  // namespace

TEST_F(KilledRun, WhileWritingTheNewFilesNothingChangesAndItsTemporaryFileGoes) {
    folder.Write("a.c", "old a");
    folder.Write(".a.c.keep-me", "not of the writer's naming");
    Temporary("a.c", "new a");
    journal += AnnouncedRecord(Path("b.c"), place);  // killed before its temporary file existed
    SettledSet settled = Settle();
    // Throwing away a temporary file does not count as a changed file, and an announced file that
    // never got one is no failure.
    EXPECT_TRUE(settled.files.empty());
    EXPECT_TRUE(settled.failures.empty());
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", ".a.c.keep-me"}));
}

TEST_F(KilledRun, InTheRenamesBeforeTheCommitEveryOldFileComesBack) {
    folder.Write("a.c", "old a");
    folder.Write("b.c", "old b");
    const std::string ta = Temporary("a.c", "new a"), tb = Temporary("b.c", "new b"),
                      tc = Temporary("c.c", "new c");
    // The whole step is recorded before its first rename, so the recovery also knows the files the
    // run did not reach.
    Record("a.c", ta, ".a.c.Old1xx", "new a");
    Record("c.c", tc, "", "new c");  // a file the set adds
    Record("b.c", tb, ".b.c.Old2xx", "new b");
    Rename("a.c", ta, ".a.c.Old1xx");
    Rename("c.c", tc, "");
    // b.c and its backup are now two names of one file that still holds "old b", and its new file
    // is still under the temporary name.
    ASSERT_EQ(::link(Path("b.c").c_str(), Path(".b.c.Old2xx").c_str()), 0);  // killed here

    SettledSet settled = Settle();
    EXPECT_EQ(settled.way, SettledSet::Way::Back);
    // b.c is not listed because its content never changed. c.c is listed because going back
    // removes it: its empty backup says there was no old file.
    EXPECT_EQ(settled.files, Paths({"a.c", "c.c"}));
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(folder.Read("b.c"), "old b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(KilledRun, InTheRenamesAfterTheCommitEveryNewFileTakesItsPlace) {
    folder.Write("a.c", "old a");
    folder.Write("b.c", "old b");
    const std::string ta = Temporary("a.c", "new a"), tb = Temporary("b.c", "new b");
    Record("a.c", ta, ".a.c.Old1xx", "new a");
    Record("b.c", tb, ".b.c.Old2xx", "new b");
    Commit();
    // b.c has neither a backup nor its new content yet; its whole temporary file is what lets the
    // set be completed.
    Rename("a.c", ta, ".a.c.Old1xx");

    SettledSet settled = Settle();
    EXPECT_EQ(settled.way, SettledSet::Way::Forward);
    // Going forward lists a.c as well, although it was in place before the recovery began.
    EXPECT_EQ(settled.files, Paths({"a.c", "b.c"}));
    EXPECT_EQ(folder.Read("a.c"), "new a");
    EXPECT_EQ(folder.Read("b.c"), "new b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(KilledRun, ACommittedSetWhoseNewFileIsNotWholeGoesBack) {
    folder.Write("a.c", "old a");
    folder.Write("b.c", "old b");
    const std::string ta = Temporary("a.c", "new a"), tb = Temporary("b.c", "new b");
    Record("a.c", ta, ".a.c.Old1xx", "new a");
    Record("b.c", tb, ".b.c.Old2xx", "new b");
    Commit();
    Rename("a.c", ta, ".a.c.Old1xx");
    // The record says 5 bytes for "new b" and the file now has 3. The set cannot be completed, so
    // a.c, already replaced, has to go back too, or the folder would hold a mix of old and new.
    folder.Write(tb, "new");  // cut short (a machine that lost power before the sync)

    EXPECT_EQ(Settle().way, SettledSet::Way::Back);
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(folder.Read("b.c"), "old b");
    EXPECT_EQ(Files(), (std::set<std::string>{"a.c", "b.c"}));
}

TEST_F(KilledRun, ATornJournalPutsBackWhatItNames) {
    folder.Write("a.c", "old a");
    const std::string ta = Temporary("a.c", "new a");
    Record("a.c", ta, ".a.c.Old1xx", "new a");
    Rename("a.c", ta, ".a.c.Old1xx");
    // Four characters are no whole record, so the set counts as not committed, while the
    // replacement record before them is still used to restore a.c.
    journal += CommitRecord().substr(0, 4);  // the commit record cut by the crash

    EXPECT_EQ(Settle().way, SettledSet::Way::Back);
    EXPECT_EQ(folder.Read("a.c"), "old a");
    EXPECT_EQ(Files(), std::set<std::string>{"a.c"});
}

TEST_F(KilledRun, AFileTheSetDidNotWriteIsKept) {
    const std::string tc = Temporary("c.c", "new c");
    Record("c.c", tc, "", "new c");
    Rename("c.c", tc, "");
    // Going back would normally delete c.c, since it has no backup. Its bytes no longer match the
    // recorded size and hash of "new c", so it is left alone and not reported.
    folder.Write("c.c", "the person's own c");

    SettledSet settled = Settle();
    EXPECT_TRUE(settled.files.empty());
    EXPECT_EQ(folder.Read("c.c"), "the person's own c");
    EXPECT_EQ(Files(), std::set<std::string>{"c.c"});
}

TEST_F(KilledRun, TheSettledSetIsToldWithTheFilesItConcerned) {
    // The results are filled in by hand and no such files exist in the folder: the report is made
    // from the way and the paths alone.
    SettledSet back;
    back.way = SettledSet::Way::Back;
    // Full paths go in, and the message shows them relative to the place: art.til.c.
    back.files = Paths({"art.til.c", "art.map.c"});
    ReportSettledSet(back, place);
    SettledSet forward;
    forward.way = SettledSet::Way::Forward;
    forward.files = Paths({"art.pal.c"});
    ReportSettledSet(forward, place);
    ReportSettledSet(SettledSet{}, place);  // nothing changed: nothing said
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Interrupted run: A run that was stopped while it replaced a set of files had "
                  "not finished: those files are back as they were before it (art.til.c, "
                  "art.map.c).",
                  "Interrupted run: A run that was stopped while it replaced a set of files had "
                  "written all of them: the set is now complete (art.pal.c)."}));
}
