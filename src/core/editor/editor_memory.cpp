/*
 * Adds up the bytes the current editor holds in its planes, histories, clipboards and drawing
 * buffers, counting reserved storage rather than the part in use.
 */
#include "editor/editor_memory.h"

#include <vector>

#include "editor/editor.h"

namespace {
template <typename T>
int64_t Held(const std::vector<T>& buffer) {
    // Capacity, not size: 10 values of 4 bytes in room for 16 count as 64. Memory that elements
    // own elsewhere is not included.
    return int64_t(buffer.capacity() * sizeof(T));
}

int64_t Held(const WorkBitmap& bitmap) {
    // Widened before multiplying, so large bitmaps do not overflow 32 bits.
    return bitmap.HasStorage() ? int64_t(bitmap.stride) * bitmap.rows * bitmap.bitsPerPixel / 8 : 0;
}
}  // namespace

EditorMemory EditorMemoryUse() {
    const MapEditor& editor = CurrentEditor();
    EditorMemory memory;
    for (int i = 0; i < editor.planeCount; ++i) {
        const MapPlane& plane = editor.planes[size_t(i)];
        memory.planes += Held(plane.cells) + Held(plane.tiles) + Held(plane.list.records);
    }
    memory.histories = editor.undoBytes;
    for (const ClipboardSlot& slot : editor.clipboard.slots) {
        memory.clipboard += Held(slot.values) + Held(slot.objects);
    }
    memory.clipboard += Held(editor.objectClipboard.records);
    memory.drawing =
        Held(editor.view.target) + Held(editor.view.panelTarget) + Held(editor.specimen.target);
    for (const std::vector<uint32_t>& colours : editor.view.colourTiles) {
        memory.drawing += Held(colours);
    }
    return memory;
}
