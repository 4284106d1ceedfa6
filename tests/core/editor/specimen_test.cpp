#include "editor/specimen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/blocks_copy.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "memory_planes.h"
#include "support/recording_host.h"

namespace {
// A plane whose cell (x, y) holds base + 10 y + x.
int NumberedPlane(int32_t width, int32_t height, uint32_t base) {
    int plane = AddMemoryMapPlane(width, height, 8, 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // With base 50, cell (2, 1) holds 50 + 10 + 2 = 62. Values are unique only up to 10
            // columns; in wider planes (30, 22) and (0, 25) both hold 250.
            CellOf(plane, x, y) = base + uint32_t(10 * y + x);
        }
    }
    return plane;
}

// Picks the cells from (x1, y1) to (x2, y2) of the specimen's visible area.
void Pick(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The 3 extra pixels land inside the 8-pixel cell rather than on its edge. Coordinates are
    // relative to the window, so the current scroll offset decides which cells are really picked.
    SpecimenButtonDown(x1 * 8 + 3, y1 * 8 + 3);
    SpecimenMouseMove(x2 * 8 + 3, y2 * 8 + 3);
    SpecimenButtonUp(x2 * 8 + 3, y2 * 8 + 3);
}
}  // namespace

TEST(Specimen, PlanesAreAddedOnceAtMostFiveAndTheLastGivesTheGeometry) {
    std::vector<int> planes;
    for (int32_t i = 0; i < 7; ++i) {
        // Each plane gets its own size, so the specimen's width names the plane it came from: 14
        // can only be plane 4.
        planes.push_back(AddMemoryMapPlane(10 + i, 20 + i, 8, 0));
    }
    MapEditor& editor = CurrentEditor();
    AddSpecimenPlane(2);
    AddSpecimenPlane(2);
    AddSpecimenPlane(9);  // not open
    AddSpecimenPlane(0);
    EXPECT_EQ(editor.specimen.planes, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(editor.specimen.widthCells, 10);
    EXPECT_EQ(editor.specimen.heightCells, 20);
    EXPECT_EQ(editor.visibleFlag[2], 0);
    EXPECT_EQ(editor.visibleFlag[1], 1);
    for (int plane : {1, 3, 4, 5, 6}) {
        AddSpecimenPlane(plane);
    }
    // Two places were taken, so 1, 3 and 4 fill the list and 5 and 6 are refused. A refused plane
    // changes neither the geometry nor its own visibility.
    EXPECT_EQ(editor.specimen.planes, (std::vector<int32_t>{2, 0, 1, 3, 4}));
    EXPECT_EQ(editor.specimen.widthCells, 14);
    EXPECT_EQ(editor.visibleFlag[5], 1);
}

TEST(Specimen, APickedPieceRepeatsOnEveryLinkedPlaneInSlotOrder) {
    int ground = NumberedPlane(8, 8, 100);
    int decor = NumberedPlane(8, 8, 200);
    int paintedGround = AddMemoryMapPlane(8, 6, 8, 0);
    int paintedDecor = AddMemoryMapPlane(8, 6, 8, 0);
    AddSpecimenPlane(ground);
    AddSpecimenPlane(decor);
    ResizeSpecimen(64, 64);
    Pick(3, 2, 1, 1);  // cells 1..3 x 1..2, dragged from the bottom-right
    const EditorClipboard& clipboard = CurrentEditor().clipboard;
    ASSERT_EQ(clipboard.width, 3);
    ASSERT_EQ(clipboard.height, 2);
    EXPECT_EQ(clipboard.planes, 2);
    EXPECT_TRUE(clipboard.picked);

    LinkMemoryPlanes({paintedGround, paintedDecor});
    CurrentEditor().activePlane = paintedGround;
    // The 3 x 2 piece fits twice each way into 6 x 4 cells, starting at the rectangle's corner.
    // Its first cell is ground (1, 1), 100 + 10 + 1 = 111; the second clipboard slot goes to the
    // second linked plane.
    PaintBrush(0, 8, 6 * 8 - 1, 5 * 8 - 1, false);  // 6 x 4 from cell (0, 1)
    EXPECT_EQ(RowText(paintedGround, 0), "0 0 0 0 0 0 0 0");
    EXPECT_EQ(RowText(paintedGround, 1), "111 112 113 111 112 113 0 0");
    EXPECT_EQ(RowText(paintedGround, 2), "121 122 123 121 122 123 0 0");
    EXPECT_EQ(RowText(paintedGround, 3), "111 112 113 111 112 113 0 0");
    EXPECT_EQ(RowText(paintedGround, 4), "121 122 123 121 122 123 0 0");
    EXPECT_EQ(RowText(paintedDecor, 1), "211 212 213 211 212 213 0 0");
    EXPECT_EQ(RowText(paintedDecor, 4), "221 222 223 221 222 223 0 0");
    EXPECT_EQ(RowText(paintedDecor, 5), "0 0 0 0 0 0 0 0");
}

// A piece is the active plane's brush: its first slot paints the active plane, the next ones
// the other planes of its links, whatever order the links were given in.
TEST(Specimen, APiecePaintsTheActivePlaneFirstThenItsLinks) {
    int ground = NumberedPlane(8, 8, 100);
    int decor = NumberedPlane(8, 8, 200);
    int paintedGround = AddMemoryMapPlane(8, 4, 8, 0);
    int paintedDecor = AddMemoryMapPlane(8, 4, 8, 0);
    AddSpecimenPlane(ground);
    AddSpecimenPlane(decor);
    ResizeSpecimen(32, 32);  // 4 x 4 cells: room to scroll
    Pick(1, 1, 2, 1);        // cells 11 and 12 of each specimen plane
    LinkMemoryPlanes({paintedDecor, paintedGround});
    CurrentEditor().activePlane = paintedGround;
    // Scrolling the specimen lets go of the picked rectangle, not of the piece.
    ScrollSpecimenBy(0, 1);
    ASSERT_FALSE(CurrentEditor().clipboard.picked);
    PaintBrush(0, 0, 2 * 8 - 1, 7, false);
    EXPECT_EQ(RowText(paintedGround, 0), "111 112 0 0 0 0 0 0");
    EXPECT_EQ(RowText(paintedDecor, 0), "211 212 0 0 0 0 0 0");
    // The brush the active plane shows is the piece it paints.
    EXPECT_EQ(ActiveBrushValue(), 111u);
    // Blocks copy stamps it alike.
    ASSERT_TRUE(RunBlocksCopy({"", "", "", "", "4", "2", false}));
    EXPECT_EQ(RowText(paintedGround, 2), "0 0 0 0 111 112 0 0");
    EXPECT_EQ(RowText(paintedDecor, 2), "0 0 0 0 211 212 0 0");
}

// The specimen's own plane linked before the edited one ("2, 1"): the edited, active plane takes
// the piece, the hidden specimen plane is left as it is.
TEST(Specimen, APieceOfOnePlaneGoesToTheActivePlaneNotToTheHiddenOne) {
    int edited = AddMemoryMapPlane(8, 4, 8, 0);
    int catalogue = NumberedPlane(8, 8, 100);
    AddSpecimenPlane(catalogue);
    ResizeSpecimen(64, 64);
    Pick(1, 1, 2, 1);
    LinkMemoryPlanes({catalogue, edited});
    CurrentEditor().activePlane = edited;
    PaintBrush(0, 0, 2 * 8 - 1, 7, false);
    EXPECT_EQ(RowText(edited, 0), "111 112 0 0 0 0 0 0");
    EXPECT_EQ(RowText(catalogue, 0), "100 101 102 103 104 105 106 107");
    // A copy in the main view is no piece: it paints back in the order it was copied.
    CopySelection(0, 0, 2 * 8 - 1, 7, false);
    ASSERT_FALSE(SpecimenPieceHeld());
    PaintBrush(3 * 8, 8, 5 * 8 - 1, 15, false);
    EXPECT_EQ(RowText(edited, 1), "0 0 0 111 112 0 0 0");
    EXPECT_EQ(RowText(catalogue, 1), "110 111 112 100 101 115 116 117");
}

TEST(Specimen, SelectingPastTheEdgePicksNothing) {
    int plane = NumberedPlane(4, 4, 0);
    AddSpecimenPlane(plane);
    ResizeSpecimen(80, 80);  // 10 x 10 cells visible, the specimen has 4 x 4
    SpecimenButtonDown(2 * 8, 2 * 8);
    // Column 5 lies past the last column, 3. The whole selection is then dropped, not cut down to
    // the cells that exist.
    SpecimenMouseMove(5 * 8, 3 * 8);
    EXPECT_TRUE(SpecimenSelection().outside);
    SpecimenButtonUp(5 * 8, 3 * 8);
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
    EXPECT_FALSE(CurrentEditor().clipboard.picked);
}

TEST(Specimen, EachPlaneIsReadWithinItsOwnSizeAndListPlanesArePassedOver) {
    int small = NumberedPlane(2, 2, 10);
    int list = AddMemoryListPlane(4, 4, 8);
    int large = NumberedPlane(4, 4, 50);
    AddSpecimenPlane(small);
    AddSpecimenPlane(list);
    AddSpecimenPlane(large);  // the specimen takes 4 x 4 from it
    ResizeSpecimen(32, 32);
    Pick(1, 1, 2, 1);
    const EditorClipboard& clipboard = CurrentEditor().clipboard;
    ASSERT_EQ(clipboard.width, 2);
    // The small plane has no cell (2, 1): the invisible value, which painting leaves alone.
    EXPECT_EQ(clipboard.slots[0].At(0, 0), 21u);
    EXPECT_EQ(clipboard.slots[0].At(0, 1), 0xFFFFu);
    EXPECT_FALSE(clipboard.slots[1].valid);
    EXPECT_EQ(clipboard.slots[2].At(0, 1), 62u);
}

TEST(Specimen, ScrollingStaysWithinTheSpecimenAndLetsGoOfThePiece) {
    int plane = NumberedPlane(40, 30, 0);
    AddSpecimenPlane(plane);
    ResizeSpecimen(80, 64);  // 10 x 8 cells
    ScrollSpecimenBy(16, 16);
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 16);
    EXPECT_EQ(CurrentEditor().specimen.scrollY, 16);
    ScrollSpecimenTo(32767, 32767);
    // The limit is the specimen's size less the visible cells: 40 - 10 = 30 across and 30 - 8 = 22
    // down.
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 30);
    EXPECT_EQ(CurrentEditor().specimen.scrollY, 22);
    Pick(0, 0, 1, 1);
    EXPECT_EQ(CurrentEditor().clipboard.slots[0].At(0, 0), 250u);  // cell (30, 22)
    EXPECT_TRUE(CurrentEditor().clipboard.picked);
    ScrollSpecimenBy(-2, 0);
    // Scrolling ends the picked state but leaves the clipboard's contents, so the piece can still
    // be held after its frame has moved away.
    EXPECT_FALSE(CurrentEditor().clipboard.picked);
    EXPECT_TRUE(CurrentEditor().clipboard.Held());
}

