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

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Runs the program in folder with the given words; aborts when it fails.
void Run(const fs::path& folder, std::vector<std::string> words,
         const std::vector<std::string>& extraEnvironment = {}) {
    std::string binary = TESSELLATRIX_BINARY;
    std::vector<char*> argv = {binary.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e) {
        environment.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string where = folder.string();
    posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    pid_t pid;
    int status = -1;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0 ||
        waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::abort();
    }
    posix_spawn_file_actions_destroy(&actions);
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
