// A batch run's files and its project are one set: when the project cannot be saved (the disk
// filled up after the C files fitted), the C files go back as they were and the run fails
// saying why; a run that finds the journal of a killed run settles it before anything else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/write_journal.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kCFiles = {"art.til.c", "art.map.c", "art.pal.c"};

uint32_t Ramp(int x, int y) {
    return Rgb(x * 8, y * 8, 40);
}

uint32_t Bands(int x, int y) {
    return Rgb((x / 4) * 36 % 256, (y / 4) * 52 % 256, (x + y) * 3 % 256);
}

std::map<std::string, std::string> Read(const fs::path& folder,
                                        const std::vector<std::string>& names) {
    std::map<std::string, std::string> files;
    for (const std::string& name : names) {
        files[name] = fs::exists(folder / name) ? FileText(folder / name) : "(missing)";
    }
    return files;
}

// The folder's files; the journal only while it holds a set (between sets it stays, cut back
// to its header).
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != kWriteJournalName || JournalHoldsSet(folder.string())) {
            names.insert(name);
        }
    }
    return names;
}

// Pages of the small disk that the files take.
int64_t PagesOf(const fs::path& folder, const std::vector<std::string>& names) {
    int64_t pages = 0;
    for (const std::string& name : names) {
        pages += (static_cast<int64_t>(fs::file_size(folder / name)) + 4095) / 4096;
    }
    return pages;
}

class FullDiskProject : public testing::Test {
  protected:
    void SetUp() override {
        if (!disk.mounted()) {
            GTEST_SKIP() << "this machine does not let the tests mount a small file system";
        }
        WritePng(disk.path() / "old.png", 16, 16, Ramp);
        WritePng(disk.path() / "new.png", 64, 64, Bands);
        // The new C files, made elsewhere, tell how much room the new set's C files take.
        WritePng(elsewhere / "new.png", 64, 64, Bands);
        ASSERT_EQ(RunTessellatrix({"game.kpj", kNew}, elsewhere.path()).status, 0);
        cPages = PagesOf(elsewhere.path(), kCFiles);
    }
    // Room for the new C files and the journal (unless an earlier set left it, cut back to its
    // header), and none for the project file.
    void FillAllButTheCFiles() const {
        const bool journalThere = fs::exists(disk.path() / kWriteJournalName);
        disk.LeaveFree((cPages + (journalThere ? 0 : 1)) * 4096);
    }

    // The alignment is saved in the project, so the new run changes the project file too (a
    // run that leaves it as it was does not write it).
    const std::string kOld = "-tset src=old dst=art map=art pal=art +16c col=16 align=4";
    const std::string kNew = "-tset src=new dst=art map=art pal=art +16c col=64 align=0";
    ScratchFolder folder;
    ScratchFolder elsewhere;
    SmallDisk disk{folder / "disk", 1024 * 1024};
    int64_t cPages = 0;
};

TEST_F(FullDiskProject, TheCFilesGoBackWhenTheProjectCannotRecordThem) {
    ASSERT_EQ(RunTessellatrix({"game.kpj", kOld}, disk.path()).status, 0);
    std::vector<std::string> set = kCFiles;
    set.push_back("game.kpj");
    const auto oldSet = Read(disk.path(), set);
    FillAllButTheCFiles();

    ProgramResult run = RunTessellatrix({"game.kpj", kNew}, disk.path());
    EXPECT_EQ(run.status, 1);
    const std::string project = (disk.path() / "game.kpj").string();
    EXPECT_EQ(run.err, "Error: Unable to save the file " + project +
                           ". No space left on device.\n"
                           "Error: The files this run wrote are back as they were, since the "
                           "project could not record them: art.map.c, art.til.c, art.pal.c.\n");
    EXPECT_EQ(Read(disk.path(), set), oldSet);
    EXPECT_EQ(FilesIn(disk.path()),
              (std::set<std::string>{"old.png", "new.png", "filler", "art.til.c", "art.map.c",
                                     "art.pal.c", "game.kpj"}));

    // With room again, the same run writes the whole new set.
    disk.Clear();
    ASSERT_EQ(RunTessellatrix({"game.kpj", kNew}, disk.path()).status, 0);
    EXPECT_EQ(Read(disk.path(), kCFiles), Read(elsewhere.path(), kCFiles));
}

TEST_F(FullDiskProject, AFirstConversionLeavesNoFileAndALaterUpalNamesTheMissingPalette) {
    ASSERT_EQ(RunTessellatrix({"game.kpj", "convert.shades 16"}, disk.path()).status, 0);
    const std::string oldProject = FileText(disk.path() / "game.kpj");
    FillAllButTheCFiles();

    ProgramResult run = RunTessellatrix({"game.kpj", kNew}, disk.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error: The files this run wrote are back as they were"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(FileText(disk.path() / "game.kpj"), oldProject);
    EXPECT_EQ(FilesIn(disk.path()),
              (std::set<std::string>{"old.png", "new.png", "filler", "game.kpj"}));

    // make's next rule: the palette it would share is named as missing.
    disk.Clear();
    ProgramResult next = RunTessellatrix(
        {"game.kpj", "-tset src=old dst=hero upal=art map=hero +16c col=16"}, disk.path());
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(next.err,
              "Error: Conversion stopped: the project has no palette element named art "
              "(upal=art).\n");
}
}  // namespace

namespace {
TEST(KilledRunJournal, TheNextBatchRunPutsTheSetBackBeforeAnythingElseAndSaysSo) {
    // A run killed between its renames: art.til.c is new (its old file under a second name),
    // art.pal.c still old (its new file waiting), no commit yet.
    ScratchFolder folder;
    const std::string place = folder.path().string();
    WritePng(folder / "old.png", 16, 16, Ramp);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=old dst=art map=art pal=art"}, folder.path())
                  .status,
              0);
    const auto oldSet = Read(folder.path(), {"art.til.c", "art.pal.c", "art.map.c", "game.kpj"});
    folder.Write(".art.pal.c.Waited", "new palette");
    ASSERT_EQ(::link((folder / "art.til.c").c_str(), (folder / ".art.til.c.Second").c_str()), 0);
    folder.Write(".art.til.c.Killed", "new tiles");
    fs::rename(folder / ".art.til.c.Killed", folder / "art.til.c");
    WriteJournal journal;
    int error = 0;
    ASSERT_TRUE(journal.Open(place, error));
    ASSERT_TRUE(journal.Append(
        ReplacementRecord({0, place + "/.art.til.c.Killed", place + "/art.til.c",
                           place + "/.art.til.c.Second", 9, ContentHash("new tiles")},
                          place) +
            ReplacementRecord({0, place + "/.art.pal.c.Waited", place + "/art.pal.c",
                               place + "/.art.pal.c.NotYet", 11, ContentHash("new palette")},
                              place),
        true, error));

    // The next rule converts with the palette: it must find the old set whole.
    ProgramResult next = RunTessellatrix(
        {"game.kpj", "-tset src=old dst=hero map=hero upal=art +16c col=16"}, folder.path());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err,
              "Interrupted run: A run that was stopped while it replaced a set of files had not "
              "finished: those files are back as they were before it (art.til.c).\n");
    for (const char* name : {"art.til.c", "art.pal.c", "art.map.c"}) {
        EXPECT_EQ(FileText(folder / name), oldSet.at(name)) << name;
    }
    EXPECT_EQ(FilesIn(folder.path()),
              (std::set<std::string>{"old.png", "game.kpj", "art.til.c", "art.pal.c", "art.map.c",
                                     "hero.til.c", "hero.map.c"}));
}
}  // namespace
