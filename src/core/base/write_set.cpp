#include "base/write_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>

#include "base/file_io.h"
#include "base/held_files.h"
#include "base/host.h"
#include "base/pending_syncs.h"
#include "base/write_hooks.h"
#include "base/write_recovery.h"

namespace fs = std::filesystem;

namespace {
thread_local WriteSet* currentSet = nullptr;

std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// A free name of the safe writer's naming beside target: ".NAME.XXXXXX".
std::string FreeSecondName(const std::string& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    fs::path path(target);
    const std::string stem = path.filename().string();
    while (true) {
        std::string name(1, '.');
        name.append(stem);
        name.push_back('.');
        for (int i = 0; i < 6; ++i) {
            name += kLetters[random() % (sizeof kLetters - 1)];
        }
        std::string candidate = (path.parent_path() / name).string();
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 && errno == ENOENT) {
            return candidate;
        }
    }
}

using FileProgress = WriteSet::FileProgress;

// A pause before each step that changes the folder, for the tests that kill the program in the
// middle of a set: TESSELLATRIX_TEST_STEP_PAUSE_US microseconds (none when unset).
void PauseBeforeStep() {
    static const long pause = [] {
        const char* value = std::getenv("TESSELLATRIX_TEST_STEP_PAUSE_US");
        return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
    }();
    if (pause > 0) {
        ::usleep(static_cast<useconds_t>(pause));
    }
}

// The old file's second name: a second link, so that the target never goes missing; where the
// file system takes no links, the old file is moved to it instead.
bool KeepOldFile(const JournalReplacement& replacement, FileProgress& progress) {
    if (::link(replacement.target.c_str(), replacement.backup.c_str()) == 0) {
        progress.kept = true;
        return true;
    }
    if (errno == EEXIST || ::rename(replacement.target.c_str(), replacement.backup.c_str()) != 0) {
        return false;
    }
    progress.kept = progress.aside = true;
    return true;
}

// Puts the files of a step that failed back as they were before it; false when one could not be.
bool UndoStep(const std::vector<JournalReplacement>& step, const std::vector<PendingFile>& files,
              const std::vector<FileProgress>& progress) {
    bool complete = true;
    for (size_t i = step.size(); i-- > 0;) {
        const JournalReplacement& replacement = step[i];
        const char* target = replacement.target.c_str();
        if (progress[i].renamed) {
            complete &= replacement.backup.empty()
                            ? ::unlink(target) == 0
                            : ::rename(replacement.backup.c_str(), target) == 0;
            try {
                NotifyFileWritten(files[i].target);
            } catch (const std::bad_alloc&) {
                // The observer only misses that the file changed back.
            }
        } else if (progress[i].aside) {
            complete &= ::rename(replacement.backup.c_str(), target) == 0;
        } else if (progress[i].kept) {
            ::unlink(replacement.backup.c_str());
        }
        ::unlink(replacement.temporary.c_str());
    }
    return complete;
}

void RemoveTemporaryFiles(const std::vector<PendingFile>& files) {
    for (const PendingFile& file : files) {
        ::unlink(file.temporary.c_str());
    }
}
}  // namespace

WriteSet::WriteSet() : outermost_(currentSet == nullptr) {
    if (!outermost_) {
        return;
    }
    std::error_code ec;
    folder_ = fs::current_path(ec).string();
    currentSet = this;  // last: when memory runs out before, no set is left open
}

WriteSet::~WriteSet() {
    if (outermost_ && !ended_) {
        Undo();
    }
    End();
    deferral_.reset();  // a termination signal that waited for the set ends the program here
}

void WriteSet::End() {
    ended_ = true;
    if (outermost_ && currentSet == this) {
        currentSet = nullptr;
    }
}

void WriteSet::CommitWithNextReplacement() {
    commitNext_ = outermost_;
}

