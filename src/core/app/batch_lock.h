// Batch runs on projects of one folder take turns. Each run loads the project, adds its elements
// and saves it whole, so two runs at once (make -j) would each keep only their own additions.
#pragma once

#include <string>

class BatchFolderLock {
  public:
    // Waits until no other batch run holds the folder of this project file. A folder that cannot
    // be opened is not locked: loading or saving the project then reports the problem.
    explicit BatchFolderLock(const std::string& projectPath);
    ~BatchFolderLock();
    BatchFolderLock(const BatchFolderLock&) = delete;
    BatchFolderLock& operator=(const BatchFolderLock&) = delete;

  private:
    int descriptor_ = -1;
};
