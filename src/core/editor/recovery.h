// Recovery copies: while a plane of the editor has unsaved changes, a copy of it in its element's
// own file format is kept in a hidden folder of the project's folder, so that a crash or a power
// cut loses at most one interval of work. A clean save of the plane, or a clean close of the
// editor, removes the copy; the folder goes when it is empty.
//
// Each copy is two files in the folder: the element file's text under a name made from the
// element's file, and beside it that name + ".index", which names the element, its file and the
// time of the copy. The index is written after the copy, so a copy without its index is never
// offered.
//
// The UI thread only copies the plane's values and writes the file's declaration (which needs
// the engine's templates); one worker thread writes the rows and the files through the safe
// writes (temporary file, fsync, rename). The worker is given everything it needs and touches no
// engine state or host; a write that failed is said on the editor's message lines at the next
// frame.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The hidden folder beside the project's file (the current directory).
extern const char kRecoveryFolder[];

// One timer tick of the open editor at clock tickMs: a plane that has had unsaved changes for
// Settings.editor.recoveryInterval milliseconds since it was last copied (or since they began)
// is copied again, unless its contents are still those of its last copy; the copy of a plane that
// is no longer modified, or no longer open, is removed. At most one copy is handed to the worker
// a frame, and none while it is still writing one: a due plane waits for a later frame.
void TickRecovery(uint64_t tickMs);
// After a clean save of the element's file: its copy is removed (also one an earlier run left).
void DiscardRecoveryCopy(const std::string& elementFile);
// A clean close of the editor: every copy it made is removed, and the worker is waited for.
void DiscardEditorRecoveryCopies();
// Blocks until the worker has written or removed everything handed to it.
void WaitForRecoveryWork();

// A copy found in the folder: complete (with its index), of an element file of the project, and
// newer than that file.
struct RecoveryCopy {
    std::string elementName;
    std::string elementFile;  // as the project names it, relative to the project's folder
    std::string copyPath;     // the copy and its index, relative to the project's folder
    std::string indexPath;
    std::time_t time = 0;  // when the copy was made
};
// The copies of the current project's folder that are newer than their element files, oldest
// first.
std::vector<RecoveryCopy> FindRecoveryCopies();
// Writes the copy over its element file through the safe writes (a failure shows the save error
// box) and removes the copy. False when the element file could not be written: the copy stays.
bool RestoreRecoveryCopy(const RecoveryCopy& copy);
// Removes the copy and its index, and the folder when it is empty.
void RemoveRecoveryCopy(const RecoveryCopy& copy);
// "ground (ground.map.c), copied 2027-01-03 21:40:12": how the offers name a copy.
std::string DescribeRecoveryCopy(const RecoveryCopy& copy);

// Start-up state: waits for the worker, forgets the copies of this run (their files stay).
void ResetRecovery();
