#include "editor/editor.h"

#include <memory>

namespace {
MapEditor& Instance() {
    static MapEditor editor;
    return editor;
}
}  // namespace

MapEditor& CurrentEditor() {
    return Instance();
}

EditorToolHooks& EditorTools() {
    static EditorToolHooks hooks;
    return hooks;
}

void ResetEditor() {
    MapEditor& editor = Instance();
    // The clipboard's slots are large and kept for the whole run; only its size is cleared.
    EditorClipboard clipboard = std::move(editor.clipboard);
    clipboard.Drop();
    clipboard.planes = 0;
    std::destroy_at(&editor);
    std::construct_at(&editor);
    editor.clipboard = std::move(clipboard);
}
