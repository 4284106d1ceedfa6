/*
 * Reads whole files and replaces files by way of a temporary file and a rename. Writing runs
 * through SafeFileStream as Open, Append and Finish, where the first failure stays in error_ and
 * fd_ tells whether the stream still owns its temporary file. Size and content hash grow with each
 * piece and are handed over when a write group or set takes on the rename. WriteFileSafely adds
 * only the report of a failure. ResolvePath and FirstExistingFile match names by the same rules,
 * and the text converters at the end work purely in memory.
 */
#include "base/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <system_error>

#include "base/app_state.h"
#include "base/file_read_log.h"
#include "base/host.h"
#include "base/write_group.h"
#include "base/write_hooks.h"
#include "base/write_journal.h"
#include "base/write_rights.h"
#include "base/write_set.h"

namespace fs = std::filesystem;

namespace {
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Only the ASCII letters are folded, so the bytes of other UTF-8 characters must match
        // exactly.
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// Follows a chain of symbolic links to the file that is really written.
fs::path FinalTarget(fs::path path) {
    std::error_code ec;
    // The limit of 40 ends a ring of links. A link to a missing file is followed too, so that file
    // is then the one created.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        // A relative link counts from its own folder: /a/x pointing to ../b/y gives /a/../b/y.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the rest is offered again from where it
        // stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of 0 counts as failure, else the loop could turn forever without progress.
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Hands the written temporary file (its size and content hash) to the open write group or set,
// if any. When memory runs out for that, the temporary file goes before the failure travels on,
// so that none is left behind.
bool Deferred(const PendingFile& file, int& error) {
    try {
        return DeferRename(file, error);
    } catch (const std::bad_alloc&) {
        ::unlink(file.temporary.c_str());
        throw;
    }
}

mode_t ModeForNewFile() {
    // umask can only be read by setting it: two threads saving at once must not interleave.
    static std::mutex umaskMutex;
    std::lock_guard lock(umaskMutex);
    mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 a new file gets 0644.
    return 0666 & ~mask;
}
}  // namespace

std::string ResolvePath(const std::string& path) {
    std::string converted = path;
    for (char& c : converted) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::error_code ec;
    // symlink_status does not follow the last link, so a link whose target is missing still counts
    // as an exact match and keeps its spelling.
    if (converted.empty() || fs::exists(fs::symlink_status(converted, ec))) {
        return converted;
    }
    fs::path original(converted);
    fs::path built = original.is_absolute() ? fs::path("/") : fs::path();
    for (const fs::path& part : original.relative_path()) {
        fs::path exact = built / part;
        std::string name = part.string();
        // "." and ".." are passed on as they are, because the folder listing below does not
        // contain them. An exact name wins over one that differs in case.
        if (name == "." || name == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            built = exact;
            continue;
        }
        fs::path found;
        fs::path folder = built.empty() ? fs::path(".") : built;
        // A folder that cannot be listed gives an empty range here instead of an exception. Of
        // several names differing only in case, the first one listed is taken.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (EqualIgnoringCase(entry.path().filename().string(), name)) {
                found = built / entry.path().filename();
                break;
            }
        }
        // One unmatched part gives up all earlier matches: with a folder "gfx" but no such file in
        // it, "Gfx\New.c" comes back as "Gfx/New.c".
        if (found.empty()) {
            return converted;
        }
        built = found;
    }
    return built.string();
}

namespace {
std::string WithSlashes(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

// stat follows links, so a link to a missing file fails here, while anything else that exists
// passes, a folder included.
bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The names in a folder (as ResolvePath spells it), listed once.
class FolderNames {
  public:
    const std::vector<std::string>& Of(const std::string& folder) {
        auto known = names_.find(folder);
        if (known != names_.end()) {
            return known->second;
        }
        // The entry is made before the folder is opened, so one that cannot be opened is
        // remembered as empty and not tried again. References into a std::map stay valid as it
        // grows.
        std::vector<std::string>& names = names_[folder];
        // In the order of the folder's entries, as ResolvePath meets them.
        if (DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str())) {
            while (const dirent* entry = ::readdir(listing)) {
                std::string_view name(entry->d_name);
                if (name != "." && name != "..") {
                    names.emplace_back(name);
                }
            }
            ::closedir(listing);
        }
        return names;
    }

  private:
    std::map<std::string, std::vector<std::string>> names_;
};
}  // namespace

