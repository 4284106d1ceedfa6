// Path helpers: extensions, relative paths, names from file names.
#include "base/paths.h"

#include <filesystem>
#include <system_error>

#include "base/element.h"

namespace {
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}
}  // namespace

// Walks the components from last to first, so a folder can supply the extension: "gfx.old/readme"
// gives "old". The first dot counts, so "a.tar.gz" gives "tar.gz". A trailing separator only
// yields an empty component, which is passed over.
std::string FileExtension(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0) {
        std::size_t start = end;
        while (start > 0 && !IsSeparator(path[start - 1])) {
            --start;
        }
        std::string component = path.substr(start, end - start);
        // "." and ".." name folders, not extensions.
        if (component != "." && component != "..") {
            std::size_t dot = component.find('.');
            if (dot != std::string::npos) {
                return component.substr(dot + 1);
            }
        }
        end = start > 0 ? start - 1 : 0;
    }
    return std::string();
}

std::string MakeRelativePath(const std::string& path, const std::string& currentDirectory) {
    std::string folder = currentDirectory;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (folder.empty()) {
        return path;
    }
    // The closing slash keeps /home/p2 from passing as a path under /home/p.
    std::string prefix = folder == "/" ? folder : folder + "/";
    if (path.starts_with(prefix)) {
        return path.substr(prefix.size());
    }
    std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return path;  // no parent, or the parent is the root
    }
    // Reached only when the path is not under the folder. From /home/u/p, the path
    // /home/u/other/a.png becomes ../other/a.png, and the folder itself becomes ../p.
    std::string parentPrefix = folder.substr(0, slash + 1);
    if (path.starts_with(parentPrefix)) {
        return "../" + path.substr(parentPrefix.size());
    }
    return path;
}

std::string MakeRelativePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::current_path(ec);
    // Without a readable current directory the path is returned unchanged.
    return ec ? path : MakeRelativePath(path, current.string());
}

std::string ElementNameFromPath(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    name = name.substr(0, kElementNameLength);
    // A name without a dot is kept whole, and one that starts with a dot gives an empty name.
    return name.substr(0, name.find('.'));
}
