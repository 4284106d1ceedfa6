#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "base/app_state.h"
#include "base/host.h"
#include "base/write_group.h"
#include "base/write_hooks.h"
#include "base/write_rights.h"
#include "base/write_set.h"

namespace fs = std::filesystem;

namespace {
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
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
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Hands the written temporary file to the open write group or set, if any. When memory runs
// out for that, the temporary file goes before the failure travels on, so that none is left
// behind.
bool Deferred(const std::string& temporary, const fs::path& target, const std::string& bytes,
              int& error) {
    try {
        return DeferRename(temporary, target.string(), bytes, error);
    } catch (const std::bad_alloc&) {
        ::unlink(temporary.c_str());
        throw;
    }
}

mode_t ModeForNewFile() {
    // umask can only be read by setting it: two threads saving at once must not interleave.
    static std::mutex umaskMutex;
    std::lock_guard lock(umaskMutex);
    mode_t mask = ::umask(0);
    ::umask(mask);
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
    if (converted.empty() || fs::exists(fs::symlink_status(converted, ec))) {
        return converted;
    }
    fs::path original(converted);
    fs::path built = original.is_absolute() ? fs::path("/") : fs::path();
    for (const fs::path& part : original.relative_path()) {
        fs::path exact = built / part;
        std::string name = part.string();
        if (name == "." || name == ".." || fs::exists(fs::symlink_status(exact, ec))) {
            built = exact;
            continue;
        }
        fs::path found;
        fs::path folder = built.empty() ? fs::path(".") : built;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (EqualIgnoringCase(entry.path().filename().string(), name)) {
                found = built / entry.path().filename();
                break;
            }
        }
        if (found.empty()) {
            return converted;
        }
        built = found;
    }
    return built.string();
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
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
    return bytes;
}

bool WriteFileSafelyQuiet(const std::string& path, const std::string& bytes, int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    if (path.empty()) {
        failure = ENOENT;
        return false;
    }
    ProjectWriteLock lock;
    if (!lock.Held()) {
        failure = kFolderLockRefused;
        return false;
    }
    if (!MayReplaceFile(path)) {
        failure = kReplaceDeclined;
        return false;
    }
    fs::path target = FinalTarget(fs::path(path));
    if (int refusal = RefusalToReplace(target.string()); refusal != 0) {
        failure = refusal;
        return false;
    }
    fs::path folder = target.parent_path();
    std::string temporaryName = ".";
    temporaryName.append(target.filename().string());
    temporaryName.append(".XXXXXX");
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / temporaryName).string();
    if (!AnnounceTemporaryFile(target.string(), failure)) {
        return false;
    }
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        failure = errno;
        return false;
    }
    struct stat old {};
    mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : ModeForNewFile();
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) {
        failure = errno != 0 ? errno : EIO;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (int stepError = 0; ok && Deferred(pattern, target, bytes, stepError)) {
        failure = stepError;
        return stepError == 0;
    }
    if (ok && ::rename(pattern.c_str(), target.c_str()) == 0) {
        NotifyFileWritten(path);
        return true;
    }
    if (ok) {
        failure = errno;
    }
    ::unlink(pattern.c_str());
    return false;
}

std::string SaveFailureText(const std::string& path, int error, bool oneLine) {
    std::string text = "Unable to save the file " + path + ".";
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

bool WriteFileSafely(const std::string& path, const std::string& bytes) {
    int error = 0;
    if (WriteFileSafelyQuiet(path, bytes, &error)) {
        return true;
    }
    if (error == kReplaceDeclined || error == kWriteInterrupted) {
        return false;  // the person chose this: nothing to report
    }
    ShowSaveFailure(path, error);
    return false;
}

std::string TextFromFile(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        }
        text += bytes[i];
    }
    return text;
}

std::string TextForFile(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            bytes += '\r';
        }
        bytes += c;
    }
    return bytes;
}
