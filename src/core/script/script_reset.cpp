/*
 * Resets run state, event data and pending names, and empties the control hooks until a form
 * installs them again.
 */
#include "script/script_reset.h"

#include "script/script_commands.h"
#include "script/script_events.h"
#include "script/script_identifiers.h"
#include "script/script_state.h"

void ResetScriptLanguage() {
    ResetScriptState();
    ResetScriptEvents();
    ScriptControls = ScriptControlHooks{};
    PendingFormatName.clear();
    PendingModelName.clear();
}
