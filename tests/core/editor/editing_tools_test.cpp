/*
 * Drives the map tools with pixel positions and checks the cells they leave behind. CopySelection
 * fills the clipboard, sets the current pattern from a single cell, or refuses; PaintBrush then
 * tiles a held clipboard, or writes the pattern when there is none. Both work on the active plane
 * and, without Ctrl, on the planes linked to it. The tests share the current editor, the settings
 * and the recording host, so the order of copy, edit and paint within a test matters.
 */
#include "editor/editing_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "memory_planes.h"
#include "support/recording_host.h"

namespace {
// Map pixels of cell (x, y) of 8-pixel cells, and of the last pixel of that cell.
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}
constexpr int32_t End(int32_t cell) {
    return cell * 8 + 7;
}

std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const MessageLine& line : CurrentEditor().messages.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}
}  // namespace

TEST(EditingTools, ABrushRepeatsFromTheRectanglesTopLeftAndSkipsInvisibleValues) {
    int plane = AddMemoryMapPlane(8, 5, 8, 9);
    CellOf(plane, 0, 0) = 1;
    CellOf(plane, 1, 0) = 2;
    CellOf(plane, 0, 1) = 3;
    CellOf(plane, 1, 1) = 0xFFFF;
    // Both corners belong to the selection, so End(1) is the last pixel of the second cell and the
    // brush is 2 x 2.
    CopySelection(P(0), P(0), End(1), End(1), false);
    ASSERT_EQ(CurrentEditor().clipboard.width, 2);
    ASSERT_EQ(CurrentEditor().clipboard.height, 2);
    // A 5 x 3 rectangle from cell (2, 2), dragged from its bottom-right corner.
    PaintBrush(End(6), End(4), P(2), P(2), false);
    // Tiling counts from the smaller corner (2, 2), whichever end the drag began at. Column 6 is 4
    // cells in, and 4 mod 2 = 0 gives the brush's first column. In row 3 the 0xFFFF entries leave
    // the 9s below them.
    EXPECT_EQ(Rows(plane), (std::vector<std::string>{
                               "1 2 9 9 9 9 9 9",
                               "3 65535 9 9 9 9 9 9",
                               "9 9 1 2 1 2 1 9",
                               "9 9 3 9 3 9 3 9",
                               "9 9 1 2 1 2 1 9",
                           }));
}

TEST(EditingTools, ZeroIsInvisibleOnlyWithTheZeroMask) {
    int plane = AddMemoryMapPlane(4, 1, 8, 5);
    CellOf(plane, 1, 0) = 0;
    CopySelection(P(0), P(0), End(1), P(0), false);  // 5 0
    PaintBrush(P(2), P(0), End(3), P(0), false);
    EXPECT_EQ(RowText(plane, 0), "5 0 5 0");
    // A 7 under the brush's zero tells the cases apart: a zero that is written would replace it, a
    // skipped one leaves it.
    CellOf(plane, 3, 0) = 7;
    Settings.editor.zeromask = 1;
    PaintBrush(P(2), P(0), End(3), P(0), false);
    EXPECT_EQ(RowText(plane, 0), "5 0 5 7");
}

TEST(EditingTools, SelectionsOfUpTo1024CellsAreCopied) {
    // Wider than the limit, so that clamping to the map cannot shorten the 1025-cell selection
    // below.
    int plane = AddMemoryMapPlane(1100, 2, 8, 0);
    CellOf(plane, 1023, 1) = 42;
    CopySelection(P(0), P(0), End(1023), End(1), false);
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(CurrentEditor().clipboard.width, 1024);
    // At takes the row first and CellOf the column first: this is the cell set to 42 above, the
    // last one of the selection.
    EXPECT_EQ(CurrentEditor().clipboard.slots[0].At(1, 1023), 42u);
    EXPECT_TRUE(CurrentEditor().window.pasteEnabled);

    // Cells 0 to 1024 are 1025 columns, one too many. The refusal also drops the clipboard held
    // from the first copy and turns pasting off.
    CopySelection(P(0), P(0), End(1024), End(1), false);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Selection is too big to be copied."});
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
    EXPECT_FALSE(CurrentEditor().window.pasteEnabled);
}

TEST(EditingTools, ATooBigSelectionOfLinkedPlanesIsRefusedOnce) {
    int a = AddMemoryMapPlane(1100, 2, 8, 0);
    int b = AddMemoryMapPlane(1100, 2, 8, 0);
    LinkMemoryPlanes({a, b});
    CopySelection(P(0), P(0), End(1024), End(1), false);
    // One line, although both planes are too wide: the size is refused for the selection as a
    // whole, not plane by plane.
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Selection is too big to be copied."});
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
}

