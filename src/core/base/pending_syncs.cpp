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
    if (files_.empty()) {
        return;
    }
    try {
        thread_ = std::thread([this] { SyncAll(); });
    } catch (const std::system_error&) {
        SyncAll();
    }
}

PendingSyncs::~PendingSyncs() {
    Wait();
}

void PendingSyncs::SyncAll() {
    for (const PendingFile& file : files_) {
        int fd = ::open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
        int error = fd < 0 ? errno : (::fsync(fd) == 0 ? 0 : errno);
        if (fd >= 0) {
            ::close(fd);
        }
        if (error != 0 && error_ == 0) {
            error_ = error;
            failedFile_ = file.target;
        }
    }
}

int PendingSyncs::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return error_;
}
