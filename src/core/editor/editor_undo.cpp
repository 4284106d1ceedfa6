/*
 * Keeps a history for each plane as whole copies of its contents, taken after a change, so the
 * snapshot at the history's position matches what the plane holds now. PushUndo adds a copy behind
 * the position and cuts off what could be redone, while Undo and Redo go through Step, which
 * copies a neighbouring snapshot back into the plane and then moves the position. Snapshots and
 * layouts are parallel lists that must grow and shrink together. The byte count of each history is
 * also part of the editor's total, so both are adjusted wherever a snapshot comes or goes.
 */
#include "editor/editor_undo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/host.h"
#include "base/machine_memory.h"
#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_planes.h"
#include "editor/text_format.h"
#include "project/elements.h"

namespace {
// A list plane's snapshot: stride, capacity and count, then every record of the buffer.
constexpr size_t kListHeader = 12;

std::vector<uint8_t> TakeSnapshot(const MapPlane& plane) {
    std::vector<uint8_t> snapshot;
    if (plane.IsList()) {
        const ObjectList& list = plane.list;
        snapshot.resize(kListHeader + list.records.size());
        // RestoreSnapshot reads this header by position, so the order must stay the same on both
        // sides. It takes the stride from entry 0 and the count from entry 2; entry 1 is not read
        // back.
        const int32_t header[3] = {list.recordSize, list.capacity(), list.count};
        std::memcpy(snapshot.data(), header, kListHeader);
        if (!list.records.empty()) {
            std::memcpy(snapshot.data() + kListHeader, list.records.data(), list.records.size());
        }
    } else {
        // A map snapshot has no header, only four bytes per cell: 100 x 50 cells take 20000 bytes.
        // Its dimensions are found in the layout stored beside it.
        snapshot.resize(plane.cells.size() * sizeof(uint32_t));
        if (!plane.cells.empty()) {
            std::memcpy(snapshot.data(), plane.cells.data(), snapshot.size());
        }
    }
    return snapshot;
}

PlaneLayout LayoutOf(const MapPlane& plane) {
    return {plane.widthCells, plane.heightCells, plane.format.tileWidth, plane.format.tileHeight,
            plane.blockCount, plane.snapWidth,   plane.snapHeight};
}

// The layout that goes with snapshot `index` (the plane's own when the two lists are not in
// step, as after a history was replaced whole).
PlaneLayout LayoutAt(const UndoHistory& history, int32_t index, const MapPlane& plane) {
    if (history.layouts.size() != history.snapshots.size() || index < 0 ||
        size_t(index) >= history.layouts.size()) {
        return LayoutOf(plane);
    }
    return history.layouts[size_t(index)];
}

// Other blocks give the plane other cells on screen: its block size, 16 x 16 for the active map
// plane in hex mode; the snap grid of that time comes back with them.
void RestoreBlocks(int index, MapPlane& plane, const PlaneLayout& layout) {
    plane.format.tileWidth = layout.blockWidth;
    plane.format.tileHeight = layout.blockHeight;
    const bool hexCells =
        Settings.modehexa.Enabled && !plane.IsList() && index == CurrentEditor().activePlane;
    // In hex mode an active map with 8 x 8 blocks gets 16 x 16 cells on screen, while its format
    // keeps 8 x 8.
    plane.cellWidth = plane.minCellWidth = hexCells ? 16 : layout.blockWidth;
    plane.cellHeight = plane.minCellHeight = hexCells ? 16 : layout.blockHeight;
    plane.snapWidth = layout.snapWidth;
    plane.snapHeight = layout.snapHeight;
}

// Gives plane `index` the contents and layout of a snapshot. False when the cells of another
// size could not be had (the plane is then unchanged).
bool RestoreSnapshot(int index, MapPlane& plane, const std::vector<uint8_t>& snapshot,
                     const PlaneLayout& layout) {
    if (plane.IsList()) {
        // Too short to hold the header: the plane is left alone, yet the result is true because
        // false is kept for lack of memory. Step then moves the position as usual.
        if (snapshot.size() < kListHeader) {
            return true;
        }
        int32_t header[3];
        std::memcpy(header, snapshot.data(), kListHeader);
        ObjectList& list = plane.list;
        list.recordSize = header[0];
        list.records.assign(snapshot.begin() + kListHeader, snapshot.end());
        list.count = header[2];
        plane.widthCells = layout.widthCells;
        plane.heightCells = layout.heightCells;
        return true;
    }
    const size_t cellCount = snapshot.size() / sizeof(uint32_t);
    // The factors are widened before multiplying, so a large plane cannot overflow 32 bits here.
    if (cellCount != size_t(layout.widthCells) * size_t(layout.heightCells)) {
        return true;  // not a snapshot of that layout: nothing to restore
    }
    if (cellCount != plane.cells.size()) {
        try {
            // The new buffer is allocated before the old one is given up, so a failure leaves the
            // plane's cells intact. The old cells need no copying because the snapshot overwrites
            // them all. A 10 x 20 plane turning into 20 x 10 has the same count and keeps its
            // buffer.
            std::vector<uint32_t>(cellCount).swap(plane.cells);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if (cellCount > 0) {
        std::memcpy(plane.cells.data(), snapshot.data(), snapshot.size());
    }
    plane.widthCells = layout.widthCells;
    plane.heightCells = layout.heightCells;
    plane.blockCount = layout.blockCount;
    // The snap grid comes back only together with a different block size; between snapshots with
    // equal blocks the current grid stays.
    if (layout.blockWidth != plane.format.tileWidth ||
        layout.blockHeight != plane.format.tileHeight) {
        RestoreBlocks(index, plane, layout);
    }
    return true;
}

void AfterMove(int plane) {
    MapEditor& editor = CurrentEditor();
    // The buttons and the title describe the active plane only, so a step in another plane does
    // not touch them.
    if (plane == editor.activePlane) {
        UpdateUndoButtons();
        UpdateTitle();
    }
}

void DropObjectSelection() {
    MapEditor& editor = CurrentEditor();
    // A step replaces a list's records whole, so a selection made before it could refer to other
    // objects or to none.
    editor.selection.selectedObjects.clear();
    editor.selection.currentObject = -1;
}
}  // namespace

bool PushUndoSnapshot(EditorDocument& document, int plane) {
    if (!document.HasPlane(plane)) {
        return false;
    }
    UndoHistory& history = document.undoHistory[size_t(plane)];
    const MapPlane& record = document.planes[size_t(plane)];
    if (history.layouts.size() != history.snapshots.size()) {
        // Layouts that are out of step are rebuilt from the plane's present layout, since the
        // pushes and pops below treat both lists as one.
        history.layouts.assign(history.snapshots.size(), LayoutOf(record));
    }
    // The limit is tested before the new copy is added, so the total can end above it. At position
    // 0 or 1 nothing is dropped, which leaves a short history something to undo even when other
    // planes fill the memory.
    if ((history.position >= UNDO_MAX_POSITION || document.undoBytes >= document.undoLimit) &&
        history.position > 1) {
        document.undoBytes -= int64_t(history.snapshots.front().size());
        history.bytes -= int64_t(history.snapshots.front().size());
        history.snapshots.pop_front();
        history.layouts.pop_front();
        // The remaining snapshots move down by one but savedPosition is not moved with them, so it
        // can no longer tell whether the plane equals its file; the dirty mark takes over.
        history.dirty = true;
        --history.position;
        --history.last;
    }
    try {
        // The redo branch goes: the history ends at the snapshot being written.
        while (int32_t(history.snapshots.size()) > history.position + 1) {
            // At position 2 with five snapshots, numbers 4 and 3 go. The size has to be subtracted
            // before the pop, while the snapshot still exists.
            document.undoBytes -= int64_t(history.snapshots.back().size());
            history.bytes -= int64_t(history.snapshots.back().size());
            history.snapshots.pop_back();
            history.layouts.pop_back();
        }
        // The copy is made before either list grows, so running out of memory here leaves them in
        // step.
        std::vector<uint8_t> snapshot = TakeSnapshot(record);
        history.layouts.push_back(LayoutOf(record));
        try {
            history.snapshots.push_back(std::move(snapshot));
        } catch (const std::bad_alloc&) {
            history.layouts.pop_back();  // the two lists stay in step
            throw;
        }
        document.undoBytes += int64_t(history.snapshots.back().size());
        history.bytes += int64_t(history.snapshots.back().size());
    } catch (const std::bad_alloc&) {
        // The snapshot is lost; the plane itself is unchanged.
        return false;
    }
    // From the -1 of an empty history the first push arrives at 0. Setting last to the same value
    // means there is nothing to redo.
    ++history.position;
    history.last = history.position;
    return true;
}

void PushUndo(int plane) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return;
    }
    if (PushUndoSnapshot(editor, plane) && plane == editor.activePlane) {
        UpdateUndoButtons();
        UpdateTitle();
    }
    // Refreshed even when the push failed, because older or redo snapshots may already have been
    // dropped.
    UpdateMemoryDisplay();
}

