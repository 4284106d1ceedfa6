/*
 * Turns mouse gestures and clipboard commands into changes of an object list. A press chooses the
 * gesture and stores its start, moves decide whether it counts as a drag, and the release carries
 * it out, so the three handlers depend on that order and on the shared tool state. Positions pass
 * between buffer pixels, map pixels of the active plane and list positions, and each plane has its
 * own scroll offset. Objects are fixed-size records addressed by index, so removing one renumbers
 * those after it. Edits change the records first and push the undo step afterwards.
 */
#include "editor/list_editing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/host.h"
#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/pixel_math.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "project/elements.h"

namespace {
// Pixels the pointer must travel on one axis before a press counts as a drag, so that a click with
// a slight shake moves nothing.
constexpr int32_t kDragThreshold = 4;

// The index is not checked, so callers must pass a valid plane.
MapPlane& PlaneAt(int32_t plane) {
    return CurrentEditor().planes[size_t(plane)];
}

int32_t ObjectX(const ObjectList& list, int32_t index) {
    return RecordInt(list.Record(index), 0);
}

int32_t ObjectY(const ObjectList& list, int32_t index) {
    return RecordInt(list.Record(index), 4);
}

void SetObjectPosition(ObjectList& list, int32_t index, int32_t x, int32_t y) {
    SetRecordInt(list.Record(index), 0, x);
    SetRecordInt(list.Record(index), 4, y);
}

// An index outside the loaded models, such as -1, falls back to the current model.
const ParamModel& PlaneModel(const MapPlane& plane) {
    if (plane.model >= 0 && plane.model < int32_t(Models.models.size())) {
        return Models.models[size_t(plane.model)];
    }
    return CurrentModel();
}

// The list position under a buffer pixel of the active plane, snapped unless Shift is held.
int32_t BufferToListX(int32_t x, bool snap) {
    const MapEditor& editor = CurrentEditor();
    // With offset 48 and snap 16, buffer pixel 10 is list position 58, which snaps to 64.
    int32_t position = x + ListOffsetX(editor.activePlane);
    return snap ? SnapPosition(position, editor.Active().snapWidth) : position;
}

int32_t BufferToListY(int32_t y, bool snap) {
    const MapEditor& editor = CurrentEditor();
    int32_t position = y + ListOffsetY(editor.activePlane);
    return snap ? SnapPosition(position, editor.Active().snapHeight) : position;
}

// Map pixels of the active plane as list positions of `plane` (through the screen).
int32_t MapToListX(int32_t plane, int32_t mapX) {
    // Planes can scroll at different rates, so the point goes to the screen with the active
    // plane's scroll and from there into the list with that of `plane`; both then lie under the
    // same spot on the screen.
    return ActiveScreenX(mapX) + ListOffsetX(plane);
}

int32_t MapToListY(int32_t plane, int32_t mapY) {
    return ActiveScreenY(mapY) + ListOffsetY(plane);
}

// A list position of the active plane as a map pixel of it, which the tools take.
int32_t ListToMapX(int32_t x) {
    // The two offsets are worked out separately, the list's one in whole snap steps, so they need
    // not cancel out.
    return x - ListOffsetX(CurrentEditor().activePlane) + ActiveScrollOffsetX();
}

int32_t ListToMapY(int32_t y) {
    return y - ListOffsetY(CurrentEditor().activePlane) + ActiveScrollOffsetY();
}

std::string PlaneElementName(int32_t plane) {
    int32_t element = CurrentEditor().planeElement[size_t(plane)];
    if (element >= 0 && element < Project.count()) {
        return Project[element].name;
    }
    return "";
}

// Appends `count` records of `stride` bytes, each moved by (dx, dy), up to system.maxObjects;
// the limit message is shown once. Returns how many were added.
int32_t AppendObjects(int32_t plane, const uint8_t* records, int32_t stride, int32_t count,
                      int32_t dx, int32_t dy) {
    MapPlane& target = PlaneAt(plane);
    ObjectList& list = target.list;
    const int32_t limit = Settings.system.maxObjects;
    int32_t added = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The limit is tested for each record, so part of a piece may be added before the message.
        // The count returned is then lower than the one asked for, which PaintObjects takes as the
        // sign to stop.
        if (list.count >= limit) {
            ShowMessageBox(PlaneElementName(plane),
                           "Too many elements, please redefine the maximum number of elements "
                           "for lists in the general options.",
                           MsgButtons::Ok, MsgIcon::Warning);
            break;
        }
        // The resize may move the storage, so the record pointer is taken after it, and `records`
        // must not point into this same list.
        if (list.count >= list.capacity()) {
            list.records.resize(size_t(list.count + 1) * size_t(list.recordSize), 0);
        }
        uint8_t* record = list.Record(list.count);
        // Source and target records may differ in size: 12 bytes copied into a 20-byte record
        // leave the last 8 at zero, and a longer source is cut off.
        std::memset(record, 0, size_t(list.recordSize));
        std::memcpy(record, records + size_t(i) * size_t(stride),
                    size_t(std::min(stride, list.recordSize)));
        // list.count is still the index of the new record here, so the position is set before the
        // count goes up.
        SetObjectPosition(list, list.count, RecordInt(record, 0) + dx, RecordInt(record, 4) + dy);
        ++list.count;
        ++added;
    }
    return added;
}

