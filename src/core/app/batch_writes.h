// The end of a batch run's set of files (base/write_set.h): the project file is its last file,
// and a run asked to end while it wrote puts everything back.
#pragma once

#include <vector>

#include "base/write_set.h"

// Saves the project as the set's last file (unless the file holds it already) and keeps the set;
// files written earlier that wait (held, not yet in place) go in place with it, in one step.
// When the project cannot be saved, every file of the set goes back as it was, those that
// waited are not put in place (the person is told which) and false is returned.
bool SaveProjectWithSet(WriteSet& files, const std::vector<PendingFile>& waiting = {});

// A termination signal came while the run was writing: its files go back as they were, and the
// person is told so. The signal ends the program when the set closes. Returns the exit status.
int StopInterruptedBatch(WriteSet& files);
