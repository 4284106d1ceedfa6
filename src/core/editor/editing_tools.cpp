/*
 * Turns mouse rectangles, wheel steps and chosen blocks into changes of the clipboard, the current
 * pattern and the planes' cells. CopySelection empties the clipboard, fills one slot per edited
 * plane and may turn a single cell into the pattern. PaintBrush later pairs the edited planes with
 * those slots and writes either the slot or the pattern. Map planes go through PlaneCellRect to
 * get their cells, while list planes are handed to the object functions. The state is shared
 * through CurrentEditor, and a slot counts only while its valid flag is set.
 */
#include "editor/editing_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/host.h"
#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/hex_pattern.h"
#include "editor/list_editing.h"
#include "editor/pixel_math.h"
#include "editor/selection_operations.h"
#include "editor/specimen.h"
#include "editor/tools/tool_gesture.h"

namespace {
// Rounds toward minus infinity, so negative positions land on the step below: with step 8, 13
// gives 8 and -3 gives -8. A step of zero or less returns the value unchanged.
int32_t RoundDownTo(int32_t value, int32_t step) {
    return step > 0 ? FloorDivide(value, step) * step : value;
}

void ShowPatternMessage(uint32_t pattern) {
    CurrentEditor().messages.ShowMessageKeyed("Pattern: %i (%04x)", static_cast<int32_t>(pattern),
                                              pattern);
}

std::vector<int> EditedPlanes(bool onlyActive) {
    return EditedPlanes(CurrentEditor(), onlyActive);
}

}  // namespace

int32_t PlaneFirstCellX(const MapPlane& plane) {
    const MapEditor& editor = CurrentEditor();
    // The cell size is raised to at least 1 so that a plane with a zero size can't cause a
    // division by zero.
    return TruncPixels(editor.view.scrollX * plane.scrollRateX / std::max(plane.cellWidth, 1));
}

int32_t PlaneFirstCellY(const MapPlane& plane) {
    const MapEditor& editor = CurrentEditor();
    return TruncPixels(editor.view.scrollY * plane.scrollRateY / std::max(plane.cellHeight, 1));
}

int32_t ActiveScrollOffsetX() {
    const MapEditor& editor = CurrentEditor();
    return ScrollOffsetX(editor, editor.view);
}

int32_t ActiveScrollOffsetY() {
    const MapEditor& editor = CurrentEditor();
    return ScrollOffsetY(editor, editor.view);
}

int32_t ActiveScreenX(int32_t mapX) {
    return mapX - ActiveScrollOffsetX();
}

int32_t ActiveScreenY(int32_t mapY) {
    return mapY - ActiveScrollOffsetY();
}

std::optional<CellRect> PlaneCellRect(int32_t planeIndex, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2) {
    const MapEditor& editor = CurrentEditor();
    return PlaneCellRectIn(editor, editor.view, planeIndex, x1, y1, x2, y2);
}

// The rectangle includes both end cells and must already lie within the plane, because nothing is
// clamped here. With a slot, the clipboard's width and height must be above zero, since both are
// used as divisors.
void PaintPlaneCells(MapPlane& plane, const CellRect& rect, const ClipboardSlot* slot) {
    const MapEditor& editor = CurrentEditor();
    // A slot that holds objects (copied from a list plane) has no values for a map.
    if (slot != nullptr && (slot->objectCount > 0 || slot->values.empty())) {
        return;
    }
    const EditorClipboard& clipboard = editor.clipboard;
    for (int32_t r = rect.y1; r <= rect.y2; ++r) {
        uint32_t* row = plane.cells.data() + size_t(r) * size_t(plane.widthCells);
        for (int32_t c = rect.x1; c <= rect.x2; ++c) {
            if (slot == nullptr) {
                row[c] = editor.currentPattern;
                continue;
            }
            // Offsets count from the rectangle's corner, so the tiling starts there and not at the
            // map's origin. With a clipboard 3 wide and x1 = 10, column 14 reads slot column (14 -
            // 10) % 3 = 1.
            uint32_t v =
                slot->At((r - rect.y1) % clipboard.height, (c - rect.x1) % clipboard.width);
            if (!IsTransparentBrushValue(v)) {
                row[c] = v;
            }
        }
    }
}
void EmptyClipboard() {
    MapEditor& editor = CurrentEditor();
    EditorClipboard& clipboard = editor.clipboard;
    clipboard.Drop();
    clipboard.planes = 0;
    clipboard.picked = false;
    // The slots' values stay allocated, so clearing the flags and the object counts is what makes
    // old contents unusable.
    for (ClipboardSlot& slot : clipboard.slots) {
        slot.valid = false;
        slot.objectCount = 0;
    }
    // With -1 no slot matches a plane, so ActiveClipboardSlotOf can't find a slot left from an
    // earlier copy.
    editor.tools.slotPlane.fill(-1);
}

