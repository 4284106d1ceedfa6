// Reading and writing whole files. Every file the engine writes goes through WriteFileSafely, so
// a failed write never leaves a half-written project or element file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProjectWriteLock;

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

// A file written safely in pieces, for files too large to be held whole in memory: the pieces
// go to the temporary file as they come, and Finish does what WriteFileSafelyQuiet does once the
// bytes are written (flush, rename or hand over to the open write group). The folder's lock is
// held and the replace check asked from Open on. A stream that does not finish removes its
// temporary file, so the old file stays.
class SafeFileStream {
  public:
    SafeFileStream();
    ~SafeFileStream();
    SafeFileStream(const SafeFileStream&) = delete;
    SafeFileStream& operator=(const SafeFileStream&) = delete;

    // False (error() says why) when the temporary file could not be made.
    bool Open(const std::string& path);
    // False once a write failed; later pieces are dropped.
    bool Append(std::string_view bytes);
    // False (error() says why) when a piece or the file could not be written.
    bool Finish();
    // The errno of the failure, kFolderLockRefused or kReplaceDeclined; 0 while all went well.
    int error() const { return error_; }

  private:
    void Discard();

    std::string path_;       // as given, for the written-file observer
    std::string target_;     // the file really replaced (symlinks followed)
    std::string temporary_;  // the temporary file beside it
    int fd_ = -1;
    int error_ = 0;
    uint64_t size_ = 0;  // the bytes written so far, and their content hash (write_journal.h)
    uint64_t hash_ = 0;
    std::unique_ptr<ProjectWriteLock> lock_;
};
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
// What WriteFileSafely says after a failed write: ShowSaveFailure, except when the person chose
// to keep the file (kReplaceDeclined) or the program is ending (kWriteInterrupted). Returns
// false.
bool ReportSaveFailure(const std::string& path, int error);

// Paths from projects, scripts and C files may come from Windows: "\" becomes "/", and when the
// exact path does not exist each component is matched ignoring letter case. Returns the path to
// open (the converted path when nothing matches).
std::string ResolvePath(const std::string& path);
// The index of the first of the paths that ResolvePath finds an existing file for (symbolic links
// followed), in order; none when there is none. Paths in one folder share one listing of it.
std::optional<size_t> FirstExistingFile(const std::vector<std::string>& paths);

// Files read "as text" take each CR LF as LF; files written "as text" get CR LF line ends.
std::string TextFromFile(const std::string& bytes);
std::string TextForFile(const std::string& text);
