// A real file system that fills up: a small tmpfs mounted on a folder for one test, so a write
// can run out of space as on a full disk, or be remounted read-only (root ignores permission
// bits, so a folder that cannot be written is a read-only mount). Mounting needs the right to
// mount (root in CI); where the machine refuses, mounted() is false and the test skips.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The two ways a folder stops taking writes.
enum class DiskFault { Full, ReadOnly };

// Names the cases of a test suite that runs once for each fault.
struct DiskFaultName {
    std::string operator()(const testing::TestParamInfo<DiskFault>& info) const {
        return info.param == DiskFault::Full ? "Full" : "ReadOnly";
    }
};

class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, int64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_; }
    // Takes space with a filler file until at most `bytes` are left free.
    void LeaveFree(int64_t bytes) const;
    int64_t FreeBytes() const;
    // Remounts the file system read-only (true) or writable again (false); false when the
    // remount is refused.
    bool SetReadOnly(bool readOnly) const;
    // Brings the fault about (every free byte taken, or a read-only remount), and ends it (the
    // file system writable again, the filler removed so that writes fit).
    bool Cause(DiskFault fault) const;
    void Clear() const;

  private:
    std::filesystem::path folder_;
    std::string options_;
    bool mounted_ = false;
};

// The error box a window shows when a file cannot be written under the fault: "Error: Unable to
// save the file <file>." and the system's reason on a second line.
std::string UnableToSaveLine(const std::string& file, DiskFault fault);
// The hidden temporary files a safe write may have left in the folder (not the journal between
// sets).
int TemporaryFilesIn(const std::filesystem::path& folder);
