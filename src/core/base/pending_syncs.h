// The new files of a step of a set that are not on the disk yet are synced on a helper thread
// while the set syncs its journal's record of the step: both must be on the disk before the first
// rename, and the file system then flushes them together instead of one after the other. The
// thread is handed the files' names and touches nothing else; Wait joins it.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "base/write_set.h"

class PendingSyncs {
  public:
    // Starts syncing the files whose `synced` is false (at once, on this thread, when no thread
    // can be had).
    explicit PendingSyncs(const std::vector<PendingFile>& files);
    ~PendingSyncs();
    PendingSyncs(const PendingSyncs&) = delete;
    PendingSyncs& operator=(const PendingSyncs&) = delete;

    // Waits for the syncs; 0, or the errno of the first that failed (failedFile names its target).
    int Wait();
    const std::string& failedFile() const { return failedFile_; }

  private:
    void SyncAll();

    std::vector<PendingFile> files_;
    std::thread thread_;
    int error_ = 0;
    std::string failedFile_;
};