TEST(Specimen, ADragOutsideTheWindowScrollsTwoCellsPerTenthOfASecond) {
    int plane = NumberedPlane(60, 60, 0);
    AddSpecimenPlane(plane);
    ResizeSpecimen(80, 80);  // 10 x 10 cells, at most 50 cells of scroll
    SpecimenButtonDown(20, 20);
    SpecimenMouseMove(90, 40);  // right of the window
    SpecimenAutoScroll(250, false);
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 4);  // two whole 100 ms, 50 ms kept
    SpecimenAutoScroll(50, false);
    // The 50 ms left over from the previous call complete another step of two cells, 4 + 2 = 6.
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 6);
    SpecimenMouseMove(-1, -1);  // above and left
    // With true as second argument one step goes from 6 to 0, further than the two cells of a
    // plain step, and stops at the edge.
    SpecimenAutoScroll(100, true);
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 0);
    EXPECT_EQ(CurrentEditor().specimen.scrollY, 0);
    // The start cell stays where it was pressed: cell (2, 2) of the specimen.
    SpecimenMouseMove(7 * 8, 7 * 8);
    SpecimenButtonUp(7 * 8, 7 * 8);
    // Columns 2 to 7 inclusive make 6, though the view scrolled and came back during the drag.
    EXPECT_EQ(CurrentEditor().clipboard.width, 6);
    EXPECT_EQ(CurrentEditor().clipboard.slots[0].At(0, 0), 22u);
    // Without a drag nothing scrolls.
    SpecimenMouseMove(90, 40);
    SpecimenAutoScroll(1000, false);
    EXPECT_EQ(CurrentEditor().specimen.scrollX, 0);
}