TEST(EditingTools, SelectionsAreClampedToTheMapAndNothingOutsideIsCopied) {
    int plane = AddMemoryMapPlane(3, 3, 8, 4);
    CopySelection(P(-5), P(-5), End(1), P(7), false);
    // Columns -5 to 1 are cut to 0 and 1, and rows -5 to 7 to 0 to 2.
    EXPECT_EQ(CurrentEditor().clipboard.width, 2);
    EXPECT_EQ(CurrentEditor().clipboard.height, 3);
    CopySelection(P(4), P(0), P(9), P(1), false);
    // The selection starts past the last column, 2, so nothing is left after clamping, and the
    // earlier clipboard goes as well.
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
    EXPECT_FALSE(CurrentEditor().clipboard.slots[0].valid);
    (void)plane;
}

TEST(EditingTools, CtrlEditsOnlyTheActiveOfThreeLinkedPlanes) {
    int a = AddMemoryMapPlane(4, 2, 8, 1);
    int b = AddMemoryMapPlane(4, 2, 8, 2);
    int c = AddMemoryMapPlane(4, 2, 8, 3);
    LinkMemoryPlanes({a, b, c});
    // The middle plane is the active one, so code that took the first or last linked plane instead
    // would fail here.
    CurrentEditor().activePlane = b;

    // The current pattern, without a clipboard.
    CurrentEditor().currentPattern = 7;
    PaintBrush(P(0), P(0), P(0), P(0), true);
    EXPECT_EQ(RowText(a, 0), "1 1 1 1");
    EXPECT_EQ(RowText(b, 0), "7 2 2 2");
    EXPECT_EQ(RowText(c, 0), "3 3 3 3");
    PaintBrush(P(1), P(0), P(1), P(0), false);
    EXPECT_EQ(RowText(a, 0), "1 7 1 1");
    EXPECT_EQ(RowText(b, 0), "7 7 2 2");
    EXPECT_EQ(RowText(c, 0), "3 7 3 3");

    // A clipboard of the three planes: slot k holds the k-th linked plane.
    CopySelection(P(2), P(1), End(3), P(1), false);
    EXPECT_EQ(CurrentEditor().clipboard.planes, 3);
    // Slot 1 holds 2 2, which are already in b, so this paint changes no value. The 10, 20 and 30
    // below then show which slot each plane reads.
    PaintBrush(P(2), P(0), End(3), P(0), true);
    EXPECT_EQ(RowText(a, 0), "1 7 1 1");
    EXPECT_EQ(RowText(b, 0), "7 7 2 2");
    EXPECT_EQ(RowText(c, 0), "3 7 3 3");
    CellOf(a, 2, 1) = 10;
    CellOf(b, 2, 1) = 20;
    CellOf(c, 2, 1) = 30;
    CopySelection(P(2), P(1), End(3), P(1), false);
    PaintBrush(P(0), P(0), End(1), P(0), true);
    EXPECT_EQ(RowText(a, 0), "1 7 1 1");
    // Plane b takes 20 2 from its own slot, not 10 1 from slot 0, even though it is the one plane
    // being painted.
    EXPECT_EQ(RowText(b, 0), "20 2 2 2");
    EXPECT_EQ(RowText(c, 0), "3 7 3 3");
    PaintBrush(P(0), P(0), End(1), P(0), false);
    EXPECT_EQ(RowText(a, 0), "10 1 1 1");
    EXPECT_EQ(RowText(b, 0), "20 2 2 2");
    EXPECT_EQ(RowText(c, 0), "30 3 3 3");

    // Each edit leaves one snapshot on every linked plane, Ctrl or not, so linked undo stays in
    // step: the first snapshot, then five paints.
    for (int plane : {a, b, c}) {
        // Position 0 is the starting snapshot. The third paint wrote values that were already
        // there and still counts as a step.
        EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 5) << plane;
    }
}

