/*
 * Moves a file or directory into the trash in two steps that share one name. The .trashinfo record
 * comes first, because creating it exclusively reserves a free name; the file then goes to the
 * files folder under that same name. When the move fails, the record is removed again and the
 * caller gets false.
 */
#include "base/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// An empty variable counts as unset. With neither variable usable the folder is
// /tmp/.local/share/Trash.
fs::path TrashFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return fs::path(data) / "Trash";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local/share/Trash";
}

std::string PercentEncode(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0..15 for bytes above 127: a space (0x20) becomes %20
    // and the byte 0xC3 becomes %C3.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Creates info/<name>.trashinfo exclusively, trying name, name.2, name.3, ... so two trashed files
// of the same name never overwrite each other. Returns the chosen name, or empty on failure.
std::string ReserveInfo(const fs::path& info, const std::string& name, const std::string& body) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        fs::path file = info / (candidate + ".trashinfo");
        // O_EXCL tests for the file and creates it in a single step, so two processes cannot both
        // take one name. If a.txt.trashinfo exists, the next attempt is a.txt.2.trashinfo; an
        // error other than EEXIST ends the search.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
        ::close(fd);
        if (!ok) {
            fs::remove(file);
            return {};
        }
        return candidate;
    }
    return {};
}
}  // namespace

bool MoveToFreedesktopTrash(const std::string& path) {
    std::error_code ec;
    fs::path source = fs::absolute(path, ec);
    // symlink_status does not follow links, so a link whose target is gone can still be trashed.
    if (ec || !fs::exists(fs::symlink_status(source, ec))) {
        return false;
    }
    fs::path trash = TrashFolder();
    // Errors are not checked here: without the info folder, ReserveInfo returns an empty name.
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    char date[32];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    std::string body =
        "[Trash Info]\nPath=" + PercentEncode(source.string()) + "\nDeletionDate=" + date + "\n";
    std::string name = ReserveInfo(trash / "info", source.filename().string(), body);
    if (name.empty()) {
        return false;
    }
    fs::path target = trash / "files" / name;
    fs::rename(source, target, ec);
    if (ec) {
        // Another file system: copy, then remove the original only when the copy succeeded.
        ec.clear();
        fs::copy(source, target, fs::copy_options::recursive, ec);
        if (!ec) {
            fs::remove_all(source, ec);
        }
    }
    if (ec) {
        fs::remove(trash / "info" / (name + ".trashinfo"));
        return false;
    }
    return true;
}
