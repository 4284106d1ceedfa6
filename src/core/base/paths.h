// Path and name helpers shared by the element files, the project and the conversions.
#pragma once

#include <string>

// The text after the first "." of the last path component that has one ("." and ".."
// components skipped), up to the end of that component; empty when none has one.
std::string FileExtension(const std::string& path);
// The path relative to the current directory: "gfx/a.png" under it, "../other/a.png" beside it
// (unless the parent is the root "/"); otherwise unchanged.
std::string MakeRelativePath(const std::string& path);
std::string MakeRelativePath(const std::string& path, const std::string& currentDirectory);
// The file name without folders, cut to 30 characters, then cut at its first ".".
std::string ElementNameFromPath(const std::string& path);
