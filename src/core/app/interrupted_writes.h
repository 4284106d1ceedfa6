// Before a run reads anything in its project's folder, the set of files that an earlier run was
// killed in the middle of replacing there is finished or undone (base/write_recovery.h), and
// the person is told which files it concerned. Batch runs and the desktop both call it as they
// open a project.
#pragma once

#include <string>

// Settles the journal left in the folder of projectPath, if any, under the folder's lock. When
// another run holds that lock, the journal is that run's own and is left to it. The temporary
// files that the first passes of killed batch runs held there go too (base/held_files.h).
void SettleInterruptedWrites(const std::string& projectPath);
