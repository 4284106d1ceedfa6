// Reading and writing whole files. Every file the engine writes goes through WriteFileSafely, so
// a failed write never leaves a half-written project or element file behind.
#pragma once

#include <optional>
#include <string>

// The whole file as bytes, or nothing when it cannot be opened or read. The path goes through
// ResolvePath first.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes bytes to a temporary file in the destination's folder (a symlink is followed to its
// target, the old file's mode is kept), flushes it to disk and renames it over the old file. An
// old file the person may not write is refused, as cp refuses it (RefusalToReplace). On
// failure the old file is untouched, the box "Unable to save the file %s." (title "Error") is
// shown with the system's reason (on the same line in batch mode, on a second line in a window)
// and false returned. While a write group or a write set is open on the thread (write_group.h,
// write_set.h), the rename is theirs: the file then replaces its target together with the others.
bool WriteFileSafely(const std::string& path, const std::string& bytes);
// The same without the box; `error`, when given, receives the errno of the failure (0 on success).
bool WriteFileSafelyQuiet(const std::string& path, const std::string& bytes, int* error = nullptr);
// The failure of a write that could not have the project folder's lock: another run of the
// program held it and the person stopped waiting.
inline constexpr int kFolderLockRefused = -1;
inline constexpr char kFolderLockRefusedText[] =
    "Another run of Tessellatrix is writing in the project's folder; the wait for it was stopped.";
// The failure of a write that was not to replace a file another run changed: the person chose
// to read that file again instead. WriteFileSafely shows no box for it.
inline constexpr int kReplaceDeclined = -2;
// The failure of a write begun while the program is to end (a termination signal waits for the
// set of files being replaced): WriteFileSafely shows no box for it.
inline constexpr int kWriteInterrupted = -3;
// "Unable to save the file %s." followed by the reason for error (an errno value; none for 0),
// after a blank when oneLine, else on a second line.
std::string SaveFailureText(const std::string& path, int error, bool oneLine);
// The box WriteFileSafely shows when path could not be written, for writers that fail before
// they reach the disk (an encoder that ran out of memory).
void ShowSaveFailure(const std::string& path, int error);

// Paths from projects, scripts and C files may come from Windows: "\" becomes "/", and when the
// exact path does not exist each component is matched ignoring letter case. Returns the path to
// open (the converted path when nothing matches).
std::string ResolvePath(const std::string& path);

// Files read "as text" take each CR LF as LF; files written "as text" get CR LF line ends.
std::string TextFromFile(const std::string& bytes);
std::string TextForFile(const std::string& text);
