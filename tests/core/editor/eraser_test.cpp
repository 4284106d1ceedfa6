/*
 * Erases rectangles on map planes held in memory and checks the cells left, the returned count and
 * the undo position. Where planes are linked, one erase reaches each linked map, unless its last
 * argument confines it to the active plane. UndoLinked and RedoLinked then step the linked
 * histories together.
 */
#include "editor/eraser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "memory_planes.h"

namespace {
// Pixel at which a cell starts, for the 8-pixel cells used here; P(1) + 7 is 15, the last pixel of
// cell 1.
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}

}  // namespace

TEST(Eraser, EmptiesTheRectangleOnTheLinkedPlanesWhateverTheBrush) {
    int active = AddMemoryMapPlane(4, 3, 8, 5);
    int linked = AddMemoryMapPlane(4, 3, 8, 6);
    int objects = AddMemoryListPlane(4, 3, 8);
    AddObject(objects, 8, 8, 3);
    LinkMemoryPlanes({active, linked, objects});
    // Neither this pattern nor the brush copied next may show up in the erased cells, which must
    // become 0.
    CurrentEditor().currentPattern = 9;
    CopySelection(P(0), P(0), P(1) + 7, P(0) + 7, false);  // a brush is held
    ASSERT_TRUE(CurrentEditor().clipboard.Held());
    // Corners in any order, the rectangle running off the map on the right.
    EXPECT_EQ(EraseRectangle(P(6), P(1), P(2), P(2), false), 8);
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"5 5 5 5", "5 5 0 0", "5 5 0 0"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"6 6 6 6", "6 6 0 0", "6 6 0 0"}));
    EXPECT_EQ(CurrentEditor().planes[size_t(objects)].list.count, 1);
    UndoLinked();
    EXPECT_EQ(RowText(active, 2), "5 5 5 5");
    EXPECT_EQ(RowText(linked, 2), "6 6 6 6");
    RedoLinked();
    EXPECT_EQ(RowText(linked, 2), "6 6 0 0");
    // Erasing empty cells changes nothing and takes no undo step.
    EXPECT_EQ(EraseRectangle(P(2), P(1), P(3), P(2), false), 0);
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(active)].position, 1);
}

TEST(Eraser, WithCtrlOnlyTheActivePlaneAndTheLinkedUndoStaysInStep) {
    int active = AddMemoryMapPlane(2, 1, 8, 5);
    int linked = AddMemoryMapPlane(2, 1, 8, 6);
    LinkMemoryPlanes({active, linked});
    // The count is 1 because the linked plane is left out.
    EXPECT_EQ(EraseRectangle(P(1), P(0), P(1), P(0), true), 1);
    EXPECT_EQ(RowText(active, 0), "5 0");
    EXPECT_EQ(RowText(linked, 0), "6 6");
    CurrentEditor().currentPattern = 7;
    PaintBrush(P(0), P(0), P(0), P(0), false);
    // The first undo takes back the paint on both planes, the second the erase.
    UndoLinked();
    EXPECT_EQ(RowText(active, 0), "5 0");
    EXPECT_EQ(RowText(linked, 0), "6 6");
    UndoLinked();
    EXPECT_EQ(RowText(active, 0), "5 5");
    EXPECT_EQ(RowText(linked, 0), "6 6");
}

TEST(Eraser, ARectangleOutsideTheMapChangesNothing) {
    int plane = AddMemoryMapPlane(2, 2, 8, 5);
    EXPECT_EQ(EraseRectangle(P(3), P(3), P(4), P(4), false), 0);
    // Pixel -1 must count as column -1; division truncating toward zero would make it column 0 and
    // erase there.
    EXPECT_EQ(EraseRectangle(-P(3), P(0), -1, P(1), false), 0);
    EXPECT_EQ(Rows(plane), (std::vector<std::string>{"5 5", "5 5"}));
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 0);
}
