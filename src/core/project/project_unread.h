// The boxes that say why an existing project file was not read. Each names the file, so that a
// batch run stopped by it (and saving nothing) tells which file to mend.
#pragma once

#include <string>

// "Unable to read the project file PATH: REASON." (title "Error").
void SayProjectUnread(const std::string& path, const std::string& reason);

// For a file that exists but could not be opened: a folder given for a project file, or the
// system's reason.
void SayProjectFileUnreadable(const std::string& path);
