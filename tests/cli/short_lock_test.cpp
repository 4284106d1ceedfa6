// A conversion converts before it takes the project folder's lock, and takes it only to put its
// files in place: what changed meanwhile in the project or in a file the conversion read is seen
// then, and the run is done again under the lock as if it had held it from its start.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "base/write_journal.h"
#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
uint32_t Stripes(int x, int y) {
    return Rgb((x / 8) * 60, (y / 8) * 90, 30);
}

uint32_t Checks(int x, int y) {
    return ((x + y) / 4) % 2 ? Rgb(250, 10, 10) : Rgb(10, 10, 250);
}

// Whether the folder holds a temporary file of the safe writer for target (".target.XXXXXX").
bool HoldsTemporaryOf(const fs::path& folder, const std::string& target) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.size() == target.size() + 8 && name.starts_with("." + target + ".")) {
            return true;
        }
    }
    return false;
}

class ShortLock : public testing::Test {
  protected:
    void SetUp() override {
        WritePng(folder / "a.png", 16, 16, Stripes);
        WritePng(folder / "b.png", 16, 16, Stripes);
        ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=a +16c col=16"}, folder.path()).status,
                  0);
    }
    void TearDown() override {
        if (lock >= 0) {
            ::close(lock);
        }
    }
    // Takes the folder's lock as another run would, starts the conversion of b and waits until
    // its first pass holds its files (the project last): the run then waits for the lock.
    void ConvertBehindTheLock() {
        lock = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        child = StartTessellatrix({"game.kpj", "-tset src=b +16c col=16"}, folder.path(),
                                  folder / "err.txt");
        ASSERT_GT(child, 0);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!HoldsTemporaryOf(folder.path(), "game.kpj")) {
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the first pass held no project";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Gives the lock back and waits for the run; its exit status.
    int Release() {
        ::close(lock);
        lock = -1;
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ScratchFolder folder;
    int lock = -1;
    pid_t child = -1;
};
}  // namespace

// The project was replaced while the run waited (as an editor saves it): the run's elements join
// the project as it is now, and nothing of the change is lost.
TEST_F(ShortLock, AProjectChangedMeanwhileKeepsItsChangeAndGetsTheRunsElements) {
    ConvertBehindTheLock();
    std::string project = folder.Read("game.kpj");
    const std::string section = " .section files\r\n";
    project.insert(project.find(section) + section.size(),
                   " #--------------\r\n  Element: extra\r\n  Type: palette\r\n  File: "
                   "extra.pal.c\r\n  Base: extra.png\r\n");
    folder.Write("game.kpj.edited", project);
    fs::rename(folder / "game.kpj.edited", folder / "game.kpj");
    EXPECT_EQ(Release(), 0) << folder.Read("err.txt");

    ScratchFolder elsewhere;
    WritePng(elsewhere / "b.png", 16, 16, Stripes);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=b +16c col=16"}, elsewhere.path()).status, 0);
    for (const char* file : {"b.til.c", "b.pal.c", "b.map.c"}) {
        EXPECT_EQ(folder.Read(file), elsewhere.Read(file)) << file;
    }
    std::vector<std::string> elements = ProjectElements(folder.Read("game.kpj"));
    std::sort(elements.begin(), elements.end());
    EXPECT_EQ(elements,
              (std::vector<std::string>{"a:map:a.map.c", "a:palette:a.pal.c", "a:tileset:a.til.c",
                                        "b:map:b.map.c", "b:palette:b.pal.c", "b:tileset:b.til.c",
                                        "extra:palette:extra.pal.c"}));
}

// A setting of the project changed while the run waited: the run converts with it, although its
// first pass converted without.
TEST_F(ShortLock, ASettingChangedMeanwhileIsTheOneTheRunConvertsWith) {
    ConvertBehindTheLock();
    std::string project = folder.Read("game.kpj");
    const std::string align = "GBA.align = 0";
    ASSERT_NE(project.find(align), std::string::npos) << project;
    project.replace(project.find(align), align.size(), "GBA.align = 4");
    folder.Write("game.kpj.edited", project);
    fs::rename(folder / "game.kpj.edited", folder / "game.kpj");
    EXPECT_EQ(Release(), 0) << folder.Read("err.txt");
    for (const char* file : {"b.til.c", "b.pal.c", "b.map.c"}) {
        EXPECT_NE(folder.Read(file).find("__attribute__((aligned(4)))"), std::string::npos) << file;
    }
}

// The image was replaced while the run waited: the run converts it as it is now.
TEST_F(ShortLock, AnImageChangedMeanwhileIsConvertedAsItIsNow) {
    ConvertBehindTheLock();
    WritePng(folder / "b.png.new", 16, 16, Checks);
    fs::rename(folder / "b.png.new", folder / "b.png");
    EXPECT_EQ(Release(), 0) << folder.Read("err.txt");

    ScratchFolder elsewhere;
    WritePng(elsewhere / "b.png", 16, 16, Checks);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=b +16c col=16"}, elsewhere.path()).status, 0);
    for (const char* file : {"b.til.c", "b.pal.c", "b.map.c"}) {
        EXPECT_EQ(folder.Read(file), elsewhere.Read(file)) << file;
    }
    EXPECT_FALSE(HoldsTemporaryOf(folder.path(), "b.til.c"));
    EXPECT_FALSE(fs::exists(folder / ".tessellatrix-held"));
}

// Nothing changed while the run waited: it puts its first pass's files in place, and says what
// that pass said.
TEST_F(ShortLock, ARunThatFindsEverythingAsItWasKeepsItsFirstPass) {
    ConvertBehindTheLock();
    EXPECT_EQ(Release(), 0) << folder.Read("err.txt");
    ScratchFolder elsewhere;
    WritePng(elsewhere / "b.png", 16, 16, Stripes);
    ASSERT_EQ(RunTessellatrix({"game.kpj", "-tset src=b +16c col=16"}, elsewhere.path()).status, 0);
    for (const char* file : {"b.til.c", "b.pal.c", "b.map.c"}) {
        EXPECT_EQ(folder.Read(file), elsewhere.Read(file)) << file;
    }
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")).size(), 6u);
    EXPECT_FALSE(JournalHoldsSet(folder.path().string()));
}
