// Start-up: puts the engine into its start state, loads the project named on the command line
// and runs one of the three modes. Returns the process exit status: 1 when a batch command did
// not complete, an error box was shown, or the project could not be loaded or saved; else 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"

// The interactive program; given by the executable, which loads the desktop module only then.
// It starts the engine itself (StartDesktopSession) with the same command words.
using InteractiveEntry = std::function<int()>;

// Steps shared by every mode, in start-up order, up to and including loading the project.
void StartEngine(const CommandLineParts& parts);

// Runs the batch that the rest selects (conversion or script) and saves the project.
int RunBatch(const std::string& rest);

int RunProgram(const std::vector<std::string>& words, const InteractiveEntry& interactive);
