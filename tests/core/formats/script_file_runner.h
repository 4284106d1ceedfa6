// Runs script text as a script file would be run, so statements that read the lines after
// their own (format and model definitions) can be tested without a file on disk.
#pragma once

#include <string>

#include "script/script_runner.h"
#include "script/script_state.h"

inline void RunScriptFileText(const std::string& text) {
    ScriptFile file("test.spt", text);
    RunScript(&file);
}
