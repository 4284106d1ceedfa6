// A batch run of one conversion command, what make runs for each image, holds the project
// folder's lock only to put its files in place, so that the runs of make -j convert side by side.
//
// The first pass loads the project and converts without the lock: every file it writes is held
// whole beside its target (base/held_files.h), and what it shows is kept. Then, under the lock:
// - when the project file and every file the pass read are as they were (device, inode, size and
//   times), the pass is what a run holding the lock from its start would have done: its messages
//   are shown and its files and the project replace the old ones as one set;
// - otherwise the run starts again under the lock as such a run does (the project as it is now,
//   the command again, its messages), and its conversion takes the first pass's files when its
//   inputs are the same (convert/conversion_reuse.h).
// Either way the outcome is that of the runs one after the other, in the order they took the
// lock. Runs of several commands, of statements, and of commands with other statements among
// their tokens hold the lock for their whole run, as before.
#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"

// The command, when the rest is one conversion command that may be done twice
// (ConversionCommandIsRepeatable); else none.
std::optional<std::string> RepeatableConversion(const std::string& rest);

// Runs the command of the project (parts) as above; returns the exit status.
int RunConversionWithShortLock(const CommandLineParts& parts, const std::string& command);