void PushUndoLinked() {
    MapEditor& editor = CurrentEditor();
    // UndoLinked and RedoLinked walk the same list, so one linked push is matched by one linked
    // undo.
    for (int plane : LinkedPlanes(editor.activePlane, EDIT_LINKS)) {
        PushUndo(plane);
    }
}

std::vector<int> UndoGroup(int plane) {
    const MapEditor& editor = CurrentEditor();
    std::vector<int> active = LinkedPlanes(editor.activePlane, EDIT_LINKS);
    // The active plane's list is preferred because it is the one UndoLinked steps through.
    if (std::find(active.begin(), active.end(), plane) != active.end()) {
        return active;
    }
    return LinkedPlanes(plane, EDIT_LINKS);
}

LayoutHistory AskLayoutHistory(int plane, int64_t cellBytes) {
    const MapEditor& editor = CurrentEditor();
    // Cells that cannot be had at all are refused by the change itself, with its own message.
    if (!editor.HasPlane(plane) || cellBytes <= editor.undoLimit ||
        uint64_t(cellBytes) > MachineMemoryBytes()) {
        return LayoutHistory::Keep;
    }
    const MsgAnswer answer = ShowMessageBox(
        "Question",
        "The undo history cannot hold the plane " + PlaneShortName(plane) +
            " at its new size, so this change could not be undone.\nChange it and clear the "
            "undo history of its planes?",
        MsgButtons::YesNo, MsgIcon::Question, 1);
    // Any answer other than Yes refuses the change.
    return answer == MsgAnswer::Yes ? LayoutHistory::Restart : LayoutHistory::Refused;
}

