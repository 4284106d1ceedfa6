// What the open editor holds in memory, by the part that holds it, counted from the buffers
// themselves. The histories' part is `undoBytes` (the "Mem:" figure and what the undo limit
// bounds); the others are bounded by the planes' sizes and the window's.
#pragma once

#include <cstdint>

struct EditorMemory {
    int64_t planes = 0;     // cells, tiles and object records of the open planes
    int64_t histories = 0;  // undo snapshots
    int64_t clipboard = 0;  // the clipboard slots (values and objects) and the object clipboard
    int64_t drawing = 0;    // the view, panel and specimen buffers and the frame's colour blocks
    int64_t Total() const { return planes + histories + clipboard + drawing; }
};

EditorMemory EditorMemoryUse();
