// Undo histories of the planes: whole snapshots of a plane's cells (or of a list plane's object
// records) after every change, with the editor-wide memory accounting, the modified title and
// the memory text the window shows.
//
// Limits: a history never holds more than UNDO_MAX_POSITION + 1 snapshots, and once all
// histories together reach MapEditor::undoLimit bytes each new snapshot first drops the oldest of
// its plane. Dropping or clearing marks the plane dirty: it stays modified until the next save.
#pragma once

#include <cstdint>
#include <string>

struct EditorDocument;

// Takes a snapshot of the plane's current contents (after every change) into its history,
// dropping the redo branch and, past the limits, the oldest snapshot; false when the plane does
// not exist or the memory for the snapshot could not be had.
bool PushUndoSnapshot(EditorDocument& document, int plane);
// PushUndoSnapshot on the editor's document, then the undo buttons, title and memory text.
void PushUndo(int plane);
// PushUndo on each plane of the active plane's link list.
void PushUndoLinked();
void Undo(int plane);
void Redo(int plane);
// Undo or redo on each plane of the active plane's link list, after dropping the object
// selection.
void UndoLinked();
void RedoLinked();
// Frees the history and starts a new one from the current contents; the plane becomes dirty.
void ClearUndo(int plane);
// As ClearUndo, but the plane stays modified or unmodified as it was.
void ClearUndoKeepingModified(int plane);
// Frees a plane's history without a new snapshot.
void FreeUndo(int plane);

// The window title of the active plane: "%s - Map editor", or "%s* - Map editor" while modified.
void UpdateTitle();
// The "Mem: ..." text of the bytes held by all histories.
void UpdateMemoryDisplay();
// Undo and Redo buttons of the active plane.
void UpdateUndoButtons();
std::string MemoryText(int64_t bytes);

// The element's name after its last "\", as titles and questions show it.
std::string PlaneShortName(int plane);
