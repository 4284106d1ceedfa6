// The "Operations on selection" and "Blocks copy" dialogs, and the bits window's clicks, on
// planes made in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/blocks_copy.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/operations_dialog.h"
#include "memory_planes.h"
#include "support/recording_host.h"

namespace {
// Slots follow the order of the linked planes; without links the single plane is in slot 0.
std::vector<uint32_t> ClipboardRow(int32_t slot, int32_t row) {
    const EditorClipboard& clipboard = CurrentEditor().clipboard;
    std::vector<uint32_t> values;
    for (int32_t c = 0; c < clipboard.width; ++c) {
        // At takes the row before the column, the reverse of CellOf's x, y.
        values.push_back(clipboard.slots[size_t(slot)].At(row, c));
    }
    return values;
}

// One plane whose first row holds 8 .. 15 and 0xFFFF, copied whole into the clipboard.
int ClipboardOfValues() {
    int plane = AddMemoryMapPlane(9, 1, 8, 0);
    for (int32_t x = 0; x < 8; ++x) {
        CellOf(plane, x, 0) = uint32_t(8 + x);
    }
    CellOf(plane, 8, 0) = 0xFFFF;
    // Selection corners are inclusive map pixels, so nine cells of 8 pixels end at pixel 71.
    CopySelection(0, 0, 9 * 8 - 1, 0, false);
    return plane;
}

using Values = std::vector<uint32_t>;
}  // namespace

// The condition picks values and the operation rewrites just those. With "&4 and >10", 11 (binary
// 1011) lacks the bit, while 12 to 15 have it and become 0x10C to 0x10F. 0xFFFF meets that
// condition too but stays, because the invisible value is skipped before any condition counts.
TEST(OperationsDialog, OperationsChangeOnlyTheValuesTheConditionSelects) {
    struct Case {
        const char* operation;
        const char* condition;
        Values row;
    } cases[] = {
        {"+1", ">=10 and <=13", {8, 9, 11, 12, 13, 14, 14, 15, 0xFFFF}},
        {"=0", "=9 or =11", {8, 0, 10, 0, 12, 13, 14, 15, 0xFFFF}},
        {"|0x100", "&4 and >10", {8, 9, 10, 11, 0x10C, 0x10D, 0x10E, 0x10F, 0xFFFF}},
        // Every value but the invisible one.
        {"*2", "", {16, 18, 20, 22, 24, 26, 28, 30, 0xFFFF}},
    };
    for (const Case& c : cases) {
        // Each case needs the starting values again, as the previous one changed the clipboard.
        ResetEditor();
        ClipboardOfValues();
        EXPECT_TRUE(RunOperationsOnSelection(c.operation, c.condition, false));
        EXPECT_EQ(ClipboardRow(0, 0), c.row) << c.operation << " / " << c.condition;
    }
}

// False means the dialog stays open. "+1$" fails in the operation and "nor" in the condition, and
// both must be found before any value is written, or the clipboard would be left half changed.
TEST(OperationsDialog, AFaultKeepsTheDialogOpenAndTheClipboardAsItWas) {
    int plane = ClipboardOfValues();
    const Values before = ClipboardRow(0, 0);
    EXPECT_FALSE(RunOperationsOnSelection("+1$", "", false));
    EXPECT_FALSE(RunOperationsOnSelection("+1", ">1 nor <3", false));
    EXPECT_EQ(ClipboardRow(0, 0), before);
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error during operation execution");
    EXPECT_EQ(TestHost().boxes[1].title, "Error during condition execution");
    // The map is never touched by the dialog.
    EXPECT_TRUE(RunOperationsOnSelection("=3", "", false));
    EXPECT_EQ(CellOf(plane, 0, 0), 8u);
}

// Slot 0 comes from plane a and slot 1 from plane b. With the box ticked only b's slot goes from 2
// to 12; the second run adds 10 to both, giving 11 and 22.
TEST(OperationsDialog, OnlyTheActivePlanesSlotWhenTheBoxIsTicked) {
    int a = AddMemoryMapPlane(2, 1, 8, 1);
    int b = AddMemoryMapPlane(2, 1, 8, 2);
    LinkMemoryPlanes({a, b});
    CurrentEditor().activePlane = b;
    CopySelection(0, 0, 15, 0, false);
    EXPECT_TRUE(RunOperationsOnSelection("+10", "", true));
    EXPECT_EQ(ClipboardRow(0, 0), (Values{1, 1}));
    EXPECT_EQ(ClipboardRow(1, 0), (Values{12, 12}));
    EXPECT_TRUE(RunOperationsOnSelection("+10", "", false));
    EXPECT_EQ(ClipboardRow(0, 0), (Values{11, 11}));
    EXPECT_EQ(ClipboardRow(1, 0), (Values{22, 22}));
}

