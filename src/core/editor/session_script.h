// The state script: statements written into the companion script of the map the editor was
// opened on, so that the next opening reopens the planes and restores their settings, the view
// and the windows.
#pragma once

#include <string>

// The script's text (LF line ends), every statement indented by four blanks, plane numbers
// from 1.
std::string SessionScriptText();
// Writes SessionScriptText into the companion script when system.saveMapsParams is on.
// False when it could not be written (after the write error's box).
bool WriteSessionScript();
