/*
 * Gathers the unsynced files and then their distinct folders into one list, which the helper
 * threads walk in strides. The list and the error slots reach full size before the first thread
 * starts, and each thread writes only the slots of its own stride, so no lock is needed. Wait
 * joins the threads before it reads the slots, and the destructor calls it so that no thread
 * outlives the object.
 */
#include "base/pending_syncs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {
std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent; "." lets the current folder be opened instead.
    return folder.empty() ? std::string(".") : folder;
}
}  // namespace

PendingSyncs::PendingSyncs(const std::vector<PendingFile>& files) {
    std::vector<Item> folders;
    for (const PendingFile& file : files) {
        if (file.synced) {
            continue;
        }
        items_.push_back({file.temporary, file.target, false});
        std::string folder = FolderOf(file.temporary);
        if (std::none_of(folders.begin(), folders.end(),
                         [&folder](const Item& item) { return item.path == folder; })) {
            folders.push_back({folder, file.target, true});
        }
    }
    // A thread for each file (up to kSyncThreads); the folders go to the first threads once
    // their files are synced, when the file system has little left to flush for them.
    stride_ = std::min(items_.size(), kSyncThreads);
    // Added after stride_ is set, so folders bring no threads of their own: with 2 files and 1
    // folder, the first thread takes items 0 and 2.
    items_.insert(items_.end(), folders.begin(), folders.end());
    errors_.assign(items_.size(), 0);
    for (size_t first = 0; first < stride_; ++first) {
        try {
            threads_.emplace_back([this, first] { SyncEvery(first); });
        } catch (const std::system_error&) {
            SyncEvery(first);
        }
    }
}

PendingSyncs::~PendingSyncs() {
    Wait();
}

void PendingSyncs::SyncEvery(size_t first) {
    for (size_t index = first; index < items_.size(); index += stride_) {
        const Item& item = items_[index];
        int fd = ::open(item.path.c_str(), O_RDONLY | O_CLOEXEC | (item.folder ? O_DIRECTORY : 0));
        // errno is taken here, before close can change it.
        int error = fd < 0 ? errno : (::fsync(fd) == 0 ? 0 : errno);
        if (fd >= 0) {
            ::close(fd);
        }
        errors_[index] = error;
    }
}

int PendingSyncs::Wait() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    // The lowest index wins, not the earliest failure in time; an error once found is kept by
    // later calls.
    for (size_t i = 0; i < errors_.size() && error_ == 0; ++i) {
        if (errors_[i] != 0) {
            error_ = errors_[i];
            failedFile_ = items_[i].target;
        }
    }
    return error_;
}