bool Contains(const std::vector<int32_t>& indexes, int32_t index) {
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

void MoveGrabbedObjects(int32_t x, int32_t y, bool shift) {
    // The distance is worked out once, before a record changes: it is measured from the grabbed
    // object's old position, which the loop overwrites.
    const std::optional<ObjectMove> move = PendingObjectMove(x, y, shift);
    if (!move) {
        return;
    }
    ObjectList& list = CurrentEditor().Active().list;
    for (int32_t index : move->objects) {
        SetObjectPosition(list, index, move->MovedX(ObjectX(list, index)),
                          move->MovedY(ObjectY(list, index)));
    }
    // Called once after the last object has moved, so the group makes a single undo step.
    PushUndoLinked();
}
}  // namespace

bool ObjectMove::Moves(int32_t index) const {
    return Contains(objects, index);
}

// Each object is held inside the plane by itself, so a group can close up at an edge: with dx -20,
// objects at 10 and 50 go to 0 and 30.
int32_t ObjectMove::MovedX(int32_t x) const {
    return std::clamp(x + dx, 0, maxX);
}

int32_t ObjectMove::MovedY(int32_t y) const {
    return std::clamp(y + dy, 0, maxY);
}

// Describes the move without carrying it out, so that drawing can preview it and the release can
// apply it. There is none unless the active plane is a list and the grabbed index lies within it.
std::optional<ObjectMove> PendingObjectMove(int32_t x, int32_t y, bool shift) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane) || !editor.Active().IsList()) {
        return std::nullopt;
    }
    const MapPlane& plane = editor.Active();
    const ObjectList& list = plane.list;
    const int32_t grabbed = editor.tools.grabbedObject;
    if (grabbed < 0 || grabbed >= list.count) {
        return std::nullopt;
    }
    // The grab distance is the pointer's distance from the object's corner at the press; taking it
    // off keeps the object from jumping to the pointer. The pointer stays unsnapped because it is
    // the corner that has to meet the grid.
    int32_t newX = BufferToListX(x, false) - editor.drag.grabX;
    int32_t newY = BufferToListY(y, false) - editor.drag.grabY;
    if (!shift) {
        newX = SnapPosition(newX, plane.snapWidth);
        newY = SnapPosition(newY, plane.snapHeight);
    }
    ObjectMove move;
    // Only the grabbed object is snapped, and the others travel the same distance. Grabbed at 35
    // and dragged to 70 with snap 16, it goes to 64, so dx is 29 for the whole group.
    move.dx = newX - ObjectX(list, grabbed);
    move.dy = newY - ObjectY(list, grabbed);
    move.objects = SelectedObjects();
    // A Ctrl press on a selected object takes it out of the selection yet still grabs it; it then
    // moves alone.
    if (!Contains(move.objects, grabbed)) {
        move.objects = {grabbed};
    }
    // On a plane smaller than one block the bound stays at 0, because std::clamp needs an upper
    // bound that is not below the lower one.
    move.maxX = std::max(plane.PixelWidth() - plane.cellWidth, 0);
    move.maxY = std::max(plane.PixelHeight() - plane.cellHeight, 0);
    return move;
}

int32_t ListOffsetX(int32_t planeIndex) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& plane = editor.planes[size_t(planeIndex)];
    // The list scrolls in whole snap steps, which keeps its grid at the same buffer pixels: at
    // rate 1 and snap 32, scrolls 64 to 95 all give 64.
    int32_t snap = std::max(plane.snapWidth, 1);
    return TruncPixels(std::trunc(editor.view.scrollX * plane.scrollRateX / snap) * snap);
}