TEST(BitsDisplay, AHorizontalMirrorClickChangesTheClipboardButNotZeroOrInvisible) {
    int plane = AddMemoryMapPlane(3, 2, 8, 0);
    uint32_t cells[2][3] = {{1, 0, 2}, {0xFFFF, 3, 4}};
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            CellOf(plane, x, y) = cells[y][x];
        }
    }
    CopySelection(0, 0, 23, 15, false);
    // Copying makes the bits window show the first copied value, and a click has to refresh it.
    EXPECT_EQ(CurrentEditor().bits.shownValue, 1);
    ApplyBit(true, 1u << 10);
    EXPECT_EQ(ClipboardRow(0, 0), (Values{0x401, 0, 0x402}));
    EXPECT_EQ(ClipboardRow(0, 1), (Values{0xFFFF, 0x403, 0x404}));
    EXPECT_EQ(CurrentEditor().bits.shownValue, 0x401);
    // Without a clipboard the current pattern takes the bit.
    CurrentEditor().clipboard.Drop();
    CurrentEditor().currentPattern = 5;
    // Bit 11 is 0x800, so the pattern 5 becomes 0x805 and returns to 5 when the bit is cleared.
    ApplyBit(true, 1u << 11);
    EXPECT_EQ(CurrentEditor().currentPattern, 0x805u);
    ApplyBit(false, 1u << 11);
    EXPECT_EQ(CurrentEditor().currentPattern, 5u);
    EXPECT_EQ(CurrentEditor().bits.shownValue, 5);
}

// The fields are source x and y, width and height, then destination x and y. Which are filled in
// selects the action: source and size copy, all six move, size and destination stamp, and a
// position alone stamps the pattern. The steps build on each other, since the stamp uses the
// clipboard from the first copy.
TEST(BlocksCopy, CopyMoveAndStampByNumbers) {
    int plane = AddMemoryMapPlane(6, 3, 8, 0);
    for (int32_t x = 0; x < 6; ++x) {
        CellOf(plane, x, 0) = uint32_t(x + 1);
    }
    // Copy: size "*" is limited to the map (6 - 2 cells wide, 3 - 0 high).
    EXPECT_TRUE(RunBlocksCopy({"2", "0", "*", "*", "", "", false}));
    EXPECT_EQ(CurrentEditor().clipboard.width, 4);
    EXPECT_EQ(CurrentEditor().clipboard.height, 3);
    EXPECT_EQ(ClipboardRow(0, 0), (Values{3, 4, 5, 6}));
    EXPECT_TRUE(TestHost().boxes.empty());

    // Move: the size is limited at the destination too (2 cells from x = 4), and the moved
    // source cells become 0.
    EXPECT_TRUE(RunBlocksCopy({"0", "0", "3", "1", "4", "1", false}));
    // Three cells were asked for but only two fit, so 1 and 2 move and are cleared, while the 3 is
    // neither copied nor erased.
    EXPECT_EQ(RowText(plane, 0), "0 0 3 4 5 6");
    EXPECT_EQ(RowText(plane, 1), "0 0 0 0 1 2");

    // Stamp the clipboard (4 x 3, tiled) at a destination over a given size.
    EXPECT_TRUE(RunBlocksCopy({"", "", "2", "1", "0", "2", false}));
    // The stamp shows 3 4, the start of the copied block, so the move in between did not replace
    // the clipboard.
    EXPECT_EQ(RowText(plane, 2), "3 4 0 0 0 0");
    // Without a clipboard the current pattern is stamped, over the source position.
    CurrentEditor().clipboard.Drop();
    CurrentEditor().currentPattern = 9;
    EXPECT_TRUE(RunBlocksCopy({"5", "2", "", "", "", "", false}));
    EXPECT_EQ(RowText(plane, 2), "3 4 0 0 0 9");
    // Three edits, three snapshots after the first.
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 3);
}

TEST(BlocksCopy, MissingOrHugeNumbersKeepTheDialogOpen) {
    AddMemoryMapPlane(2000, 2, 8, 0);
    EXPECT_FALSE(RunBlocksCopy({"", "", "3", "3", "", "", false}));
    // A position needs both of its coordinates: a source x without y and a destination y without x
    // are refused just like no position at all.
    EXPECT_FALSE(RunBlocksCopy({"1", "", "3", "3", "", "5", false}));
    EXPECT_FALSE(RunBlocksCopy({"0", "0", "1024", "1", "", "", false}));
    EXPECT_EQ(TestHost().BoxLines(), (std::vector<std::string>{
                                         "Error: The supplied informations are insufficient.",
                                         "Error: The supplied informations are insufficient.",
                                         "Please don't exagerate! ^^: The copy size is limited "
                                         "to 1024x1024...",
                                     }));
    // 1023 cells is the widest copy the dialog accepts, although a dragged selection may be 1024
    // wide.
    EXPECT_TRUE(RunBlocksCopy({"0", "0", "1023", "1", "", "", false}));
    EXPECT_EQ(CurrentEditor().clipboard.width, 1023);
}
