// Puts the script language's globals back into their start-up state (called by
// ResetProgramState). The registered identifiers are kept: they are part of the program.
#pragma once

void ResetScriptLanguage();