TEST(Specimen, CtrlPShowsAndHidesTheWindowOnlyWhenItHasPlanes) {
    MapEditor& editor = CurrentEditor();
    int plane = NumberedPlane(4, 4, 0);
    editor.specimen.exists = true;
    // An empty specimen has nothing to show: the key says where planes are chosen.
    EXPECT_FALSE(SpecimenWindowAvailable());
    ToggleSpecimenWindow();
    EXPECT_TRUE(editor.specimen.shown);
    EXPECT_FALSE(SpecimenWindowWanted());
    EXPECT_EQ(editor.messages.Lines().back().text,
              "No plane in the specimen map: add some in Options, Specimen");

    AddSpecimenPlane(plane);
    EXPECT_TRUE(SpecimenWindowWanted());
    ToggleSpecimenWindow();
    EXPECT_FALSE(editor.specimen.shown);
    EXPECT_FALSE(SpecimenWindowWanted());
    ToggleSpecimenWindow();
    EXPECT_TRUE(SpecimenWindowWanted());
    CloseSpecimenWindow();
    EXPECT_FALSE(editor.specimen.shown);
    EXPECT_TRUE(SpecimenWindowAvailable());
    editor.specimen.exists = false;  // the editor is closing
    EXPECT_FALSE(SpecimenWindowAvailable());
}
