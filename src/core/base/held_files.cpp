/*
 * Keeps finished temporary files beside their targets until an owner takes them, and cleans up
 * after holdings that were killed. Announce writes a target's path to a locked file before its
 * temporary file is made; Hold, Sync and Take then work on the list of files. The lock is the sign
 * of life: RemoveAbandonedHeldFiles tries it on each announcement file and acts only where it
 * succeeds. Writers find their thread's holding through a pointer that nested Holding scopes save
 * and restore.
 */
#include "base/held_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/pending_syncs.h"
#include "base/write_hooks.h"
#include "base/write_journal.h"
#include "base/write_recovery.h"
#include "base/write_rights.h"

namespace fs = std::filesystem;

namespace {
thread_local HeldFiles* holding = nullptr;
}  // namespace

HeldFiles::HeldFiles() {
    deferral_.emplace();
}

HeldFiles::~HeldFiles() {
    // The files must go before the deferral closes: closing it may end the process by signal, and
    // nothing after that would run.
    Clear();
    deferral_.reset();  // a termination signal that waited ends the program here
}

void HeldFiles::ReleaseAnnouncements() {
    // Does nothing when no file is open, so repeated calls are harmless. The name is removed
    // before the close that drops the lock, so another run cannot find the file unlocked.
    if (announcements_ >= 0) {
        ::unlink(announcementsPath_.c_str());
        ::close(announcements_);
        announcements_ = -1;
        ::rmdir(announcementsFolder_.c_str());  // left when another holding's file is there
    }
}

void HeldFiles::Clear() {
    for (PendingFile& file : files_) {
        // An empty name marks a file already taken or removed. Entries stay in the list, so size()
        // does not shrink.
        if (!file.temporary.empty()) {
            ::unlink(file.temporary.c_str());
            file.temporary.clear();
        }
    }
    ReleaseAnnouncements();
}

// Sets the three announcement members only once the file is locked and renamed; a failure leaves
// announcements_ at -1, so the next Announce tries again.
bool HeldFiles::OpenAnnouncements(int& error) {
    std::error_code ec;
    // The absolute path is fixed here, so a later change of the current directory does not affect
    // the clean-up.
    fs::path folder = fs::current_path(ec) / kHeldFilesFolder;
    if (ec) {
        error = ec.value();
        return false;
    }
    // A run that settles the folder may remove the folder between the two steps: once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // An existing folder is fine, since several holdings can share it.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
        // Made under a name that settling passes by, and locked before it gets its own.
        std::string making = (folder / "new.XXXXXX").string();
        int fd = ::mkstemp(making.data());
        if (fd < 0) {
            error = errno;
            // The folder vanished after mkdir, so the loop makes it again. If that happens twice,
            // the loop ends and the caller gets ENOENT.
            if (errno == ENOENT) {
                continue;
            }
            return false;
        }
        // Keeps the random part mkstemp chose: "new.Ab12Cd" becomes "pass.Ab12Cd".
        std::string name = (folder / ("pass" + fs::path(making).extension().string())).string();
        // The lock belongs to the open descriptor, not the name, so it survives the rename and
        // lasts until the descriptor is closed.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(making.c_str(), name.c_str()) != 0) {
            error = errno;
            ::unlink(making.c_str());
            ::close(fd);
            return false;
        }
        announcements_ = fd;
        announcementsPath_ = name;
        announcementsFolder_ = folder.string();
        return true;
    }
    return false;
}