bool WriteSet::OpenJournalIn(const std::string& folder, int& error) {
    if (journal_.Open(folder, error)) {
        return true;
    }
    if (error != EEXIST) {
        return false;
    }
    // A run that stopped left its journal; this run holds the folder's lock now.
    SettledSet settled = SettleJournalIn(folder);
    ReportSettledSet(settled, folder);
    return journal_.Open(folder, error);
}

bool WriteSet::OpenJournal(const std::string& firstTarget, int& error) {
    if (journal_.IsOpen()) {
        return true;
    }
    if (!deferral_) {
        deferral_.emplace();  // before the journal exists
    }
    error = ENOENT;
    if (!folder_.empty() && OpenJournalIn(folder_, error)) {
        return true;
    }
    // No project folder to write in (a new project of the desktop started in a folder of the
    // system): the journal goes beside the set's first file, where the next set there finds it.
    std::string beside = fs::path(Absolute(firstTarget)).parent_path().string();
    if (beside == folder_ ||
        (error != EACCES && error != EPERM && error != EROFS && error != ENOENT)) {
        return false;
    }
    if (!OpenJournalIn(beside, error)) {
        return false;
    }
    folder_ = beside;
    return true;
}

bool WriteSet::Announce(const std::string& target, int& error) {
    if (!outermost_ || ended_) {
        return true;
    }
    if (InterruptRequested()) {
        error = kWriteInterrupted;
        return false;
    }
    if (!OpenJournal(target, error)) {
        return false;
    }
    std::string absolute = Absolute(target);
    if (std::find(contents_.announced.begin(), contents_.announced.end(), absolute) !=
        contents_.announced.end()) {
        return true;
    }
    if (!journal_.Append(AnnouncedRecord(absolute, folder_), false, error)) {
        return false;
    }
    contents_.announced.push_back(absolute);
    return true;
}

bool WriteSet::Replace(const std::vector<PendingFile>& files, int& error, std::string& failedFile) {
    if (files.empty()) {
        return true;
    }
    failedFile = files.front().target;
    std::vector<JournalReplacement> step;
    std::vector<FileProgress> progress;
    const int group = nextGroup_;
    int syncError = 0;
    std::string failedSync;
    try {
        if (!OpenJournal(files.front().target, error)) {
            RemoveTemporaryFiles(files);
            return false;
        }
        std::string records;
        for (const PendingFile& file : files) {
            JournalReplacement replacement{
                group, Absolute(file.temporary), Absolute(file.target), {}, file.size, file.hash};
            struct stat info {};
            if (::lstat(replacement.target.c_str(), &info) == 0) {
                if (S_ISDIR(info.st_mode)) {
                    error = EISDIR;
                    failedFile = file.target;
                    RemoveTemporaryFiles(files);
                    return false;
                }
                replacement.backup = FreeSecondName(replacement.target);
            }
            records += ReplacementRecord(replacement, folder_);
            step.push_back(std::move(replacement));
        }
        if (commitNext_) {
            records += CommitRecord();
        }
        // Everything that needs memory is had before the first step on the disk.
        progress.resize(step.size());
        contents_.replacements.reserve(contents_.replacements.size() + step.size());
        contents_.undoneGroups.reserve(contents_.undoneGroups.size() + 1);
        // Every rename of the step, and every new file, is on the disk before the first rename.
        PauseBeforeStep();
        PendingSyncs syncs(files);
        bool recorded = journal_.Append(records, true, error);
        syncError = syncs.Wait();
        failedSync = syncs.failedFile();
        if (!recorded) {
            RemoveTemporaryFiles(files);
            return false;
        }
    } catch (const std::bad_alloc&) {
        RemoveTemporaryFiles(files);
        throw;
    }
    ++nextGroup_;
    contents_.replacements.insert(contents_.replacements.end(), step.begin(), step.end());
    contents_.committed = contents_.committed || commitNext_;
    commitNext_ = false;
    if (syncError != 0) {
        // As a rename that failed: the step's files go, and the journal says so.
        error = syncError;
        failedFile = failedSync;
        UndoFailedStep(group, step, files, progress);
        return false;
    }
    try {
        for (size_t i = 0; i < step.size(); ++i) {
            const JournalReplacement& replacement = step[i];
            PauseBeforeStep();
            bool done = replacement.backup.empty() || KeepOldFile(replacement, progress[i]);
            int failure = done ? 0 : errno;
            if (done) {
                PauseBeforeStep();
                done = ::rename(replacement.temporary.c_str(), replacement.target.c_str()) == 0;
                failure = done ? 0 : errno;
            }
            if (!done) {
                error = failure;
                failedFile = files[i].target;
                UndoFailedStep(group, step, files, progress);
                return false;
            }
            progress[i].renamed = true;
            NotifyFileWritten(files[i].target);
        }
    } catch (const std::bad_alloc&) {
        UndoFailedStep(group, step, files, progress);
        throw;
    }
    return true;
}

