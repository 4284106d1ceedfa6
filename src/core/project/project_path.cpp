/*
 * Keeps the project's path and the process's current directory together, and builds the file
 * dialogs on top of them. Setting a path makes it absolute and then enters its folder, so relative
 * file names resolve from there. The dialogs start in that same folder unless the caller names a
 * file, and a project without a path gets one from the save dialog.
 */
#include "project/project_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/host.h"
#include "project/project_file.h"

std::string ProjectPath;

namespace {
// Words the failure as part of a sentence about the project file; errors other than the two named
// ones carry the system's own text.
std::string FolderProblem(const std::string& folder, int error) {
    switch (error) {
        case ENOENT:
            return "its folder " + folder + " does not exist";
        case ENOTDIR:
            return folder + " is not a folder";
        default:
            return "its folder " + folder + " cannot be entered (" + std::strerror(error) + ")";
    }
}
}  // namespace

bool SetProjectPath(const std::string& path, std::string* whyNot) {
    if (path.empty()) {
        // Clearing the path leaves the current directory where it is.
        ProjectPath.clear();
        return true;
    }
    std::error_code ec;
    // A relative path is resolved against the current directory, so this has to happen before
    // chdir changes it.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        if (whyNot) {
            *whyNot = ec.message();
        }
        return false;
    }
    // From /home/ann, "games/../a.kpj" becomes /home/ann/a.kpj. The ".." is removed by text alone,
    // without looking at the disk. The path is stored before the folder is entered, so it is
    // already the new one when chdir fails.
    ProjectPath = absolute.lexically_normal().string();
    std::filesystem::path folder = std::filesystem::path(ProjectPath).parent_path();
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        if (whyNot) {
            *whyNot = FolderProblem(folder.string(), errno);
        }
        return false;
    }
    return true;
}

std::string EnsureExtension(const std::string& path, const std::string& extension) {
    // The size test comes first because the subtraction would wrap around for a path shorter than
    // the extension.
    bool hasExtension =
        path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
    // Only the last part counts, after either kind of slash: "v1.2/game" becomes "v1.2/game.kpj",
    // while "game.txt" stays as it is.
    std::size_t cut = path.find_last_of("\\/");
    std::string fileName = cut == std::string::npos ? path : path.substr(cut + 1);
    if (hasExtension || fileName.find('.') != std::string::npos) {
        return path;
    }
    return path + extension;
}

namespace {
FileDialogSpec DialogSpec(const char* title, const FileFilters& filters,
                          const std::string& startAt) {
    FileDialogSpec dialog;
    dialog.title = title;
    dialog.filters = filters;
    // Without a file to start at, the dialog opens in the project's folder, which is also the
    // current directory.
    std::error_code ec;
    // The file to start at comes first, then the project's folder, then the current directory. If
    // that last one cannot be read, the initial path is empty.
    dialog.initialPath = !startAt.empty() ? startAt
                         : ProjectPath.empty()
                             ? std::filesystem::current_path(ec).string()
                             : std::filesystem::path(ProjectPath).parent_path().string();
    return dialog;
}
}  // namespace

std::optional<std::string> ShowOpenDialog(const FileFilters& filters, const std::string& startAt,
                                          const char* title) {
    return CurrentHost().OpenFileDialog(DialogSpec(title, filters, startAt));
}

std::vector<std::string> ShowOpenFilesDialog(const FileFilters& filters, const std::string& startAt,
                                             const char* title) {
    return CurrentHost().OpenFilesDialog(DialogSpec(title, filters, startAt));
}

std::optional<std::string> ShowSaveDialog(const FileFilters& filters, const std::string& startAt) {
    return CurrentHost().SaveFileDialog(DialogSpec("To save a file", filters, startAt));
}

std::string AskProjectSavePath() {
    std::optional<std::string> chosen =
        ShowSaveDialog({{"Tessellatrix project files *.kpj", "*.kpj"}});
    // Cancel and an empty choice both end as an empty string, so no file named just ".kpj" comes
    // out of them.
    return chosen && !chosen->empty() ? EnsureExtension(*chosen, ".kpj") : std::string();
}

std::string GetProjectSavePath() {
    return ProjectPath.empty() ? AskProjectSavePath() : ProjectPath;
}
