#include "editor/editor_undo.h"

#include <cstring>
#include <new>

#include "editor/editor.h"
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
        const int32_t header[3] = {list.recordSize, list.capacity(), list.count};
        std::memcpy(snapshot.data(), header, kListHeader);
        if (!list.records.empty()) {
            std::memcpy(snapshot.data() + kListHeader, list.records.data(), list.records.size());
        }
    } else {
        snapshot.resize(plane.cells.size() * sizeof(uint32_t));
        if (!plane.cells.empty()) {
            std::memcpy(snapshot.data(), plane.cells.data(), snapshot.size());
        }
    }
    return snapshot;
}

void RestoreSnapshot(MapPlane& plane, const std::vector<uint8_t>& snapshot) {
    if (plane.IsList()) {
        if (snapshot.size() < kListHeader) {
            return;
        }
        int32_t header[3];
        std::memcpy(header, snapshot.data(), kListHeader);
        ObjectList& list = plane.list;
        list.recordSize = header[0];
        list.records.assign(snapshot.begin() + kListHeader, snapshot.end());
        list.count = header[2];
        return;
    }
    // A snapshot taken before a resize has another size; such histories are cleared.
    if (snapshot.size() == plane.cells.size() * sizeof(uint32_t) && !snapshot.empty()) {
        std::memcpy(plane.cells.data(), snapshot.data(), snapshot.size());
    }
}

void AfterMove(int plane) {
    MapEditor& editor = CurrentEditor();
    if (plane == editor.activePlane) {
        UpdateUndoButtons();
        UpdateTitle();
    }
}

void DropObjectSelection() {
    MapEditor& editor = CurrentEditor();
    editor.selection.selectedObjects.clear();
    editor.selection.currentObject = -1;
}
}  // namespace

bool PushUndoSnapshot(EditorDocument& document, int plane) {
    if (!document.HasPlane(plane)) {
        return false;
    }
    UndoHistory& history = document.undoHistory[size_t(plane)];
    if ((history.position >= UNDO_MAX_POSITION || document.undoBytes >= document.undoLimit) &&
        history.position > 1) {
        document.undoBytes -= int64_t(history.snapshots.front().size());
        history.bytes -= int64_t(history.snapshots.front().size());
        history.snapshots.pop_front();
        history.dirty = true;
        --history.position;
        --history.last;
    }
    try {
        // The redo branch goes: the history ends at the snapshot being written.
        while (int32_t(history.snapshots.size()) > history.position + 1) {
            document.undoBytes -= int64_t(history.snapshots.back().size());
            history.bytes -= int64_t(history.snapshots.back().size());
            history.snapshots.pop_back();
        }
        std::vector<uint8_t> snapshot = TakeSnapshot(document.planes[size_t(plane)]);
        document.undoBytes += int64_t(snapshot.size());
        history.bytes += int64_t(snapshot.size());
        history.snapshots.push_back(std::move(snapshot));
    } catch (const std::bad_alloc&) {
        // The snapshot is lost; the plane itself is unchanged.
        return false;
    }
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
    UpdateMemoryDisplay();
}

void PushUndoLinked() {
    MapEditor& editor = CurrentEditor();
    for (int plane : LinkedPlanes(editor.activePlane, EDIT_LINKS)) {
        PushUndo(plane);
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
    const bool possible = direction < 0 ? history.position > 0 : history.position < history.last;
    if (possible) {
        history.position += direction;
        RestoreSnapshot(editor.planes[size_t(plane)], history.snapshots[size_t(history.position)]);
    }
    AfterMove(plane);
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
    if (plane < 0 || plane >= MAX_PLANES) {
        return;
    }
    UndoHistory& history = editor.undoHistory[size_t(plane)];
    editor.undoBytes -= history.bytes;
    history.snapshots.clear();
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
    history.dirty = true;
    history.savedPosition = 0;
    PushUndo(plane);
    AfterMove(plane);
    UpdateMemoryDisplay();
}

void ClearUndoKeepingModified(int plane) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane)) {
        return;
    }
    const bool modified = editor.undoHistory[size_t(plane)].Modified();
    ClearUndo(plane);
    editor.undoHistory[size_t(plane)].dirty = modified;
    AfterMove(plane);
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
    const size_t slash = name.rfind('\\');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void UpdateTitle() {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return;
    }
    const UndoHistory& history = editor.undoHistory[size_t(editor.activePlane)];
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
