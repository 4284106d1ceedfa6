/*
 * Turns stat results into versions that compare by value. Each change time becomes one nanosecond
 * count, so 2 s and 5 ns gives 2000000005, and a failed stat gives no version.
 */
#include "base/file_version.h"

namespace {
int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}  // namespace

FileVersion VersionFromStat(const struct stat& info) {
    return FileVersion{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       static_cast<uint64_t>(info.st_size), Nanoseconds(info.st_mtim),
                       Nanoseconds(info.st_ctim)};
}

std::optional<FileVersion> VersionOfFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return VersionFromStat(info);
}
