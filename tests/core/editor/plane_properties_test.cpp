/*
 * Checks what a person can change about an open map plane, through the dialog pages' values and
 * through script statements. The fixture tests open maps with OpenEditor and OpenMapPlane, apply
 * page values, re-cut blocks or run statements, then compare the global editor and Settings
 * objects that those calls write to. The text and condition tests need no open editor. Planes
 * count from 0 in the code and from 1 in scripts and link texts. Editor state and undo history
 * carry over between the steps of a test, so later expectations rest on what earlier steps left.
 */
#include "editor/plane_properties.h"

#include <gtest/gtest.h>

#include <random>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "core/formats/script_file_runner.h"
#include "editor/editor_input.h"
#include "editor/editor_undo.h"

namespace {
using PlaneProperties = EditorTest;

// The percentage is cut, not rounded: 0.123456 is 12.3456%, which rounding would show as 12.346%.
// Zeros at the end go too, with the point if nothing follows it, so 1.0 gives 100%.
TEST(PlanePropertiesText, RatesShowAsPercentCutToThreeDecimals) {
    struct Case {
        double rate;
        const char* text;
    } cases[] = {
        {1.0, "100%"}, {0.5, "50%"}, {0.123456, "12.345%"}, {0.0001, "0.01%"}, {2.0, "200%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RatePercentText(c.rate), c.text) << c.rate;
    }
}

// A plane's "GBA bits emulation" starts as the previews draw its map type: on for text maps
// until system.emulGBA is turned off, off for maps of whole tile numbers until it is turned on.
TEST_F(PlaneProperties, PlanesOpenWithTheGbaBitsEmulationOfTheirMapType) {
    const int text = AddMap("text", 2, 2, {0, 1, 2, 3});
    const int rotation = AddMap("rotation", 2, 2, {0, 1, 2, 3}, MAP_TYPE_8);
    const int wide = AddMap("wide", 2, 2, {0, 1, 2, 3}, MAP_TYPE_32);
    struct Case {
        int32_t emulGBA;
        bool text, rotation, wide;
    } cases[] = {
        {EMUL_GBA_UNSET, true, false, false},
        {0, false, false, false},
        {1, true, true, true},
    };
    for (const Case& c : cases) {
        // The setting has to be in place before the planes open, because the value they open with
        // is what is tested.
        Settings.system.emulGBA = c.emulGBA;
        ASSERT_TRUE(OpenEditor(text));
        ASSERT_EQ(OpenMapPlane(rotation), OPEN_DONE);
        ASSERT_EQ(OpenMapPlane(wide), OPEN_DONE);
        ASSERT_EQ(editor.planeCount, 3);
        EXPECT_EQ(editor.planes[0].gbaBits, c.text) << c.emulGBA;
        EXPECT_EQ(editor.planes[1].gbaBits, c.rotation) << c.emulGBA;
        EXPECT_EQ(editor.planes[2].gbaBits, c.wide) << c.emulGBA;
        PlanePropertiesValues values = PlanePropertiesOf(0);
        EXPECT_EQ(values.gbaBits, c.text) << c.emulGBA;  // the Advanced page's box
        ReleaseEditor();
    }
}

TEST_F(PlaneProperties, SpeedsAboveOneHundredPercentAreNormalisedOverEveryPlaneWhenAccepted) {
    const int a = AddMap("a", 2, 2, {0, 0, 0, 0});
    const int b = AddMap("b", 2, 2, {0, 0, 0, 0});
    ASSERT_TRUE(OpenEditor(a));
    ASSERT_EQ(OpenMapPlane(b), OPEN_DONE);
    editor.planes[1].scrollRateX = 0.8;

    // No: the dialog stays open and nothing changes.
    GeneralPageValues values = GeneralPageOf(0);
    // 200 means a rate of 2.0, above the limit of 1.0, so a question is put and takes the answer
    // queued in TestHost.
    values.speedX = "200";
    TestHost().answers = {MsgAnswer::No};
    EXPECT_FALSE(ApplyGeneralPage(0, values));
    EXPECT_EQ(editor.planes[0].scrollRateX, 1.0);
    EXPECT_EQ(editor.planes[1].scrollRateX, 0.8);

    // Yes: every plane's rate is divided by 2, this plane takes 100%; asked once for both.
    values.speedY = "400";
    // speedX is still 200, so both axes are over the limit. X is divided by 2, taking plane 1 from
    // 0.8 to 0.4; Y is divided by 4, taking it from 1.0 to 0.25. The box count of 2 includes the
    // question answered with No.
    TestHost().answers = {MsgAnswer::Yes};
    EXPECT_TRUE(ApplyGeneralPage(0, values));
    EXPECT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[1].title, "Error");
    EXPECT_EQ(editor.planes[0].scrollRateX, 1.0);
    EXPECT_EQ(editor.planes[1].scrollRateX, 0.4);
    EXPECT_EQ(editor.planes[0].scrollRateY, 1.0);
    EXPECT_EQ(editor.planes[1].scrollRateY, 0.25);

    // 0 keeps the old rate; other values are stored; spacings and flags too.
    values = GeneralPageOf(1);
    EXPECT_EQ(values.speedX, "40%");
    values.speedX = "0";
    // A negative speed is treated like 0: the old rate stays and the page is still accepted.
    values.speedY = "-50";
    EXPECT_TRUE(ApplyGeneralPage(1, values));
    EXPECT_EQ(editor.planes[1].scrollRateY, 0.25);  // kept
    values.speedY = "50";
    // speedX is still "0" here, so the X rate must stay 0.4 through this second apply as well. The
    // spacing of 0 below is not taken either, which leaves the height at 16.
    values.spacingX = "24";
    values.spacingY = "0";
    values.visible = false;
    // The page holds the opposite of what is stored: doNotReopen set means reopenFlag cleared.
    values.doNotReopen = true;
    EXPECT_TRUE(ApplyGeneralPage(1, values));
    EXPECT_EQ(editor.planes[1].scrollRateX, 0.4);
    EXPECT_EQ(editor.planes[1].scrollRateY, 0.5);
    EXPECT_EQ(editor.planes[1].snapWidth, 24);
    EXPECT_EQ(editor.planes[1].snapHeight, 16);
    EXPECT_EQ(editor.visibleFlag[1], 0);
    EXPECT_FALSE(editor.reopenFlag[1]);
}

TEST_F(PlaneProperties, MaskOffsetAndSize) {
    // The cells hold 1 to 7 and never 0, so a 0 found after the map has grown can only be a filled
    // cell, not a copied one.
    std::vector<uint32_t> cells(32 * 32);
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = uint32_t(i % 7) + 1;
    }
    const int map = AddMap("level", 32, 32, cells);
    ASSERT_TRUE(OpenEditor(map));
    MapPlane& plane = editor.planes[0];
    PropertiesPageValues values = PropertiesPageOf(0);
    EXPECT_EQ(values.mask, "0xffffffff");
    EXPECT_EQ(values.width, "32");

