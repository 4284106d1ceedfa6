// Moving a file to the freedesktop trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash):
// the file goes to Trash/files and a Trash/info/<name>.trashinfo records where it came from, so
// desktop file managers can restore it.
#pragma once

#include <string>

bool MoveToFreedesktopTrash(const std::string& path);
