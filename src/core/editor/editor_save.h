// Saving planes back into their element files, and closing the editor with its questions.
#pragma once

// Writes the plane through the platform's map (or list) writer, runs "onsave <name>", marks the
// plane saved and shows "Map saved: %s" ("List saved: %s"). False when the file could not be
// written: the plane stays modified.
bool SavePlane(int plane);
// Ctrl+S: saves each plane of the active plane's link list, then writes the state script.
// False when a plane could not be saved.
bool SaveLinked();
// The window's close button: asks about every modified plane (Yes saves it with its links, No
// goes on, Cancel stops). Returns false when the editor stays open: Cancel, or a save that
// failed (the plane stays modified and the editor open).
bool CloseEditor();
