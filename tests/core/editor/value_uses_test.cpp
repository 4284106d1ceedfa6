/*
 * Tests finding the cells that hold a value, replacing that value on one plane, and keeping a
 * highlight mask up to date while the map is edited. Most tests build a small map with MapOf,
 * which also starts its undo history, then act on the shared CurrentEditor() state and read the
 * result back as rows of text. The highlight test instead compares the mask kept by ValueHighlight
 * with a fresh CellsHoldingValue after each kind of edit, and uses the recomputation count to tell
 * an update from a new scan.
 */
#include "editor/value_uses.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/value_highlight.h"
#include "formats/element_format.h"
#include "memory_planes.h"

namespace {
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}

// The first row sets the width, so there must be at least one row and none may be longer than the
// first.
int MapOf(const std::vector<std::vector<uint32_t>>& rows) {
    int plane = AddMemoryMapPlane(int32_t(rows[0].size()), int32_t(rows.size()), 8, 0);
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            CellOf(plane, int32_t(x), int32_t(y)) = rows[y][x];
        }
    }
    // Must come after the cells are written, so that undo returns to these values and not to the
    // zero fill.
    StartHistoryFromCells(plane);
    return plane;
}

// The mask's rows, "x" for a cell of the set and "." for the others.
std::vector<std::string> MaskRows(const CellMask& mask) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < mask.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < mask.width; ++x) {
            row += mask.Has(x, y) ? 'x' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}
}  // namespace

TEST(ValueUses, SelectsTheCellsHoldingExactlyTheValue) {
    // 0x10005 and 0x405 both end in the byte 05, so comparing only the low bits would wrongly
    // select them.
    int plane = MapOf({{5, 0x10005, 5}, {0x405, 5, 6}});
    const CellMask mask = CellsHoldingValueOnPlane(plane, 5);
    EXPECT_EQ(MaskRows(mask), (std::vector<std::string>{"x.x", ".x."}));
    EXPECT_EQ(mask.count, 3);
    EXPECT_TRUE(CellsHoldingValueOnPlane(plane, 7).Empty());
    EXPECT_TRUE(CellsHoldingValueOnPlane(AddMemoryListPlane(2, 2, 8), 0).Empty());
    EXPECT_TRUE(CellsHoldingValueOnPlane(7, 5).Empty());  // not open
}

TEST(ValueUses, ReplacesEveryUseOnOnePlaneAsOneUndoStep) {
    int active = MapOf({{5, 1, 5}, {5, 0x10005, 2}});
    int linked = MapOf({{5, 5, 5}, {5, 5, 5}});
    // Linked planes undo together, yet the replacement must touch only the plane it was asked for.
    LinkMemoryPlanes({active, linked});
    EXPECT_EQ(ReplaceValue(active, 5, 9), 3);
    EXPECT_EQ(RowText(active, 0), "9 1 9");
    // 65541 is 0x10005 in decimal, left alone because it is not exactly 5.
    EXPECT_EQ(RowText(active, 1), "9 65541 2");
    EXPECT_EQ(RowText(linked, 0), "5 5 5");  // other planes keep theirs
    UndoLinked();
    EXPECT_EQ(RowText(active, 0), "5 1 5");
    EXPECT_EQ(RowText(linked, 0), "5 5 5");
    RedoLinked();
    EXPECT_EQ(RowText(active, 1), "9 65541 2");
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(linked)].position, 1);  // in step
    // A value no cell holds: nothing changes and no step is taken.
    EXPECT_EQ(ReplaceValue(active, 5, 9), 0);
    // Cells do hold 9 now, but replacing a value by itself changes nothing and must not add an
    // undo step.
    EXPECT_EQ(ReplaceValue(active, 9, 9), 0);
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(active)].position, 1);
}

TEST(ValueUses, TheReplacementIsKeptWithinTheMapType) {
    int rotation = MapOf({{3, 4}});
    CurrentEditor().planes[size_t(rotation)].format.mapType = MAP_TYPE_8;
    // 0x1ff is 511, which does not fit in 8 bits; the cell receives 255.
    EXPECT_EQ(ReplaceValue(rotation, 3, 0x1ff), 1);
    EXPECT_EQ(RowText(rotation, 0), "255 4");
    // The replacement again comes to 255, the value already there, so it counts as no change.
    EXPECT_EQ(ReplaceValue(rotation, 255, 0x1ff), 0);
}

TEST(ValueHighlight, MatchesTheSelectionAndFollowsEditsWithoutRecomputing) {
    // A fixed seed gives the same cells on each run.
    std::mt19937 random(7);
    int plane = AddMemoryMapPlane(40, 30, 8, 0);
    MapPlane& map = CurrentEditor().planes[size_t(plane)];
    for (uint32_t& cell : map.cells) {
        cell = random() % 4;
    }
    ValueHighlight highlight;
    EXPECT_EQ(highlight.CellsOf(plane, map, 2).flags, CellsHoldingValue(map, 2).flags);
    EXPECT_EQ(highlight.Recomputations(), 1);
    // Edits of every kind: painting, undo, direct changes.
    CurrentEditor().currentPattern = 2;
    PaintBrush(P(3), P(3), P(20), P(9), false);
    EXPECT_EQ(highlight.CellsOf(plane, map, 2).flags, CellsHoldingValue(map, 2).flags);
    UndoLinked();
    // Plain writes to the cells notify nobody, so the highlight can learn of them only from the
    // map it is given. One cell gains the value 2 and the next is set to 3.
    map.cells[17] = 2;
    map.cells[18] = 3;
    const CellMask& mask = highlight.CellsOf(plane, map, 2);
    EXPECT_EQ(mask.flags, CellsHoldingValue(map, 2).flags);
    EXPECT_EQ(mask.count, CellsHoldingValue(map, 2).count);
    EXPECT_EQ(highlight.Recomputations(), 1);
    // Another value or another plane is computed anew.
    EXPECT_EQ(highlight.CellsOf(plane, map, 3).flags, CellsHoldingValue(map, 3).flags);
    int other = AddMemoryMapPlane(40, 30, 8, 3);
    // Fetched anew after the plane is added; the earlier reference is not used past that point.
    const MapPlane& otherMap = CurrentEditor().planes[size_t(other)];
    EXPECT_EQ(highlight.CellsOf(other, otherMap, 3).count, 40 * 30);
    // One for the first mask, one for the change from 2 to 3, one for the other plane, although
    // its value and size are the same.
    EXPECT_EQ(highlight.Recomputations(), 3);
}

TEST(ValueHighlight, TheValueUnderThePointerIsTheActivePlanesCell) {
    int plane = MapOf({{1, 2}, {3, 0x10004}});
    CurrentEditor().activePlane = plane;
    // P(1) + 7 is 15, the last pixel of column 1. P(2), or 16, is already outside this two-column
    // map.
    EXPECT_EQ(ValueUnderPointer(P(1) + 7, P(1)), 0x10004u);
    EXPECT_EQ(ValueUnderPointer(P(0), P(1) + 3), 3u);
    EXPECT_FALSE(ValueUnderPointer(P(2), P(0)).has_value());
    // Integer division would turn -1 / 8 into 0 and find the first cell, so negative positions
    // need their own check.
    EXPECT_FALSE(ValueUnderPointer(-1, P(0)).has_value());
}
