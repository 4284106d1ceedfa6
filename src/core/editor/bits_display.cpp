/*
 * Keeps the value shown in the bits window and sends a check-box click either to the active
 * clipboard slot or to the current pattern. The bit tables are filled on first need, so showing
 * the window and building its boxes both go through EnsureBitTables first.
 */
#include "editor/bits_display.h"

#include "base/settings.h"
#include "editor/bit_names.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"

void EnsureBitTables() {
    if (!CurrentEditor().bits.setUp) {
        SetUpBitTables();
    }
}

void ShowBitsWindow() {
    EnsureBitTables();
    BitsState& bits = CurrentEditor().bits;
    bits.visible = !bits.visible;
    bits.needsRefresh = true;
    RefreshBits(BitsShownValue());
}

uint32_t BitsShownValue() {
    return ActiveBrushValue();
}

void RefreshBits(uint32_t value) {
    CurrentEditor().bits.shownValue = static_cast<int32_t>(value);
}

void ApplyBit(bool set, uint32_t mask) {
    MapEditor& editor = CurrentEditor();
    EditorClipboard& clipboard = editor.clipboard;
    ClipboardSlot& slot = clipboard.slots[size_t(ActiveClipboardSlot())];
    if (clipboard.Held() && !slot.values.empty()) {
        // Slot rows lie CLIP_SIZE values apart whatever the clipboard's width, hence that stride.
        ValueBlock block{slot.values.data(), clipboard.width, clipboard.height, CLIP_SIZE};
        ApplyBitToBlock(block, set, mask, static_cast<uint32_t>(Settings.editor.invisibleblock),
                        Settings.bits.zeromask != 0);
        // The top-left value stands for the whole block, read after the edit.
        RefreshBits(slot.At(0, 0));
        return;
    }
    SetCurrentPattern(WithBit(editor.currentPattern, set, mask));
}

std::vector<BitBox> ActiveBitBoxes() {
    EnsureBitTables();
    MapEditor& editor = CurrentEditor();
    size_t plane = size_t(editor.activePlane);
    return BitsWindowBoxes(editor.bits.names[plane], editor.bits.listed[plane]);
}
