// The conversion command: one image file converted into project elements without any dialog,
// from the command line ("game.kpj -tset src=hero +16c col=16", one command per piece between
// colons) and from the script statement `conv`.
#pragma once

#include <string>

#include "script/script_identifiers.h"

// Parses and runs one command. Returns false when a tileset or bitmap command did not complete
// (App.commandFailed is then set); in batch mode the reason is also shown where the conversion
// itself stopped without a message. A command that would replace a file of another element's set
// (set_ownership.h) without upal= or util= is refused before anything is written.
bool RunConversionCommand(const std::string& command);

// Whether every token of the command is a conversion token (or one it does not know) or a
// statement of the conversion settings or GBA options (align=4): what the command does then
// stays within the engine's state and the files it writes, so that a run may do it once without
// the project folder's lock and again under it (app/batch_conversion.h).
bool ConversionCommandIsRepeatable(const std::string& command);

// The handler a registered identifier gives a token of that name: among `registered` (the
// script's run-time identifiers, in the order they were added) the last handler of that name, or
// the last object holding a handler property of that name. Null when none does.
ScriptHandler FindConversionHandler(const std::vector<ScriptProperty>& registered,
                                    const std::string& name);
