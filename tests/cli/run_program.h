// Runs the built tessellatrix program in a folder and collects its exit status and output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
    long peakKiB = 0;    // the program's largest resident size (getrusage's ru_maxrss)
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

// The path in single quotes, for a shell command line (test folders hold no quote).
std::string Quoted(const std::filesystem::path& path);
