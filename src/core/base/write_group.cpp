#include "base/write_group.h"

#include <unistd.h>

#include <new>

#include "base/file_io.h"
#include "base/held_files.h"
#include "base/write_hooks.h"
#include "base/write_journal.h"

namespace {
// Per thread: a worker writing its own files is never drawn into the UI thread's group.
thread_local WriteGroup* openGroup = nullptr;
}  // namespace

WriteGroup::WriteGroup() : outermost_(openGroup == nullptr) {
    if (!outermost_) {
        return;
    }
    // Made first: when memory runs out for it, no group is left open. Held writes open no set.
    if (CurrentWriteSet() == nullptr && HeldFiles::Current() == nullptr) {
        ownSet_ = std::make_unique<WriteSet>();
    }
    openGroup = this;
}

WriteGroup::~WriteGroup() {
    if (!outermost_) {
        return;
    }
    for (const PendingFile& file : pending_) {
        ::unlink(file.temporary.c_str());
    }
    ownSet_.reset();  // a set that was not finished is undone
    openGroup = nullptr;
}

bool WriteGroup::Commit() {
    if (!outermost_) {
        return true;
    }
    std::vector<PendingFile> files = std::move(pending_);
    pending_.clear();
    if (HeldFiles* held = HeldFiles::Current(); held != nullptr && !ownSet_) {
        try {
            held->Hold(files);
        } catch (const std::bad_alloc&) {
            for (const PendingFile& file : files) {
                ::unlink(file.temporary.c_str());
            }
            throw;
        }
        return true;
    }
    WriteSet* set = CurrentWriteSet();
    if (ownSet_) {
        ownSet_->CommitWithNextReplacement();
    }
    int error = 0;
    std::string failed;
    if (set != nullptr && !set->Replace(files, error, failed)) {
        ShowSaveFailure(failed, error);
        return false;
    }
    return !ownSet_ || ownSet_->Finish();
}

bool DeferRename(const PendingFile& file, int& error) {
    error = 0;
    if (openGroup != nullptr) {
        if (!openGroup->lock_) {
            openGroup->lock_ = std::make_unique<ProjectWriteLock>();
        }
        openGroup->pending_.push_back(file);
        return true;
    }
    if (HeldFiles* held = HeldFiles::Current(); held != nullptr) {
        held->Hold({file});
        return true;
    }
    WriteSet* set = CurrentWriteSet();
    if (set == nullptr) {
        return false;
    }
    std::string failed;
    set->Replace({file}, error, failed);
    return true;
}

bool StepSyncsNextFile() {
    // Held files are synced together by their holder (HeldFiles::Sync), once its work is done.
    return HeldFiles::Current() != nullptr || openGroup != nullptr || CurrentWriteSet() != nullptr;
}

void WriteGroup::Adopt(const std::vector<PendingFile>& files) {
    if (!lock_) {
        lock_ = std::make_unique<ProjectWriteLock>();
    }
    pending_.insert(pending_.end(), files.begin(), files.end());
}
