// Editing object list planes: objects placed at pixel positions, each shown as one block.
// Picking, selecting, moving with snap and clamping, copying, cutting, pasting, deleting and
// the brush objects of the clipboard. Every change ends with PushUndoLinked.
//
// List positions: a list's scroll offset is trunc(scroll x rate / snap) x snap in each
// direction; an object at (x, y) shows at (x - offset, y - offset) in the render buffer. With
// snapping (always, except while Shift is held) a position is rounded to the nearest multiple of
// the snap spacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/object_list.h"

// The list's scroll offset in each direction.
int32_t ListOffsetX(int32_t plane);
int32_t ListOffsetY(int32_t plane);
// (p + snap / 2) rounded down to a multiple of snap.
int32_t SnapPosition(int32_t position, int32_t snap);

// The last object (the one added last) whose cell box [x, x + cellWidth) x [y, y + cellHeight)
// holds the list position, or -1.
int32_t HitObject(int32_t x, int32_t y);
// Adds the object to the selection of the active plane, or takes it out.
void ToggleSelected(int32_t index);
// Toggles into the selection every object whose cell box meets the rectangle (list positions,
// corners in any order).
void SelectObjectsInRect(int32_t plane, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The brush objects of a list plane: the objects whose position lies in the rectangle (map
// pixels of the active plane) go into clipboard slot `slot`, positions relative to the
// rectangle's top-left corner, at most system.maxObjects of them. False when none was there.
bool CopyObjectsInRect(int32_t plane, int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Removes object `index` of the plane, keeping the order of the others.
void RemoveObject(int32_t plane, int32_t index);
// The brush on a list plane (PaintBrush): the objects of clipboard slot `slot` repeated over the
// rectangle from its top-left corner, or, with slot -1, one object of the current pattern at the
// rectangle's first corner.
void PaintObjects(int32_t plane, int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The selected objects of the active plane (or the current one when none is selected).
std::vector<int32_t> SelectedObjects();
void DropObjectSelectionOfTools();

// Where a move of the grabbed objects to the mouse at (x, y) (buffer pixels) puts them: the
// objects moved (the selection when it holds the grabbed object, else that object alone) and
// the displacement, each object then kept inside the list's extent.
struct ObjectMove {
    std::vector<int32_t> objects;
    int32_t dx = 0, dy = 0;
    int32_t maxX = 0, maxY = 0;
    bool Moves(int32_t index) const;
    // Object `index`'s position after the move, from its position (x, y) before it.
    int32_t MovedX(int32_t x) const;
    int32_t MovedY(int32_t y) const;
};
// The move that a release of the grab at (x, y) would make; nothing while no object is grabbed.
std::optional<ObjectMove> PendingObjectMove(int32_t x, int32_t y, bool shift);

// Mouse on the active list plane; positions in buffer pixels, button 0 left and 1 right.
void ListButtonDown(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift);
void ListMouseMove(int32_t x, int32_t y, bool shift);
void ListButtonUp(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift);

// Keys on the active list plane.
void ListCopy();
void ListCut();
void ListDelete();
void ListPaste();
// The rows of the "Object parameters" dialog for the selection of the active list plane, after
// the plane's own model (another list opened later may have made a different model current):
// the values of the current object, or of the first selected one. Nothing when no object is
// selected; with a model without parameters, its "You must first define..." message and nothing.
std::optional<std::vector<ObjectParamRow>> SelectedObjectParamRows();
// "OK" of the object parameters dialog: the fields go into every selected object (or the
// current one), after the plane's model; then PushUndoLinked.
void StoreSelectedObjectParams(const std::vector<std::string>& fields);

// At most this many objects are kept by Ctrl+C and Ctrl+X.
constexpr int32_t kObjectClipboardLimit = 1024;
