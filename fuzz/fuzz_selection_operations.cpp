// The "Operations on selection" texts on an open editor: two linked planes are copied into the
// clipboard, the operation and condition texts rewrite it, and Paste writes it back. The first
// byte holds the flags (bit 0 "Only on the active plane", bit 1 editor.zeromask, bit 2 the
// second plane active); the rest is the operation text, a line break, then the condition text.
// Every input is checked against the parsed texts: a fault changes nothing, otherwise exactly
// the values that are not transparent and pass the condition take the operations' result.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/operations_dialog.h"
#include "editor/plane_properties.h"
#include "editor/selection_operations.h"
#include "fuzz_support.h"

namespace {
// Values at the edges of what the tests and operators read: signed limits, the invisible
// block, zero.
constexpr std::array<std::array<uint32_t, 4>, 2> kCells = {{
    {0u, 0xFFFFu, 0x80000000u, 12u},
    {5u, 0x7FFFFFFFu, 0xFFFFFFFFu, 1u},
}};

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "selection operations: %s\n", what);
        std::abort();
    }
}

std::vector<uint32_t> Slot(int slot) {
    const EditorClipboard& clipboard = CurrentEditor().clipboard;
    std::vector<uint32_t> values;
    for (int32_t row = 0; row < clipboard.height; ++row) {
        for (int32_t column = 0; column < clipboard.width; ++column) {
            values.push_back(clipboard.slots[size_t(slot)].At(row, column));
        }
    }
    return values;
}

// Copies the sample's two linked planes, runs the input's texts on the copy and pastes it back,
// each step checked against the parsed texts.
void RewriteTheCopy(const PickedInput& input) {
    const EditorInputScope scope;
    MapEditor& editor = CurrentEditor();
    Check(OpenEditor(scope.sample.map) && OpenMapPlane(scope.sample.second) == OPEN_DONE,
          "the sample opens");
    for (int plane = 0; plane < 2; ++plane) {
        Check(editor.planes[size_t(plane)].cells.size() == 4, "the sample has 2 x 2 cells");
        for (size_t i = 0; i < 4; ++i) {
            editor.planes[size_t(plane)].cells[i] = kCells[size_t(plane)][i];
        }
    }
    LinkPlanes({0, 1});
    const bool onlyActive = input.pick & 1;
    Settings.editor.zeromask = (input.pick & 2) != 0;
    SetActivePlane((input.pick & 4) ? 1 : 0);
    CopySelection(0, 0, 15, 15, false);
    Check(editor.clipboard.width == 2 && editor.clipboard.height == 2, "the copy holds 2 x 2");

    const std::string texts(input.rest);
    const size_t cut = texts.find('\n');
    const std::string operationText = texts.substr(0, cut);
    const std::string conditionText = cut == std::string::npos ? "" : texts.substr(cut + 1);
    std::vector<SelectionOperation> operations;
    std::vector<ConditionTest> tests;
    const bool readable = ParseConditionText(conditionText, tests) == OperationsFault::None &&
                          ParseOperationText(operationText, operations) == OperationsFault::None;
    Check(operations.size() <= kMaxSelectionOperations && tests.size() <= kMaxConditionTests,
          "at most ten operations and ten tests");

    const std::array<std::vector<uint32_t>, 2> before = {Slot(0), Slot(1)};
    const int activeSlot = ActiveClipboardSlot();
    Check(RunOperationsOnSelection(operationText, conditionText, onlyActive) == readable,
          "the dialog closes exactly when both texts read");
    const uint32_t invisible = uint32_t(Settings.editor.invisibleblock);
    const bool zeroMask = Settings.editor.zeromask != 0;
    std::array<std::vector<uint32_t>, 2> expected = before;
    for (int slot = 0; slot < 2; ++slot) {
        if (!readable || (onlyActive && slot != activeSlot)) {
            continue;
        }
        for (uint32_t& value : expected[size_t(slot)]) {
            if (!IsTransparentValue(value, invisible, zeroMask) && ConditionHolds(tests, value)) {
                value = ApplyOperations(operations, value);
            }
        }
    }
    for (int slot = 0; slot < 2; ++slot) {
        Check(Slot(slot) == expected[size_t(slot)], "the clipboard holds the rewritten values");
    }

    // Paste writes each slot back into its plane, transparent values left out.
    PasteClipboard();
    for (int slot = 0; slot < 2; ++slot) {
        const int plane = editor.tools.slotPlane[size_t(slot)];
        Check(plane == 0 || plane == 1, "each slot belongs to a plane");
        for (size_t i = 0; i < 4; ++i) {
            const uint32_t value = expected[size_t(slot)][i];
            const uint32_t old = kCells[size_t(plane)][i];
            const uint32_t want = IsTransparentValue(value, invisible, zeroMask) ? old : value;
            Check(editor.planes[size_t(plane)].cells[i] == want, "Paste writes the brush");
        }
    }
    ReleaseEditor();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const std::optional<PickedInput> input = SplitPick(data, size)) {
        RewriteTheCopy(*input);
    }
    return 0;
}
