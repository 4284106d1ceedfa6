// A game's images built as its developers build them: N generated 240 x 160 images (a few tiles
// repeated, 16 colours), one Makefile rule an image, one run of the real program each, with 1
// and 8 jobs at once. Prints the whole build's time, how long each run holds the project
// folder's lock (median and maximum, taken by a small library loaded into the runs), whether
// both builds wrote the same files and elements, and the fixed cost of a run.
//
//   build/bench/tessellatrix_bench_make_build [--images=N ...] [--builds=R] [--keep=FOLDER]
//
// --keep builds in FOLDER instead of a temporary folder and leaves the last build there, for
// profiling one run (strace, perf) on the project as make leaves it.
//
// The field's standard converter, measured on this machine for 48 such images: make -j1 747 ms,
// make -j8 103 ms.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "spawn_program.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kWidth = 240, kHeight = 160, kTile = 8;

// A 240 x 160 image of six 8 x 8 tiles drawn from 16 colours, the tiles repeated at random.
std::string MakeImage(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> colours(16);
    for (uint32_t& colour : colours) {
        colour = 0xFF000000u | (random() & 0xF8F8F8u);
    }
    std::vector<std::vector<uint32_t>> tiles(6, std::vector<uint32_t>(kTile * kTile));
    for (std::vector<uint32_t>& tile : tiles) {
        for (uint32_t& pixel : tile) {
            pixel = colours[random() % colours.size()];
        }
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int ty = 0; ty < kHeight / kTile; ++ty) {
        for (int tx = 0; tx < kWidth / kTile; ++tx) {
            const std::vector<uint32_t>& tile = tiles[random() % tiles.size()];
            for (int y = 0; y < kTile; ++y) {
                for (int x = 0; x < kTile; ++x) {
                    pixels[static_cast<size_t>(ty * kTile + y) * kWidth + tx * kTile + x] =
                        tile[static_cast<size_t>(y * kTile + x)];
                }
            }
        }
    }
    return EncodePng(PixelView{pixels.data(), kWidth, kWidth, kHeight}, false).value_or("");
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The project's folder: the images and a Makefile with one rule an image, as
// examples/demo/Makefile has it.
void MakeFolder(const fs::path& folder, int images) {
    fs::create_directories(folder);
    for (int i = 0; i < images; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "img%03d.png", i);
        WriteFile(folder / name, MakeImage(1000u + static_cast<unsigned>(i)));
    }
    WriteFile(folder / "Makefile", "T := " TESSELLATRIX_BINARY
                                   "\n"
                                   "IMAGES := $(wildcard img*.png)\n"
                                   "all: $(IMAGES:.png=.til.c)\n"
                                   "%.til.c %.pal.c %.map.c: %.png | game.kpj\n"
                                   "\t@$(T) game.kpj -tset src=$* +16c col=16\n"
                                   "game.kpj:\n"
                                   "\t@$(T) game.kpj 'gba.align 4'\n");
}

// Everything but the images and the Makefile.
void Clean(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name != "Makefile" && entry.path().extension() != ".png") {
            fs::remove_all(entry.path());
        }
    }
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One clean build with make -jJobs; its time in ms, or a negative figure when it failed.
double Build(const fs::path& folder, int jobs, const std::string& environment = "") {
    Clean(folder);
    std::string command = environment + " make -s -C '" + folder.string() + "' -j" +
                          std::to_string(jobs) + " > /dev/null 2>&1";
    Clock::time_point start = Clock::now();
    int status = std::system(command.c_str());
    double took = Milliseconds(Clock::now() - start);
    return status == 0 ? took : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The files a build wrote and the project's element lines, sorted (their order may differ).
std::map<std::string, std::string> Outcome(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".c") {
            files[entry.path().filename().string()] = ReadFile(entry.path());
        }
    }
    std::istringstream project(ReadFile(folder / "game.kpj"));
    std::multiset<std::string> elements;
    std::string line, record;
    while (std::getline(project, line)) {
        if (line.find("Element:") != std::string::npos && !record.empty()) {
            elements.insert(record);
            record.clear();
        }
        if (line.find("Element:") != std::string::npos || !record.empty()) {
            record += line;
        }
    }
    elements.insert(record);
    std::string all;
    for (const std::string& element : elements) {
        all += element + "\n";
    }
    files["(elements)"] = all;
    return files;
}

