#include "base/write_hooks.h"

#include <thread>

namespace {
struct WriteHooks {
    std::function<bool()> acquire;
    std::function<void()> release;
    std::thread::id lockingThread;
    int depth = 0;
    std::function<void(const std::string&)> written;
    std::thread::id observingThread;
    std::function<bool(const std::string&)> replaceCheck;
    std::thread::id checkingThread;
};

WriteHooks hooks;

bool LocksOnThisThread() {
    return hooks.acquire && std::this_thread::get_id() == hooks.lockingThread;
}
}  // namespace

void SetProjectFolderLocker(std::function<bool()> acquire, std::function<void()> release) {
    hooks.acquire = std::move(acquire);
    hooks.release = std::move(release);
    hooks.lockingThread = std::this_thread::get_id();
    hooks.depth = 0;
}

ProjectWriteLock::ProjectWriteLock() {
    if (!LocksOnThisThread()) {
        return;
    }
    if (hooks.depth == 0 && !hooks.acquire()) {
        held_ = false;
        return;
    }
    ++hooks.depth;
    counted_ = true;
}

ProjectWriteLock::~ProjectWriteLock() {
    // The locker may have been removed while the scope was open (a window closed during work).
    if (!counted_ || hooks.depth == 0) {
        return;
    }
    if (--hooks.depth == 0 && hooks.release) {
        hooks.release();
    }
}

void SetWrittenFileObserver(std::function<void(const std::string&)> observer) {
    hooks.written = std::move(observer);
    hooks.observingThread = std::this_thread::get_id();
}

void NotifyFileWritten(const std::string& path) {
    // Worker threads write only files of their own (recovery copies), never the project's.
    if (hooks.written && std::this_thread::get_id() == hooks.observingThread) {
        hooks.written(path);
    }
}

void SetReplaceCheck(std::function<bool(const std::string&)> check) {
    hooks.replaceCheck = std::move(check);
    hooks.checkingThread = std::this_thread::get_id();
}

bool MayReplaceFile(const std::string& path) {
    return !hooks.replaceCheck || std::this_thread::get_id() != hooks.checkingThread ||
           hooks.replaceCheck(path);
}
