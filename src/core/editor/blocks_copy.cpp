/*
 * Carries out a copy, move or stamp of a cell rectangle described by typed numbers. RunBlocksCopy
 * parses the fields into optional pairs, trims the size to the active plane and picks CopyBlocks,
 * MoveBlocks or StampBlocks by which pairs are present. Each of these walks the planes from
 * EditedMapPlanes and uses Fit to trim the rectangle again to each plane's own size. Copy fills
 * clipboard slots in the order of that list, and a stamp on several planes reads them back by the
 * same position, so the two rely on the list being ordered alike.
 */
#include "editor/blocks_copy.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "base/host.h"
#include "base/text_values.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/specimen.h"

namespace {
struct CellPair {
    int32_t x = 0, y = 0;
};

bool Given(const std::string& text) {
    return !text.empty();
}

int32_t DecimalField(const std::string& text) {
    if (text == "*") {
        return CLIP_SIZE;
    }
    // Text that does not start with a number gives 0, yet the field still counts as given.
    return static_cast<int32_t>(std::strtol(SkipBlanks(text.c_str()), nullptr, 10));
}

std::optional<CellPair> Pair(const std::string& x, const std::string& y) {
    if (!Given(x) || !Given(y)) {
        return std::nullopt;
    }
    return CellPair{DecimalField(x), DecimalField(y)};
}

// The size that fits from `position` on within `extent` cells (0 when the position is outside).
int32_t Fit(int32_t size, int32_t position, int32_t extent) {
    if (position < 0 || position >= extent) {
        return 0;
    }
    // The test above keeps the upper bound at 1 or more, as std::clamp needs its bounds in order.
    // Size 10 at position 15 of 20 cells gives 5.
    return std::clamp(size, 0, extent - position);
}

std::vector<int> EditedMapPlanes(bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    if (onlyActive) {
        return {editor.activePlane};
    }
    // A specimen piece stamps the active plane first, as the brush paints it.
    if (SpecimenPieceHeld()) {
        return SpecimenPiecePlanes();
    }
    return LinkedPlanes(editor.activePlane, EDIT_LINKS);
}

bool CopyBlocks(CellPair source, CellPair size, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    if (size.x >= CLIP_SIZE || size.y >= CLIP_SIZE) {
        ShowMessageBox("Please don't exagerate! ^^", "The copy size is limited to 1024x1024...",
                       MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    EditorClipboard& clipboard = editor.clipboard;
    // Emptied only after the size check, so a refused copy leaves the held clipboard as it was.
    EmptyClipboard();
    std::vector<int> planes = EditedMapPlanes(onlyActive);
    for (size_t k = 0; k < planes.size(); ++k) {
        const MapPlane& plane = editor.planes[size_t(planes[k])];
        int32_t w = Fit(size.x, source.x, plane.widthCells);
        int32_t h = Fit(size.y, source.y, plane.heightCells);
        if (plane.IsList() || w <= 0 || h <= 0) {
            continue;
        }
        CopyCellsToSlot(planes[k], int32_t(k),
                        CellRect{source.x, source.y, source.x + w - 1, source.y + h - 1});
        // The count is the last filled slot plus one, not the number of planes copied: if entries
        // 0 and 2 of the list are copied and entry 1 is an object list, it becomes 3.
        clipboard.planes = int32_t(k) + 1;
    }
    const MapPlane& active = editor.Active();
    clipboard.sourcePlane = editor.activePlane;
    // The rectangle is kept in pixels of the active plane: source column 3 with 8-pixel cells
    // gives 24.
    clipboard.rectX = source.x * active.cellWidth;
    clipboard.rectY = source.y * active.cellHeight;
    clipboard.rectWidth = size.x * active.cellWidth;
    clipboard.rectHeight = size.y * active.cellHeight;
    editor.window.pasteEnabled = clipboard.Held();
    return true;
}

bool MoveBlocks(CellPair source, CellPair size, CellPair destination, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    std::vector<uint32_t> buffer;
    try {
        // Sized once for the full request; the trimmed w x h of a plane is never larger.
        buffer.resize(size_t(std::max(size.x, 0)) * size_t(std::max(size.y, 0)));
    } catch (const std::bad_alloc&) {
        ShowMessageBox("Oops...", "Unable to allocate necessary memory for the treatement...",
                       MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    for (int planeIndex : EditedMapPlanes(onlyActive)) {
        MapPlane& plane = editor.planes[size_t(planeIndex)];
        if (plane.IsList()) {
            continue;
        }
        // The part moved must fit at both ends. In a 20-cell row, moving 10 cells from column 5 to
        // column 15 moves only 5, and the other 5 stay at the source.
        int32_t w = std::min(Fit(size.x, source.x, plane.widthCells),
                             Fit(size.x, destination.x, plane.widthCells));
        int32_t h = std::min(Fit(size.y, source.y, plane.heightCells),
                             Fit(size.y, destination.y, plane.heightCells));
        auto cell = [&plane](int32_t x, int32_t y) -> uint32_t& {
            return plane.cells[size_t(y) * size_t(plane.widthCells) + size_t(x)];
        };
        // The whole rectangle is lifted into the buffer and zeroed before anything is written
        // back, so an overlapping destination cannot overwrite cells that are still to be read.
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) {
                buffer[size_t(r) * size_t(w) + size_t(c)] = cell(source.x + c, source.y + r);
                cell(source.x + c, source.y + r) = 0;
            }
        }
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t c = 0; c < w; ++c) {
                cell(destination.x + c, destination.y + r) =
                    buffer[size_t(r) * size_t(w) + size_t(c)];
            }
        }
    }
    PushUndoLinked();
    return true;
}

bool StampBlocks(CellPair at, std::optional<CellPair> size, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    const EditorClipboard& clipboard = editor.clipboard;
    bool held = clipboard.Held();
    CellPair extent =
        size.value_or(held ? CellPair{clipboard.width, clipboard.height} : CellPair{1, 1});
    const MapPlane& active = editor.Active();
    extent.x = Fit(extent.x, at.x, active.widthCells);
    extent.y = Fit(extent.y, at.y, active.heightCells);
    std::vector<int> planes = EditedMapPlanes(onlyActive);
    for (size_t k = 0; k < planes.size() && extent.x > 0 && extent.y > 0; ++k) {
        MapPlane& plane = editor.planes[size_t(planes[k])];
        // With only the active plane the list has one entry, so k is 0 whichever slot belongs to
        // that plane.
        int32_t slotIndex = onlyActive ? ActiveClipboardSlot() : int32_t(k);
        const ClipboardSlot* slot = held ? &clipboard.slots[size_t(slotIndex)] : nullptr;
        int32_t w = Fit(extent.x, at.x, plane.widthCells);
        int32_t h = Fit(extent.y, at.y, plane.heightCells);
        if (plane.IsList() || (slot != nullptr && !slot->valid) || w <= 0 || h <= 0) {
            continue;
        }
        PaintPlaneCells(plane, CellRect{at.x, at.y, at.x + w - 1, at.y + h - 1}, slot);
    }
    PushUndoLinked();
    return true;
}
}  // namespace

bool RunBlocksCopy(const BlocksCopyFields& fields) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(editor.activePlane)) {
        return true;
    }
    std::optional<CellPair> source = Pair(fields.sourceX, fields.sourceY);
    std::optional<CellPair> size = Pair(fields.width, fields.height);
    std::optional<CellPair> destination = Pair(fields.destinationX, fields.destinationY);
    if (source && size) {
        const MapPlane& active = editor.Active();
        // On a plane 200 cells wide, "*" from column 50 becomes 150 here, before CopyBlocks tests
        // the size against its limit.
        size->x = std::min(size->x, active.widthCells - source->x);
        size->y = std::min(size->y, active.heightCells - source->y);
    }
    if (!source && !destination) {
        ShowMessageBox("Error", "The supplied informations are insufficient.", MsgButtons::Ok,
                       MsgIcon::Error);
        return false;
    }
    if (source && size && !destination) {
        return CopyBlocks(*source, *size, fields.onlyActive);
    }
    if (source && size && destination) {
        return MoveBlocks(*source, *size, *destination, fields.onlyActive);
    }
    // One of the two pairs is present, or the check above would have returned. The destination
    // wins when both are given without a size.
    return StampBlocks(destination ? *destination : *source, size, fields.onlyActive);
}
