#include "app/batch_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

BatchFolderLock::BatchFolderLock(const std::string& projectPath) {
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // The folder, not the project file: saving replaces the file by another one.
    descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) {
        return;
    }
    while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

BatchFolderLock::~BatchFolderLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}