bool IsTransparentBrushValue(uint32_t value) {
    return IsTransparentValue(value, static_cast<uint32_t>(Settings.editor.invisibleblock),
                              Settings.editor.zeromask != 0);
}

int32_t ActiveClipboardSlot() {
    return ActiveClipboardSlotOf(CurrentEditor());
}

int32_t ActiveClipboardSlotOf(const EditorDocument& editor) {
    for (int32_t slot = 0; slot < editor.clipboard.planes; ++slot) {
        if (editor.clipboard.slots[size_t(slot)].valid &&
            editor.tools.slotPlane[size_t(slot)] == editor.activePlane) {
            return slot;
        }
    }
    // Slot 0 is only a fallback and may itself be invalid, which is why PaintBrush checks the flag
    // before using it.
    return 0;
}

void SetCurrentPattern(uint32_t value) {
    MapEditor& editor = CurrentEditor();
    editor.currentPattern = value & PatternMask(editor.Active().format.mapType);
    RefreshBits(BitsShownValue());
    ShowPatternMessage(editor.currentPattern);
}

uint32_t StoredValueOfBlock(int32_t planeIndex, int32_t block) {
    const MapEditor& editor = CurrentEditor();
    int32_t value = block;
    // The first condition whose shown range holds the block wins. With low 100, high 103 and delta
    // 60 the replacement is 40, so blocks 40 to 43 match; block 42 gives 42 + 60 = 102, and a
    // value offset of 2 makes the stored value 100. With doNotIncrement only block 40 matches,
    // which gives low. The range end is worked out in 64 bits so that it can't overflow.
    for (const PlaneCondition& condition : editor.planeConditions[size_t(planeIndex)]) {
        int32_t replacement = condition.Replacement();
        bool inRange = condition.doNotIncrement
                           ? block == replacement
                           : block >= replacement && int64_t{block} <= int64_t{replacement} +
                                                                           condition.high -
                                                                           int64_t{condition.low};
        if (inRange) {
            value = static_cast<int32_t>(uint32_t(block) + uint32_t(condition.delta));
            break;
        }
    }
    return uint32_t(value) - uint32_t(editor.planes[size_t(planeIndex)].valueOffset);
}

void PickPattern(int32_t block) {
    MapEditor& editor = CurrentEditor();
    editor.clipboard.Drop();
    editor.window.pasteEnabled = false;
    if (block >= 0 && block < editor.Active().blockCount) {
        SetCurrentPattern(StoredValueOfBlock(editor.activePlane, block));
    }
}

void WheelPattern(int32_t steps) {
    MapEditor& editor = CurrentEditor();
    if (editor.clipboard.Held()) {
        editor.clipboard.Drop();
        editor.window.pasteEnabled = false;
        return;
    }
    uint32_t mask = PatternMask(editor.Active().format.mapType);
    uint32_t pattern = editor.currentPattern;
    bool hex = Settings.modehexa.Enabled != 0;
    // Hex mode lifts the bounds and lets the unsigned pattern wrap; the mask after the loop brings
    // it back into range. With a mask of 0xFFFF, one step up from 0 gives 0xFFFF in hex mode and
    // stays at 0 otherwise.
    for (int32_t step = 0; step < std::abs(steps); ++step) {
        if (steps > 0 && (hex || pattern >= 1)) {
            pattern -= 1;
        } else if (steps < 0 && (hex || pattern < mask)) {
            pattern += 1;
        }
    }
    SetCurrentPattern(pattern & mask);
}