// Must succeed before the temporary file is made; otherwise a kill in between would leave a file
// that no record leads to. The announcement file is opened on the first call.
bool HeldFiles::Announce(const std::string& target, int& error) {
    error = 0;
    if (announcements_ < 0 && !OpenAnnouncements(error)) {
        return false;
    }
    std::error_code ec;
    // Stored absolute, because the run that reads it may have another current directory. The
    // closing NUL cannot occur in a path, so it separates records.
    std::string record = fs::absolute(target, ec).lexically_normal().string();
    record.push_back('\0');
    if (::write(announcements_, record.data(), record.size()) !=
        static_cast<ssize_t>(record.size())) {
        // A short write also counts as failure but sets no errno, so EIO stands in for zero.
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// Scopes on a thread must close in reverse order of opening, as each one puts back the pointer it
// found.
HeldFiles::Holding::Holding(HeldFiles& files) : outer_(holding) {
    holding = &files;
}

HeldFiles::Holding::~Holding() {
    holding = outer_;
}

HeldFiles* HeldFiles::Current() {
    return holding;
}

void HeldFiles::Hold(const std::vector<PendingFile>& files) {
    // Appending keeps earlier indexes valid: a caller can note size() before some work and later
    // Take from there to get what was added.
    files_.insert(files_.end(), files.begin(), files.end());
}

bool HeldFiles::Sync(int& error) {
    PendingSyncs syncs(files_);
    error = syncs.Wait();
    if (error != 0) {
        return false;
    }
    // Reached only when the wait reported no error; after a failure no file is marked here.
    for (PendingFile& file : files_) {
        file.synced = true;
    }
    return true;
}

// With 5 files held, Take(3, 9) is cut to 5 and returns files 3 and 4. Taken entries keep their
// slot with an empty name, so other indexes do not move and Clear leaves the caller's files alone.
std::vector<PendingFile> HeldFiles::Take(size_t from, size_t to) {
    std::vector<PendingFile> taken;
    to = std::min(to, files_.size());
    for (size_t i = from; i < to; ++i) {
        if (!files_[i].temporary.empty()) {
            taken.push_back(files_[i]);
            files_[i].temporary.clear();
        }
    }
    return taken;
}

bool PendingFilesWhole(const std::vector<PendingFile>& files) {
    for (const PendingFile& file : files) {
        struct stat info {};
        // lstat does not follow links, so a symbolic link under the temporary name fails the
        // check. Only kind and size are compared, not content.
        if (::lstat(file.temporary.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<uint64_t>(info.st_size) != file.size) {
            return false;
        }
    }
    return true;
}

bool PendingFilesReplaceable(const std::vector<PendingFile>& files) {
    for (const PendingFile& file : files) {
        if (RefusalToReplace(file.target) != 0 || !MayReplaceFile(file.target)) {
            return false;
        }
    }
    return true;
}

namespace {
// The targets a holding's file names, or none when its holding is alive (the file is locked).
std::optional<std::vector<std::string>> AbandonedTargets(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Does not wait. Locks taken through separate opens conflict even within one process, so a
    // live holding of this same program is respected too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    std::vector<std::string> targets;
    // For example "/p/a", NUL, "/p/b", NUL, "/p" yields "/p/a" and "/p/b"; the unterminated tail
    // is dropped.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            break;  // a record cut short: its temporary file was not made yet
        }
        targets.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return targets;
}
}  // namespace

void RemoveAbandonedHeldFiles(const std::string& folder) {
    const std::string held = (fs::path(folder) / kHeldFilesFolder).string();
    struct stat info {};
    if (::lstat(held.c_str(), &info) != 0) {
        return;  // the usual case
    }
    // Names are collected first, so the folder is not changed while it is being listed.
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(held.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            // "new.": one being made when its run was killed (empty, or locked while made).
            std::string_view name(entry->d_name);
            if (name.starts_with("pass.") || name.starts_with("new.")) {
                names.push_back(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    for (const std::string& name : names) {
        const std::string path = held + "/" + name;
        // The announcement is deleted only after its targets are tidied, so a run killed in
        // between leaves it for the next one. The final rmdir fails harmlessly while other
        // announcements remain.
        if (std::optional<std::vector<std::string>> targets = AbandonedTargets(path)) {
            JournalContents contents;
            contents.announced = std::move(*targets);
            TidySetFolders(contents);
            ::unlink(path.c_str());
        }
    }
    ::rmdir(held.c_str());
}
