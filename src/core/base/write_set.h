// Files replaced as one set, whatever moment the program stops: all of them old or all of them
// new once the next run has started. While a set is open on a thread, every safe write of that
// thread joins it: its file replaces the old one at once (a write group's files when the group
// commits), so that later steps read the new file, but the old file is kept under a second name
// until the set ends. Finish keeps the new files; Undo, or a set that ends without Finish, puts
// every old file back. The journal (write_journal.h) records each step before it is done, so a
// run that finds it finishes or undoes the set of a run that was killed (write_recovery.h).
//
// A batch run is one set, the project file last; in the desktop, each write group (a
// conversion) is a set of its own. Termination signals wait while a set is open
// (interrupts.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/interrupts.h"
#include "base/write_journal.h"

// A new file written whole, waiting to replace its target.
struct PendingFile {
    std::string temporary;
    std::string target;  // as the writer names it (told to the written-file observer)
    uint64_t size = 0;
    uint64_t hash = 0;
    // False for a file that its set's step syncs (with the step's journal record) before it
    // replaces its target.
    bool synced = true;
};

class WriteSet {
  public:
    // The thread's set from now on, with its journal in the current folder (the project's, or
    // beside the set's first file when that folder takes none); when the thread has one
    // already, this one joins it and its calls do nothing.
    WriteSet();
    ~WriteSet();
    WriteSet(const WriteSet&) = delete;
    WriteSet& operator=(const WriteSet&) = delete;

    // The next replacement is the set's last one (the project file): its journal record
    // commits the set.
    void CommitWithNextReplacement();
    // Keeps the new files and lets the old ones go. False when the commit could not be recorded
    // (the box says why); the set is still open then, for Undo.
    bool Finish();
    // Puts every replaced file back as it was; returns the files put back.
    std::vector<std::string> Undo();

    // Renames the files over their targets as one step, each old file kept under a second name
    // until the set ends; files not synced yet are synced first, beside the step's record. False,
    // with the errno and the file, when a step could not be done: its files are then as they were
    // before it, and its temporary files are gone.
    bool Replace(const std::vector<PendingFile>& files, int& error, std::string& failedFile);
    // Records that a temporary file will be made for target, so that a later run finds it if
    // this one stops. False with the errno (kWriteInterrupted when the program is to end).
    bool Announce(const std::string& target, int& error);

    // How far one file of a step went.
    struct FileProgress {
        bool kept = false;   // the old file has its second name
        bool aside = false;  // ... and lost its own (the folder takes no second links)
        bool renamed = false;
    };

  private:
    bool OpenJournal(const std::string& firstTarget, int& error);
    bool OpenJournalIn(const std::string& folder, int& error);
    void UndoFailedStep(int group, const std::vector<JournalReplacement>& step,
                        const std::vector<PendingFile>& files,
                        const std::vector<FileProgress>& progress);
    std::vector<std::string> PutBack();
    void End();

    bool outermost_;
    bool ended_ = false;
    bool commitNext_ = false;
    int nextGroup_ = 0;
    std::string folder_;
    WriteJournal journal_;
    JournalContents contents_;
    // From the journal's creation to the set's end.
    std::optional<InterruptDeferral> deferral_;
};

// The thread's open set, if any.
WriteSet* CurrentWriteSet();

// For the safe writer, before it makes the temporary file for target: true when no set is open
// or the set recorded it; false with the errno.
bool AnnounceTemporaryFile(const std::string& target, int& error);
