// The real program killed at moments spread over a whole three-file conversion (a tileset, its
// map and its palette, then the project) that replaces an earlier set: with SIGKILL mostly, and
// with SIGTERM and SIGINT, which the program answers by finishing or undoing the set itself.
// Each kill is followed by one batch statement, as the next rule of a Makefile would run; the
// folder must then hold the whole old set or the whole new set, byte for byte and read back
// consistent, and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/write_journal.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
const std::vector<std::string> kSetFiles = {"art.til.c", "art.map.c", "art.pal.c", "game.kpj"};
const std::set<std::string> kImages = {"old.png", "new.png"};
constexpr char kJournal[] = ".tessellatrix-journal";

// The program's own timing, then the same program pausing before each step of the set (the
// tests' hook), so that more kills fall between its renames. The pause is a part of the run's
// own length, so that the sanitizer build, whose runs are longer, gets as many.
struct SetKillTiming {
    const char* name;
    int runs;
    int pauseDivisor;  // pause per step: the own run's length divided by this; 0: no pause
};
const SetKillTiming kTimings[] = {
    {"own timing", 100, 0},
    {"steps widened", 100, 30},
};

using FileSet = std::map<std::string, std::string>;

FileSet ReadSet(const fs::path& folder) {
    FileSet set;
    for (const std::string& name : kSetFiles) {
        set[name] = fs::exists(folder / name) ? FileText(folder / name) : "(missing)";
    }
    return set;
}

// Puts the old set back and removes everything else but the images.
void RestoreSet(const ScratchFolder& folder, const FileSet& set) {
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        if (!kImages.contains(name) && !set.contains(name)) {
            fs::remove_all(entry.path());
        }
    }
    for (const auto& [name, bytes] : set) {
        folder.Write(name, bytes);
    }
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

// What the written files say when read back: the palette, the tiles and the map entries.
struct Decoded {
    std::vector<uint32_t> palette;
    WrittenTiles tiles;
    WrittenMap map;
};

Decoded Decode(const fs::path& folder) {
    fs::current_path(folder);
    return {ReadPalette("art.pal.c"), ReadTiles("art.til.c"), ReadMap("art.map.c")};
}

bool SameDecoded(const Decoded& a, const Decoded& b) {
    return a.palette == b.palette && a.tiles.tiles8 == b.tiles.tiles8 &&
           a.tiles.values == b.tiles.values && a.map.entries == b.map.entries &&
           a.map.width == b.map.width && a.map.height == b.map.height;
}

// Every map entry names a tile of the tileset and a bank of the palette (4-bit tiles).
bool MapFitsItsSet(const Decoded& set) {
    for (uint32_t entry : set.map.entries) {
        uint32_t tile = entry & 0x3FF, bank = entry >> 12;
        if (tile >= static_cast<uint32_t>(set.tiles.tiles8) ||
            (bank + 1) * 16 > set.palette.size()) {
            return false;
        }
    }
    return set.map.loaded && !set.map.entries.empty();
}

// Where the kill fell, from what the killed run left.
enum class Moment { BeforeWriting, WritingNewFiles, InsideRenames, AfterTheSet, StoppedItself };

Moment MomentOf(const fs::path& folder, int status, const std::string& err) {
    if (WIFEXITED(status)) {
        return Moment::AfterTheSet;
    }
    if (err.find("Stopped: ") != std::string::npos) {
        return Moment::StoppedItself;  // SIGTERM or SIGINT inside the set, settled by the run
    }
    if (!fs::exists(folder / kJournal)) {
        return Moment::BeforeWriting;
    }
    std::string journal = FileText(folder / kJournal);
    return journal.find("\nreplace\t") != std::string::npos ? Moment::InsideRenames
                                                            : Moment::WritingNewFiles;
}

uint32_t Ramp(int x, int y) {
    return Rgb(x * 8, y * 8, 40);
}

uint32_t Speckles(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return Rgb(static_cast<int>(h & 0xF8), static_cast<int>(h >> 8 & 0xF8),
               static_cast<int>(h >> 16 & 0xF8));
}

class SetKill : public testing::Test {
  protected:
    const std::vector<std::string> oldCommand = {"game.kpj",
                                                 "-tset src=old dst=art map=art "
                                                 "pal=art +16c col=64"};
    const std::vector<std::string> newCommand = {"game.kpj",
                                                 "-tset src=new dst=art map=art "
                                                 "pal=art +16c col=240 align=4"};
    // The next Makefile rule: a statement that changes nothing in the project.
    const std::vector<std::string> nextRun = {"game.kpj", "system.maxObjects 1024"};
    ScratchFolder folder;
    ScratchFolder outside;  // the killed runs' standard error
};

// The median time of a whole new conversion, from its start to its end.
double RunMicros(const std::vector<std::string>& environment, const ScratchFolder& folder,
                 const FileSet& oldSet, const std::vector<std::string>& command) {
    std::vector<double> durations;
    for (int i = 0; i < 5; ++i) {
        RestoreSet(folder, oldSet);
        Clock::time_point start = Clock::now();
        ProgramResult converted = RunTessellatrix(command, folder.path(), environment);
        durations.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        EXPECT_EQ(converted.status, 0) << converted.err;
    }
    std::sort(durations.begin(), durations.end());
    return durations[durations.size() / 2];
}

