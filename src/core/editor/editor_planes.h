// Opening maps and object lists as planes of the editor, the active plane, the link lists and
// the editor's own opening and reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Results of OpenMapPlane and OpenListPlane.
constexpr int OPEN_DONE = 0;
constexpr int OPEN_FAILED = 1;        // the loader said why
constexpr int OPEN_ALREADY_OPEN = 2;  // a plane shows this element; nothing changed

// Opens project element `element` as a new plane after the others (a list element as a list
// plane). A block size other than 8, 16, 32 or 64 is refused with the editor's message.
int OpenMapPlane(int element);
int OpenListPlane(int element);
// Opens `element` into an existing plane `slot`, replacing what it held (Maps.Add with a slot);
// nothing when a plane already shows the element. A modified plane is first asked about as at
// closing (Cancel keeps it).
int ReopenPlane(int element, int slot);
// Reads plane `slot` again from its element's file (another program changed it), keeping its
// place, links and visibility; its undo history starts again. The unsaved edits are lost: the
// caller asks first.
int ReloadPlane(int slot);
// The plane that shows project element `element`, or -1.
int PlaneOfElement(int element);

// "Add a background...": opens `element` when fewer than MAX_PLANES planes are open, else
// "The background limit is reached!" (title "Error").
int AddBackground(int element);
// Before the "Select a background map..." dialog opens: false, after the limit's message, when
// MAX_PLANES planes are open.
bool MayAddBackground();
// The elements the dialog offers: the project's maps, and its object lists (which open as list
// planes), in project order.
std::vector<int> BackgroundChoices();

// Ctrl+1 ... Ctrl+0 and the "Active..." menu; ignored for a plane that is not open or active.
void SetActivePlane(int index);

// The planes of `plane`'s link list, in order (at most `limit`), always holding the plane.
std::vector<int> LinkedPlanes(int plane, int limit);
struct EditorDocument;
std::vector<int> LinkedPlanes(const EditorDocument& document, int plane, int limit);

// Opens the editor on map element `element` (plane 0), runs its companion script and the
// "onopen" event. False when no plane is open afterwards: the editor is closed again.
bool OpenEditor(int element);
// maps.reset: every plane closed without saving.
void ResetPlanes();
// Releases everything the open editor holds (planes, histories, specimen) and marks it closed.
void ReleaseEditor();