    // A mask of 0 would hide all bits; the plane ends up with all of them on instead.
    values.mask = "0";
    ApplyPropertiesPage(0, values);
    EXPECT_EQ(plane.displayMask, 0xFFFFFFFFu);
    values.mask = "0xff";
    ApplyPropertiesPage(0, values);
    EXPECT_EQ(plane.displayMask, 0xFFu);

    // The nonzero pattern makes the reset to 0 visible once an offset is accepted below. With 8
    // blocks the highest offset is 7, so 8 brings up the box and valueOffset stays 0.
    editor.currentPattern = 5;
    values.offset = "8";  // the tileset has 8 blocks
    ApplyPropertiesPage(0, values);
    EXPECT_EQ(plane.valueOffset, 0);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: The selected pattern number is greater or equal "
                                       "to the total patterns number..."});
    values.offset = "3";
    ApplyPropertiesPage(0, values);
    EXPECT_EQ(plane.valueOffset, 3);
    EXPECT_EQ(editor.currentPattern, 0u);
    EXPECT_EQ(editor.window.title, "level* - Map editor");

    // Growing to 40 x 20 keeps the top 20 rows of the first 32 columns and zero-fills the rest.
    values.width = "40";
    values.height = "20";
    ApplyPropertiesPage(0, values);
    ASSERT_EQ(plane.widthCells, 40);
    ASSERT_EQ(plane.heightCells, 20);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 40; ++c) {
            // Rows lie one after another, so widening the map moves cells: row 1, column 0 goes
            // from index 32 to index 40. A copy that kept the old row length would fail from row 1
            // on.
            const uint32_t expected = c < 32 ? cells[size_t(r) * 32 + c] : 0;
            ASSERT_EQ(plane.cells[size_t(r) * 40 + c], expected) << r << "," << c;
        }
    }
    // The history keeps the resize: one snapshot more, of the new size.
    EXPECT_EQ(editor.undoHistory[0].position, 1);
    // A cell takes 4 bytes in a snapshot: 4096 for the map as opened plus 3200 after the resize.
    // The mask and offset changes have added no snapshot.
    EXPECT_EQ(editor.undoBytes, 32 * 32 * 4 + 40 * 20 * 4);
    // A size below 1 is not applied.
    values.width = std::string(1, '0');
    ApplyPropertiesPage(0, values);
    EXPECT_EQ(plane.widthCells, 40);
}

