// The project file's absolute path. The current directory is always the project's folder, so
// element files are stored and read relative to it.
#pragma once

#include <string>

extern std::string ProjectPath;

// ProjectPath := the absolute form of path; the current directory becomes its folder. False
// when that folder could not be entered (the current directory then stays where it was), with
// the reason in *whyNot when given: "its folder F does not exist", "F is not a folder"...
bool SetProjectPath(const std::string& path, std::string* whyNot = nullptr);
