// Settling a set of files that was being replaced (write_journal.h): forward, when the journal
// was committed and every new file is whole, else back to the old files. Used by the run that
// replaces the set (to finish or undo it) and by a later run that finds the journal of one that
// stopped. Every step can be done again, so a run stopped while settling is settled by the next.
#pragma once

#include <string>
#include <vector>

#include "base/write_journal.h"

struct SettledSet {
    enum class Way { Nothing, Forward, Back };
    Way way = Way::Nothing;
    // The targets that hold the set's new files (forward) or got their old state back (back).
    std::vector<std::string> files;
    // Steps that failed, each as a sentence naming the file; the journal then stays.
    std::vector<std::string> failures;
};

// Whether every replacement's new file is whole where it now is (its temporary file, or the
// target once renamed).
bool NewFilesWhole(const JournalContents& contents);

// Puts the renamed targets back (every old file under its own name again, every file that did
// not exist before removed) and removes the set's temporary files and second names.
SettledSet PutSetBack(const JournalContents& contents);
// Renames the new files still waiting, then removes the old files' second names. False (and
// nothing removed) when a rename fails: the set can still be put back then.
bool PutSetForward(const JournalContents& contents, SettledSet& settled);

// Removes the files of the safe writer's temporary naming (".NAME.XXXXXX") beside each target
// of the set, announced or replaced. Both ways above sync the targets' folders first, so the
// set's state is on the disk before its journal goes.
void TidySetFolders(const JournalContents& contents);

// Settles the set whose journal is in folder, if any, and removes the journal once every step
// worked. Call it holding the folder's lock, before the folder's files are read.
SettledSet SettleJournalIn(const std::string& folder);

// Tells the person what was settled (nothing when nothing changed): one box in the desktop, a
// line on standard error in batch mode; failures as errors.
void ReportSettledSet(const SettledSet& settled, const std::string& folder);
