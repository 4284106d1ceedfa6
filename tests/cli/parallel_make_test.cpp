// make -j8 converting eight images into one project: the runs wait for each other, so every run
// from clean gives the same C files byte for byte and the same elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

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
