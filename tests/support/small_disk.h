// A real file system that fills up: a small tmpfs mounted on a folder for one test, so a write
// can run out of space as on a full disk. Mounting needs the right to mount (root in CI); where
// the machine refuses, mounted() is false and the test skips.
#pragma once

#include <cstdint>
#include <filesystem>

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

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};
