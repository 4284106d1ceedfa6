// Process-wide values of start-up: the program's folder and the flags other subsystems read.
#pragma once

#include <string>

struct AppState {
    std::string ProgramFolder;  // folder of the executable, no trailing "/"
    int EditorOpenFlag = 0;     // set while the map editor is open
    // Batch bookkeeping for the exit status: a tileset or bitmap command that did not complete,
    // a project that could not be loaded or saved.
    bool commandFailed = false;
    bool projectFailed = false;
    // Set while a batch mode runs: reasons that the desktop leaves unsaid go to standard error.
    bool batchMode = false;
};

extern AppState App;

// The folder of /proc/self/exe.
std::string FindProgramFolder();
