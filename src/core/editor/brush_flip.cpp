/*
 * Mirrors the held clipboard in place, or toggles the mirror mask on the current pattern when none
 * is held. FlipBrush takes each filled slot's mask from the format of the plane it came from and
 * passes the cells to FlipValueBlock, which toggles the values before it moves them. If the brush
 * counts as changed, the bits display is then given the top-left value of the active slot.
 */
#include "editor/brush_flip.h"

#include <algorithm>

#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/selection_operations.h"
#include "formats/platform.h"

namespace {
uint32_t MirrorMask(const ElementFormat& format, FlipAxis axis) {
    const MapEntryLayout& layout = EntryLayoutOf(format);
    return axis == FlipAxis::Horizontal ? layout.hMirrorMask : layout.vMirrorMask;
}

// The format of the plane a slot was copied from (the active plane's when it is not known).
const ElementFormat& SlotFormat(const MapEditor& editor, int32_t slot) {
    const int32_t plane = editor.tools.slotPlane[size_t(slot)];
    return editor.HasPlane(plane) ? editor.planes[size_t(plane)].format : editor.Active().format;
}
}  // namespace

void FlipValueBlock(const ValueBlock& block, FlipAxis axis, uint32_t mirrorMask,
                    uint32_t invisibleBlock, bool zeroMask) {
    for (int32_t r = 0; r < block.height; ++r) {
        uint32_t* row = block.values + size_t(r) * size_t(block.stride);
        for (int32_t c = 0; c < block.width; ++c) {
            if (!IsTransparentValue(row[c], invisibleBlock, zeroMask)) {
                row[c] ^= mirrorMask;
            }
        }
        if (axis == FlipAxis::Horizontal) {
            // Only the cells within the width are reversed, not the whole stride. With mask
            // 0x0400, the row 0x0001, 0x0002 becomes 0x0402, 0x0401.
            std::reverse(row, row + block.width);
        }
    }
    if (axis == FlipAxis::Vertical) {
        // The middle row of an odd height stays put: with height 5, rows 0 and 4 swap, then rows 1
        // and 3.
        for (int32_t top = 0, bottom = block.height - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(block.values + size_t(top) * size_t(block.stride),
                             block.values + size_t(top) * size_t(block.stride) + block.width,
                             block.values + size_t(bottom) * size_t(block.stride));
        }
    }
}

bool FlipBrush(FlipAxis axis) {
    MapEditor& editor = CurrentEditor();
    EditorClipboard& clipboard = editor.clipboard;
    if (!clipboard.Held()) {
        const uint32_t mask = MirrorMask(editor.Active().format, axis);
        if (mask == 0 || editor.Active().IsList()) {
            return false;
        }
        SetCurrentPattern(editor.currentPattern ^ mask);
        return true;
    }
    bool changed = false;
    for (int32_t k = 0; k < clipboard.planes; ++k) {
        ClipboardSlot& slot = clipboard.slots[size_t(k)];
        if (!slot.valid || slot.values.empty() || slot.objectCount > 0) {
            continue;
        }
        const uint32_t mask = MirrorMask(SlotFormat(editor, k), axis);
        // Slot rows are CLIP_SIZE values apart whatever the width of the brush.
        FlipValueBlock(ValueBlock{slot.values.data(), clipboard.width, clipboard.height, CLIP_SIZE},
                       axis, mask, static_cast<uint32_t>(Settings.editor.invisibleblock),
                       Settings.editor.zeromask != 0);
        // Judged from the mask and the length, not by comparing values: a single cell without a
        // mirror bit does not count as a change.
        const int32_t extent = axis == FlipAxis::Horizontal ? clipboard.width : clipboard.height;
        changed = changed || mask != 0 || extent > 1;
    }
    if (changed) {
        const ClipboardSlot& shown = clipboard.slots[size_t(ActiveClipboardSlot())];
        if (!shown.values.empty()) {
            RefreshBits(shown.At(0, 0));
        }
    }
    return changed;
}
