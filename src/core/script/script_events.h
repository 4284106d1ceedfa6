// The points at which the program runs the project's global script (the setting Script) from a
// label, the Procedures menu built from its "_name:" labels, and the script prompt's run. A
// script without the label, or a missing script file, does nothing (the return value stays 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "onstart", once the main window exists. True when the main window must then be asked to
// close (the script quit or returned 0); otherwise it takes the keyboard focus. The caller then
// selects PendingFormatName and PendingModelName when they are not empty.
bool RunStartEvent();

// "onquit", when the main window is asked to close or Quit is chosen. False when quitting is
// refused: the map editor is open (the script is not run then) or the script returned 0.
bool RunQuitEvent();

// "onopen <name>", after an element has been opened in the map editor: first the element's
// companion script (ElementScriptName of elementFile) from its start, then the global script
// from the label. False when the script returned 0: the editor closes again (as it also does
// when the scripts left it without planes).
bool RunOpenEvent(const std::string& elementName, const std::string& elementFile);

// "onsave <name>", after the map editor has saved a map or list.
void RunSaveEvent(const std::string& elementName);

// One item of the Procedures menu.
struct ProcedureEntry {
    std::string text;       // the label without its "_" and ":", case kept
    int32_t commandId = 0;  // kFirstProcedureCommand + its position; 0 for a disabled note
    bool enabled = false;
};

constexpr int32_t kFirstProcedureCommand = 16384;

// The items of the Procedures menu for a script file: one per "_name:" label line, or one
// disabled note "(No script specified)", "(No script)" or "(None)".
std::vector<ProcedureEntry> FillProceduresMenu(const std::string& scriptFile);

// Runs the procedure whose item text is text, from the global script.
void RunProcedure(const std::string& text);

// The script prompt: the text kept from the last OK (shown, all selected, when it opens again).
extern std::string ScriptPromptText;
// The prompt's OK: keeps the text (at most 10000 characters) and runs it as a script file would
// be run, without its CR characters and followed by "\nFin\n\n\n\n", so that its last line is
// executed and the run ends on Fin. Statements that read the following lines (format and model
// definitions) work as in a file.
void RunScriptPrompt(const std::string& text);

void ResetScriptEvents();
