// Opening the desktop window on the demo project: the real program, from start to exit, with
// the offscreen Qt platform and a global script whose onstart label quits at once. So one run
// covers the process start, loading the desktop module and Qt, loading the project, building
// the main window with its tree, showing it and the onstart event, then closing (which saves
// the project). The window must be up in well under half a second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "spawn_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Runs the program in folder with the given words; aborts when it fails.
void Run(const fs::path& folder, std::vector<std::string> words,
         const std::vector<std::string>& extraEnvironment = {}) {
    if (!SpawnProgram(folder, std::move(words), extraEnvironment)) {
        std::abort();
    }
}

// A temporary folder removed when the program ends.
struct TemporaryFolder {
    fs::path path;
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A copy of examples/demo, converted as its Makefile does, with the quitting onstart label.
fs::path DemoProject() {
    static TemporaryFolder folder{[] {
        fs::path demo = fs::path(__FILE__).parent_path().parent_path() / "examples" / "demo";
        fs::path copy =
            fs::temp_directory_path() / ("tessellatrix-window-" + std::to_string(getpid()));
        fs::remove_all(copy);
        fs::create_directories(copy);
        fs::copy(demo, copy, fs::copy_options::recursive);
        Run(copy, {"demo.kpj", "-tset", "src=hero", "col=16", "+16c"});
        std::ofstream(copy / "script.spt") << "onstart:\nquit\n";
        return copy;
    }()};
    return folder.path;
}

void BM_OpenDemoWindow(benchmark::State& state) {
    fs::path project = DemoProject();
    for (auto _ : state) {
        Run(project, {"demo.kpj"}, {"QT_QPA_PLATFORM=offscreen"});
    }
}
BENCHMARK(BM_OpenDemoWindow)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_BatchStartForComparison(benchmark::State& state) {
    fs::path project = DemoProject();
    for (auto _ : state) {
        Run(project, {"demo.kpj", "convert.tilex 8"});
    }
}
BENCHMARK(BM_BatchStartForComparison)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
