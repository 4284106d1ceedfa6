/*
 * Finishes or undoes a set of file replacements from the records in a folder's journal.
 * SettleJournalIn reads them, tries PutSetForward when the set was committed and its new files
 * check out, and otherwise falls back on PutSetBack; ReportSettledSet then shows the outcome. Both
 * directions work from StandingByTarget, which gathers the replacements of each target in order:
 * the first one leads to the old file, the last one to the new. The journal is removed last, so a
 * settlement that is itself interrupted can be run again from the same records.
 */
#include "base/write_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "base/file_io.h"
#include "base/host.h"

namespace fs = std::filesystem;

namespace {
// Uses lstat, so a link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Equal device and inode numbers mean two names of one file, which is how a backup looks while its
// target has not been replaced yet.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void RemoveIfThere(const std::string& path) {
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

// Compares the size first, so a file of the wrong length is refused without being read and hashed.
bool Holds(const std::string& path, uint64_t size, uint64_t hash) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<uint64_t>(info.st_size) != size) {
        return false;
    }
    std::optional<std::string> bytes = ReadWholeFile(path);
    return bytes && bytes->size() == size && ContentHash(*bytes) == hash;
}

bool Undone(const JournalContents& contents, int group) {
    return std::find(contents.undoneGroups.begin(), contents.undoneGroups.end(), group) !=
           contents.undoneGroups.end();
}

// The replacements that stand (their group was not put back already), by target in the order
// the targets first appear.
std::vector<std::vector<const JournalReplacement*>> StandingByTarget(
    const JournalContents& contents) {
    std::vector<std::vector<const JournalReplacement*>> targets;
    for (const JournalReplacement& replacement : contents.replacements) {
        if (Undone(contents, replacement.group)) {
            continue;
        }
        auto same = std::find_if(targets.begin(), targets.end(), [&](const auto& list) {
            return list.front()->target == replacement.target;
        });
        if (same == targets.end()) {
            targets.push_back({&replacement});
        } else {
            same->push_back(&replacement);
        }
    }
    return targets;
}

std::string Reason(int error) {
    return std::string(std::strerror(error)) + ".";
}

// The target's state before the set: its old file back from its second name, or no file.
void RestoreTarget(const std::vector<const JournalReplacement*>& replacements,
                   SettledSet& settled) {
    // Only the first backup holds the content from before the set; a later one holds what an
    // earlier step of the set wrote. SameFile has to be asked before renaming, because rename does
    // nothing when both names belong to one file and would leave the backup behind.
    const JournalReplacement& first = *replacements.front();
    const std::string& target = first.target;
    if (!first.backup.empty()) {
        // No second name: it was never made, so the target was never replaced. A second name
        // of the target's own file: the target was not replaced yet.
        if (SameFile(first.backup, target)) {
            ::unlink(first.backup.c_str());
        } else if (Exists(first.backup)) {
            if (::rename(first.backup.c_str(), target.c_str()) != 0) {
                // errno is read before the message is built, since building strings may change it.
                const std::string reason = Reason(errno);
                settled.failures.push_back("Unable to put back the file " + target +
                                           " (its earlier content is in " + first.backup +
                                           "): " + reason);
                // The recorded failure makes SettleJournalIn keep the journal, which still names
                // the backup.
                return;
            }
            settled.files.push_back(target);
        }
    } else if (Exists(target)) {
        // The file did not exist before the set; remove it only when it is one the set wrote.
        for (const JournalReplacement* replacement : replacements) {
            // Every replacement of the target is tried, because the run may have stopped after any
            // of them. A file that matches none was written by something else and stays.
            if (Holds(target, replacement->size, replacement->hash)) {
                ::unlink(target.c_str());
                settled.files.push_back(target);
                break;
            }
        }
    }
    // Later second names hold files of this set that were replaced again.
    for (size_t i = 1; i < replacements.size(); ++i) {
        // Starts at 1, as the first backup was dealt with above.
        RemoveIfThere(replacements[i]->backup);
    }
}

// A failure is ignored here. An empty name stands for the current folder, which is what FolderOf
// gives for a bare file name.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string FolderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// ".NAME." followed by the six letters or digits that mkstemp puts in place of "XXXXXX".
bool TemporaryNameOf(std::string_view name, const std::string& target) {
    // The size test comes first and makes the index below valid. For map.txt (7 characters) a
    // match such as .map.txt.a1B2c3 has 15, with the second dot at index 8 and the six characters
    // from index 9.
    if (name.size() != target.size() + 8 || name.front() != '.' || name[target.size() + 1] != '.' ||
        name.compare(1, target.size(), target) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(target.size() + 2), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Removes, in one folder, the files named like a temporary file of one of these targets.
void RemoveTemporaryFilesIn(const std::string& folder, const std::set<std::string>& targets) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;
    }
    // Names are gathered first and removed after the listing is closed, so the folder does not
    // change while it is being read.
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name(entry->d_name);
        if (name.empty() || name.front() != '.') {
            continue;  // every temporary name starts with a dot
        }
        for (const std::string& target : targets) {
            if (TemporaryNameOf(name, target)) {
                found.push_back((fs::path(folder) / name).string());
                break;
            }
        }
    }
    ::closedir(listing);
    for (const std::string& file : found) {
        // Only regular files go; a folder or link that happens to have such a name stays.
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            ::unlink(file.c_str());
        }
    }
}

void SyncFoldersOf(const JournalContents& contents) {
    // A set, so a folder with many targets is synced once.
    std::set<std::string> folders;
    for (const JournalReplacement& replacement : contents.replacements) {
        folders.insert(FolderOf(replacement.target));
    }
    for (const std::string& folder : folders) {
        SyncFolder(folder);
    }
}

