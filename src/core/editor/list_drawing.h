// Drawing object list planes into the editor's buffer: each object as one block of the plane's
// tileset at its position less the list's scroll offset, the selection of the active plane, its
// snap grid, and the cursor (the dragged rectangle or the brush under the mouse).
#pragma once

#include <cstdint>

// palette: the plane's own or the active plane's (256 entries); alpha 0 draws opaque.
void DrawListPlane(const uint32_t* palette, int32_t scrollX, int32_t scrollY, int32_t alpha,
                   int32_t planeIndex);
// The active list plane's cursor at the mouse (buffer pixels), at the pulse of the frame.
void DrawListCursor(int32_t mouseX, int32_t mouseY);
