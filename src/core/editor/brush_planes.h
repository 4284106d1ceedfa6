// The planes an editing operation writes its brush on, each with the brush it receives, and the
// undo step that ends an edit. Operations that paint follow PaintBrush: the active plane alone
// (with its own clipboard slot) when onlyActive is set, else the first EDIT_LINKS planes of its
// link list, plane k with slot k; a plane whose slot could not be copied is left out.
#pragma once

#include <vector>

struct ClipboardSlot;

struct BrushPlane {
    int plane = 0;
    // The clipboard slot the plane receives, or null when no clipboard is held (the current
    // pattern is written).
    const ClipboardSlot* slot = nullptr;
};

std::vector<BrushPlane> BrushPlanes(bool onlyActive);

// Ends an edit of `plane` (and of the planes linked to it) that changed cells: one undo snapshot
// on each plane of its link list, so that linked undo and redo stay in step, and the title,
// buttons and memory text follow. Nothing when nothing changed.
void FinishCellEdit(int plane, bool changed);
