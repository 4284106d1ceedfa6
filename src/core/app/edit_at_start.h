// `tessellatrix PROJECT --edit NAME`: the desktop opens the map editor on the named map or list
// element once its main window has started (file managers and Makefile `edit` targets use it).
#pragma once

#include <string>

// The name given after "--edit" (empty: no editor at start). Kept until taken.
void RequestEditAtStart(const std::string& name);
// The element asked for, taken once: its index in the project (a map first, else an object
// list of that name), or -1 when nothing was asked, or when no map or list has that name: then
// "There is no map or list named NAME in the project." (title "Error") is shown, and the
// project stays open in the main window.
int TakeElementToEditAtStart();
// No request (ResetProgramState).
void ResetEditAtStart();
