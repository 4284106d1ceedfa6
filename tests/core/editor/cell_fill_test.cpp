#include "editor/cell_fill.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/flood_region.h"
#include "memory_planes.h"

namespace {
// Map pixel of cell n of 8-pixel cells.
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}

void SetRows(int plane, const std::vector<std::vector<uint32_t>>& rows) {
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            CellOf(plane, int32_t(x), int32_t(y)) = rows[y][x];
        }
    }
    // The history starts from these cells, as for a map opened with them.
    StartHistoryFromCells(plane);
}

// The plain fill: a breadth-first walk over the four neighbours of every cell reached.
std::vector<uint8_t> ReferenceRegion(const MapPlane& plane, int32_t x, int32_t y) {
    const int32_t w = plane.widthCells, h = plane.heightCells;
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    const uint32_t value = plane.cells[size_t(y) * size_t(w) + size_t(x)];
    std::deque<std::pair<int32_t, int32_t>> queue{{x, y}};
    seen[size_t(y) * size_t(w) + size_t(x)] = 1;
    while (!queue.empty()) {
        auto [cx, cy] = queue.front();
        queue.pop_front();
        const int32_t dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const int32_t nx = cx + dx[k], ny = cy + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                continue;
            }
            const size_t i = size_t(ny) * size_t(w) + size_t(nx);
            if (seen[i] == 0 && plane.cells[i] == value) {
                seen[i] = 1;
                queue.push_back({nx, ny});
            }
        }
    }
    return seen;
}

void CopyBrush(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    CopySelection(P(x1), P(y1), P(x2) + 7, P(y2) + 7, false);
}
}  // namespace

TEST(FloodRegion, MatchesThePlainFillOnGeneratedMaps) {
    std::mt19937 random(20270104);
    struct Shape {
        int32_t width, height;
        uint32_t values;  // distinct values drawn
    };
    for (const Shape shape : {Shape{1, 1, 1}, Shape{1, 40, 2}, Shape{40, 1, 2}, Shape{17, 13, 2},
                              Shape{64, 48, 3}, Shape{31, 29, 5}, Shape{100, 3, 2}}) {
        int plane = AddMemoryMapPlane(shape.width, shape.height, 8, 0);
        MapPlane& map = CurrentEditor().planes[size_t(plane)];
        for (uint32_t& cell : map.cells) {
            // Values differing only in high bits must count as different.
            cell = (random() % shape.values) * 0x10000u + 7;
        }
        for (int trial = 0; trial < 20; ++trial) {
            const int32_t x = int32_t(random() % uint32_t(shape.width));
            const int32_t y = int32_t(random() % uint32_t(shape.height));
            const CellMask region = FloodRegion(map, x, y);
            const std::vector<uint8_t> expected = ReferenceRegion(map, x, y);
            ASSERT_EQ(region.flags, expected)
                << shape.width << "x" << shape.height << " at " << x << "," << y;
            int64_t count = 0;
            for (uint8_t flag : expected) {
                count += flag;
            }
            EXPECT_EQ(region.count, count);
        }
    }
}

TEST(FloodRegion, CoversAMillionCellsAndAWindingCorridorWithoutRecursion) {
    int plane = AddMemoryMapPlane(1024, 1024, 8, 5);
    const MapPlane& map = CurrentEditor().planes[size_t(plane)];
    EXPECT_EQ(FloodRegion(map, 512, 512).count, 1024 * 1024);
    // Walls on every other row, open at alternate ends: one corridor through the whole map.
    for (int32_t y = 1; y < 1024; y += 2) {
        for (int32_t x = 0; x < 1024; ++x) {
            CellOf(plane, x, y) = 9;
        }
        CellOf(plane, (y / 2) % 2 == 0 ? 1023 : 0, y) = 5;
    }
    const CellMask corridor = FloodRegion(map, 0, 0);
    EXPECT_EQ(corridor.count, 512 * 1024 + 512);  // 512 open rows, 512 gaps
    EXPECT_EQ(corridor.flags, ReferenceRegion(map, 0, 0));
}

TEST(FloodRegion, OutsideTheMapOrOnAListThereIsNoRegion) {
    int map = AddMemoryMapPlane(4, 4, 8, 0);
    int list = AddMemoryListPlane(4, 4, 8);
    EXPECT_TRUE(FloodRegion(CurrentEditor().planes[size_t(map)], 4, 0).Empty());
    EXPECT_TRUE(FloodRegion(CurrentEditor().planes[size_t(map)], 0, -1).Empty());
    EXPECT_TRUE(FloodRegion(CurrentEditor().planes[size_t(list)], 0, 0).Empty());
}

TEST(FloodFill, FillsTheFourConnectedRegionWithThePatternAsOneUndoStep) {
    int plane = AddMemoryMapPlane(5, 4, 8, 0);
    SetRows(plane, {{1, 1, 2, 1, 1}, {1, 2, 1, 2, 1}, {1, 1, 2, 1, 1}, {3, 1, 1, 1, 0x10001}});
    CurrentEditor().currentPattern = 7;
    EXPECT_EQ(FloodFill(P(0), P(0), false), 13);
    const std::vector<std::string> filled{"7 7 2 7 7", "7 2 1 2 7", "7 7 2 7 7", "3 7 7 7 65537"};
    EXPECT_EQ(Rows(plane), filled);
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 1);
    UndoLinked();
    EXPECT_EQ(RowText(plane, 1), "1 2 1 2 1");
    EXPECT_EQ(RowText(plane, 3), "3 1 1 1 65537");
    RedoLinked();
    EXPECT_EQ(Rows(plane), filled);
    // The pattern already there: nothing changes and no undo step is taken.
    EXPECT_EQ(FloodFill(P(0), P(0), false), 0);
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 1);
    EXPECT_EQ(FloodFill(P(5), P(0), false), 0);  // outside the map
}