void WriteSet::UndoFailedStep(int group, const std::vector<JournalReplacement>& step,
                              const std::vector<PendingFile>& files,
                              const std::vector<FileProgress>& progress) {
    if (!UndoStep(step, files, progress)) {
        return;  // the set's undo tries again
    }
    contents_.undoneGroups.push_back(group);  // room was made for it
    try {
        int ignored = 0;
        journal_.Append(UndoneRecord(group), false, ignored);
    } catch (const std::bad_alloc&) {
        // Without the record a later run finds the step's files as they were before it anyway.
    }
}

bool WriteSet::Finish() {
    if (!outermost_ || ended_) {
        return true;
    }
    if (journal_.IsOpen() && !contents_.replacements.empty() && !contents_.committed) {
        int error = 0;
        PauseBeforeStep();
        if (!journal_.Append(CommitRecord(), true, error)) {
            ShowSaveFailure(journal_.path(), error);
            return false;
        }
        contents_.committed = true;
    }
    End();
    if (!journal_.IsOpen()) {
        return true;
    }
    // The set is committed: when even the tidying cannot have its memory, the journal stays and
    // the next run finishes it the same way. Its own temporary files are all renamed or removed
    // by now, and what stopped runs left is tidied when the folder is settled: the folder is not
    // listed again here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            SettledSet settled;
            PauseBeforeStep();
            PutSetForward(contents_, settled);
            // A set that replaced nothing leaves the folder as it found it.
            journal_.End(!contents_.replacements.empty());
            break;
        } catch (const std::bad_alloc&) {
        }
    }
    return true;
}

std::vector<std::string> WriteSet::Undo() {
    if (!outermost_ || ended_) {
        return {};
    }
    End();
    if (!journal_.IsOpen()) {
        return {};
    }
    // When even that cannot have its memory, the journal stays and the next run puts the set
    // back.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return PutBack();
        } catch (const std::bad_alloc&) {
        }
    }
    return {};
}

std::vector<std::string> WriteSet::PutBack() {
    SettledSet settled = PutSetBack(contents_);
    for (const std::string& failure : settled.failures) {
        ShowMessageBox("Error", failure, MsgButtons::Ok, MsgIcon::Error);
    }
    // A file that could not be put back keeps its second name, and the journal for the next run
    // to try again.
    if (settled.failures.empty()) {
        TidySetFolders(contents_);
        journal_.End(false);
    }
    std::vector<std::string> restored;
    for (const std::string& file : settled.files) {
        restored.push_back(fs::path(file).lexically_relative(folder_).string());
    }
    return restored;
}

WriteSet* CurrentWriteSet() {
    return currentSet;
}

bool AnnounceTemporaryFile(const std::string& target, int& error) {
    if (HeldFiles* held = HeldFiles::Current()) {
        return held->Announce(target, error);
    }
    return currentSet == nullptr || currentSet->Announce(target, error);
}
