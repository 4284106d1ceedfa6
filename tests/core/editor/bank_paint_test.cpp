/*
 * Paints a palette bank over a rectangle of map cells and checks that only the top four bits of a
 * 16-bit cell change. PaintBank reports the number of changed cells or a refusal text, and a
 * refusal must leave cells and undo history alone. Each map test builds its plane with MapOf,
 * paints in pixel coordinates, then reads the cells back as decimal text.
 */
#include "editor/bank_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "formats/element_format.h"
#include "formats/gba_platform.h"
#include "memory_planes.h"

namespace {
// The tools take pixel positions, and the maps here have tiles of 8 pixels.
constexpr int32_t P(int32_t cell) {
    return cell * 8;
}

int MapOf(const std::vector<uint32_t>& row, int mapType) {
    int plane = AddMemoryMapPlane(int32_t(row.size()), 1, 8, 0);
    CurrentEditor().planes[size_t(plane)].format.mapType = mapType;
    for (size_t x = 0; x < row.size(); ++x) {
        CellOf(plane, int32_t(x), 0) = row[x];
    }
    // The cells are written directly, past the undo code, so the history starts after the last
    // write and position 0 stands for the filled row.
    StartHistoryFromCells(plane);
    return plane;
}
}  // namespace

TEST(BankPaint, OnlyTheBankBitsOfTheRectangleChangeAsOneUndoStep) {
    // Tile 5, tile 0x3ff mirrored both ways in bank 2, invisible, tile 1 in bank 15, tile 7.
    int tiles = MapOf({0x0005, 0x2fff, 0xffff, 0xf001, 0x0007}, MAP_TYPE_16);
    int linked = MapOf({0x0005, 0x0005, 0x0005, 0x0005, 0x0005}, MAP_TYPE_16);
    LinkMemoryPlanes({tiles, linked});
    // The corners come right to left and still span cells 0 to 3. Bank 9 turns 0x2fff into 0x9fff,
    // with tile and mirror bits intact; 0xffff is skipped, hence three changes from four cells.
    const BankPaintResult result = PaintBank(P(3), P(0), P(0), P(0), 9);
    EXPECT_FALSE(result.Refused()) << result.refusal;
    EXPECT_EQ(result.changed, 3);
    EXPECT_EQ(RowText(tiles, 0), std::to_string(0x9005) + " " + std::to_string(0x9fff) + " " +
                                     std::to_string(0xffff) + " " + std::to_string(0x9001) + " 7");
    EXPECT_EQ(RowText(linked, 0), "5 5 5 5 5");  // a linked plane keeps its bits
    UndoLinked();
    EXPECT_EQ(RowText(tiles, 0), std::to_string(5) + " " + std::to_string(0x2fff) + " " +
                                     std::to_string(0xffff) + " " + std::to_string(0xf001) + " 7");
    RedoLinked();
    EXPECT_EQ(CellOf(tiles, 3, 0), 0x9001u);
    // One cell, already in that bank: no change, no undo step.
    EXPECT_EQ(PaintBank(P(0), P(0), P(0), P(0), 9).changed, 0);
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(tiles)].position, 1);
    // The linked plane shares the undo step although none of its cells changed.
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(linked)].position, 1);
}

TEST(BankPaint, ZeroIsLeftEmptyWhileItIsTransparent) {
    Settings.editor.zeromask = 1;
    int plane = MapOf({0, 3}, MAP_TYPE_16);
    // A 0 given bank 1 would become 0x1000 and no longer be empty, so just the 3 counts.
    EXPECT_EQ(PaintBank(P(0), P(0), P(1), P(0), 1).changed, 1);
    EXPECT_EQ(RowText(plane, 0), "0 " + std::to_string(0x1003));
}

TEST(BankPaint, MapsWithoutBanksAndBadBanksAreRefusedUnchanged) {
    struct Case {
        int mapType;
        bool paletteField;
        int32_t bank;
        std::string refusal;
    };
    for (const Case& c : {
             Case{MAP_TYPE_8, true, 1, "This map type has no palette banks."},
             Case{MAP_TYPE_32, true, 1, "This map type has no palette banks."},
             Case{MAP_TYPE_16, false, 1, "This map type has no palette banks."},
             Case{MAP_TYPE_16, true, 16, "The palette bank must be between 0 and 15."},
             Case{MAP_TYPE_16, true, -1, "The palette bank must be between 0 and 15."},
         }) {
        GBA.paletteMask = c.paletteField ? 1 : 0;
        // Puts the palette mask into force; with it at 0, even a 16-bit map counts as having no
        // banks.
        ApplyMasks();
        int plane = MapOf({0x12, 0x34}, c.mapType);
        const BankPaintResult result = PaintBank(P(0), P(0), P(1), P(0), c.bank);
        EXPECT_EQ(result.refusal, c.refusal) << c.mapType << " " << c.bank;
        EXPECT_EQ(result.changed, 0);
        EXPECT_EQ(RowText(plane, 0), "18 52");
        EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 0);
        ResetEditor();
    }
}

TEST(BankPaint, AnObjectListIsRefused) {
    AddMemoryListPlane(4, 4, 8);
    EXPECT_EQ(PaintBank(0, 0, 8, 8, 1).refusal, "Object lists have no palette banks.");
}