TEST(PlanePropertiesConditions, AreReadListedAndAddedOnce) {
    // An empty upper bound makes a range of one value. Input is hexadecimal with 0x and decimal
    // without, while ConditionLine writes hexadecimal without the prefix.
    std::optional<PlaneCondition> single = ReadCondition({"0x20", "", "0x5", true});
    ASSERT_TRUE(single);
    EXPECT_EQ(single->low, 0x20);
    EXPECT_EQ(single->high, 0x20);
    EXPECT_EQ(single->Replacement(), 5);
    EXPECT_EQ(ConditionLine(*single), "20-20 -> 5 (exact)");

    // Bounds in the wrong order are exchanged. The condition stores delta as low minus
    // replacement, 10 - 100 = -90, so the replacement is low minus delta, 10 + 90 = 100.
    std::optional<PlaneCondition> swapped = ReadCondition({"13", "10", "100", false});
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->low, 10);
    EXPECT_EQ(swapped->high, 13);
    EXPECT_EQ(swapped->delta, -90);
    // The space at the end is the one that stands before "(exact)"; it stays when the flag is off.
    EXPECT_EQ(ConditionLine(*swapped), "a-d -> 64 ");
    ConditionFields fields = ConditionFieldsOf(*swapped);
    EXPECT_EQ(fields.low, "0xa");
    EXPECT_EQ(fields.replacement, "0x64");

    // The low bound and the replacement are required; without either there is no condition.
    EXPECT_FALSE(ReadCondition({"", "3", "4", false}));
    EXPECT_FALSE(ReadCondition({"1", "3", "", false}));

    std::vector<PlaneCondition> list;
    EXPECT_TRUE(AddCondition(list, *swapped));
    EXPECT_FALSE(AddCondition(list, *swapped));
    // With the condition above already in the list, these MAX_CONDITIONS - 1 additions fill it.
    // The lows 100, 200 and so on keep them different, since an equal condition is refused.
    for (int k = 1; k < MAX_CONDITIONS; ++k) {
        ConditionFields other;
        other.low = std::to_string(k * 100);
        other.replacement = std::string(1, '1');
        EXPECT_TRUE(AddCondition(list, *ReadCondition(other)));
    }
    // This condition is not in the list yet, so it is the limit that refuses it, not the check for
    // duplicates.
    EXPECT_FALSE(AddCondition(list, *single));
    EXPECT_EQ(list.size(), size_t(MAX_CONDITIONS));
    ModifyCondition(list, 0, *single);
    EXPECT_EQ(list[0], *single);
    ModifyCondition(list, MAX_CONDITIONS, *swapped);  // no such line
    // Entry 0 is the one just modified, so once it is deleted another condition stands first. The
    // index -1 further down is ignored.
    DeleteCondition(list, 0);
    EXPECT_EQ(list.size(), size_t(MAX_CONDITIONS - 1));
    EXPECT_NE(list[0], *single);
    DeleteCondition(list, -1);
    EXPECT_EQ(list.size(), size_t(MAX_CONDITIONS - 1));
}

TEST(PlanePropertiesLinks, ChosenPlanesAreAppendedToTheText) {
    EXPECT_EQ(AppendLinkNumber("", 0), "1");
    // The plane is passed as an index from 0 but written as a number from 1, so 2 is appended as
    // 3. The comma is added only after existing text.
    EXPECT_EQ(AppendLinkNumber("1", 2), "1, 3");
}