std::optional<size_t> FirstExistingFile(const std::vector<std::string>& paths) {
    FolderNames listings;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string converted = WithSlashes(paths[i]);
        std::error_code ec;
        // An exact name settles this path as in ResolvePath: if it is a link leading nowhere, no
        // other spelling is tried and the search goes on with the next path.
        if (converted.empty() || fs::exists(fs::symlink_status(converted, ec))) {
            if (!converted.empty() && IsFile(converted)) {
                return i;
            }
            continue;
        }
        // As ResolvePath: the folder resolved, then the name matched ignoring its letters' case.
        const fs::path path(converted);
        const std::string name = path.filename().string();
        if (name.empty() || name == "." || name == "..") {
            continue;
        }
        const std::string parent = path.parent_path().string();
        const std::string folder = parent.empty() ? std::string() : ResolvePath(parent);
        for (const std::string& entry : listings.Of(folder)) {
            if (EqualIgnoringCase(entry, name)) {
                if (IsFile((fs::path(folder) / entry).string())) {
                    return i;
                }
                // Only the first name that matches counts, because that is the one ResolvePath
                // would return.
                break;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so folders are turned away here.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    // The size only saves reallocations. The loop reads until the end of the file, since the size
    // may be 0 or out of date by then.
    if (info.st_size > 0) {
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[1 << 16];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Noted only after a complete read, but with the state fstat gave before the first byte was
    // read.
    FileReadLog::Note(resolved, VersionFromStat(info));
    return bytes;
}

SafeFileStream::SafeFileStream() = default;

SafeFileStream::~SafeFileStream() {
    Discard();
}

void SafeFileStream::Discard() {
    // An open fd_ means that the temporary file is ours to remove. Finish clears it first, so the
    // destructor then leaves a renamed or handed-over file alone.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
    }
}

bool SafeFileStream::Open(const std::string& path) {
    // Opening again drops an unfinished earlier file and its error.
    Discard();
    error_ = 0;
    if (path.empty()) {
        error_ = ENOENT;
        return false;
    }
    path_ = path;
    // The lock comes before the replace check and lives in the stream, so it is still held when
    // Finish renames.
    lock_ = std::make_unique<ProjectWriteLock>();
    if (!lock_->Held()) {
        error_ = kFolderLockRefused;
        return false;
    }
    if (!MayReplaceFile(path)) {
        error_ = kReplaceDeclined;
        return false;
    }
    // Renaming onto the link itself would replace the link by a plain file, so the file behind it
    // becomes the target.
    fs::path target = FinalTarget(fs::path(path));
    if (int refusal = RefusalToReplace(target.string()); refusal != 0) {
        error_ = refusal;
        return false;
    }
    fs::path folder = target.parent_path();
    std::string temporaryName = ".";
    temporaryName.append(target.filename().string());
    temporaryName.append(".XXXXXX");
    // The temporary file lies beside the target because a rename cannot cross file systems. For
    // "map.c" the pattern is ".map.c.XXXXXX", whose six X's mkstemp fills in.
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / temporaryName).string();
    target_ = target.string();
    // The set's journal names the temporary file before it exists (a failed announce's error is
    // the only one it leaves).
    if (int announceError = 0; !AnnounceTemporaryFile(target_, announceError)) {
        error_ = announceError;
        return false;
    }
    // Nothing that can throw comes between making the temporary file and owning it.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    fd_ = fd;
    // A swap allocates nothing and so cannot throw, where a copy could and would leave the file
    // without an owner.
    temporary_.swap(pattern);
    size_ = 0;
    hash_ = kContentHashStart;
    struct stat old {};
    // mkstemp makes the file readable by its owner alone, so the mode has to be set: the old
    // file's, or the usual one for a new file.
    mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : ModeForNewFile();
    if (::fchmod(fd_, mode) != 0) {
        // The error is kept before Discard, whose close and unlink may change errno.
        error_ = errno;
        Discard();
        return false;
    }
    return true;
}

bool SafeFileStream::Append(std::string_view bytes) {
    // After a failed piece nothing more is written, even if there would be room again, so the file
    // never gets a gap.
    if (fd_ < 0 || error_ != 0) {
        return false;
    }
    if (!WriteAll(fd_, bytes)) {
        // A write that returned 0 sets no errno, and error_ must not stay 0 after a failure.
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    // Counted only once the whole piece is written, so size and hash describe the same bytes.
    size_ += bytes.size();
    hash_ = ContentHashMore(hash_, bytes);
    return true;
}

bool SafeFileStream::Finish() {
    // Reached after a failed Open, whose error is kept, or without an Open or on a second Finish,
    // which give EBADF.
    if (fd_ < 0) {
        if (error_ == 0) {
            error_ = EBADF;
        }
        return false;
    }
    bool ok = error_ == 0;
    // A file that a step of a set replaces is synced by that step, beside its journal record.
    const bool synced = !StepSyncsNextFile();
    // The bytes must be on the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (ok && synced && ::fsync(fd_) != 0) {
        ok = false;
        error_ = errno != 0 ? errno : EIO;
    }
    int fd = fd_;
    fd_ = -1;
    // A failing close can be the first news of a lost write, so it stops the rename too.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error_ = errno;
    }
    // A true result means that the group or set has dealt with the file, well or badly: stepError
    // tells which, and neither the rename nor the unlink below is run.
    if (int stepError = 0; ok && Deferred({temporary_, target_, size_, hash_, synced}, stepError)) {
        error_ = stepError;
        return stepError == 0;
    }
    if (ok && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        // Observers are told the path as the caller gave it, not the target behind a link.
        NotifyFileWritten(path_);
        return true;
    }
    if (ok) {
        // Saved before the unlink below can overwrite errno.
        error_ = errno;
    }
    ::unlink(temporary_.c_str());
    return false;
}