int32_t ListOffsetY(int32_t planeIndex) {
    const MapEditor& editor = CurrentEditor();
    const MapPlane& plane = editor.planes[size_t(planeIndex)];
    int32_t snap = std::max(plane.snapHeight, 1);
    return TruncPixels(std::trunc(editor.view.scrollY * plane.scrollRateY / snap) * snap);
}

int32_t SnapPosition(int32_t position, int32_t snap) {
    snap = std::max(snap, 1);
    // Rounds to the nearest multiple, halves upwards: with snap 16, 23 becomes 16 and 24 becomes
    // 32. Floor division keeps the rule below zero, where -5 becomes 0 and -9 becomes -16.
    return FloorDivide(position + snap / 2, snap) * snap;
}

int32_t HitObject(int32_t x, int32_t y) {
    const MapPlane& plane = CurrentEditor().Active();
    const ObjectList& list = plane.list;
    // Later records are drawn over earlier ones, so searching from the end finds the topmost
    // object where several overlap.
    for (int32_t i = list.count - 1; i >= 0; --i) {
        int32_t ox = ObjectX(list, i), oy = ObjectY(list, i);
        if (x >= ox && x < ox + plane.cellWidth && y >= oy && y < oy + plane.cellHeight) {
            return i;
        }
    }
    return -1;
}

void ToggleSelected(int32_t index) {
    std::vector<int32_t>& selected = CurrentEditor().selection.selectedObjects;
    auto found = std::find(selected.begin(), selected.end(), index);
    if (found != selected.end()) {
        selected.erase(found);
    } else {
        // New indexes go to the end, so the selection keeps the order in which objects were added,
        // and ListCopy copies them in that order.
        selected.push_back(index);
    }
}

void SelectObjectsInRect(int32_t planeIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const MapPlane& plane = PlaneAt(planeIndex);
    const ObjectList& list = plane.list;
    int32_t left = std::min(x1, x2), right = std::max(x1, x2);
    int32_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int32_t i = 0; i < list.count; ++i) {
        int32_t ox = ObjectX(list, i), oy = ObjectY(list, i);
        // An object counts as soon as its block overlaps the rectangle. It is toggled and not
        // simply added, so one that was already selected drops out.
        bool meets = ox <= right && ox + plane.cellWidth > left && oy <= bottom &&
                     oy + plane.cellHeight > top;
        if (meets) {
            ToggleSelected(i);
        }
    }
}

bool CopyObjectsInRect(int32_t planeIndex, int32_t slotIndex, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2) {
    MapEditor& editor = CurrentEditor();
    const ObjectList& list = PlaneAt(planeIndex).list;
    int32_t left = std::min(MapToListX(planeIndex, x1), MapToListX(planeIndex, x2));
    int32_t right = std::max(MapToListX(planeIndex, x1), MapToListX(planeIndex, x2));
    int32_t top = std::min(MapToListY(planeIndex, y1), MapToListY(planeIndex, y2));
    int32_t bottom = std::max(MapToListY(planeIndex, y1), MapToListY(planeIndex, y2));
    ClipboardSlot& slot = editor.clipboard.slots[size_t(slotIndex)];
    slot.objectStride = list.recordSize;
    // The slot is emptied before the search, so a rectangle without objects returns false and
    // leaves none of the earlier ones behind.
    slot.objects.clear();
    slot.objectCount = 0;
    for (int32_t i = 0; i < list.count && slot.objectCount < Settings.system.maxObjects; ++i) {
        int32_t ox = ObjectX(list, i), oy = ObjectY(list, i);
        // Here the object's top left corner decides, with all edges inclusive; a block that merely
        // reaches into the rectangle is left out, unlike in SelectObjectsInRect.
        if (ox < left || ox > right || oy < top || oy > bottom) {
            continue;
        }
        const uint8_t* record = list.Record(i);
        slot.objects.insert(slot.objects.end(), record, record + list.recordSize);
        // Taken after the insert, which may have moved the storage.
        uint8_t* copy = slot.objects.data() + size_t(slot.objectCount) * size_t(list.recordSize);
        // Positions are stored relative to the rectangle's corner, so the piece keeps its margins:
        // with left at 32, an object at 40 is stored as 8, and painting at 100 puts it at 108.
        SetRecordInt(copy, 0, ox - left);
        SetRecordInt(copy, 4, oy - top);
        ++slot.objectCount;
    }
    if (slot.objectCount == 0) {
        return false;
    }
    slot.valid = true;
    editor.tools.slotPlane[size_t(slotIndex)] = planeIndex;
    // A brush of objects is held like a brush of cells; a map plane of the same copy sets the
    // size it tiles with.
    if (!editor.clipboard.Held()) {
        editor.clipboard.width = 1;
        editor.clipboard.height = 1;
    }
    return true;
}

