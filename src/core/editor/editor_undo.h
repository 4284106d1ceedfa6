// Undo histories of the planes: whole snapshots of a plane's cells (or of a list plane's object
// records) with its size and blocks, after every change, with the editor-wide memory accounting
// (the cells' bytes), the modified title and the memory text the window shows.
//
// Limits: a history never holds more than UNDO_MAX_POSITION + 1 snapshots, and once all
// histories together reach MapEditor::undoLimit bytes each new snapshot first drops the oldest of
// its plane. Dropping or clearing marks the plane dirty: it stays modified until the next save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EditorDocument;

// Takes a snapshot of the plane's current contents (after every change) into its history,
// dropping the redo branch and, past the limits, the oldest snapshot; false when the plane does
// not exist or the memory for the snapshot could not be had.
bool PushUndoSnapshot(EditorDocument& document, int plane);
// PushUndoSnapshot on the editor's document, then the undo buttons, title and memory text.
void PushUndo(int plane);
// PushUndo on each plane of the active plane's link list.
void PushUndoLinked();
// The planes whose histories move together with `plane`'s: the active plane's links when
// `plane` is one of them, else its own links (the plane itself included).
std::vector<int> UndoGroup(int plane);

// A change of a plane's size or blocks (Properties page, Blocks format) keeps the undo history:
// each snapshot holds the plane's layout with its cells, so undoing the change brings back the
// old size, blocks and cells. Asked before the change, with the bytes the changed plane's cells
// will take: Keep when its history can hold a snapshot of them (at most MapEditor::undoLimit),
// or when they are more than the machine's memory (the change then fails with its own message);
// otherwise the question "The undo history cannot hold the plane %s at its new size, so this
// change could not be undone.\nChange it and clear the undo history of its planes?" (title
// "Question", Yes/No, No by default): Restart on Yes, Refused on No (the change is not made).
enum class LayoutHistory { Keep, Restart, Refused };
LayoutHistory AskLayoutHistory(int plane, int64_t cellBytes);
// After the change: Keep pushes a snapshot on the plane and the planes of its UndoGroup (so one
// undo of the group takes the change back and nothing else), Restart clears their histories.
void RecordLayoutChange(int plane, LayoutHistory how);
void Undo(int plane);
void Redo(int plane);
// Undo or redo on each plane of the active plane's link list, after dropping the object
// selection.
void UndoLinked();
void RedoLinked();
// Frees the history and starts a new one from the current contents; the plane becomes dirty.
void ClearUndo(int plane);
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