void RecordLayoutChange(int plane, LayoutHistory how) {
    std::vector<int> group = UndoGroup(plane);
    if (std::find(group.begin(), group.end(), plane) == group.end()) {
        group.push_back(plane);
    }
    for (int member : group) {
        // Refused matches neither branch, so the histories stay as they are.
        if (how == LayoutHistory::Restart) {
            ClearUndo(member);
        } else if (how == LayoutHistory::Keep) {
            PushUndo(member);
        }
    }
}

namespace {
// Moves the plane's history one snapshot back (-1) or forward (+1) when there is one.
void Step(int plane, int direction) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return;
    }
    UndoHistory& history = editor.undoHistory[size_t(plane)];
    // Snapshot 0 is the oldest state, with nothing before it to return to, so going back needs a
    // position of at least 1.
    const bool possible = direction < 0 ? history.position > 0 : history.position < history.last;
    bool otherLayout = false;
    if (possible) {
        MapPlane& record = editor.planes[size_t(plane)];
        const int32_t to = history.position + direction;
        const PlaneLayout layout = LayoutAt(history, to, record);
        // Compared before the restore, which overwrites the plane's layout and would hide the
        // difference.
        otherLayout = layout != LayoutOf(record);
        if (RestoreSnapshot(plane, record, history.snapshots[size_t(to)], layout)) {
            // The position moves only after the contents are in place, so it keeps naming the
            // snapshot the plane holds.
            history.position = to;
        } else {
            otherLayout = false;
            ShowMessageBox("Oops...", "Insufficient memory", MsgButtons::Ok, MsgIcon::Error);
        }
    }
    AfterMove(plane);
    if (otherLayout) {
        // The view and the pattern panel follow the plane's size and blocks.
        LayoutEditor();
    }
}
}  // namespace