TEST(EditingTools, LinkedPlanesWithOtherRatesReceiveTheSameScreenRectangle) {
    int near = AddMemoryMapPlane(16, 1, 8, 0);
    int far = AddMemoryMapPlane(16, 1, 8, 0);
    LinkMemoryPlanes({near, far});
    CurrentEditor().planes[size_t(far)].scrollRateX = 0.5;
    // PaintBrush takes map pixels of the active plane, so 32 to 39 minus this scroll are the
    // screen pixels 0 to 7. The far plane has moved by 32 x 0.5 = 16 pixels, and its cell 2 begins
    // there.
    CurrentEditor().view.scrollX = 32;
    CurrentEditor().currentPattern = 1;
    // Screen pixels 0 to 7: the near plane's cell 4, the far plane's first visible cell
    // trunc(32 x 0.5 / 8) = 2.
    PaintBrush(32, 0, 39, 0, false);
    EXPECT_EQ(RowText(near, 0), "0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(RowText(far, 0), "0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST(EditingTools, ASingleCellBecomesThePatternOnlyWithoutLinksOrWithCtrl) {
    int a = AddMemoryMapPlane(3, 1, 8, 0);
    int b = AddMemoryMapPlane(3, 1, 8, 0);
    CellOf(a, 2, 0) = 0x1234;
    CopySelection(P(2), P(0), P(2), P(0), false);
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1234u);
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
    EXPECT_FALSE(CurrentEditor().window.pasteEnabled);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Pattern: 4660 (1234)"});
    // The bits display follows the picked pattern without a separate call.
    EXPECT_EQ(CurrentEditor().bits.shownValue, 0x1234);

    LinkMemoryPlanes({a, b});
    CellOf(a, 1, 0) = 5;
    CopySelection(P(1), P(0), P(1), P(0), false);
    // Linked planes can hold different values in that cell, which one pattern cannot carry, so the
    // cell stays in the clipboard and the pattern keeps its value.
    EXPECT_TRUE(CurrentEditor().clipboard.Held());
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1234u);
    // Ctrl limits the copy to the active plane, so one value is enough again and becomes the
    // pattern.
    CopySelection(P(1), P(0), P(1), P(0), true);
    EXPECT_EQ(CurrentEditor().currentPattern, 5u);
    // The keyed line replaced its earlier one.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Pattern: 5 (0005)"});
}

TEST(EditingTools, PasteWritesTheClipboardBackWhereItCameFrom) {
    int plane = AddMemoryMapPlane(4, 2, 8, 0);
    CellOf(plane, 1, 1) = 6;
    CellOf(plane, 2, 1) = 7;
    // Dragged from right to left: the paste still starts at the smaller column, 1.
    CopySelection(End(2), P(1), P(1), End(1), false);
    CellOf(plane, 1, 1) = 0;
    CellOf(plane, 2, 1) = 0;
    CurrentEditor().view.scrollX = 8;  // the view moved since the copy
    PasteClipboard();
    // The paste goes to the copied map cells, not to the same place on the screen; 8 pixels of
    // scroll would otherwise shift it by one cell.
    EXPECT_EQ(RowText(plane, 1), "0 6 7 0");

    // A clipboard of one cell (held because of links) is not pasted.
    int other = AddMemoryMapPlane(4, 2, 8, 0);
    LinkMemoryPlanes({plane, other});
    CurrentEditor().view.scrollX = 0;
    CopySelection(P(1), P(1), P(1), P(1), false);
    ASSERT_TRUE(CurrentEditor().clipboard.Held());
    // Differs from the copied value, so a paste would show.
    CellOf(plane, 1, 1) = 9;
    PasteClipboard();
    EXPECT_EQ(CellOf(plane, 1, 1), 9u);
}

TEST(EditingTools, PickingABlockGoesBackThroughConditionsAndTheValueOffset) {
    int plane = AddMemoryMapPlane(2, 2, 8, 0);
    MapEditor& editor = CurrentEditor();
    editor.planes[size_t(plane)].blockCount = 200;
    // low 10, high 13, replacement 100 (delta = low - replacement), then an exact one.
    editor.planeConditions[size_t(plane)] = {{10, 13, 10 - 100, 0}, {20, 29, 20 - 150, 1}};
    struct Case {
        int32_t block, valueOffset;
        uint32_t pattern;
    } cases[] = {
        {102, 0, 12}, {100, 0, 10},  {103, 0, 13}, {104, 0, 104},
        {150, 0, 20}, {151, 0, 151}, {5, 0, 5},    {8, 3, 5},
    };
    for (const Case& c : cases) {
        editor.planes[size_t(plane)].valueOffset = c.valueOffset;
        // The value offset is taken off the picked block, so block 8 with offset 3 gives pattern
        // 5.
        PickPattern(c.block);
        EXPECT_EQ(editor.currentPattern, c.pattern) << c.block << " " << c.valueOffset;
    }
    // Outside the tileset only the clipboard goes.
    editor.planes[size_t(plane)].valueOffset = 0;
    CopySelection(P(0), P(0), End(1), End(1), false);
    ASSERT_TRUE(editor.clipboard.Held());
    // Valid blocks are 0 to 199, so 200 is the first one outside. The pattern keeps the 5 of the
    // last case.
    PickPattern(200);
    EXPECT_FALSE(editor.clipboard.Held());
    EXPECT_EQ(editor.currentPattern, 5u);
}

