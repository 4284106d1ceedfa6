// The freedesktop home trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash): a trashed file
// goes to Trash/files and a Trash/info/<name>.trashinfo records where it came from, so desktop
// file managers can restore it. Both hosts find the trash here: the console host moves files
// into it itself, the desktop host where Qt's own move would not find it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The home trash with its files/ and info/ folders, each missing folder made (mode 0700, as the
// XDG base directory rules want). XDG_DATA_HOME counts when it is an absolute path; without it
// the data folder is ~/.local/share of $HOME, else of the user's home in the password database.
// Nothing when it cannot be had; `problem`, when given, then says why, for a person to read.
std::optional<std::filesystem::path> FindHomeTrash(std::string* problem = nullptr);

// Moves the file or folder at path into that trash; false when it could not be moved (the file
// is then where it was).
bool MoveToFreedesktopTrash(const std::string& path, const std::filesystem::path& trash);

// The trash move of a host. With a home trash, `move` moves the file (it is handed the trash
// folder) and its answer is returned. With none, the person is told so and asked whether the
// file is to be deleted for good instead (No preselected): true only when it was deleted.
bool MoveToTrashOrAsk(const std::string& path,
                      const std::function<bool(const std::filesystem::path& trash)>& move);