namespace {
enum class PlaneCopy { Copied, Nothing, TooBig };

// Reports the outcome instead of showing it, so the caller can go through all planes before it
// speaks. List planes leave early because the CLIP_SIZE check below is for cells.
PlaneCopy CopyPlaneRectQuietly(int32_t planeIndex, int32_t slotIndex, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(planeIndex) || slotIndex < 0 || slotIndex >= CLIP_SLOTS) {
        return PlaneCopy::Nothing;
    }
    if (editor.planes[size_t(planeIndex)].IsList()) {
        return CopyObjectsInRect(planeIndex, slotIndex, x1, y1, x2, y2) ? PlaneCopy::Copied
                                                                        : PlaneCopy::Nothing;
    }
    std::optional<CellRect> rect = PlaneCellRect(planeIndex, x1, y1, x2, y2);
    if (!rect) {
        return PlaneCopy::Nothing;
    }
    // Both ends are included, so the width is the difference plus one: a difference of 1023 is
    // 1024 cells and still fits.
    if (rect->x2 - rect->x1 >= CLIP_SIZE || rect->y2 - rect->y1 >= CLIP_SIZE) {
        return PlaneCopy::TooBig;
    }
    CopyCellsToSlot(planeIndex, slotIndex, *rect);
    return PlaneCopy::Copied;
}

void SayTooBigToCopy() {
    ShowMessageBox("Oops...", "Selection is too big to be copied.", MsgButtons::Ok,
                   MsgIcon::Warning);
}
}  // namespace

void CopyCellsToSlot(int32_t planeIndex, int32_t slotIndex, const CellRect& rect) {
    MapEditor& editor = CurrentEditor();
    const MapPlane& plane = editor.planes[size_t(planeIndex)];
    EditorClipboard& clipboard = editor.clipboard;
    ClipboardSlot& slot = clipboard.slots[size_t(slotIndex)];
    if (slot.values.empty()) {
        slot.values.assign(size_t(CLIP_SIZE) * CLIP_SIZE, 0);
    }
    // The size belongs to the whole clipboard and not to the slot, so each plane copied in turn
    // overwrites it.
    clipboard.width = rect.Width();
    clipboard.height = rect.Height();
    for (int32_t r = 0; r < clipboard.height; ++r) {
        const uint32_t* source =
            plane.cells.data() + size_t(rect.y1 + r) * size_t(plane.widthCells) + size_t(rect.x1);
        // Source rows are widthCells apart and slot rows CLIP_SIZE apart, so the block has to be
        // copied row by row.
        std::copy(source, source + clipboard.width, &slot.At(r, 0));
    }
    slot.valid = true;
    editor.tools.slotPlane[size_t(slotIndex)] = planeIndex;
    if (planeIndex == editor.activePlane) {
        RefreshBits(slot.At(0, 0));
    }
}

