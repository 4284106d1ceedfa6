/*
 * Owns the single editor object, built on first use, tells which brush the active plane has, and
 * resets the editor in place.
 */
#include "editor/editor.h"

#include <memory>

#include "editor/editing_tools.h"

namespace {
MapEditor& Instance() {
    static MapEditor editor;
    return editor;
}
}  // namespace

MapEditor& CurrentEditor() {
    return Instance();
}

const ClipboardSlot* ActiveBrushSlot() {
    const MapEditor& editor = Instance();
    const int32_t slot = ActiveClipboardSlot();
    // A slot can be without values, and ActiveBrushValue would then read past an empty vector.
    if (!editor.clipboard.Held() || slot < 0 || slot >= CLIP_SLOTS ||
        editor.clipboard.slots[size_t(slot)].values.empty()) {
        return nullptr;
    }
    return &editor.clipboard.slots[size_t(slot)];
}

uint32_t ActiveBrushValue() {
    const ClipboardSlot* slot = ActiveBrushSlot();
    return slot ? slot->At(0, 0) : Instance().currentPattern;
}

void ResetEditor() {
    MapEditor& editor = Instance();
    // The clipboard's slots are large and kept for the whole run; only its size is cleared.
    EditorClipboard clipboard = std::move(editor.clipboard);
    clipboard.Drop();
    clipboard.planes = 0;
    // Rebuilding in the same storage keeps the editor's address, so the clipboard must be moved
    // out first.
    std::destroy_at(&editor);
    std::construct_at(&editor);
    editor.clipboard = std::move(clipboard);
}
