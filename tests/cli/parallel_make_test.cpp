// make -j8 converting eight images into one project, and 32 runs started at once: each run puts
// its files and elements in place under the folder's lock as if the runs had gone one after
// another, so every build from clean gives the same C files byte for byte and the same elements.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
constexpr int kImages = 8;

// Image i: tiles of its own colours, so that no two images give the same files.
uint32_t ImagePixel(int image, int x, int y) {
    return Rgb((image * 29 + x * 8) % 256, (image * 53 + y * 16) % 256, (image * 97 + x * y) % 256);
}

struct Outcome {
    std::map<std::string, std::string> cFiles;
    std::vector<std::string> elements;  // sorted: make starts the rules in any order
};
}  // namespace

TEST(ParallelMake, EightImagesOneProjectThreeCleanRuns) {
    ScratchFolder folder;
    for (int i = 0; i < kImages; ++i) {
        WritePng(folder / ("img" + std::to_string(i) + ".png"), 32, 16,
                 [i](int x, int y) { return ImagePixel(i, x, y); });
    }
    // The project's options are set once, before the parallel rules run.
    folder.Write("Makefile",
                 "IMAGES := $(wildcard *.png)\n"
                 "all: $(IMAGES:.png=.til.c)\n"
                 "game.kpj:\n"
                 "\t$(TESSELLATRIX) game.kpj 'gba.align 4'\n"
                 "%.til.c %.pal.c %.map.c: %.png | game.kpj\n"
                 "\t$(TESSELLATRIX) game.kpj -tset src=$* +16c col=32\n");
    std::vector<Outcome> outcomes;
    for (int run = 0; run < 3; ++run) {
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            std::string name = entry.path().filename().string();
            if (name.ends_with(".c") || name == "game.kpj") {
                fs::remove(entry.path());
            }
        }
        std::string make = "make -j8 -C " + Quoted(folder.path()) +
                           " TESSELLATRIX=" + Quoted(TESSELLATRIX_BINARY) + " > " +
                           Quoted(folder / "make.log") + " 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << folder.Read("make.log");
        Outcome outcome;
        for (const auto& [name, bytes] : Snapshot(folder.path())) {
            if (name.ends_with(".c")) {
                outcome.cFiles[name] = bytes;
            }
        }
        outcome.elements = ProjectElements(folder.Read("game.kpj"));
        std::sort(outcome.elements.begin(), outcome.elements.end());
        outcomes.push_back(outcome);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kImages; ++i) {
        std::string name = "img" + std::to_string(i);
        expected.push_back(name + ":map:" + name + ".map.c");
        expected.push_back(name + ":palette:" + name + ".pal.c");
        expected.push_back(name + ":tileset:" + name + ".til.c");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outcomes[0].elements, expected);
    EXPECT_EQ(outcomes[0].cFiles.size(), 3u * kImages);
    // The option set once reached every rule.
    for (const auto& [name, bytes] : outcomes[0].cFiles) {
        EXPECT_NE(bytes.find("__attribute__((aligned(4)))"), std::string::npos) << name;
    }
    for (int run = 1; run < 3; ++run) {
        EXPECT_EQ(outcomes[run].elements, outcomes[0].elements) << "run " << run;
        EXPECT_TRUE(outcomes[run].cFiles == outcomes[0].cFiles) << "run " << run;
    }
}

namespace {
// The 15 colours of the hero, a tile of each.
uint32_t HeroColour(int index) {
    return Rgb(index * 16, 255 - index * 16, (index * 40) % 256);
}

// Runs the program with these words in folder, all of them at once; true when every run exited
// with status 0.
bool RunAllAtOnce(const fs::path& folder, const std::vector<std::vector<std::string>>& runs) {
    std::vector<pid_t> children;
    for (const std::vector<std::string>& words : runs) {
        children.push_back(StartTessellatrix(words, folder, "/dev/null"));
    }
    bool all = true;
    for (pid_t child : children) {
        int status = 0;
        all = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0 && all;
    }
    return all;
}

std::map<std::string, std::string> CFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : Snapshot(folder)) {
        if (name.ends_with(".c")) {
            files[name] = bytes;
        }
    }
    return files;
}

std::string WithoutFirstLine(const std::string& text) {
    size_t end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(end + 1);
}
}  // namespace

// 32 conversions at once on one project: the hero again, eight images that share its palette
// (upal=hero) while that run writes it, and 23 images of their own. They end as the same 32 run
// one after another: the same elements, and the same C files byte for byte. A shared palette's
// first line names the image of the run that wrote it last, which only the order of the runs
// decides; its colours are the same whatever that order.
TEST(ParallelMake, ThirtyTwoRunsAtOnceEndAsTheSameRunsOneAfterAnother) {
    ScratchFolder start;
    WritePng(start / "hero.png", 120, 8, [](int x, int) { return HeroColour(x / 8); });
    std::vector<std::vector<std::string>> runs = {{"game.kpj", "-tset src=hero +16c col=16"}};
    for (int i = 0; i < 8; ++i) {
        std::string name = "friend" + std::to_string(i);
        WritePng(start / (name + ".png"), 24, 8,
                 [i](int x, int y) { return HeroColour((i + x / 8 + (x + y) % 2) % 15); });
        runs.push_back({"game.kpj", "-tset src=" + name + " upal=hero +16c col=16"});
    }
    for (int i = 0; i < 23; ++i) {
        std::string name = "img" + std::to_string(i);
        WritePng(start / (name + ".png"), 32, 16,
                 [i](int x, int y) { return ImagePixel(i, x, y); });
        runs.push_back({"game.kpj", "-tset src=" + name + " +16c col=16"});
    }
    // The project before: its option set, and the hero converted once.
    ASSERT_EQ(RunTessellatrix({"game.kpj", "gba.align 4"}, start.path()).status, 0);
    ASSERT_EQ(RunTessellatrix(runs.front(), start.path()).status, 0);

    ScratchFolder together;
    ScratchFolder oneByOne;
    for (const ScratchFolder* copy : {&together, &oneByOne}) {
        fs::copy(start.path(), copy->path(), fs::copy_options::recursive);
    }
    ASSERT_TRUE(RunAllAtOnce(together.path(), runs));
    for (const std::vector<std::string>& run : runs) {
        ASSERT_EQ(RunTessellatrix(run, oneByOne.path()).status, 0);
    }

    std::vector<std::string> elements = ProjectElements(together.Read("game.kpj"));
    std::vector<std::string> serialElements = ProjectElements(oneByOne.Read("game.kpj"));
    std::sort(elements.begin(), elements.end());
    std::sort(serialElements.begin(), serialElements.end());
    EXPECT_EQ(elements.size(), 3u + 2 * 8 + 3 * 23);
    EXPECT_EQ(elements, serialElements);
    std::map<std::string, std::string> files = CFiles(together.path());
    std::map<std::string, std::string> serialFiles = CFiles(oneByOne.path());
    ASSERT_EQ(files.size(), serialFiles.size());
    for (const auto& [name, bytes] : serialFiles) {
        if (name == "hero.pal.c") {
            EXPECT_EQ(WithoutFirstLine(files[name]), WithoutFirstLine(bytes));
            EXPECT_TRUE(files[name].starts_with("//hero.png\r\n") ||
                        files[name].starts_with("//friend"))
                << files[name];
        } else {
            EXPECT_EQ(files[name], bytes) << name;
        }
    }
    EXPECT_EQ(Snapshot(together.path()).size(), Snapshot(oneByOne.path()).size());
}
