// What tells one state of a file from another without reading it: the device and inode (a safe
// write renames a new file over the old one), the size and the change times.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

struct FileVersion {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool operator==(const FileVersion&) const = default;
};

FileVersion VersionFromStat(const struct stat& info);
// The version of the file path names (symbolic links followed); none when it cannot be had.
std::optional<FileVersion> VersionOfFile(const std::string& path);
