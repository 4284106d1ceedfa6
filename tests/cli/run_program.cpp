/*
 * Launches a program as a child process, either waiting for it and gathering its exit status,
 * output, time and peak memory, or returning at once with its process id. Both ways go through
 * Spawn, which builds the argument and environment arrays and redirects the three standard
 * streams. The waiting path sends output to two temporary files, reaps the child, then reads and
 * deletes them. The other path leaves reaping to its caller.
 */
#include "cli/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {
// This process's peak resident size (VmHWM) in KiB, or 0 when it cannot be read.
long OwnPeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // stol skips the blanks after the label and stops at the unit, so "VmHWM:   5120 kB"
            // gives 5120.
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// A file that is missing or empty gives an empty string, so a child that never started reads as
// one that printed nothing.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ProgramResult RunTessellatrix(const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder,
                              const std::vector<std::string>& extraEnvironment) {
    return RunProgramFile(TESSELLATRIX_BINARY, arguments, folder, extraEnvironment);
}

namespace {
// Starts program with its standard output and error in the files named, without waiting.
pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& folder, const std::vector<std::string>& extraEnvironment,
            const std::string& outPath, const std::string& errPath) {
    std::vector<std::string> argvText = {program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // These pointers refer into argvText, which must stay unchanged and alive until posix_spawn
    // returns; envp depends on envText in the same way.
    std::vector<char*> argv;
    for (std::string& a : argvText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    // An extra "NAME=value" replaces the inherited NAME.
    auto overridden = [&extraEnvironment](const std::string& entry) {
        // The '=' is kept in the name so that only whole names match: an extra "PATH=/x" replaces
        // "PATH=/bin" but not "PATHS=/y".
        std::string name = entry.substr(0, entry.find('=') + 1);
        for (const std::string& extra : extraEnvironment) {
            if (extra.compare(0, name.size(), name) == 0) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        if (!overridden(*e)) {
            envText.push_back(*e);
        }
    }
    envText.insert(envText.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (std::string& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so relative output paths are opened from this
    // process's folder before the child changes to its own.
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
}  // namespace

ProgramResult RunProgramFile(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& extraEnvironment) {
    ProgramResult result;
    // The process id keeps test processes that run side by side apart. Calls within one process
    // reuse the same two names, so they must not overlap.
    std::string stem = (std::filesystem::temp_directory_path() /
                        ("tessellatrix-run-" + std::to_string(getpid()) + "-"))
                           .string();
    std::string outPath = stem + "out", errPath = stem + "err";
    result.launcherKiB = OwnPeakKiB();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = Spawn(program, arguments, folder, extraEnvironment, outPath, errPath);
    // When the start failed, status stays -1 and the time and peak stay 0.
    if (pid > 0) {
        int status = 0;
        struct rusage usage {};
        // wait4 reports the usage of this one child, whereas getrusage would give the largest over
        // all children reaped so far.
        wait4(pid, &status, 0, &usage);
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.peakKiB = usage.ru_maxrss;
        // A death by signal is reported as a shell does: SIGKILL, signal 9, gives 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

pid_t StartTessellatrix(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, const std::filesystem::path& errorFile,
                        const std::vector<std::string>& extraEnvironment) {
    return Spawn(TESSELLATRIX_BINARY, arguments, folder, extraEnvironment, "/dev/null",
                 errorFile.string());
}

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = path.string();
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}
