// Files that belong together, replaced together: while a WriteGroup is open on a thread,
// WriteFileSafely on that thread
// writes and flushes each file to its temporary file but leaves the old file in place; Commit
// renames them all over their targets. A group that ends without Commit (a later write failed,
// memory ran out, the person stopped the work) removes its temporary files, so the old set of
// files stays whole: a conversion never leaves a new map beside an old tileset.
//
// Groups nest: only the outermost one renames. Files written under a group cannot be read back
// before the group commits (they are read as they were).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ProjectWriteLock;

class WriteGroup {
  public:
    WriteGroup();
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // Renames every file written since the group opened, in the order they were written. False
    // when one could not be renamed (the box "Unable to save the file %s." says which); the files
    // before it are already replaced then. An inner group's Commit does nothing and succeeds.
    bool Commit();

  private:
    bool outermost_;
    std::vector<std::pair<std::string, std::string>> pending_;  // temporary file, target
    // Taken at the first write: the files reach the folder under the lock of that write.
    std::unique_ptr<ProjectWriteLock> lock_;
    friend bool DeferRename(const std::string& temporary, const std::string& target);
};

// For the safe writer: when a group is open, the temporary file is handed to it and true is
// returned; otherwise false, and the writer renames the file itself.
bool DeferRename(const std::string& temporary, const std::string& target);