TEST(FloodFill, TilesTheClipboardFromTheSeedAndSkipsItsTransparentValues) {
    int plane = AddMemoryMapPlane(6, 3, 8, 0);
    SetRows(plane, {{4, 5, 0xFFFF, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    CopyBrush(0, 0, 2, 0);  // 4 5 invisible
    CellOf(plane, 0, 0) = 0;
    CellOf(plane, 1, 0) = 0;
    CellOf(plane, 2, 0) = 0;
    CellOf(plane, 5, 2) = 8;  // not in the region
    StartHistoryFromCells(plane);
    ASSERT_TRUE(CurrentEditor().clipboard.Held());
    // Seed (2, 1): the brush's first value falls on column 2, then repeats every 3 columns, to
    // the left too.
    FloodFill(P(2), P(1), false);
    EXPECT_EQ(Rows(plane), (std::vector<std::string>{
                               "5 0 4 5 0 4",
                               "5 0 4 5 0 4",
                               "5 0 4 5 0 8",
                           }));
}

TEST(FloodFill, LinkedPlanesOfTheSameCellSizeReceiveTheSameCells) {
    int active = AddMemoryMapPlane(4, 2, 8, 0);
    int linked = AddMemoryMapPlane(4, 2, 8, 6);
    LinkMemoryPlanes({active, linked});
    SetRows(active, {{1, 1, 2, 1}, {2, 1, 2, 1}});
    CurrentEditor().currentPattern = 3;
    EXPECT_EQ(FloodFill(P(0), P(0), false), 6);
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"3 3 2 1", "2 3 2 1"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"3 3 6 6", "6 3 6 6"}));
    UndoLinked();
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"1 1 2 1", "2 1 2 1"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"6 6 6 6", "6 6 6 6"}));
    RedoLinked();
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"3 3 6 6", "6 3 6 6"}));
    // Ctrl: only the active plane, and still one step on every linked plane.
    CurrentEditor().currentPattern = 9;
    FloodFill(P(3), P(0), true);
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"3 3 2 9", "2 3 2 9"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"3 3 6 6", "6 3 6 6"}));
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(linked)].position, 2);
}

TEST(FloodFill, ALinkedPlaneWithOtherRatesOrCellsGetsTheCellsWhoseCentreIsInTheRegion) {
    int active = AddMemoryMapPlane(8, 2, 8, 0);
    int coarse = AddMemoryMapPlane(4, 1, 16, 0);
    int far = AddMemoryMapPlane(8, 1, 8, 0);
    int objects = AddMemoryListPlane(8, 1, 8);
    LinkMemoryPlanes({active, coarse, far, objects});
    CurrentEditor().planes[size_t(far)].scrollRateX = 0.0;  // far stays put while the view moves
    CurrentEditor().view.scrollX = 16;                      // two cells of the active plane
    SetRows(active, {{0, 0, 1, 1, 1, 0, 0, 0}, {0, 0, 1, 1, 1, 0, 0, 0}});
    CurrentEditor().currentPattern = 4;
    // Screen 0 to 23 holds active cells 2 to 4. Of the 16-pixel cells (first visible cell 1),
    // cell 1 is centred at screen (8, 8), in the region, and cell 2 at (24, 8), outside it; far's
    // cells 0 to 2 lie on the same screen pixels as the region.
    FloodFill(P(2), P(0), false);
    EXPECT_EQ(RowText(active, 1), "0 0 4 4 4 0 0 0");
    EXPECT_EQ(RowText(coarse, 0), "0 4 0 0");
    EXPECT_EQ(RowText(far, 0), "4 4 4 0 0 0 0 0");
    EXPECT_EQ(CurrentEditor().planes[size_t(objects)].list.count, 0);
    UndoLinked();
    EXPECT_EQ(RowText(coarse, 0), "0 0 0 0");
    EXPECT_EQ(RowText(far, 0), "0 0 0 0 0 0 0 0");
}

TEST(FillRectangle, PaintsTheBrushOnTheLinkedPlanesAsOneUndoStep) {
    int active = AddMemoryMapPlane(4, 2, 8, 0);
    int linked = AddMemoryMapPlane(4, 2, 8, 0);
    LinkMemoryPlanes({active, linked});
    CurrentEditor().currentPattern = 2;
    FillRectangle(P(3), P(1), P(1), P(0), false);
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"0 2 2 2", "0 2 2 2"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"0 2 2 2", "0 2 2 2"}));
    UndoLinked();
    EXPECT_EQ(Rows(active), (std::vector<std::string>{"0 0 0 0", "0 0 0 0"}));
    EXPECT_EQ(Rows(linked), (std::vector<std::string>{"0 0 0 0", "0 0 0 0"}));
    RedoLinked();
    EXPECT_EQ(RowText(linked, 1), "0 2 2 2");
}
