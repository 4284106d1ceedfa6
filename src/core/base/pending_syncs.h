// The new files of a step of a set that are not on the disk yet are synced on helper threads
// (up to kSyncThreads, the files dealt out among them) while the set syncs its journal's record of
// the step: all must be on the disk before the first rename, and the file system then flushes
// them together instead of one after the other. The threads are handed the files' names and
// touch nothing else; Wait joins them.
#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "base/write_set.h"

inline constexpr size_t kSyncThreads = 8;

class PendingSyncs {
  public:
    // Starts syncing the files whose `synced` is false (on this thread those for which no thread
    // can be had).
    explicit PendingSyncs(const std::vector<PendingFile>& files);
    ~PendingSyncs();
    PendingSyncs(const PendingSyncs&) = delete;
    PendingSyncs& operator=(const PendingSyncs&) = delete;

    // Waits for the syncs; 0, or the errno of the first that failed (failedFile names its target).
    int Wait();
    const std::string& failedFile() const { return failedFile_; }

  private:
    // Syncs files first, first + kSyncThreads, ...
    void SyncEvery(size_t first);

    std::vector<PendingFile> files_;
    std::vector<std::thread> threads_;
    std::vector<int> errors_;
    int error_ = 0;
    std::string failedFile_;
};