TEST_F(PlaneProperties, TheViewPageStoresAZoomAboveZero) {
    const int map = AddMap("a", 1, 1, {0});
    ASSERT_TRUE(OpenEditor(map));
    ApplyViewPage("2.5", true);
    EXPECT_EQ(Settings.editor.Zoom, 2.5);
    EXPECT_EQ(Settings.editor.PreciseZoom, 1);
    EXPECT_EQ(editor.view.layoutZoom, 2.5);
    // The zoom and the flag are stored independently: 0 and -1 are turned down and 2.5 stays, yet
    // the false still reaches PreciseZoom.
    ApplyViewPage("0", false);
    ApplyViewPage("-1", false);
    EXPECT_EQ(Settings.editor.Zoom, 2.5);
    EXPECT_EQ(Settings.editor.PreciseZoom, 0);
}

TEST(PlanePropertiesAlpha, StoresNumbersCutTo255) {
    struct Case {
        const char* text;
        int32_t stored;
    } cases[] = {{"100", 100}, {"300", 255}, {"x", 7}, {"", 7}, {"0", 0}};
    for (const Case& c : cases) {
        // Starting from 7 tells text without a number, which leaves the target alone, from "0",
        // which is stored.
        int32_t target = 7;
        StoreAlphaText(c.text, target);
        EXPECT_EQ(target, c.stored) << c.text;
    }
}

// The plain rule: every 16 x 16 block b becomes the 8 x 8 blocks 4b, 4b + 1 (top row) and
// 4b + 2, 4b + 3 (bottom row).
TEST_F(PlaneProperties, RecuttingSixteenPixelBlocksIntoEightDoublesTheMap) {
    const std::vector<uint32_t> cells = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4};
    const int map = AddMap("level", 4, 3, cells);
    ASSERT_TRUE(OpenEditor(map));
    MapPlane& plane = editor.planes[0];
    // Written straight into the plane without PushUndo, so the only step the history gains is the
    // re-cut itself.
    editor.planes[0].cells[11] = 0x9999;  // not a block of the tileset: becomes 0
    ASSERT_TRUE(BlocksFormat(0, 8, 8));
    ASSERT_EQ(plane.widthCells, 8);
    ASSERT_EQ(plane.heightCells, 6);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            const uint32_t v = r * 4 + c == 11 ? 0 : cells[size_t(r) * 4 + c];
            // Block 3 at row 0, column 3 becomes tiles 12 and 13 at columns 6 and 7, with 14 and
            // 15 below them. The unknown block needs its own case: it gives four zeros, not tiles
            // 0 to 3 of block 0.
            const uint32_t base = r * 4 + c == 11 ? 0 : 4 * v;
            const uint32_t extra[2][2] = {{0, 1}, {2, 3}};
            for (int ty = 0; ty < 2; ++ty) {
                for (int tx = 0; tx < 2; ++tx) {
                    const uint32_t expected = r * 4 + c == 11 ? 0 : base + extra[ty][tx];
                    EXPECT_EQ(plane.cells[size_t(2 * r + ty) * 8 + size_t(2 * c + tx)], expected)
                        << r << "," << c;
                }
            }
        }
    }
    EXPECT_EQ(plane.blockCount, 32);
    EXPECT_EQ(plane.format.tileWidth, 8);
    EXPECT_EQ(plane.cellHeight, 8);
    // Kept in the history: the plane is modified until it is saved or the re-cut undone.
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    EXPECT_EQ(editor.undoHistory[0].position, 1);

    // And back: each 2 x 2 group's top-left tile gives the 16 x 16 block.
    ASSERT_TRUE(BlocksFormat(0, 16, 16));
    std::vector<uint32_t> back = cells;
    back[11] = 0;
    EXPECT_EQ(plane.cells, back);
    EXPECT_EQ(plane.blockCount, 8);
    EXPECT_FALSE(BlocksFormat(0, 12, 16));
    // A map narrower than one new block keeps its cells.
    ASSERT_TRUE(ResizePlane(0, 1, 3));
    EXPECT_FALSE(BlocksFormat(0, 32, 32));
    EXPECT_EQ(plane.widthCells, 1);
    EXPECT_EQ(plane.format.tileWidth, 16);
}

