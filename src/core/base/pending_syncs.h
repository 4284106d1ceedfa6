// The new files of a step of a set that are not on the disk yet are synced on helper threads
// (one a file, up to kSyncThreads, the work dealt out among them) while the set syncs its journal's
// record of the step: all must be on the disk before the first rename, and the file system then
// flushes them together instead of one after the other. The folders that hold them are synced too,
// so that each new file can be found under its temporary name after a crash until its rename has
// reached the disk. The threads are handed the names and touch nothing else; Wait joins them.
#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "base/write_set.h"

inline constexpr size_t kSyncThreads = 8;

class PendingSyncs {
  public:
    // Starts syncing the files whose `synced` is false, and their folders (on this thread those
    // for which no thread can be had).
    explicit PendingSyncs(const std::vector<PendingFile>& files);
    ~PendingSyncs();
    PendingSyncs(const PendingSyncs&) = delete;
    PendingSyncs& operator=(const PendingSyncs&) = delete;

    // Waits for the syncs; 0, or the errno of the first that failed (failedFile names its target,
    // or for a folder the target of its first file).
    int Wait();
    const std::string& failedFile() const { return failedFile_; }

  private:
    // A file or folder to sync, and the target named when that fails.
    struct Item {
        std::string path;
        std::string target;
        bool folder = false;
    };
    // Syncs items first, first + stride_, ...
    void SyncEvery(size_t first);

    std::vector<Item> items_;
    size_t stride_ = 0;  // the number of threads
    std::vector<std::thread> threads_;
    std::vector<int> errors_;
    int error_ = 0;
    std::string failedFile_;
};