void Undo(int plane) {
    Step(plane, -1);
}

void Redo(int plane) {
    Step(plane, +1);
}

void UndoLinked() {
    DropObjectSelection();
    for (int plane : LinkedPlanes(CurrentEditor().activePlane, EDIT_LINKS)) {
        Undo(plane);
    }
}

void RedoLinked() {
    DropObjectSelection();
    for (int plane : LinkedPlanes(CurrentEditor().activePlane, EDIT_LINKS)) {
        Redo(plane);
    }
}

void FreeUndo(int plane) {
    MapEditor& editor = CurrentEditor();
    // Only the slot range is checked, not HasPlane, so the history of a slot without a plane can
    // be freed too.
    if (plane < 0 || plane >= MAX_PLANES) {
        return;
    }
    UndoHistory& history = editor.undoHistory[size_t(plane)];
    // The editor's total is reduced while history.bytes still holds this plane's share; it is
    // zeroed further down.
    editor.undoBytes -= history.bytes;
    history.snapshots.clear();
    history.layouts.clear();
    history.bytes = 0;
    history.position = -1;
    history.last = -1;
}

void ClearUndo(int plane) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return;
    }
    FreeUndo(plane);
    UndoHistory& history = editor.undoHistory[size_t(plane)];
    // Set before PushUndo, which rewrites the title of an active plane and so needs the new state.
    // FreeUndo left the position at -1, so the push makes the current contents snapshot 0.
    history.dirty = true;
    history.savedPosition = 0;
    PushUndo(plane);
    AfterMove(plane);
    UpdateMemoryDisplay();
}

std::string PlaneShortName(int plane) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return {};
    }
    const int element = editor.planeElement[size_t(plane)];
    if (element < 0 || element >= Project.count()) {
        return {};
    }
    const std::string& name = Project[element].name;
    // "world\cave" gives "cave"; a name without a backslash is returned whole.
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void UpdateTitle() {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return;
    }
    const UndoHistory& history = editor.undoHistory[size_t(editor.activePlane)];
    // Without a snapshot there is no state to compare with the saved one, so the title stays as it
    // is.
    if (history.position < 0) {
        return;
    }
    editor.window.title = PlaneShortName(editor.activePlane) +
                          (history.Modified() ? "* - Map editor" : " - Map editor");
}

void UpdateUndoButtons() {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        editor.window.undoEnabled = editor.window.redoEnabled = false;
        return;
    }
    const UndoHistory& history = editor.undoHistory[size_t(editor.activePlane)];
    editor.window.undoEnabled = history.position > 0;
    editor.window.redoEnabled = history.position < history.last;
}

std::string MemoryText(int64_t bytes) {
    // The steps lie at 10, 100 and 1000 units, which keeps the figure to about three digits: 5120
    // bytes give "5.00 ko", 51200 "50.0 ko" and 512000 "500 ko". The change to Mo comes at 1000
    // ko, not 1024, so 1024000 bytes already read "0.98 Mo". The whole-number branches divide as
    // integers and cut the fraction off.
    const double t = double(bytes);
    if (bytes < 10240) {
        return "Mem: " + FormatFixed(t / 1024, 2) + " ko";
    }
    if (bytes < 102400) {
        return "Mem: " + FormatFixed(t / 1024, 1) + " ko";
    }
    if (bytes < 1024000) {
        return "Mem: " + std::to_string(bytes / 1024) + " ko";
    }
    if (bytes < 10485760) {
        return "Mem: " + FormatFixed(t / 1048576, 2) + " Mo";
    }
    if (bytes < 104857600) {
        return "Mem: " + FormatFixed(t / 1048576, 1) + " Mo";
    }
    if (bytes < 1048576000) {
        return "Mem: " + std::to_string(bytes / 1048576) + " Mo";
    }
    return "Mem: " + FormatFixed(t / 1073741824, 2) + " Go";
}

void UpdateMemoryDisplay() {
    MapEditor& editor = CurrentEditor();
    editor.window.memoryText = MemoryText(editor.undoBytes);
}