struct LockHolds {
    double median = 0, maximum = 0;
    size_t count = 0;
};

// A build with the lock timer loaded into every run.
LockHolds TimeLockHolds(const fs::path& folder, int jobs) {
    fs::path times = folder.parent_path() / "lock-times.txt";
    fs::remove(times);
    Build(
        folder, jobs,
        "LD_PRELOAD=" TESSELLATRIX_LOCK_TIMER " TESSELLATRIX_LOCK_TIMES='" + times.string() + "'");
    std::vector<double> holds;
    std::ifstream in(times);
    for (long long nanoseconds = 0; in >> nanoseconds;) {
        holds.push_back(static_cast<double>(nanoseconds) / 1e6);
    }
    LockHolds result;
    result.count = holds.size();
    result.median = Median(holds);
    result.maximum = holds.empty() ? 0 : *std::max_element(holds.begin(), holds.end());
    return result;
}

// The median time of one run, in ms.
double RunTime(const fs::path& folder, const std::vector<std::string>& words, int runs) {
    std::vector<double> took;
    for (int i = 0; i < runs; ++i) {
        Clock::time_point start = Clock::now();
        SpawnProgram(folder, words);
        took.push_back(Milliseconds(Clock::now() - start));
    }
    return Median(took);
}

void Measure(const fs::path& scratch, int images, int builds) {
    fs::path folder = scratch / ("images-" + std::to_string(images));
    MakeFolder(folder, images);
    std::map<int, std::map<std::string, std::string>> outcomes;
    for (int jobs : {1, 8}) {
        std::vector<double> took;
        for (int i = 0; i < builds; ++i) {
            took.push_back(Build(folder, jobs));
        }
        outcomes[jobs] = Outcome(folder);
        bool failed = std::any_of(took.begin(), took.end(), [](double ms) { return ms < 0; });
        LockHolds holds = TimeLockHolds(folder, jobs);
        std::printf(
            "make -j%d, %d images: whole build %.0f ms (median of %d, fastest %.0f)%s; lock held "
            "%.2f ms a run (median of %zu), at most %.2f ms\n",
            jobs, images, Median(took), builds, *std::min_element(took.begin(), took.end()),
            failed ? " FAILED" : "", holds.median, holds.count, holds.maximum);
    }
    std::printf("  -j1 and -j8 wrote the same files and element set: %s\n",
                outcomes[1] == outcomes[8] ? "yes" : "NO");
    std::printf(
        "  one run: --version %.2f ms, a statement %.2f ms, one conversion again %.2f ms "
        "(medians of 100)\n",
        RunTime(folder, {"--version"}, 100), RunTime(folder, {"game.kpj", "gba.align 4"}, 100),
        RunTime(folder, {"game.kpj", "-tset src=img000 +16c col=16"}, 100));
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    int builds = 7;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--images=", 9) == 0) {
            counts.push_back(std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--builds=", 9) == 0) {
            builds = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--keep=", 7) == 0) {
            keep = argv[i] + 7;
        }
    }
    if (counts.empty()) {
        counts = {48, 200};
    }
    char pattern[] = "/tmp/tessellatrix-make-XXXXXX";
    if (keep.empty() && ::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path scratch = keep.empty() ? fs::path(pattern) : fs::absolute(keep);
    std::printf("The standard converter here, 48 images: make -j1 747 ms, make -j8 103 ms.\n");
    for (int images : counts) {
        Measure(scratch, images, builds);
    }
    if (keep.empty()) {
        fs::remove_all(scratch);
    }
    return 0;
}
