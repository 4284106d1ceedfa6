// Batch runs on projects of one folder take turns. Each run loads the project, adds its elements
// and saves it whole, so two runs at once (make -j) would each keep only their own additions.
// The desktop takes the same lock around its own writes of the project's files.
#pragma once

#include <functional>
#include <string>

class BatchFolderLock {
  public:
    // Waits until no other batch run holds the folder of this project file. A folder that cannot
    // be opened is not locked: loading or saving the project then reports the problem. A
    // termination signal that interrupts the wait while files wait for it (InterruptibleWaits)
    // ends it without the lock.
    explicit BatchFolderLock(const std::string& projectPath);
    // The same, but between tries keepWaiting is asked whether to go on waiting (it may let the
    // window paint); when it says no, the lock is not taken and Acquired() is false.
    BatchFolderLock(const std::string& projectPath, const std::function<bool()>& keepWaiting);
    ~BatchFolderLock();
    BatchFolderLock(const BatchFolderLock&) = delete;
    BatchFolderLock& operator=(const BatchFolderLock&) = delete;

    // False only when the wait was given up.
    bool Acquired() const { return acquired_; }
    // Whether this process holds the lock of that project file's folder already (a second lock
    // of it in the same process would wait for ever).
    static bool HeldHere(const std::string& projectPath);

  private:
    void Open(const std::string& projectPath);

    void NoteHeld();

    int descriptor_ = -1;
    bool acquired_ = true;
};
