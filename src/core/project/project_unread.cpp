/*
 * Builds the error boxes for a project file that could not be loaded. The unreadable case rules
 * out a folder first, then opens the file again just to learn the system's reason, and ends in the
 * same box as the general case.
 */
#include "project/project_unread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/file_io.h"
#include "base/host.h"

void SayProjectUnread(const std::string& path, const std::string& reason) {
    ShowMessageBox("Error", "Unable to read the project file " + path + ": " + reason + ".",
                   MsgButtons::Ok, MsgIcon::Error);
}

void SayProjectFileUnreadable(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(ResolvePath(path), ec)) {
        ShowMessageBox("Error",
                       "The project " + path + " is a folder: give the project file, for example " +
                           path + "/projet.kpj.",
                       MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read straight after the failed open, before another call can change it.
    std::string reason = fd < 0 ? std::strerror(errno) : "it holds no project";
    if (fd >= 0) {
        ::close(fd);
    }
    SayProjectUnread(path, reason);
}
