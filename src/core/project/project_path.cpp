#include "project/project_path.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string ProjectPath;

void SetProjectPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        return;
    }
    ProjectPath = absolute.lexically_normal().string();
    std::filesystem::path folder = absolute.parent_path();
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // The folder does not exist yet (a project to be created); keep the current directory.
    }
}
