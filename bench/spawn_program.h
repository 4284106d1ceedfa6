// Runs the built tessellatrix program as a Makefile would, with its output thrown away, for the
// benchmarks that time whole runs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

// Runs the program in `folder` with these words after its name and the environment plus
// `extraEnvironment` ("NAME=value"); true when it exited with status 0. peakKiB, when given,
// receives the run's largest resident size (getrusage's ru_maxrss).
inline bool SpawnProgram(const std::filesystem::path& folder, std::vector<std::string> words,
                         const std::vector<std::string>& extraEnvironment = {},
                         long* peakKiB = nullptr) {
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
    const std::string where = folder.string();
    posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    pid_t pid;
    int status = -1;
    struct rusage usage {};
    bool ran =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0 &&
        wait4(pid, &status, 0, &usage) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (peakKiB != nullptr) {
        *peakKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return ran;
}
