// Saving planes back into their element files, and closing the editor with its questions.
#pragma once

#include <optional>
#include <string>

#include "base/element.h"
#include "base/host.h"
#include "formats/pending_element_text.h"

// Writes the plane through the platform's map (or list) writer, runs "onsave <name>", marks the
// plane saved and shows "Map saved: %s" ("List saved: %s"). False when the file could not be
// written: the plane stays modified.
bool SavePlane(int plane);
// True while the editor writes a plane's file (a save); other writes of that file come from
// elsewhere, such as a conversion started from the window over a map the editor holds.
bool EditorWritesAPlane();
// The text SavePlane would write for the plane, made without writing it and without the writers'
// warning boxes; the rows may be left for FinishElementText. Nothing when the plane cannot be
// written that way.
std::optional<PendingElementText> PreparePlaneText(int plane);
// The project's element (not a folder) whose file is `file`, or null.
const Element* ProjectElementOfFile(const std::string& file);
// Ctrl+S: saves each plane of the active plane's link list, then writes the state script.
// False when a plane could not be saved.
bool SaveLinked();
// "The file %s has been modified. Do you want to save the changes?" (title "Question",
// Yes / No / Cancel) about the plane.
MsgAnswer AskToSavePlane(int plane);
// Before a modified plane is replaced by another element: Yes saves it, No lets it go, Cancel
// keeps it. True when the plane may be replaced.
bool MayReplacePlane(int plane);

// The window's close button: asks about every modified plane (Yes saves it with its links, No
// goes on, Cancel stops). Returns false when the editor stays open: Cancel, or a save that
// failed (the plane stays modified and the editor open).
bool CloseEditor();
