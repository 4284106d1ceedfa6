#include "app/batch_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

void BatchFolderLock::Open(const std::string& projectPath) {
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // The folder, not the project file: saving replaces the file by another one.
    descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

BatchFolderLock::BatchFolderLock(const std::string& projectPath) {
    Open(projectPath);
    if (descriptor_ < 0) {
        return;
    }
    while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

BatchFolderLock::BatchFolderLock(const std::string& projectPath,
                                 const std::function<bool()>& keepWaiting) {
    Open(projectPath);
    if (descriptor_ < 0) {
        return;
    }
    while (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;  // a file system without locks: as for a folder that cannot be opened
        }
        if (!keepWaiting()) {
            acquired_ = false;
            close(descriptor_);
            descriptor_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

BatchFolderLock::~BatchFolderLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}
