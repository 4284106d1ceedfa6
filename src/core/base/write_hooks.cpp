#include "base/write_hooks.h"

#include <atomic>
#include <thread>

namespace {
// The functions are set and called by the thread that installs them only. Other threads (the
// editor's recovery writer) compare their id with the installer's first, and so never touch the
// functions.
struct WriteHooks {
    std::function<bool()> acquire;
    std::function<void()> release;
    std::atomic<std::thread::id> lockingThread;
    int depth = 0;
    std::function<void(const std::string&)> written;
    std::atomic<std::thread::id> observingThread;
    std::function<bool(const std::string&)> replaceCheck;
    std::atomic<std::thread::id> checkingThread;
};

WriteHooks hooks;

bool OnThread(const std::atomic<std::thread::id>& installer) {
    return installer.load() == std::this_thread::get_id();
}

bool LocksOnThisThread() {
    return OnThread(hooks.lockingThread) && hooks.acquire;
}
}  // namespace

void SetProjectFolderLocker(std::function<bool()> acquire, std::function<void()> release) {
    hooks.lockingThread = std::this_thread::get_id();
    hooks.acquire = std::move(acquire);
    hooks.release = std::move(release);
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
    hooks.observingThread = std::this_thread::get_id();
    hooks.written = std::move(observer);
}

void NotifyFileWritten(const std::string& path) {
    // Worker threads write only files of their own (recovery copies), never the project's.
    if (OnThread(hooks.observingThread) && hooks.written) {
        hooks.written(path);
    }
}

void SetReplaceCheck(std::function<bool(const std::string&)> check) {
    hooks.checkingThread = std::this_thread::get_id();
    hooks.replaceCheck = std::move(check);
}

bool MayReplaceFile(const std::string& path) {
    return !OnThread(hooks.checkingThread) || !hooks.replaceCheck || hooks.replaceCheck(path);
}