// Objects after the removed one move down by one index, so callers have to deal with indexes they
// still hold, as ListDelete does with the selection.
void RemoveObject(int32_t planeIndex, int32_t index) {
    ObjectList& list = PlaneAt(planeIndex).list;
    if (index < 0 || index >= list.count) {
        return;
    }
    size_t stride = size_t(list.recordSize);
    uint8_t* record = list.Record(index);
    // With 5 records and index 1, the last 3 move down. The freed record is zeroed and its storage
    // kept, ready for the next append.
    std::memmove(record, record + stride, size_t(list.count - index - 1) * stride);
    --list.count;
    std::memset(list.Record(list.count), 0, stride);
}

void PaintObjects(int32_t planeIndex, int32_t slotIndex, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) {
    MapEditor& editor = CurrentEditor();
    MapPlane& plane = PlaneAt(planeIndex);
    int32_t left = std::min(MapToListX(planeIndex, x1), MapToListX(planeIndex, x2));
    int32_t right = std::max(MapToListX(planeIndex, x1), MapToListX(planeIndex, x2));
    int32_t top = std::min(MapToListY(planeIndex, y1), MapToListY(planeIndex, y2));
    int32_t bottom = std::max(MapToListY(planeIndex, y1), MapToListY(planeIndex, y2));
    // A negative slot means the current pattern: one new object at the first corner, whatever the
    // size of the rectangle.
    if (slotIndex < 0) {
        std::vector<uint8_t> record(size_t(plane.list.recordSize), 0);
        FillNewRecord(record.data(), plane.list.recordSize, PlaneModel(plane),
                      MapToListX(planeIndex, x1), MapToListY(planeIndex, y1),
                      static_cast<int32_t>(editor.currentPattern));
        AppendObjects(planeIndex, record.data(), plane.list.recordSize, 1, 0, 0);
        return;
    }
    const ClipboardSlot& slot = editor.clipboard.slots[size_t(slotIndex)];
    if (slot.objectCount <= 0) {
        return;
    }
    // The piece repeats in steps of the rectangle it was copied from, until the list is full.
    int32_t stepX = std::max(editor.clipboard.rectWidth, 1);
    int32_t stepY = std::max(editor.clipboard.rectHeight, 1);
    // Both ends are inclusive, so a plain click still places the piece once. From 0 to 70 in steps
    // of 32, copies start at 0, 32 and 64.
    for (int32_t y = top; y <= bottom; y += stepY) {
        for (int32_t x = left; x <= right; x += stepX) {
            // Going on once the list is full would show the limit message again at each remaining
            // step.
            if (AppendObjects(planeIndex, slot.objects.data(), slot.objectStride, slot.objectCount,
                              x, y) < slot.objectCount) {
                return;
            }
        }
    }
}

// The current object stands in only when the multiple selection is empty. The result is a copy, so
// a caller may sort it or change the selection while going through it.
std::vector<int32_t> SelectedObjects() {
    const ObjectSelection& selection = CurrentEditor().selection;
    if (!selection.selectedObjects.empty()) {
        return selection.selectedObjects;
    }
    if (selection.currentObject >= 0) {
        return {selection.currentObject};
    }
    return {};
}

void DropObjectSelectionOfTools() {
    ObjectSelection& selection = CurrentEditor().selection;
    // Both parts have to go, since SelectedObjects would still return a current object left
    // behind.
    selection.currentObject = -1;
    selection.selectedObjects.clear();
}

