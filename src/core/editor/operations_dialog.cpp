/*
 * Parses the condition and operation texts, then rewrites the values held in the clipboard slots
 * in place and refreshes the bits display. Both texts are parsed before a slot is touched, so a
 * fault in either one leaves the clipboard as it was.
 */
#include "editor/operations_dialog.h"

#include <vector>

#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/selection_operations.h"

bool RunOperationsOnSelection(std::string_view operationText, std::string_view conditionText,
                              bool onlyActive) {
    std::vector<ConditionTest> tests;
    std::vector<SelectionOperation> operations;
    OperationsFault fault = ParseConditionText(conditionText, tests);
    if (fault == OperationsFault::None) {
        fault = ParseOperationText(operationText, operations);
    }
    if (fault != OperationsFault::None) {
        ShowOperationsFault(fault);
        return false;
    }
    EditorClipboard& clipboard = CurrentEditor().clipboard;
    // The texts are checked even when nothing is held, so a fault is still reported; valid texts
    // with an empty clipboard simply count as done.
    if (!clipboard.Held()) {
        return true;
    }
    const uint32_t invisible = static_cast<uint32_t>(Settings.editor.invisibleblock);
    const bool zeroMask = Settings.editor.zeromask != 0;
    const int32_t activeSlot = ActiveClipboardSlot();
    // The second bound keeps k inside the slot array if the clipboard spans more planes than there
    // are slots.
    for (int32_t k = 0; k < clipboard.planes && k < CLIP_SLOTS; ++k) {
        ClipboardSlot& slot = clipboard.slots[size_t(k)];
        if ((onlyActive && k != activeSlot) || !slot.valid || slot.values.empty()) {
            continue;
        }
        RewriteValueBlock(
            ValueBlock{slot.values.data(), clipboard.width, clipboard.height, CLIP_SIZE}, tests,
            operations, invisible, zeroMask);
    }
    RefreshBits(BitsShownValue());
    return true;
}
