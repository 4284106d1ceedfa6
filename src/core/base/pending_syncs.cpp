#include "base/pending_syncs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

PendingSyncs::PendingSyncs(const std::vector<PendingFile>& files) {
    for (const PendingFile& file : files) {
        if (!file.synced) {
            files_.push_back(file);
        }
    }
    errors_.assign(files_.size(), 0);
    for (size_t first = 0; first < files_.size() && first < kSyncThreads; ++first) {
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
    for (size_t index = first; index < files_.size(); index += kSyncThreads) {
        int fd = ::open(files_[index].temporary.c_str(), O_RDONLY | O_CLOEXEC);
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
    for (size_t i = 0; i < errors_.size() && error_ == 0; ++i) {
        if (errors_[i] != 0) {
            error_ = errors_[i];
            failedFile_ = files_[i].target;
        }
    }
    return error_;
}