void ListButtonDown(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift) {
    MapEditor& editor = CurrentEditor();
    ToolsState& tools = editor.tools;
    tools.pressX = x;
    tools.pressY = y;
    // Reset first, so that the returns below which start no gesture leave the release with nothing
    // to do.
    tools.listGesture = LIST_GESTURE_NONE;
    tools.listStartX = ListToMapX(BufferToListX(x, !shift));
    tools.listStartY = ListToMapY(BufferToListY(y, !shift));
    editor.drag.moved = false;
    // Other buttons all start a rectangle, but the release acts on it for button 1 alone.
    if (button != 0) {
        tools.listGesture = LIST_GESTURE_RECTANGLE;
        return;
    }
    ObjectSelection& selection = editor.selection;
    // The hit test takes the unsnapped point, as snapping could carry it off the object under the
    // pointer.
    int32_t listX = BufferToListX(x, false), listY = BufferToListY(y, false);
    int32_t hit = HitObject(listX, listY);
    if (ctrl && hit >= 0) {
        // The current object joins the multiple selection at the first Ctrl click on another one,
        // which would otherwise be selected alone: with 3 current, Ctrl on 7 selects both.
        if (selection.selectedObjects.empty() && selection.currentObject >= 0 &&
            selection.currentObject != hit) {
            selection.selectedObjects.push_back(selection.currentObject);
        }
        ToggleSelected(hit);
    } else if (!ctrl && !Contains(selection.selectedObjects, hit)) {
        // Reached by a press on an unselected object or beside them all. A press on a selected one
        // keeps the selection, so that the whole group can be dragged.
        selection.selectedObjects.clear();
    }
    if (hit >= 0) {
        const ObjectList& list = editor.Active().list;
        selection.currentObject = hit;
        tools.grabbedObject = hit;
        editor.drag.grabX = listX - ObjectX(list, hit);
        editor.drag.grabY = listY - ObjectY(list, hit);
        tools.listGesture = LIST_GESTURE_MOVE;
        // Grabbing an object puts the brush away, so that a later click beside the objects does
        // not paint.
        editor.currentPattern = 0;
        editor.clipboard.Drop();
        editor.window.pasteEnabled = false;
        return;
    }
    // A held piece is painted at the release and not at the press, so that a drag can set the area
    // it fills.
    if (editor.clipboard.Held()) {
        tools.listGesture = LIST_GESTURE_BRUSH;
        return;
    }
    if (selection.currentObject >= 0) {
        // The first click beside the objects only lets go of the current one.
        selection.currentObject = -1;
        return;
    }
    // Pattern 0 counts as no brush here, so such a click adds nothing.
    if (editor.currentPattern != 0) {
        PaintBrush(tools.listStartX, tools.listStartY, tools.listStartX, tools.listStartY, true);
    }
}

void ListMouseMove(int32_t x, int32_t y, bool) {
    MapEditor& editor = CurrentEditor();
    const ToolsState& tools = editor.tools;
    // Once set, the flag lasts until the next press, so bringing the pointer back to its start
    // still counts as a drag.
    if (tools.listGesture != LIST_GESTURE_NONE && (std::abs(x - tools.pressX) >= kDragThreshold ||
                                                   std::abs(y - tools.pressY) >= kDragThreshold)) {
        editor.drag.moved = true;
    }
}

void ListButtonUp(int32_t button, int32_t x, int32_t y, bool ctrl, bool shift) {
    MapEditor& editor = CurrentEditor();
    ToolsState& tools = editor.tools;
    // Takes the release point as a last move, in case the pointer travelled with no move reported
    // before it.
    ListMouseMove(x, y, shift);
    const int32_t gesture = tools.listGesture;
    // The gesture ends whichever button is released; when that is not the button the gesture
    // belongs to, nothing is carried out.
    tools.listGesture = LIST_GESTURE_NONE;
    int32_t endX = ListToMapX(BufferToListX(x, !shift));
    int32_t endY = ListToMapY(BufferToListY(y, !shift));
    if (gesture == LIST_GESTURE_MOVE && button == 0) {
        if (editor.drag.moved) {
            MoveGrabbedObjects(x, y, shift);
        }
        // Cleared only after the move, because PendingObjectMove needs to know the grabbed object.
        tools.grabbedObject = -1;
    } else if (gesture == LIST_GESTURE_BRUSH && button == 0) {
        PaintBrush(tools.listStartX, tools.listStartY, endX, endY, ctrl);
    } else if (gesture == LIST_GESTURE_RECTANGLE && button == 1) {
        if (ctrl) {
            int32_t plane = editor.activePlane;
            // The gesture's corners are map pixels, while SelectObjectsInRect compares list
            // positions.
            SelectObjectsInRect(plane, MapToListX(plane, tools.listStartX),
                                MapToListY(plane, tools.listStartY), MapToListX(plane, endX),
                                MapToListY(plane, endY));
            editor.currentPattern = 0;
            editor.clipboard.Drop();
            editor.window.pasteEnabled = false;
        } else {
            CopySelection(tools.listStartX, tools.listStartY, endX, endY, false);
        }
    }
}

