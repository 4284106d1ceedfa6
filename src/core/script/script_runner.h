// The script run loop: reads statements from a file or from memory, looks their identifiers up
// and carries them out, until the text ends or a command stops the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/host.h"
#include "script/script_state.h"

// Runs a script from file, from its read position line by line, or, when file is null, from text
// whose statements are separated by ";". label is none, or a label to start at (the statements
// before it are only scanned). While the run lasts the setting messages is 0 and the project
// tree's reactions are off; at its end messages is 1 and the main window is shown.
// ScriptState.stopCode and ScriptState.returnValue keep their last values for the caller.
void RunScript(ScriptFile* file, const std::optional<std::string>& label = std::nullopt,
               std::string_view text = {});

// Runs the script file name from label: returns 0 without running anything when name is empty
// or the file cannot be read, else 1. ScriptState.returnValue is 1 before the run either way.
int RunScriptFile(const std::string& name, const std::optional<std::string>& label);

// Carries out one statement as read from a script (case folded, comment and line end removed).
void ExecuteStatement(const std::string& statement);

// The box of every statement error: titled kScriptErrorTitle, stop icon, OK.
void ShowScriptError(const std::string& text);
