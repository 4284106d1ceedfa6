// The end of a batch run's set of files (base/write_set.h): the project file is its last file,
// and a run asked to end while it wrote puts everything back.
#pragma once

class WriteSet;

// Saves the project as the set's last file and keeps the set. When the project cannot be saved,
// every file of the set goes back as it was (the person is told which) and false is returned.
bool SaveProjectWithSet(WriteSet& files);

// A termination signal came while the run was writing: its files go back as they were, and the
// person is told so. The signal ends the program when the set closes. Returns the exit status.
int StopInterruptedBatch(WriteSet& files);