TEST_F(SetKill, AfterAKillAtAnyMomentTheNextRunFindsTheWholeOldOrTheWholeNewSet) {
    WritePng(folder / "old.png", 32, 32, Ramp);
    WritePng(folder / "new.png", 48, 32, Speckles);
    ProgramResult made = RunTessellatrix(oldCommand, folder.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const FileSet oldSet = ReadSet(folder.path());
    const Decoded oldDecoded = Decode(folder.path());
    ProgramResult converted = RunTessellatrix(newCommand, folder.path());
    ASSERT_EQ(converted.status, 0) << converted.err;
    const FileSet newSet = ReadSet(folder.path());
    const Decoded newDecoded = Decode(folder.path());
    for (const std::string& name : kSetFiles) {
        ASSERT_NE(oldSet.at(name), newSet.at(name)) << name;
    }
    ASSERT_TRUE(MapFitsItsSet(oldDecoded) && MapFitsItsSet(newDecoded));
    ASSERT_FALSE(SameDecoded(oldDecoded, newDecoded));

    std::mt19937 random(20240104);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    const fs::path err = outside / "err";
    int insideRenames = 0, oldFound = 0, newFound = 0;
    double ownMicros = 0;
    for (const SetKillTiming& timing : kTimings) {
        SCOPED_TRACE(timing.name);
        std::vector<std::string> environment;
        if (timing.pauseDivisor > 0) {
            environment.push_back(
                "TESSELLATRIX_TEST_STEP_PAUSE_US=" +
                std::to_string(static_cast<int>(ownMicros / timing.pauseDivisor)));
        }
        const double runMicros = RunMicros(environment, folder, oldSet, newCommand);
        ownMicros = timing.pauseDivisor > 0 ? ownMicros : runMicros;
        std::map<Moment, int> moments;
        std::map<int, int> bySignal;
        int oldAfter = 0, newAfter = 0;
        for (int run = 0; run < timing.runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            RestoreSet(folder, oldSet);
            // Kill moments stratified over the whole run, a little past its usual end.
            const double delay = runMicros * 1.1 * (run + jitter(random)) / timing.runs;
            const int signal = run % 5 == 3 ? SIGTERM : run % 5 == 4 ? SIGINT : SIGKILL;
            const pid_t child = StartTessellatrix(newCommand, folder.path(), err, environment);
            ASSERT_GT(child, 0);
            std::this_thread::sleep_until(Clock::now() +
                                          std::chrono::microseconds(static_cast<int64_t>(delay)));
            ::kill(child, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ++bySignal[signal];
            ++moments[MomentOf(folder.path(), status, FileText(err))];
            std::set<std::string> expected(kImages);
            expected.insert(kSetFiles.begin(), kSetFiles.end());
            if (signal != SIGKILL) {
                // The run itself finished or undid its set before it ended.
                const FileSet left = ReadSet(folder.path());
                EXPECT_TRUE(left == oldSet || left == newSet) << "SIGTERM or SIGINT at " << delay;
                EXPECT_EQ(FilesIn(folder.path()), expected);
            }

            ProgramResult next = RunTessellatrix(nextRun, folder.path());
            EXPECT_EQ(next.status, 0) << next.err;
            const FileSet found = ReadSet(folder.path());
            const bool isOld = found == oldSet, isNew = found == newSet;
            EXPECT_TRUE(isOld || isNew) << "a mixed set after a kill at " << delay << " us";
            oldAfter += isOld ? 1 : 0;
            newAfter += isNew ? 1 : 0;
            EXPECT_EQ(FilesIn(folder.path()), expected);
            const Decoded decoded = Decode(folder.path());
            EXPECT_TRUE(MapFitsItsSet(decoded));
            EXPECT_TRUE(SameDecoded(decoded, isNew ? newDecoded : oldDecoded));
            if (HasFailure()) {
                return;
            }
        }
        std::printf(
            "%s: %d kills over a run of %.0f us (SIGKILL %d, SIGTERM %d, SIGINT %d): before "
            "writing %d, while writing the new files %d, inside the renames %d, stopped and "
            "settled by the run itself %d, after the run %d; the next run found the old set %d "
            "times, the new set %d times\n",
            timing.name, timing.runs, runMicros, bySignal[SIGKILL], bySignal[SIGTERM],
            bySignal[SIGINT], moments[Moment::BeforeWriting], moments[Moment::WritingNewFiles],
            moments[Moment::InsideRenames], moments[Moment::StoppedItself],
            moments[Moment::AfterTheSet], oldAfter, newAfter);
        insideRenames += moments[Moment::InsideRenames] + moments[Moment::StoppedItself];
        oldFound += oldAfter;
        newFound += newAfter;
    }
    // The kills reached the renames, and both outcomes happened.
    EXPECT_GT(insideRenames, 0);
    EXPECT_GT(oldFound, 0);
    EXPECT_GT(newFound, 0);
}
}  // namespace
