#include "base/write_group.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/file_io.h"
#include "base/write_hooks.h"

namespace {
// Per thread: a worker writing its own files is never drawn into the UI thread's group.
thread_local WriteGroup* openGroup = nullptr;
}  // namespace

WriteGroup::WriteGroup() : outermost_(openGroup == nullptr) {
    if (outermost_) {
        openGroup = this;
    }
}

WriteGroup::~WriteGroup() {
    if (!outermost_) {
        return;
    }
    for (const auto& [temporary, target] : pending_) {
        ::unlink(temporary.c_str());
    }
    openGroup = nullptr;
}

bool WriteGroup::Commit() {
    if (!outermost_) {
        return true;
    }
    std::vector<std::pair<std::string, std::string>> files = std::move(pending_);
    pending_.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (std::rename(files[i].first.c_str(), files[i].second.c_str()) != 0) {
            int error = errno;
            for (size_t j = i; j < files.size(); ++j) {
                ::unlink(files[j].first.c_str());
            }
            ShowSaveFailure(files[i].second, error);
            return false;
        }
        NotifyFileWritten(files[i].second);
    }
    return true;
}

bool DeferRename(const std::string& temporary, const std::string& target) {
    if (openGroup == nullptr) {
        return false;
    }
    if (!openGroup->lock_) {
        openGroup->lock_ = std::make_unique<ProjectWriteLock>();
    }
    openGroup->pending_.emplace_back(temporary, target);
    return true;
}
