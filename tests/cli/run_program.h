// Runs the built tessellatrix program in a folder and collects its exit status and output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
    // The program's largest resident size (getrusage's ru_maxrss). The program's process
    // shares this one's memory until it starts, so the figure is at least launcherKiB, this
    // process's own peak when it started the program.
    long peakKiB = 0;
    long launcherKiB = 0;
    double seconds = 0;  // from its start to its end
};

// extraEnvironment: "NAME=value" entries that are added or replace the inherited ones.
ProgramResult RunProgramFile(const std::filesystem::path& program,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder = {},
                             const std::vector<std::string>& extraEnvironment = {});
// The built tessellatrix program.
ProgramResult RunTessellatrix(const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder = {},
                              const std::vector<std::string>& extraEnvironment = {});

// Starts the built program without waiting for it (standard output discarded, standard error
// into errorFile); the caller waits for the returned process, or -1 when it did not start.
pid_t StartTessellatrix(const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder, const std::filesystem::path& errorFile,
                        const std::vector<std::string>& extraEnvironment = {});

// The path in single quotes, for a shell command line (test folders hold no quote).
std::string Quoted(const std::filesystem::path& path);
