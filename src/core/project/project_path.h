// The project file's absolute path. The current directory is always the project's folder, so
// element files are stored and read relative to it.
#pragma once

#include <string>

extern std::string ProjectPath;

// ProjectPath := the absolute form of path; the current directory becomes its folder.
void SetProjectPath(const std::string& path);
