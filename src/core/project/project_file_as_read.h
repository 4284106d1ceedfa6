// The project file's bytes as LoadProject last read them, with the file's version then (device,
// inode, size and times): a save that finds the file still at that version compares its text
// with these instead of reading the whole file again.
#pragma once

#include <string>

#include "base/file_version.h"

// Keeps what LoadProject read from the file at resolvedPath.
void NoteProjectFileRead(const std::string& resolvedPath, const FileVersion& version,
                         const std::string& bytes);
// The bytes last read from the file at resolvedPath, when it is still the version read; else
// none (another file, changed, or never read).
const std::string* ProjectFileBytesIfUnchanged(const std::string& resolvedPath);
// Forgets them (program reset).
void ForgetProjectFileRead();
