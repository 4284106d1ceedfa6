// Start-up: puts the engine into its start state, loads the project named on the command line
// and runs one of the three modes. Returns the process exit status: 1 when a batch command did
// not complete, an error box was shown, or the project could not be loaded or saved; else 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/write_set.h"

// The interactive program; given by the executable, which loads the desktop module only then.
// It starts the engine itself (StartDesktopSession) with the same command words.
using InteractiveEntry = std::function<int()>;

// Steps shared by every mode, in start-up order, up to and including loading the project. A
// set of files that a stopped run left half replaced in the project's folder is settled first,
// unless Leave is asked (a pass that does not hold the folder's lock changes nothing there).
enum class LeftSets { Settle, Leave };
void StartEngine(const CommandLineParts& parts, LeftSets leftSets = LeftSets::Settle);

// Runs the batch that the rest selects (conversion or script) and saves the project.
int RunBatch(const std::string& rest);

// The steps of RunBatch. BeginBatch: what a batch does before its commands (nothing when the
// project could not be read: the run then ends with status 1).
struct BatchStart {
    bool projectExisted = false;
};
std::optional<BatchStart> BeginBatch();
// Runs the conversion commands or statements of the rest.
void RunBatchText(const std::string& rest);
// Ends the run's set of files with the project file (or undoes it when the run was stopped),
// the files that wait for it put in place with it (batch_writes.h); returns the exit status.
int FinishBatch(const BatchStart& start, WriteSet& files,
                const std::vector<PendingFile>& waiting = {});
// 1 when a batch command did not complete, an error box was shown, or the project could not be
// loaded or saved; else 0.
int ExitStatus();

int RunProgram(const std::vector<std::string>& words, const InteractiveEntry& interactive);
