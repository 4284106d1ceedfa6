// What the safe writes tell the rest of the program. The desktop shares its project folder with
// batch runs started by make: while it writes, it must hold the folder's lock that those runs
// take, and it must learn of its own writes so that they are not taken for another run's.
// Base knows neither the lock nor the project, so whoever does installs them here; without
// them (the batch modes, which hold the folder's lock for the whole run) both do nothing.
#pragma once

#include <functional>
#include <string>

// acquire takes the lock (false when it could not be had: the person stopped the wait); release
// gives it back. Locking is done only on the thread that installs them: the engine's thread.
// Empty functions remove them.
void SetProjectFolderLocker(std::function<bool()> acquire, std::function<void()> release);

// While at least one scope is open on the engine's thread, the folder's lock is held; the first
// one takes it, the last one gives it back. Every safe write opens one, and a write group keeps
// one until its files are renamed, so a conversion's files reach the folder under one lock.
class ProjectWriteLock {
  public:
    ProjectWriteLock();
    ~ProjectWriteLock();
    ProjectWriteLock(const ProjectWriteLock&) = delete;
    ProjectWriteLock& operator=(const ProjectWriteLock&) = delete;

    // False when the lock could not be had: nothing may be written then.
    bool Held() const { return held_; }

  private:
    bool held_ = true;
    bool counted_ = false;
};

// Called with the target path after a safe write has replaced a file (single write or a write
// group's rename) on the thread that installed the observer. Empty removes it.
void SetWrittenFileObserver(std::function<void(const std::string& path)> observer);
void NotifyFileWritten(const std::string& path);

// Asked under the folder's lock before a safe write replaces path (on the thread that installed
// it): false keeps the file as it is and the write fails quietly (the person chose to keep the
// file, which another run changed). Empty removes it.
void SetReplaceCheck(std::function<bool(const std::string& path)> check);
bool MayReplaceFile(const std::string& path);