TEST(EditingTools, TheWheelStepsThePatternWithinTheMapTypesMask) {
    int plane = AddMemoryMapPlane(2, 1, 8, 0);
    MapEditor& editor = CurrentEditor();
    editor.planes[size_t(plane)].format.mapType = 0;
    struct Case {
        bool hex;
        uint32_t before;
        int32_t steps;
        uint32_t after;
    } cases[] = {
        {false, 0, 1, 0},        {false, 3, 1, 2},   {false, 3, -2, 5},
        {false, 0xFF, -1, 0xFF}, {true, 0, 1, 0xFF}, {true, 0xFF, -1, 0},
    };
    // A positive step lowers the pattern, so 3 with -2 gives 5. In decimal mode it stops at 0 and
    // at the mask, 0xFF for this map type; in hexadecimal mode it wraps from one end to the other.
    for (const Case& c : cases) {
        Settings.modehexa.Enabled = c.hex;
        editor.currentPattern = c.before;
        WheelPattern(c.steps);
        EXPECT_EQ(editor.currentPattern, c.after) << c.hex << " " << c.before << " " << c.steps;
    }
    // A held clipboard is only dropped.
    CopySelection(P(0), P(0), End(1), P(0), false);
    editor.currentPattern = 3;
    // The first turn after a copy gives up the clipboard and leaves the pattern at 3; stepping
    // starts with the next one.
    WheelPattern(1);
    EXPECT_FALSE(editor.clipboard.Held());
    EXPECT_EQ(editor.currentPattern, 3u);
}

TEST(EditingTools, ASlotOfObjectsPaintsNothingOnAMapPlane) {
    int list = AddMemoryListPlane(4, 4, 8);
    int map = AddMemoryMapPlane(4, 4, 8, 3);
    AddObject(list, 8, 8, 1);
    LinkMemoryPlanes({list, map});
    CopySelection(0, 0, 31, 31, false);  // slot 0 the objects, slot 1 the cells
    ASSERT_TRUE(CurrentEditor().clipboard.slots[0].valid);
    // Changed after the copy, so that any write to this cell shows.
    CellOf(map, 0, 0) = 9;
    // The links change order: slot 0 now falls to the map plane.
    LinkMemoryPlanes({map, list});
    // Slots go by position in the link order. The map plane is now first and meets slot 0, whose
    // objects have no cell values to paint.
    CurrentEditor().activePlane = map;
    PaintBrush(0, 0, 7, 7, false);
    EXPECT_EQ(CellOf(map, 0, 0), 9u);
}

TEST(EditingTools, TheWindowsMouseReachesTheMapTools) {
    int plane = AddMemoryMapPlane(8, 8, 8, 0);
    CellOf(plane, 1, 1) = 4;
    CellOf(plane, 2, 1) = 5;
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    // Client pixels: the view starts at (10, 10); zoom 1, cells of 8 pixels.
    MouseWheel(-3, {});  // down: the pattern grows
    // Three notches down from pattern 0.
    EXPECT_EQ(CurrentEditor().currentPattern, 3u);
    // Client 13 minus the view's 10 is map pixel 3, inside cell 0. No clipboard is held yet, so
    // the pattern 3 is painted.
    MouseDown(MouseButton::Left, 10 + 3, 10 + 3, {});
    MouseUp(MouseButton::Left, 10 + 3, 10 + 3, {});
    EXPECT_EQ(CellOf(plane, 0, 0), 3u);
    // Map pixels 9 to 20 across and 9 to 12 down cover cells 1 and 2 of row 1, a brush of 4 5.
    MouseDown(MouseButton::Right, 10 + 9, 10 + 9, {});
    MouseMove(10 + 20, 10 + 12, {});
    MouseUp(MouseButton::Right, 10 + 20, 10 + 12, {});
    ASSERT_EQ(CurrentEditor().clipboard.width, 2);
    MouseDown(MouseButton::Left, 10 + 40, 10 + 40, {});
    MouseMove(10 + 60, 10 + 40, {});
    MouseUp(MouseButton::Left, 10 + 60, 10 + 40, {});
    // Pixels 40 to 60 cover columns 5 to 7, so the two-cell brush begins again at column 7. The
    // held clipboard comes before the pattern 3.
    EXPECT_EQ(RowText(plane, 5), "0 0 0 0 0 4 5 4");
}

TEST(EditingTools, AHugeScrollRateOfALinkedPlaneLeavesItsCellsAlone) {
    int near = AddMemoryMapPlane(4, 1, 8, 0);
    int far = AddMemoryMapPlane(4, 1, 8, 0);
    LinkMemoryPlanes({near, far});
    // The first visible cell would be 8 x 1e12 / 8 = 1e12, more than an int32_t can hold. The
    // plane must be passed over without such a number becoming a cell index, while the near plane
    // is still painted.
    CurrentEditor().planes[size_t(far)].scrollRateX = 1e12;
    CurrentEditor().view.scrollX = 8;
    CurrentEditor().currentPattern = 1;
    PaintBrush(8, 0, 15, 0, false);
    EXPECT_EQ(RowText(near, 0), "0 1 0 0");
    EXPECT_EQ(RowText(far, 0), "0 0 0 0");
}
