// Files that belong together, replaced together: while a WriteGroup is open on a thread,
// WriteFileSafely on that thread
// writes and flushes each file to its temporary file but leaves the old file in place; Commit
// renames them all over their targets. A group that ends without Commit (a later write failed,
// memory ran out, the person stopped the work) removes its temporary files, so the old set of
// files stays whole: a conversion never leaves a new map beside an old tileset.
//
// The renames are one step of the thread's write set (write_set.h), so that a program killed in
// their middle leaves a journal from which the next run finishes or undoes them. Without an open
// set the group is a set of its own, finished by Commit; inside one (a batch run), the old files
// are kept until that set ends.
//
// Groups nest: only the outermost one renames. Files written under a group cannot be read back
// before the group commits (they are read as they were).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/write_set.h"

class ProjectWriteLock;

class WriteGroup {
  public:
    WriteGroup();
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Renames every file written since the group opened, in the order they were written. False
    // when one could not be renamed (the box "Unable to save the file %s." says which); every
    // target is then as it was before. An inner group's Commit does nothing and succeeds.
    bool Commit();
    // Takes files written earlier and held (held_files.h) as if they had been written in the
    // group: Commit puts them in place, a group that ends without it removes them.
    void Adopt(const std::vector<PendingFile>& files);

  private:
    bool outermost_;
    std::vector<PendingFile> pending_;
    // Taken at the first write: the files reach the folder under the lock of that write.
    std::unique_ptr<ProjectWriteLock> lock_;
    // The group's own set, when no set was open on the thread.
    std::unique_ptr<WriteSet> ownSet_;
    friend bool DeferRename(const PendingFile& file, int& error);
};

// For the safe writer, once the temporary file is whole (its size bytes and content hash,
// write_journal.h): when a group is open, the file is
// handed to it; when only a set is open, the file replaces its target at once as a step of that
// set. Either way true is returned, with error 0 or the errno of a failed step (its temporary
// file is gone then). Without either, false: the writer renames the file itself.
bool DeferRename(const PendingFile& file, int& error);
// Whether the next file the safe writer makes on this thread goes to a step of a set (an open
// group's, or the open set's), which syncs it with its journal record, or is held (its holder
// syncs the held files together): the writer then need not.
bool StepSyncsNextFile();
