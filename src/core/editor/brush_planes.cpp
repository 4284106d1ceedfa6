/*
 * Pairs the planes an edit writes on with their clipboard slots, and closes the edit with undo
 * snapshots.
 */
#include "editor/brush_planes.h"

#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"

std::vector<BrushPlane> BrushPlanes(bool onlyActive) {
    const MapEditor& editor = CurrentEditor();
    const EditorClipboard& clipboard = editor.clipboard;
    const std::vector<int> planes = onlyActive ? std::vector<int>{editor.activePlane}
                                               : LinkedPlanes(editor.activePlane, EDIT_LINKS);
    std::vector<BrushPlane> result;
    for (size_t k = 0; k < planes.size(); ++k) {
        BrushPlane entry{planes[k], nullptr};
        if (clipboard.Held()) {
            // k counts positions in the link list, including planes skipped below, so a skipped
            // plane does not shift the slots of those after it.
            const int32_t slotIndex = onlyActive ? ActiveClipboardSlot() : int32_t(k);
            const ClipboardSlot& slot = clipboard.slots[size_t(slotIndex)];
            // A slot that holds objects is skipped too, since only cell values can be tiled as a
            // brush.
            if (!slot.valid || slot.values.empty() || slot.objectCount > 0) {
                continue;
            }
            entry.slot = &slot;
        }
        result.push_back(entry);
    }
    return result;
}

void FinishCellEdit(int plane, bool changed) {
    if (!changed) {
        return;
    }
    for (int linked : LinkedPlanes(plane, EDIT_LINKS)) {
        PushUndo(linked);
    }
}