void CopySelection(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    EditorClipboard& clipboard = editor.clipboard;
    // Has to come before the copies: it zeroes the size, so if no plane can be copied the
    // clipboard is not held afterwards.
    EmptyClipboard();
    clipboard.sourcePlane = editor.activePlane;
    clipboard.rectX = std::min(x1, x2);
    clipboard.rectY = std::min(y1, y2);
    // Both corners belong to the rectangle: 10 to 25 is 16 pixels. PasteClipboard takes the 1 off
    // again to get the far corner back.
    clipboard.rectWidth = std::abs(x2 - x1) + 1;
    clipboard.rectHeight = std::abs(y2 - y1) + 1;

    // One selection, one refusal: linked planes that are all too big say so once.
    bool tooBig = false;
    std::vector<int> planes = EditedPlanes(onlyActive);
    for (size_t k = 0; k < planes.size(); ++k) {
        const PlaneCopy copy = CopyPlaneRectQuietly(planes[k], int32_t(k), x1, y1, x2, y2);
        if (copy == PlaneCopy::Copied) {
            // Counts up to the last slot filled, gaps included: if planes 0 and 2 of the list are
            // copied and 1 is not, this becomes 3 and slot 1 stays invalid.
            clipboard.planes = int32_t(k) + 1;
        }
        tooBig = tooBig || copy == PlaneCopy::TooBig;
    }
    if (tooBig) {
        SayTooBigToCopy();
    }
    bool alone = onlyActive || LinkedPlanes(editor.activePlane, EDIT_LINKS).size() == 1;
    if (!editor.Active().IsList() && clipboard.width == 1 && clipboard.height == 1 && alone) {
        // The value is read before the clipboard is dropped. Dropping it matters because a held
        // clipboard takes precedence over the current pattern in PaintBrush.
        uint32_t value = clipboard.slots[size_t(ActiveClipboardSlot())].At(0, 0);
        clipboard.Drop();
        SetCurrentPattern(value);
    }
    editor.window.pasteEnabled = clipboard.Held();
}

void PaintBrush(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool onlyActive) {
    MapEditor& editor = CurrentEditor();
    const EditorClipboard& clipboard = editor.clipboard;
    bool held = clipboard.Held();
    std::vector<int> planes = EditedPlanes(onlyActive);
    for (size_t k = 0; k < planes.size(); ++k) {
        // Slots follow the order of the link list at copy time, so the k-th plane takes slot k.
        // When only the active plane is painted, its slot is looked up by plane instead.
        int32_t slotIndex = onlyActive ? ActiveClipboardSlot() : int32_t(k);
        const ClipboardSlot* slot = held ? &clipboard.slots[size_t(slotIndex)] : nullptr;
        // A plane that could not be copied is left untouched; it does not fall back to the current
        // pattern.
        if (slot != nullptr && !slot->valid) {
            continue;
        }
        MapPlane& plane = editor.planes[size_t(planes[k])];
        if (plane.IsList()) {
            if (!editor.Active().IsList()) {
                // From a map plane, a list receives whole cells of the map.
                const MapPlane& active = editor.Active();
                int32_t left = std::min(x1, x2), right = std::max(x1, x2);
                int32_t top = std::min(y1, y2), bottom = std::max(y1, y2);
                // Both edges are widened to cell borders: with 16-pixel cells, 5 to 20 becomes 0
                // to 31.
                PaintObjects(planes[k], held ? slotIndex : -1, RoundDownTo(left, active.cellWidth),
                             RoundDownTo(top, active.cellHeight),
                             RoundDownTo(right, active.cellWidth) + active.cellWidth - 1,
                             RoundDownTo(bottom, active.cellHeight) + active.cellHeight - 1);
            } else {
                PaintObjects(planes[k], held ? slotIndex : -1, x1, y1, x2, y2);
            }
            continue;
        }
        if (std::optional<CellRect> rect = PlaneCellRect(planes[k], x1, y1, x2, y2)) {
            PaintPlaneCells(plane, *rect, slot);
        }
    }
    // Comes after the loop so that one stroke over several planes is undone as one step.
    PushUndoLinked();
}

void PasteClipboard() {
    const MapEditor& editor = CurrentEditor();
    const EditorClipboard& clipboard = editor.clipboard;
    // A clipboard of one cell is not pasted, and an empty one stops here too because its size is 0
    // x 0.
    if (editor.Active().IsList() || !(clipboard.width >= 2 || clipboard.height >= 2)) {
        return;
    }
    PaintBrush(clipboard.rectX, clipboard.rectY, clipboard.rectX + clipboard.rectWidth - 1,
               clipboard.rectY + clipboard.rectHeight - 1, false);
}