bool WriteFileSafelyQuiet(const std::string& path, const std::string& bytes, int* error) {
    SafeFileStream file;
    // The chain stops at the first failure. If Append fails, Finish is skipped and the stream's
    // destructor removes the temporary file.
    bool written = file.Open(path) && file.Append(bytes) && file.Finish();
    if (error != nullptr) {
        *error = file.error();
    }
    return written;
}

std::string SaveFailureText(const std::string& path, int error, bool oneLine) {
    std::string text = "Unable to save the file " + path + ".";
    // The program's own codes are negative and no errno values, so strerror has no words for this
    // one.
    if (error == kFolderLockRefused) {
        text.append(oneLine ? " " : "\n");
        text.append(kFolderLockRefusedText);
    } else if (error != 0) {
        text.append(oneLine ? " " : "\n");
        text.append(std::strerror(error));
        text.push_back('.');
    }
    return text;
}

void ShowSaveFailure(const std::string& path, int error) {
    ShowMessageBox("Error", SaveFailureText(path, error, App.batchMode), MsgButtons::Ok,
                   MsgIcon::Error);
}

bool ReportSaveFailure(const std::string& path, int error) {
    // The person chose to keep the file, or the program is ending: nothing to report.
    if (error != kReplaceDeclined && error != kWriteInterrupted) {
        ShowSaveFailure(path, error);
    }
    // The fixed false lets a writer report and fail in one return statement.
    return false;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes) {
    int error = 0;
    if (WriteFileSafelyQuiet(path, bytes, &error)) {
        return true;
    }
    return ReportSaveFailure(path, error);
}

std::string TextFromFile(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    // Copied a line at a time: every CR that a LF follows is left out.
    for (size_t start = 0; start < bytes.size();) {
        size_t cr = bytes.find("\r\n", start);
        if (cr == std::string::npos) {
            text.append(bytes, start);
            break;
        }
        text.append(bytes, start, cr - start);
        // Only the CR is skipped and the LF opens the next piece: "a\r\nb" is copied as "a" and
        // "\nb". A CR with no LF behind it stays.
        start = cr + 1;
    }
    return text;
}

std::string TextForFile(const std::string& text) {
    std::string bytes;
    // Each LF grows by one byte, so "a\nb\n" reserves 4 + 2 = 6.
    bytes.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
    // Copied a line at a time, each LF after a CR.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            bytes.append(text, start);
            break;
        }
        bytes.append(text, start, end - start);
        // A CR already before the LF is kept, so "a\r\n" becomes "a\r\r\n", which TextFromFile
        // turns back into "a\r\n".
        bytes.append("\r\n");
        start = end + 1;
    }
    return bytes;
}
