/*
 * Measures what map planes would take of the console's background video memory and compares the
 * figures with hand-worked ones. Planes are built in memory in the shared editor, and their cells,
 * tileset size and value offset go through the per-plane measurement first. Later tests build on
 * those figures: the totals over the open planes, the text lines with their limit marks, the
 * tracker that remeasures after edits, and the panel's menu item and script line. A second,
 * simpler count over random maps checks the tile and bank figures independently.
 */
#include "editor/console_budget.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/budget_panel_state.h"
#include "editor/console_budget_lines.h"
#include "editor/console_budget_tracker.h"
#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/popup_menu.h"
#include "editor/session_script.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "memory_planes.h"
#include "script/script_runner.h"

namespace {
// A map plane of width x height cells holding `cells`, in a map type and colour mode, with
// `blocks` blocks of `block` pixels in its tileset.
int Plane(int32_t width, int32_t height, std::vector<uint32_t> cells, int32_t mapType,
          int32_t colourMode, int32_t blocks, int32_t block = 8) {
    const int index = AddMemoryMapPlane(width, height, block);
    MapPlane& plane = CurrentEditor().planes[size_t(index)];
    plane.format.mapType = mapType;
    plane.format.colourMode = colourMode;
    plane.blockCount = blocks;
    // An empty vector keeps the cells AddMemoryMapPlane made. A given one replaces them whole, and
    // its length is not compared with width x height.
    if (!cells.empty()) {
        plane.cells = std::move(cells);
    }
    return index;
}

PlaneBudget Measure(int plane) {
    return MeasurePlaneBudget(CurrentEditor().planes[size_t(plane)], plane);
}

// The wish to show the panel is kept outside the fixture object, so it is reset on both sides of a
// test: a panel shown by one test must not reach the next one, in this suite or another.
class ConsoleBudgetTest : public testing::Test {
  protected:
    void SetUp() override { ResetBudgetPanel(); }
    void TearDown() override { ResetBudgetPanel(); }
};

TEST_F(ConsoleBudgetTest, TextMapOf4BitTilesReadsTileNumbersAndBanksAsTheConsole) {
    // Bank 2 with the horizontal mirror, bank 5, tile 7 twice; the reference tile number 3 is
    // added before the console's fields are read.
    const int plane =
        Plane(4, 2, {0x2400 | 4, 0x5000 | 1, 7, 7, 0, 0, 0, 0}, MAP_TYPE_16, GBA_MODE_4BIT, 600);
    // Set after the cells, since it is added to every stored value when the plane is measured:
    // 0x2404 becomes 0x2407 (tile 7, bank 2) and 0x5001 becomes 0x5004 (tile 4, bank 5).
    CurrentEditor().planes[size_t(plane)].valueOffset = 3;
    const PlaneBudget figures = Measure(plane);
    EXPECT_FALSE(figures.rotation);
    EXPECT_EQ(figures.colourBits, 4);
    // The stored 7 plus the offset 3. The bank and mirror bits above bit 9 take no part, or 0x5004
    // would be the highest.
    EXPECT_EQ(figures.highestTile, 10);
    EXPECT_EQ(figures.tileLimit, 1023);
    EXPECT_FALSE(figures.TileNumberPast());
    EXPECT_EQ(figures.distinctTiles, 4);  // 7, 4, 10 and the empty cells' 3
    EXPECT_TRUE(figures.banksCounted);
    // Bank 0 comes from the cells without bank bits, the two 10s and the empty 3s; banks 2 and 5
    // come from one cell each.
    EXPECT_EQ(figures.BankCount(), 3);
    EXPECT_EQ(figures.banksUsed, (1u << 0) | (1u << 2) | (1u << 5));
    // The tileset's size counts, not the four tiles in use: 600 tiles of 32 bytes are 19200 bytes,
    // which need a second block of 16384.
    EXPECT_EQ(figures.tileBytes, 600 * 32);
    EXPECT_EQ(figures.characterBlocks, 2);
    // Eight entries of two bytes. They still take a whole screen block of 2048 bytes, as a partly
    // filled block counts as one.
    EXPECT_EQ(figures.mapBytes, 16);
    EXPECT_EQ(figures.screenBlocks, 1);
}

// One row of the table below: the plane to build, then the figures expected from it. The fields
// are filled by position, so a new field must be added at the same place in every row.
struct LayoutCase {
    const char* what;
    int32_t mapType, colourMode, block, blocks;
    uint32_t cell, offset;
    int64_t highest, limit, tileBytes, characterBlocks, mapBytes, screenBlocks;
    bool tilePast, bytesPast;
};

class ConsoleBudgetLayouts : public ConsoleBudgetTest,
                             public testing::WithParamInterface<LayoutCase> {};

TEST_P(ConsoleBudgetLayouts, GiveEachLimitAndSize) {
    const LayoutCase& c = GetParam();
    const int plane = Plane(64, 32, {}, c.mapType, c.colourMode, c.blocks, c.block);
    MapPlane& record = CurrentEditor().planes[size_t(plane)];
    // With the other cells at zero, cell 100 alone decides the highest tile. The offset moves the
    // zeros too: with 200 and an offset of 100 they become tile 100, still below 300.
    std::fill(record.cells.begin(), record.cells.end(), 0);
    record.cells[100] = c.cell;
    record.valueOffset = int32_t(c.offset);
    const PlaneBudget figures = Measure(plane);
    EXPECT_EQ(figures.highestTile, c.highest);
    EXPECT_EQ(figures.tileLimit, c.limit);
    EXPECT_EQ(figures.tileBytes, c.tileBytes);
    EXPECT_EQ(figures.characterBlocks, c.characterBlocks);
    EXPECT_EQ(figures.mapBytes, c.mapBytes);
    EXPECT_EQ(figures.screenBlocks, c.screenBlocks);
    EXPECT_EQ(figures.TileNumberPast(), c.tilePast);
    EXPECT_EQ(figures.TileBytesPast(), c.bytesPast);
}

// Blocks are rounded up: 1100 tiles of 64 bytes are 70400 bytes, past 65536 and so 5 character
// blocks; 38528 bytes take 3. Map bytes are entries times entry size: a rotation map has one byte
// each, 2048 in all, while a 32-bit map is counted with two. With 16x16 blocks, 2048 cells x 4
// entries x 2 bytes give 16384 bytes, or 8 screen blocks. The two limits are independent, so a row
// can pass one and keep the other.
INSTANTIATE_TEST_SUITE_P(
    MapTypesAndColourModes, ConsoleBudgetLayouts,
    testing::Values(
        // 64 x 32 cells of 8x8: 2048 entries.
        LayoutCase{"text map, 8 bits", MAP_TYPE_16, GBA_MODE_8BIT, 8, 1024, 1023, 0, 1023, 1023,
                   65536, 4, 4096, 2, false, false},
        // The mirror bit is no tile number: tile 1 mirrored.
        LayoutCase{"text map, mirrored", MAP_TYPE_16, GBA_MODE_8BIT, 8, 2, 0x401, 0, 1, 1023, 128,
                   1, 4096, 2, false, false},
        LayoutCase{"text map, 8 bits past 64 KB", MAP_TYPE_16, GBA_MODE_8BIT, 8, 1100, 5, 0, 5,
                   1023, 70400, 5, 4096, 2, false, true},
        LayoutCase{"rotation map", MAP_TYPE_8, GBA_MODE_8BIT, 8, 256, 255, 0, 255, 255, 16384, 1,
                   2048, 1, false, false},
        // The reference tile number takes a rotation map's 200 to 300.
        LayoutCase{"rotation map past its tiles", MAP_TYPE_8, GBA_MODE_8BIT, 8, 400, 200, 100, 300,
                   255, 25600, 2, 2048, 1, true, false},
        // A 32-bit map keeps its whole numbers: 1500 is past what a text map can name.
        LayoutCase{"32-bit map", MAP_TYPE_32, GBA_MODE_4BIT, 8, 1600, 1500, 0, 1500, 1023, 51200, 4,
                   4096, 2, true, false},
        // 16x16 blocks: block 300 holds the 8x8 tiles 1200 to 1203; 4 entries a cell.
        LayoutCase{"text map of 16x16 blocks", MAP_TYPE_16, GBA_MODE_4BIT, 16, 301, 300, 0, 1203,
                   1023, 301 * 4 * 32, 3, 16384, 8, true, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter's name, and the names
        // must differ within the suite. "32-bit map" becomes "32_bit_map", so two descriptions
        // that differ in punctuation alone would clash.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // The cast matters because isalnum is undefined for a negative char.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// The plain count: every tile number in a set.
struct PlainUse {
    // Stays at -1 for a plane without cells, which keeps "no tile" apart from tile 0.
    int64_t highest = -1;
    int64_t distinct = 0;
    uint32_t banks = 0;
};

// Does the count the slow and obvious way, so that it shares no shortcut with the measurement it
// checks. The caller passes the mask because the tile number's width depends on the map type.
PlainUse PlainUseOf(const MapPlane& plane, uint32_t tileMask, bool banks) {
    std::set<uint32_t> tiles;
    PlainUse use;
    for (uint32_t stored : plane.cells) {
        // Unsigned addition, so a large 32-bit value wraps past zero: 0xFFFFFFFE with an offset of
        // 5 is tile 3.
        const uint32_t value = stored + uint32_t(plane.valueOffset);
        tiles.insert(value & tileMask);
        use.highest = std::max<int64_t>(use.highest, value & tileMask);
        if (banks) {
            // Shifts first, then masks: 0x5004 gives 5 and sets bit 5. A carry out of 16 bits is
            // dropped, so 0xFFFF + 19 = 0x10012 counts as bank 0.
            use.banks |= 1u << (value >> 12 & 15);
        }
    }
    use.distinct = int64_t(tiles.size());
    return use;
}

TEST_F(ConsoleBudgetTest, CountsTheSameTilesAsAPlainSetOnGeneratedMaps) {
    // A fixed seed, so a failing map comes back on the next run.
    std::mt19937 random(11);
    struct Kind {
        int32_t mapType, colourMode;
        uint32_t range, tileMask;
        bool banks;
    };
    // Text entries with every field, rotation entries, 32-bit values small and far apart (the
    // far ones take the sorting path).
    const Kind kinds[] = {{MAP_TYPE_16, GBA_MODE_4BIT, 0x10000, 0x3FF, true},
                          {MAP_TYPE_8, GBA_MODE_8BIT, 0x100, 0xFFFFFFFF, false},
                          {MAP_TYPE_32, GBA_MODE_8BIT, 5000, 0xFFFFFFFF, false},
                          {MAP_TYPE_32, GBA_MODE_8BIT, 0xFFFFFFFF, 0xFFFFFFFF, false}};
    for (const Kind& kind : kinds) {
        for (int round = 0; round < 5; ++round) {
            const int32_t width = 1 + int32_t(random() % 90), height = 1 + int32_t(random() % 70);
            std::vector<uint32_t> cells(size_t(width) * size_t(height));
            // Few distinct values, so that some repeat.
            std::vector<uint32_t> pool(1 + random() % 300);
            for (uint32_t& value : pool) {
                value = uint32_t(random() % uint64_t(kind.range));
            }
            for (uint32_t& cell : cells) {
                cell = pool[random() % pool.size()];
            }
            const int plane =
                Plane(width, height, std::move(cells), kind.mapType, kind.colourMode, 16);
            // Offsets of 0 to 19 push some values over a field's edge. A rotation entry of 250
            // with offset 10 is expected as tile 260, not cut to 8 bits, hence the full mask for
            // that kind.
            CurrentEditor().planes[size_t(plane)].valueOffset = int32_t(random() % 20);
            const PlaneBudget figures = Measure(plane);
            const PlainUse plain =
                PlainUseOf(CurrentEditor().planes[size_t(plane)], kind.tileMask, kind.banks);
            EXPECT_EQ(figures.highestTile, plain.highest);
            EXPECT_EQ(figures.distinctTiles, plain.distinct);
            EXPECT_EQ(figures.banksUsed, plain.banks);
            // Closes the plane before the next round; otherwise the twenty planes of this test
            // would pile up in the editor.
            CurrentEditor().planeCount = 0;
        }
    }
}

TEST_F(ConsoleBudgetTest, TotalsTheOpenMapPlanesAndCountsASharedTilesetOnce) {
    MapEditor& editor = CurrentEditor();
    const int ground = Plane(32, 32, {}, MAP_TYPE_16, GBA_MODE_4BIT, 512);  // 16384 + 2048
    const int decor = Plane(32, 32, {}, MAP_TYPE_16, GBA_MODE_4BIT, 512);   // the same tiles
    AddMemoryListPlane(8, 8);                                               // no tiles
    const int sky = Plane(64, 64, {}, MAP_TYPE_16, GBA_MODE_8BIT, 700);     // 44800 + 8192
    editor.planes[size_t(ground)].tilesetName = "level.til.c";
    editor.planes[size_t(decor)].tilesetName = "level.til.c";
    editor.planes[size_t(sky)].tilesetName = "sky.til.c";

    ConsoleBudget budget = MeasureConsoleBudget(editor);
    // The list plane has no entry, so a position in budget.planes is not a plane index. The
    // entry's own plane field gives that, as the next check shows.
    ASSERT_EQ(budget.planes.size(), 3u);
    EXPECT_EQ(budget.planes[2].plane, sky);
    // 73472 bytes: decor adds its map alone, as its tileset name is the same as ground's. The
    // sky's 52992 bytes make it the largest plane.
    EXPECT_EQ(budget.totalBytes, 16384 + 2048 + 2048 + 44800 + 8192);
    EXPECT_TRUE(budget.TotalPast());
    EXPECT_EQ(budget.largestPlane, sky);

    // Each its own tileset: the second one counts too.
    editor.planes[size_t(decor)].tilesetName = "decor.til.c";
    budget = MeasureConsoleBudget(editor);
    EXPECT_EQ(budget.totalBytes, 16384 + 2048 + 16384 + 2048 + 44800 + 8192);

    // Within 64 KB: no line is marked.
    editor.planeCount = 2;
    budget = MeasureConsoleBudget(editor);
    EXPECT_FALSE(budget.TotalPast());
    for (const BudgetLine& line : BudgetLines(budget)) {
        EXPECT_FALSE(line.past) << line.text;
    }
}

TEST_F(ConsoleBudgetTest, LinesMarkWhatPassesALimitAndNameThePlane) {
    Plane(4, 4, {1500}, MAP_TYPE_32, GBA_MODE_8BIT, 1600);  // past 1023 and 64 KB
    Plane(4, 4, {3}, MAP_TYPE_16, GBA_MODE_4BIT, 16);
    const std::vector<BudgetLine> lines = BudgetLines(MeasureConsoleBudget(CurrentEditor()));
    std::vector<std::string> past;
    for (const BudgetLine& line : lines) {
        if (line.past) {
            past.push_back(line.text);
        }
    }
    // Plane 1 has 1600 tiles of 64 bytes, 102400 in all, or 6.25 character blocks rounded up to 7.
    // The other plane's 512 tile bytes and two maps of 32 bytes bring the total to 102976, which
    // is 37440 over 65536. The maps count 4 x 4 cells although one value was given for each.
    EXPECT_EQ(past, (std::vector<std::string>{
                        "  Highest tile: 1500 of 0..1023 - plane 1 passes the limit",
                        "  Tiles: 102400 bytes, 7 character blocks of 4 - plane 1 passes 64 KB",
                        "Total: 102976 of 65536 bytes of background video memory - past by "
                        "37440, the most in plane 1"}));
    EXPECT_EQ(lines.front().text, "Plane 1 (32-bit map, counted as a text map, 8 bits)");
    EXPECT_TRUE(lines.front().heading);
    // The second plane's lines, its banks among them.
    const auto bank = std::find_if(lines.begin(), lines.end(), [](const BudgetLine& line) {
        return line.text.find("Colour banks") != std::string::npos;
    });
    // Must stop the test here, as the lines below dereference the iterator.
    ASSERT_NE(bank, lines.end());
    EXPECT_EQ(bank->text, "  Colour banks: 1 of 16 (0)");
    // The plane field counts from 0 and the text from 1, so this is the line of "Plane 2". The
    // first plane, with 8-bit tiles, has no bank line that would be found before it.
    EXPECT_EQ(bank->plane, 1);
}

TEST_F(ConsoleBudgetTest, TrackerMeasuresOnlyThePlanesThatChanged) {
    MapEditor& editor = CurrentEditor();
    const int ground = Plane(16, 16, {}, MAP_TYPE_16, GBA_MODE_4BIT, 64);
    const int decor = Plane(16, 16, {}, MAP_TYPE_16, GBA_MODE_4BIT, 64);
    ConsoleBudgetTracker tracker;
    // Update tells whether any figure had to be taken again, while Measurements counts single
    // planes over the tracker's whole life, here one for each of the two.
    EXPECT_TRUE(tracker.Update(editor));
    EXPECT_EQ(tracker.Measurements(), 2);
    EXPECT_EQ(tracker.Budget().planes[0].highestTile, 0);
    // Nothing changed: nothing measured.
    EXPECT_FALSE(tracker.Update(editor));
    EXPECT_EQ(tracker.Measurements(), 2);

    // An edit, its undo and its redo each measure the edited plane alone.
    editor.planes[size_t(decor)].cells[5] = 40;
    // The snapshot is taken after the edit and holds the new cells. Undo then returns to the
    // plane's starting cells, where the highest tile is 0.
    PushUndo(decor);
    EXPECT_TRUE(tracker.Update(editor));
    EXPECT_EQ(tracker.Measurements(), 3);
    EXPECT_EQ(tracker.Budget().planes[1].highestTile, 40);
    Undo(decor);
    EXPECT_TRUE(tracker.Update(editor));
    EXPECT_EQ(tracker.Budget().planes[1].highestTile, 0);
    Redo(decor);
    EXPECT_TRUE(tracker.Update(editor));
    EXPECT_EQ(tracker.Budget().planes[1].highestTile, 40);
    EXPECT_EQ(tracker.Measurements(), 5);

    // A full history drops its oldest snapshot for each new one, and its position stays.
    editor.undoLimit = 0;
    for (uint32_t value : {10u, 20u, 30u}) {
        editor.planes[size_t(ground)].cells[0] = value;
        PushUndo(ground);
    }
    // Brings the tracker up to date first, so that the next count covers the one push below.
    EXPECT_TRUE(tracker.Update(editor));
    const int32_t position = editor.undoHistory[size_t(ground)].position;
    const int64_t before = tracker.Measurements();
    editor.planes[size_t(ground)].cells[0] = 900;
    PushUndo(ground);
    // The push replaced the newest snapshot without moving the position, so a tracker that
    // compared positions alone would miss this edit.
    EXPECT_EQ(editor.undoHistory[size_t(ground)].position, position);
    EXPECT_TRUE(tracker.Update(editor));
    EXPECT_EQ(tracker.Measurements(), before + 1);
    EXPECT_EQ(tracker.Budget().planes[0].highestTile, 900 & 0x3FF);

    // The reference tile number changes the figures without an undo step.
    editor.planes[size_t(decor)].valueOffset = 1000;
    EXPECT_TRUE(tracker.Update(editor));
    // Bits 0-9 of the values: 1000 for the empty cells, 16 for 1040.
    EXPECT_EQ(tracker.Budget().planes[1].highestTile, 1000);
    EXPECT_EQ(tracker.Budget().planes[1].distinctTiles, 2);
    // 40 + 1000 = 1040 lies over 1023, but a text entry has ten bits for the tile, so the number
    // wraps to 16 and cannot pass the limit.
    EXPECT_FALSE(tracker.Budget().planes[1].TileNumberPast());
}

TEST_F(ConsoleBudgetTest, PopupItemTogglesThePanelAndTheStateScriptKeepsIt) {
    AddMemoryMapPlane(4, 4);
    // Builds the menu anew on each call, so the check mark read from it is the current one.
    // Without a match it returns an empty item, and the text check below fails.
    const auto find = [] {
        for (const PopupItem& menu : EditorPopupMenu()) {
            for (const PopupItem& item : menu.children) {
                if (item.action == PopupAction::ToggleBudget) {
                    return item;
                }
            }
        }
        return PopupItem{};
    };
    PopupItem item = find();
    EXPECT_EQ(item.text, "Video memory budget");
    EXPECT_FALSE(item.checked);
    EXPECT_FALSE(ChoosePopupItem(item));  // done here: the window follows
    EXPECT_TRUE(BudgetPanelWanted());
    EXPECT_TRUE(find().checked);
    // The line break in the searched text makes sure that nothing follows the value on that line.
    EXPECT_NE(SessionScriptText().find("    Editor.Budget = true\n"), std::string::npos);

    // The state script's line shows it again in a fresh editor; hidden, it writes nothing.
    ResetBudgetPanel();
    RunScript(nullptr, std::nullopt, "Editor.Budget = true\n");
    EXPECT_TRUE(BudgetPanelWanted());
    // The script reader takes the name Editeur as well as Editor, so scripts with either spelling
    // work.
    RunScript(nullptr, std::nullopt, "Editeur.Budget = false\n");
    EXPECT_FALSE(BudgetPanelWanted());
    EXPECT_EQ(SessionScriptText().find("Budget"), std::string::npos);
}
}  // namespace
