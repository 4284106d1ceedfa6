/*
 * Finds or makes the home trash and moves files into it. FindHomeTrash takes the data folder from
 * DataHome and has MakeFolders create what is missing. MoveToFreedesktopTrash writes the info
 * record before it moves anything, because creating the record reserves the name the file then
 * takes, and it removes the record when the move fails. MoveToTrashOrAsk leaves the move to the
 * host's function and deletes only when there is no trash and the person agrees.
 */
#include "base/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "base/host.h"

namespace fs = std::filesystem;

namespace {
// The data folder of the XDG base directory rules; empty when there is no home to put it in.
fs::path DataHome() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        return fs::path(data);
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const struct passwd* user = ::getpwuid(::getuid());
        // pw_dir points into storage the C library owns and may reuse; the path built on return
        // holds its own copy.
        home = user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : nullptr;
    }
    return home ? fs::path(home) / ".local/share" : fs::path();
}

// Makes each missing folder of the path, outermost first, readable by its owner only.
std::error_code MakeFolders(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> missing;
    // Links are not followed here, so a dangling link counts as present and ends the walk;
    // is_directory below then rejects it.
    for (fs::path p = folder; !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        missing.push_back(p);
        // The root is its own parent, so the walk would never end without this.
        if (p == p.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder since the walk
        // above.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            return std::error_code(errno, std::generic_category());
        }
    }
    if (!fs::is_directory(folder, ec)) {
        return std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

std::string PercentEncode(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes above 0x7F are valid for isalnum and index the table correctly. A
    // space becomes "%20".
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
        // O_EXCL makes the test and the creation one step, so two processes cannot take the same
        // name. Only an existing record leads on to the next candidate; any other error gives up.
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
            // A partly written record would keep the name taken with no file behind it.
            fs::remove(file);
            return {};
        }
        return candidate;
    }
    return {};
}
}  // namespace

std::optional<fs::path> FindHomeTrash(std::string* problem) {
    fs::path data = DataHome();
    if (data.empty()) {
        if (problem) {
            *problem = "there is no home folder to keep a trash in";
        }
        return std::nullopt;
    }
    fs::path trash = data / "Trash";
    for (const fs::path& folder : {trash / "files", trash / "info"}) {
        if (std::error_code ec = MakeFolders(folder)) {
            if (problem) {
                *problem =
                    "the folder " + folder.string() + " cannot be made (" + ec.message() + ")";
            }
            return std::nullopt;
        }
    }
    return trash;
}

bool MoveToFreedesktopTrash(const std::string& path, const fs::path& trash) {
    std::error_code ec;
    fs::path source = fs::absolute(path, ec);
    // Looks at a link itself and not at its target, so a dangling link can be trashed too.
    if (ec || !fs::exists(fs::symlink_status(source, ec))) {
        return false;
    }
    char date[32];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    std::string body =
        "[Trash Info]\nPath=" + PercentEncode(source.string()) + "\nDeletionDate=" + date + "\n";
    std::string name = ReserveInfo(trash / "info", source.filename().string(), body);
    if (name.empty()) {
        return false;
    }
    // The file takes the name of its record: when info already holds a.txt.trashinfo, a new a.txt
    // is stored as a.txt.2.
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
        // A move reported as failed leaves no record behind, and its name is free again.
        fs::remove(trash / "info" / (name + ".trashinfo"));
        return false;
    }
    return true;
}

bool MoveToTrashOrAsk(const std::string& path,
                      const std::function<bool(const std::filesystem::path& trash)>& move) {
    std::string problem;
    if (std::optional<fs::path> trash = FindHomeTrash(&problem)) {
        // A move that fails is only reported; the question about deleting is kept for when there
        // is no trash.
        return move(*trash);
    }
    MsgAnswer answer =
        ShowMessageBox("Question",
                       "There is no trash to move the file " + path + " to: " + problem +
                           ".\nDo you want to delete the file for good?",
                       MsgButtons::YesNo, MsgIcon::Warning, 1);
    if (answer != MsgAnswer::Yes) {
        return false;
    }
    std::error_code ec;
    // remove takes a file or an empty folder, so a folder with contents stays and gives false. It
    // also returns false without an error when nothing was there.
    return fs::remove(path, ec) && !ec;
}