void ListCopy() {
    MapEditor& editor = CurrentEditor();
    const ObjectList& list = editor.Active().list;
    ObjectClipboard& clipboard = editor.objectClipboard;
    clipboard.stride = list.recordSize;
    // Cleared before the selection is read, so copying with nothing selected empties the
    // clipboard.
    clipboard.records.clear();
    clipboard.count = 0;
    for (int32_t index : SelectedObjects()) {
        // Objects beyond the limit are left out with no message.
        if (index < 0 || index >= list.count || clipboard.count >= kObjectClipboardLimit) {
            continue;
        }
        const uint8_t* record = list.Record(index);
        clipboard.records.insert(clipboard.records.end(), record, record + list.recordSize);
        ++clipboard.count;
    }
}

void ListDelete() {
    MapEditor& editor = CurrentEditor();
    std::vector<int32_t> doomed = SelectedObjects();
    // With nothing selected there is no undo step either.
    if (doomed.empty()) {
        return;
    }
    // Highest index first, so that the indexes still to remove stay valid.
    std::sort(doomed.rbegin(), doomed.rend());
    for (int32_t index : doomed) {
        RemoveObject(editor.activePlane, index);
    }
    // The indexes in the selection would now name other objects or lie past the end of the list.
    DropObjectSelectionOfTools();
    PushUndoLinked();
}

void ListCut() {
    // The copy must come first, since deleting removes the records and clears the selection it
    // reads.
    ListCopy();
    ListDelete();
}

void ListPaste() {
    MapEditor& editor = CurrentEditor();
    const ObjectClipboard& clipboard = editor.objectClipboard;
    if (clipboard.count == 0) {
        return;
    }
    // Copied positions are absolute, so the group's top left corner is found first and then moved
    // to that of the view: objects at 100 and 140 pasted with the view at 300 go to 300 and 340.
    int32_t left = 0, top = 0;
    for (int32_t i = 0; i < clipboard.count; ++i) {
        const uint8_t* record = clipboard.records.data() + size_t(i) * size_t(clipboard.stride);
        // The first record sets the starting value; starting from 0 would give 0 whenever all
        // positions are positive.
        left = i == 0 ? RecordInt(record, 0) : std::min(left, RecordInt(record, 0));
        top = i == 0 ? RecordInt(record, 4) : std::min(top, RecordInt(record, 4));
    }
    const MapPlane& plane = editor.Active();
    // Unlike ListOffsetX this is not rounded to snap steps, so a pasted group can lie off the
    // grid.
    int32_t viewX = TruncPixels(editor.view.scrollX * plane.scrollRateX);
    int32_t viewY = TruncPixels(editor.view.scrollY * plane.scrollRateY);
    AppendObjects(editor.activePlane, clipboard.records.data(), clipboard.stride, clipboard.count,
                  viewX - left, viewY - top);
    PushUndoLinked();
}

std::optional<std::vector<ObjectParamRow>> SelectedObjectParamRows() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane) || !editor.Active().IsList()) {
        return std::nullopt;
    }
    const ObjectSelection& selection = editor.selection;
    // The current object comes before the multiple selection here, the reverse of SelectedObjects.
    // With neither, -1 fails the range check below and no rows are returned.
    const int32_t shown = selection.currentObject >= 0        ? selection.currentObject
                          : selection.selectedObjects.empty() ? -1
                                                              : selection.selectedObjects.front();
    const MapPlane& plane = editor.Active();
    if (shown < 0 || shown >= plane.list.count) {
        return std::nullopt;
    }
    return ObjectParamRows(plane.list, PlaneModel(plane), shown);
}

void StoreSelectedObjectParams(const std::vector<std::string>& fields) {
    MapEditor& editor = CurrentEditor();
    std::vector<int32_t> objects = SelectedObjects();
    // The indexes of the whole selection are passed on, although SelectedObjectParamRows reads the
    // rows of a single object.
    std::vector<int> indexes(objects.begin(), objects.end());
    MapPlane& plane = editor.Active();
    StoreObjectParams(plane.list, PlaneModel(plane), indexes, fields);
    PushUndoLinked();
}