// A path outside the folder is shown in full rather than with leading dots.
std::string ShownName(const std::string& path, const std::string& folder) {
    fs::path relative = fs::path(path).lexically_relative(folder);
    return relative.empty() || relative.string().starts_with("..") ? path : relative.string();
}
}  // namespace

// Checks the last standing replacement of each target, since that is the content the set ends
// with. A missing temporary file means the rename may have happened already, so the target is
// checked in its place. With no standing replacements the answer is true.
bool NewFilesWhole(const JournalContents& contents) {
    for (const auto& replacements : StandingByTarget(contents)) {
        const JournalReplacement& last = *replacements.back();
        const std::string& where = Exists(last.temporary) ? last.temporary : last.target;
        if (!Holds(where, last.size, last.hash)) {
            return false;
        }
    }
    return true;
}

SettledSet PutSetBack(const JournalContents& contents) {
    SettledSet settled;
    settled.way = SettledSet::Way::Back;
    for (const auto& replacements : StandingByTarget(contents)) {
        RestoreTarget(replacements, settled);
    }
    // Covers undone groups too, whose temporary files may also have been left. Targets are
    // restored before this, and the folders are synced after both.
    for (const JournalReplacement& replacement : contents.replacements) {
        RemoveIfThere(replacement.temporary);
    }
    SyncFoldersOf(contents);
    return settled;
}

// Can be repeated after an interruption: a target whose temporary file is gone counts as renamed.
// On false, settled may list some targets already and is not a result to report.
bool PutSetForward(const JournalContents& contents, SettledSet& settled) {
    settled.way = SettledSet::Way::Forward;
    std::vector<std::vector<const JournalReplacement*>> targets = StandingByTarget(contents);
    for (const auto& replacements : targets) {
        const JournalReplacement& last = *replacements.back();
        if (Exists(last.temporary) && ::rename(last.temporary.c_str(), last.target.c_str()) != 0) {
            // No backup has been removed yet, so PutSetBack can still restore the targets renamed
            // before this one.
            return false;
        }
        settled.files.push_back(last.target);
    }
    // The renames reach the disk before the old files go.
    SyncFoldersOf(contents);
    // Goes through all replacements, not just the last of each target, so that files of superseded
    // and undone steps go as well.
    for (const JournalReplacement& replacement : contents.replacements) {
        RemoveIfThere(replacement.backup);
        RemoveIfThere(replacement.temporary);
    }
    return true;
}

// Finds temporary files by name pattern, because an announced target's record does not give the
// name of its temporary file. Targets are grouped by folder so that each folder is listed once.
void TidySetFolders(const JournalContents& contents) {
    std::map<std::string, std::set<std::string>> namesByFolder;
    auto note = [&namesByFolder](const std::string& target) {
        namesByFolder[FolderOf(target)].insert(fs::path(target).filename().string());
    };
    for (const std::string& target : contents.announced) {
        note(target);
    }
    for (const JournalReplacement& replacement : contents.replacements) {
        note(replacement.target);
    }
    for (const auto& [folder, names] : namesByFolder) {
        RemoveTemporaryFilesIn(folder, names);
    }
}

SettledSet SettleJournalIn(const std::string& folder) {
    std::string path = WriteJournalPath(folder);
    if (!JournalHoldsSet(folder)) {
        return {};  // no journal, or one between sets
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        // errno is saved before the other strings are built; EIO stands in when none was set.
        const std::string reason = Reason(errno != 0 ? errno : EIO);
        SettledSet unread;
        unread.failures.push_back("Unable to read the journal " + path +
                                  " of a run that stopped: " + reason);
        return unread;
    }
    JournalContents contents = ParseJournal(*text, folder);
    SettledSet settled;
    // The order matters: PutSetForward changes files, so it runs only after the checks before it
    // have passed. A torn journal is put back even if a commit record was read.
    bool forward = contents.committed && !contents.torn && NewFilesWhole(contents) &&
                   PutSetForward(contents, settled);
    if (!forward) {
        // Replaces whatever a failed PutSetForward had noted, so the report tells just the way
        // back.
        settled = PutSetBack(contents);
    }
    // A file that could not be put back keeps its second name, and the journal that tells it.
    if (settled.failures.empty()) {
        // Needs the names in the journal's records, so it comes before the journal goes; a stop in
        // between leaves the journal for another try.
        TidySetFolders(contents);
        ::unlink(path.c_str());
        SyncFolder(folder);
    }
    return settled;
}

// Failures are shown one box each, before the summary. When no target was touched there is no
// summary, even if leftover temporary files were removed.
void ReportSettledSet(const SettledSet& settled, const std::string& folder) {
    for (const std::string& failure : settled.failures) {
        ShowMessageBox("Error", failure, MsgButtons::Ok, MsgIcon::Error);
    }
    if (settled.files.empty()) {
        return;
    }
    std::string names;
    for (const std::string& file : settled.files) {
        names += (names.empty() ? "" : ", ") + ShownName(file, folder);
    }
    std::string text =
        settled.way == SettledSet::Way::Forward
            ? "A run that was stopped while it replaced a set of files had written all of "
              "them: the set is now complete (" +
                  names + ")."
            : "A run that was stopped while it replaced a set of files had not finished: "
              "those files are back as they were before it (" +
                  names + ").";
    ShowMessageBox("Interrupted run", text, MsgButtons::Ok, MsgIcon::Information);
}
