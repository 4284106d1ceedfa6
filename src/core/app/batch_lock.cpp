/*
 * Takes an exclusive flock on the project's folder and holds it until the object is destroyed. One
 * constructor blocks in flock, the other polls and asks a callback between tries. Folders locked
 * here are noted by device and inode in heldFolders, which HeldHere searches and the destructor
 * trims. Giving up the wait makes acquired_ false, while a folder that cannot be opened leaves it
 * true with no descriptor.
 */
#include "app/batch_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "base/interrupts.h"

namespace {
using FolderId = std::pair<dev_t, ino_t>;

// The folders whose lock this process holds, once for each lock.
std::vector<FolderId> heldFolders;

bool IdOf(int descriptor, FolderId& id) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        return false;
    }
    id = {info.st_dev, info.st_ino};
    return true;
}

std::filesystem::path FolderOf(const std::string& projectPath) {
    std::filesystem::path folder = std::filesystem::path(projectPath).parent_path();
    // A bare "p.kpj" has an empty parent path, which the system calls would refuse.
    return folder.empty() ? std::filesystem::path(".") : folder;
}
}  // namespace

void BatchFolderLock::Open(const std::string& projectPath) {
    // The folder, not the project file: saving replaces the file by another one.
    descriptor_ = open(FolderOf(projectPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void BatchFolderLock::NoteHeld() {
    FolderId id;
    if (IdOf(descriptor_, id)) {
        heldFolders.push_back(id);
    }
}

bool BatchFolderLock::HeldHere(const std::string& projectPath) {
    struct stat info {};
    if (::stat(FolderOf(projectPath).c_str(), &info) != 0) {
        return false;
    }
    // Comparing device and inode makes different spellings of one folder match.
    return std::find(heldFolders.begin(), heldFolders.end(), FolderId{info.st_dev, info.st_ino}) !=
           heldFolders.end();
}

BatchFolderLock::BatchFolderLock(const std::string& projectPath) {
    Open(projectPath);
    if (descriptor_ < 0) {
        return;
    }
    while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        // A termination signal that waits for this run's files ends the wait (InterruptibleWaits).
        if (InterruptRequested()) {
            acquired_ = false;
            close(descriptor_);
            descriptor_ = -1;
            return;
        }
    }
    NoteHeld();
}

BatchFolderLock::BatchFolderLock(const std::string& projectPath,
                                 const std::function<bool()>& keepWaiting) {
    Open(projectPath);
    if (descriptor_ < 0) {
        return;
    }
    // LOCK_NB returns at once with EWOULDBLOCK while another holder has the lock, so keepWaiting
    // gets its turn about every 20 ms.
    while (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;  // a file system without locks: as for a folder that cannot be opened
        }
        if (!keepWaiting()) {
            acquired_ = false;
            close(descriptor_);
            // With -1 the destructor returns early, so nothing is closed twice.
            descriptor_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    NoteHeld();
}

BatchFolderLock::~BatchFolderLock() {
    if (descriptor_ < 0) {
        return;
    }
    // The identity must be read before close, while the descriptor still works. One entry goes,
    // matching the one NoteHeld added.
    FolderId id;
    if (IdOf(descriptor_, id)) {
        if (auto held = std::find(heldFolders.begin(), heldFolders.end(), id);
            held != heldFolders.end()) {
            heldFolders.erase(held);
        }
    }
    close(descriptor_);
}