// Resizing, re-cutting, undoing and drawing in any order keep each plane's cells the size of the
// map and its history in step (run under the sanitizers, any stray access fails).
TEST_F(PlaneProperties, RandomResizesRecutsUndosAndFramesKeepThePlanesWhole) {
    const int a = AddMap("a", 6, 4, Numbered(6, 4, 8));
    const int b = AddMap("b", 3, 5, Numbered(3, 5, 8));
    ASSERT_TRUE(OpenEditor(a));
    ASSERT_EQ(OpenMapPlane(b), OPEN_DONE);
    LinkPlanes({0, 1});
    SetClientSize(kInitialClientWidth + 37, kInitialClientHeight + 11);
    Settings.editor.Grid = 1;
    Settings.maps.Transparency = 1;
    // The seed is fixed so that a failing step comes back on the next run.
    std::mt19937 random(3);
    for (int step = 0; step < 300; ++step) {
        const int plane = int(random() % 2);
        switch (random() % 5) {
            case 0:
                ResizePlane(plane, 1 + int(random() % 40), 1 + int(random() % 30));
                // The history must hold a snapshot of the new size even after it is cleared, since
                // the check below reads the one at the current position.
                ClearUndo(plane);
                break;
            case 1:
                // Each side is drawn separately from 8, 16, 32 and 64, so unequal sides and blocks
                // larger than the map can come up. The result is ignored because a refusal is a
                // valid outcome too.
                BlocksFormat(plane, 8 << (random() % 4), 8 << (random() % 4));
                break;
            case 2:
                Undo(plane);
                break;
            case 3:
                editor.planes[size_t(plane)]
                    .cells[random() % editor.planes[size_t(plane)].cells.size()] =
                    uint32_t(random() % 64);
                PushUndo(plane);
                break;
            default:
                SetActivePlane(plane);
                break;
        }
        editor.view.scrollX = int32_t(random() % 400);
        editor.view.scrollY = int32_t(random() % 400);
        // The scroll position is drawn without regard to the map's size, so it is clamped before
        // the frame draws from it.
        ClampScroll();
        EditorFrame(uint64_t(step) * 16, true);
        for (int p = 0; p < 2; ++p) {
            const MapPlane& record = editor.planes[size_t(p)];
            ASSERT_EQ(record.cells.size(), size_t(record.widthCells) * size_t(record.heightCells))
                << step;
            const UndoHistory& history = editor.undoHistory[size_t(p)];
            ASSERT_GE(history.position, 0) << step;
            // Snapshots are counted in bytes, 4 to a cell: a 6 x 4 map needs 96.
            ASSERT_EQ(history.snapshots[size_t(history.position)].size(), record.cells.size() * 4)
                << step;
        }
    }
}

TEST_F(PlaneProperties, MapsStatementsChangeTheIndexedPlane) {
    const int a = AddMap("a", 2, 2, {0, 0, 0, 0});
    const int b = AddMap("b", 2, 2, {0, 0, 0, 0});
    ASSERT_TRUE(OpenEditor(a));
    // maps[2] is planes[1], and without an index the statements reach planes[0] here. Adding the
    // unknown name opens no plane and shows no box. One grid value sets both spacings, one
    // scrollrate value sets X alone, and a rate of 0 keeps the old one.
    RunScriptFileText(
        "maps.add \"b\"\n"
        "maps.add \"nothing\"\n"
        "maps[2].grid 32\n"
        "maps.grid 8, 4\n"
        "maps[2].scrollrate 0.5\n"
        "maps.scrollrate 0, 0.25\n"
        "maps[2].addcondition 10, 13, 100\n"
        "maps[2].addcondition 10, 13, 100\n"
        "maps.addcondition 1, 2, 3=\n"
        "maps[2].emulgba = 0\n"
        "maps.visible = 0\n"
        "fonds.link 2, 7, 1, 2\n"
        "end\n\n\n");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    ASSERT_EQ(editor.planeCount, 2);
    EXPECT_EQ(editor.planeElement[1], b);
    EXPECT_EQ(editor.planes[1].snapWidth, 32);
    EXPECT_EQ(editor.planes[1].snapHeight, 32);
    EXPECT_EQ(editor.planes[0].snapWidth, 8);
    EXPECT_EQ(editor.planes[0].snapHeight, 4);
    EXPECT_EQ(editor.planes[1].scrollRateX, 0.5);
    EXPECT_EQ(editor.planes[1].scrollRateY, 1.0);
    EXPECT_EQ(editor.planes[0].scrollRateX, 1.0);
    EXPECT_EQ(editor.planes[0].scrollRateY, 0.25);
    // The repeated statement adds no second entry. In the other condition the delta is 1 - 3 = -2,
    // and the = after the 3 sets the exact flag.
    EXPECT_EQ(editor.planeConditions[1], (std::vector<PlaneCondition>{{10, 13, -90, 0}}));
    EXPECT_EQ(editor.planeConditions[0], (std::vector<PlaneCondition>{{1, 2, -2, 1}}));
    EXPECT_FALSE(editor.planes[1].gbaBits);  // text maps open with it on
    EXPECT_TRUE(editor.planes[0].gbaBits);
    EXPECT_EQ(editor.visibleFlag[0], 0);
    EXPECT_EQ(editor.visibleFlag[1], 1);
    // Of 2, 7, 1, 2 the link keeps 2 and 1: no plane 7 is open and the second 2 is a repeat. Both
    // planes then report the same text.
    EXPECT_EQ(LinksText(0), "2, 1");
    EXPECT_EQ(LinksText(1), "2, 1");

    // Maps.Add into an existing slot replaces its plane; maps.reset closes every plane.
    const int c = AddMap("c", 3, 1, {1, 2, 3});
    RunScriptFileText("maps.add \"c\", 2\nend\n\n\n");
    EXPECT_EQ(editor.planeCount, 2);
    EXPECT_EQ(editor.planeElement[1], c);
    EXPECT_EQ(editor.planes[1].cells, (std::vector<uint32_t>{1, 2, 3}));
    // A modified plane is asked about before it is replaced: Cancel keeps it.
    const int d = AddMap("d", 1, 1, {5});
    editor.planes[1].cells[0] = 7;
    PushUndo(1);
    TestHost().answers = {MsgAnswer::Cancel};
    RunScriptFileText("maps.add \"d\", 2\nend\n\n\n");
    EXPECT_EQ(editor.planeElement[1], c);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "Question: The file c has been modified. Do you want to save the changes?"});
    TestHost().answers = {MsgAnswer::Yes};
    RunScriptFileText("maps.add \"d\", 2\nend\n\n\n");
    EXPECT_EQ(editor.planeElement[1], d);
    EXPECT_NE(folder.Read("c.map.c").find("0x0007"), std::string::npos);
    RunScriptFileText("maps.add \"c\", 2\nend\n\n\n");
    // The map is read from its file again, so the 7 saved by the Yes above stands where 1 was.
    EXPECT_EQ(editor.planes[1].cells, (std::vector<uint32_t>{7, 2, 3}));
    // An element shown by another plane is not opened a second time.
    RunScriptFileText("maps.add \"c\", 1\nend\n\n\n");
    EXPECT_EQ(editor.planeElement[0], a);
    RunScriptFileText("maps.reset\nend\n\n\n");
    EXPECT_EQ(editor.planeCount, 0);
    // Closing the planes must also give back the bytes counted for their snapshots.
    EXPECT_EQ(editor.undoBytes, 0);
}
TEST_F(PlaneProperties, EditorMoveAsksForASizeAPlaceOrTheMaximisedWindow) {
    const int map = AddMap("a", 1, 1, {0});
    ASSERT_TRUE(OpenEditor(map));
    struct Case {
        const char* statement;
        bool requested, positioned, maximised;
        int32_t width, left;
    } cases[] = {
        {"editor.move 640, 480", true, false, false, 640, 0},
        {"editor.move 640, 480, 20, 30", true, true, false, 640, 20},
        {"editor.move 800, 600, 5, 6, true", true, true, true, 800, 5},
        {"editor.move 800", false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a request left by the one before cannot pass for this
        // one's.
        editor.requestedGeometry = WindowGeometry{};
        RunScriptFileText(std::string(c.statement) + "\nend\n\n\n");
        EXPECT_EQ(editor.requestedGeometry.requested, c.requested) << c.statement;
        EXPECT_EQ(editor.requestedGeometry.positioned, c.positioned) << c.statement;
        EXPECT_EQ(editor.requestedGeometry.maximised, c.maximised) << c.statement;
        EXPECT_EQ(editor.requestedGeometry.width, c.width) << c.statement;
        EXPECT_EQ(editor.requestedGeometry.left, c.left) << c.statement;
    }
}
}  // namespace
