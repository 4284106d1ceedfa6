/*
 * Checks the life of an editor document through the editor's public calls: opening planes, editing
 * cells, undo and redo, linking, saving and closing. Most tests put small maps on disk with the
 * fixture, open one with OpenEditor, change cells directly and push a snapshot, then compare the
 * shared editor state (planes, undoHistory, undoBytes, window flags and title) with values worked
 * out by hand. Snapshots are taken after a change, so the history starts with the state as opened.
 * Message boxes are answered in advance through TestHost().answers and read back through BoxLines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "base/settings.h"
#include "base/text_values.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/plane_properties.h"
#include "formats/object_list.h"
#include "support/object_lists.h"

namespace {
using Document = EditorTest;

// One edit as the tools make it: a cell changes, then a snapshot is pushed.
void Edit(int plane, size_t cell, uint32_t value) {
    // The cell must change before the push, because the snapshot records the plane as it is now.
    // Pushed first, it would hold the old value, and a redo could not bring the edit back.
    CurrentEditor().planes[size_t(plane)].cells[cell] = value;
    PushUndo(plane);
}

TEST_F(Document, OpeningLoadsThePlaneOnceAndNamesIt) {
    const int map = AddMap("level", 5, 3, Numbered(5, 3, 8));
    ASSERT_TRUE(OpenEditor(map));
    ASSERT_EQ(editor.planeCount, 1);
    const MapPlane& plane = editor.planes[0];
    EXPECT_EQ(plane.widthCells, 5);
    EXPECT_EQ(plane.heightCells, 3);
    // AddMap leaves the convert settings at 8 x 8, so a size of 16 can only come from what was
    // read with the map.
    EXPECT_EQ(plane.format.tileWidth, 16);
    EXPECT_EQ(plane.cellHeight, 16);
    EXPECT_EQ(plane.snapWidth, 16);
    EXPECT_EQ(plane.blockCount, 8);
    EXPECT_EQ(plane.cells, Numbered(5, 3, 8));
    EXPECT_EQ(plane.format.mapType, MAP_TYPE_16);
    EXPECT_EQ(editor.window.title, "level - Map editor");
    // Opening already stores one snapshot: 15 cells of 4 bytes make 60. It is the state that the
    // first undo goes back to.
    EXPECT_EQ(editor.undoBytes, 5 * 3 * 4);
    EXPECT_EQ(editor.messages.Lines().back().text, "Map opened: level");

    EXPECT_EQ(OpenMapPlane(map), OPEN_ALREADY_OPEN);
    EXPECT_EQ(editor.planeCount, 1);
}

TEST_F(Document, BlocksTheEditorCannotShowAreRefused) {
    // The tiles are read as 8 x 8; the map asks for blocks of 24 x 24.
    WriteTileset("wide", 8, 8, 18);
    // AddMap takes its block size from these members, so the map is written for 24 x 24 blocks
    // over 8 x 8 tiles. Such a block takes 9 tiles, so the 18 tiles make two blocks and cells 0
    // and 1 both name one.
    tileWidth = tileHeight = 24;
    const int map = AddMap("wide", 2, 2, {0, 1, 1, 0});
    EXPECT_FALSE(OpenEditor(map));
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "Oops!: Your map format is not useable on the editor. The tile format must be "
                  "one of these values: 8, 16, 32, 64.\nSorry, but you cannot open this file "
                  "here."});
}

TEST_F(Document, ThreeEditsAndThreeUndosLeaveTheTitleUnmodified) {
    const int map = AddMap("level", 4, 4, Numbered(4, 4, 8));
    ASSERT_TRUE(OpenEditor(map));
    // Cell k starts with the value k, so writing 7 to cells 1, 2 and 3 is a real change each time
    // and each undo has something to restore.
    for (uint32_t k = 1; k <= 3; ++k) {
        Edit(0, k, 7);
        EXPECT_EQ(editor.window.title, "level* - Map editor");
        EXPECT_TRUE(editor.window.undoEnabled);
        EXPECT_FALSE(editor.window.redoEnabled);
    }
    // The opening snapshot plus three edits, each 16 cells of 4 bytes.
    EXPECT_EQ(editor.undoBytes, 4 * 64);
    for (int k = 0; k < 3; ++k) {
        UndoLinked();
    }
    EXPECT_EQ(editor.planes[0].cells, Numbered(4, 4, 8));
    EXPECT_EQ(editor.window.title, "level - Map editor");
    EXPECT_FALSE(editor.window.undoEnabled);
    EXPECT_TRUE(editor.window.redoEnabled);
    // Nothing before the first snapshot.
    UndoLinked();
    EXPECT_EQ(editor.undoHistory[0].position, 0);

    // One redo from the opened state reaches the first edit only: cell 1 is 7 again while cell 2
    // still has its original 2.
    RedoLinked();
    EXPECT_EQ(editor.planes[0].cells[1], 7u);
    EXPECT_EQ(editor.planes[0].cells[2], 2u);
    EXPECT_EQ(editor.window.title, "level* - Map editor");
    // A new edit after an undo discards what could have been redone, and its bytes.
    Edit(0, 9, 1);
    // After the redo the position is 1 of 0 to 3. The new edit drops states 2 and 3 and becomes
    // the new state 2, so three snapshots of 64 bytes remain.
    EXPECT_EQ(editor.undoHistory[0].last, 2);
    EXPECT_EQ(editor.undoBytes, 3 * 64);
    EXPECT_FALSE(editor.window.redoEnabled);
}

TEST_F(Document, TheOldestSnapshotGoesAtTheMemoryLimitAndThePlaneStaysModified) {
    const int map = AddMap("level", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(map));
    editor.undoLimit = 3 * 16;  // three snapshots of this map
    Edit(0, 0, 5);
    Edit(0, 0, 6);
    // The opening state and two edits fill the 48 bytes exactly. The second edit was pushed with
    // 32 bytes held, still under the limit, so nothing had to go yet.
    EXPECT_FALSE(editor.undoHistory[0].dirty);
    Edit(0, 0, 7);  // the limit is reached: the first snapshot goes
    EXPECT_TRUE(editor.undoHistory[0].dirty);
    EXPECT_EQ(editor.undoHistory[0].snapshots.size(), 3u);
    EXPECT_EQ(editor.undoBytes, 3 * 16);
    // The history now holds the states with 5, 6 and 7 in the cell. Two undos walk from 7 to 5 and
    // the third has nowhere to go, since the opened state has been dropped.
    UndoLinked();
    UndoLinked();
    UndoLinked();
    // The oldest reachable state is the first edit; the title keeps its mark until a save.
    EXPECT_EQ(editor.planes[0].cells[0], 5u);
    EXPECT_EQ(editor.window.title, "level* - Map editor");
    // Position 0 no longer stands for the file's contents once a snapshot was dropped, so only a
    // save may take the mark off the title.
    ASSERT_TRUE(SavePlane(0));
    EXPECT_EQ(editor.window.title, "level - Map editor");
}

TEST_F(Document, AHistoryHoldsAtMostOneHundredThousandAndOneSnapshots) {
    const int map = AddMap("tiny", 1, 1, {0});
    ASSERT_TRUE(OpenEditor(map));
    // The cell is not touched between pushes, and each push still counts: equal states are not
    // merged. With the opening snapshot, 100000 pushes give 100001 entries of 4 bytes, and the
    // next push must drop the oldest one to keep that count.
    for (int k = 0; k < 100000; ++k) {
        PushUndo(0);
    }
    EXPECT_EQ(editor.undoHistory[0].snapshots.size(), 100001u);
    EXPECT_FALSE(editor.undoHistory[0].dirty);
    PushUndo(0);
    EXPECT_EQ(editor.undoHistory[0].snapshots.size(), 100001u);
    EXPECT_TRUE(editor.undoHistory[0].dirty);
    EXPECT_EQ(editor.undoBytes, 100001 * 4);
}

// The history against a plain list of states: edits discard what could be redone, the oldest
// state goes once the memory limit is reached, undo and redo walk the list.
TEST_F(Document, RandomEditsUndosAndRedosFollowAPlainListOfStates) {
    const int map = AddMap("level", 3, 2, Numbered(3, 2, 8));
    ASSERT_TRUE(OpenEditor(map));
    const int64_t snapshot = 3 * 2 * 4;
    editor.undoLimit = 6 * snapshot;
    // The model starts with the opened state, as the real history does, so position means the same
    // index in both.
    std::vector<std::vector<uint32_t>> states = {editor.planes[0].cells};
    size_t position = 0;
    bool dropped = false;
    // The fixed seed gives the same sequence on each run, so the step number printed on failure
    // can be reproduced.
    std::mt19937 random(77);
    for (int step = 0; step < 2000; ++step) {
        const int action = int(random() % 3);
        if (action == 0) {
            // The value drawn may equal the one already there. The model adds a state all the
            // same, as PushUndo does.
            editor.planes[0].cells[random() % 6] = random() % 8;
            // The limit counts what the history holds, the states that could be redone too.
            if (int64_t(states.size()) * snapshot >= editor.undoLimit && position > 1) {
                // Example with six states held, which is the limit: at position 5 the oldest goes,
                // five remain, and the push brings them back to six. At position 0 the erase would
                // remove the current state itself, and at position 1 the state just before it, so
                // there the model only cuts the redo states.
                states.erase(states.begin());
                // Every index shifts down by one after the erase, so the position follows to keep
                // naming the same state.
                --position;
                dropped = true;
            }
            // This comes after the limit test because that test counts the redo states as well.
            // Cutting them first would let an edit pass without dropping the oldest state and the
            // model would part from the editor.
            states.resize(position + 1);
            states.push_back(editor.planes[0].cells);
            ++position;
            PushUndo(0);
        } else if (action == 1) {
            position -= position > 0 ? 1 : 0;
            Undo(0);
        } else {
            position += position + 1 < states.size() ? 1 : 0;
            Redo(0);
        }
        ASSERT_EQ(editor.planes[0].cells, states[position]) << step;
        ASSERT_EQ(editor.undoHistory[0].position, int32_t(position)) << step;
        ASSERT_EQ(editor.undoBytes, int64_t(editor.undoHistory[0].snapshots.size()) * snapshot);
        ASSERT_EQ(editor.window.undoEnabled, position > 0) << step;
        ASSERT_EQ(editor.window.redoEnabled, position + 1 < states.size()) << step;
        // No save happens in this loop, so once a state has been dropped the flag has to stay set
        // to the end.
        ASSERT_EQ(editor.undoHistory[0].dirty, dropped) << step;
    }
}

// Units grow by 1024 but change when the number reaches 1000: 1024000 bytes are 1000 ko and show
// as 0.98 Mo. Below 10 there are two decimals, below 100 one, then none. Decimals round, so 10239
// bytes give 10.00, while whole numbers are cut, so 1023999 bytes give 999.
TEST(DocumentMemoryText, FollowsTheTableOfSizes) {
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Mem: 0.00 ko"},          {512, "Mem: 0.50 ko"},       {10239, "Mem: 10.00 ko"},
        {10240, "Mem: 10.0 ko"},      {102399, "Mem: 100.0 ko"},   {102400, "Mem: 100 ko"},
        {1023999, "Mem: 999 ko"},     {1024000, "Mem: 0.98 Mo"},   {10485760, "Mem: 10.0 Mo"},
        {104857600, "Mem: 100 Mo"},   {1048575999, "Mem: 999 Mo"}, {1048576000, "Mem: 0.98 Go"},
        {5368709120, "Mem: 5.00 Go"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryText(c.bytes), c.text) << c.bytes;
    }
}

TEST_F(Document, LinkedPlanesAreEditedUndoneAndSavedTogetherAndAskedAboutOnce) {
    const int first = AddMap("ground", 3, 2, Numbered(3, 2, 8));
    const int second = AddMap("decor", 3, 2, std::vector<uint32_t>(6, 1));
    const int third = AddMap("sky", 3, 2, std::vector<uint32_t>(6, 2));
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(OpenMapPlane(second), OPEN_DONE);
    ASSERT_EQ(OpenMapPlane(third), OPEN_DONE);
    // Index 7 is not open and 1 is given twice. Both extras are expected to be ignored, leaving
    // planes 0 and 1 linked. LinksText counts from 1, LinkedPlanes from 0.
    LinkPlanes({0, 1, 7, 1});
    EXPECT_EQ(LinksText(0), "1, 2");
    EXPECT_EQ(LinksText(2), "3");
    EXPECT_EQ(LinkedPlanes(1, EDIT_LINKS), (std::vector<int>{0, 1}));

    editor.planes[0].cells[0] = 5;
    editor.planes[1].cells[0] = 5;
    editor.planes[2].cells[0] = 5;
    PushUndoLinked();
    PushUndo(2);
    UndoLinked();
    EXPECT_EQ(editor.planes[0].cells[0], 0u);
    EXPECT_EQ(editor.planes[1].cells[0], 1u);
    EXPECT_EQ(editor.planes[2].cells[0], 5u);  // not linked to the active plane
    // The redo matters for the closing below: after the undo the two linked planes are back at
    // their opened state and would raise no question.
    RedoLinked();

    // One question for the two linked planes, one for the third.
    TestHost().answers = {MsgAnswer::Yes, MsgAnswer::No};
    ASSERT_TRUE(CloseEditor());
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Question: The file ground has been modified. Do you want to save the changes?",
                  "Question: The file sky has been modified. Do you want to save the changes?"}));
    EXPECT_FALSE(editor.open);

    // The state script reopens the three planes; the saved ones read back with their edit, the
    // refused one as it was.
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(editor.planeCount, 3);
    EXPECT_EQ(LinksText(1), "1, 2");
    EXPECT_EQ(editor.planes[0].cells[0], 5u);
    EXPECT_EQ(editor.planes[1].cells[0], 5u);
    EXPECT_EQ(editor.planes[2].cells[0], 2u);
}

TEST_F(Document, CancelKeepsTheEditorOpen) {
    const int map = AddMap("level", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(map));
    Edit(0, 0, 3);
    TestHost().answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(CloseEditor());
    EXPECT_TRUE(editor.open);
    EXPECT_EQ(editor.planeCount, 1);
}

TEST_F(Document, AFailedSaveLeavesThePlaneModifiedAndTheEditorOpen) {
    std::filesystem::create_directory("maps");
    Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
    const int map = AddMap("level", 2, 2, {0, 1, 2, 3});
    // The map is written in the scratch folder first, then the project entry and the file are both
    // moved under maps. This has to be done before opening, so that the editor reads and later
    // saves the path that is about to break.
    Project[map].file = "maps/level.map.c";
    std::filesystem::rename("level.map.c", "maps/level.map.c");
    ASSERT_TRUE(OpenEditor(map));
    Edit(0, 0, 3);
    // The folder becomes a file: nothing can be written there any more.
    std::filesystem::remove_all("maps");
    folder.Write("maps", "not a folder");
    // Boxes are cleared so that the first one found afterwards comes from the failed save.
    TestHost().boxes.clear();

    EXPECT_FALSE(SavePlane(0));
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    EXPECT_EQ(editor.window.title, "level* - Map editor");
    ASSERT_FALSE(TestHost().boxes.empty());
    EXPECT_EQ(TestHost().boxes[0].title, "Error");

    // Answering Yes makes closing try the same save again. Its failure must stop the close, or the
    // edit in memory would be lost.
    TestHost().answers = {MsgAnswer::Yes};
    EXPECT_FALSE(CloseEditor());
    EXPECT_TRUE(editor.open);
    EXPECT_EQ(editor.planes[0].cells[0], 3u);
}

TEST_F(Document, SavingRunsTheSaveEventAndOpeningTheCompanionScriptAndOpenEvent) {
    folder.Write("global.spt",
                 "onopen level:\r\n  maps.alphagfx = 77\r\n  end\r\n"
                 "onsave level:\r\n  maps.alphahex = 55\r\n  end\r\n");
    Settings.project.Script = "global.spt";
    const int map = AddMap("level", 2, 2, {0, 1, 2, 3});
    // This script lies beside level.map.c and sets the grid. Maps[1] is plane 0 here, as the
    // scripts count planes from 1.
    folder.Write("level.map.spt", "    Maps[1].Grid 32, 8\r\n    End\r\n\r\n\r\n\r\n");
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(editor.planes[0].snapWidth, 32);
    EXPECT_EQ(editor.planes[0].snapHeight, 8);
    EXPECT_EQ(Settings.maps.AlphaGfx, 77);
    // Shows that opening did not run the save event. Without this check, the 55 found after
    // SavePlane would prove nothing.
    EXPECT_NE(Settings.maps.AlphaHex, 55);
    ASSERT_TRUE(SavePlane(0));
    EXPECT_EQ(Settings.maps.AlphaHex, 55);
    EXPECT_EQ(editor.messages.Lines().back().text, "Map saved: level");
}

TEST_F(Document, SwitchingPlanesResetsTheOldCellSizeAndIgnoresPlanesNotOpen) {
    const int first = AddMap("ground", 2, 2, {0, 1, 2, 3});
    WriteTileset("small", 8, 8, 4);
    const int second = AddMap("decor", 4, 4, Numbered(4, 4, 4));
    // Each plane keeps its own format: opening and switching planes leave the window's colour
    // mode alone.
    Platforms.currentMode = GBA_MODE_32BIT;
    ASSERT_TRUE(OpenEditor(first));
    ASSERT_EQ(OpenMapPlane(second), OPEN_DONE);
    editor.planes[0].cellWidth = editor.planes[0].cellHeight = 16;
    // Plane 1 is edited while plane 0 is active. The title and undo button take up its state when
    // it is made active.
    Edit(1, 0, 2);
    SetActivePlane(5);
    EXPECT_EQ(editor.activePlane, 0);
    SetActivePlane(1);
    EXPECT_EQ(editor.activePlane, 1);
    EXPECT_EQ(editor.Active().format.colourMode, GBA_MODE_8BIT);
    EXPECT_EQ(Platforms.currentMode, GBA_MODE_32BIT);
    EXPECT_EQ(editor.window.title, "decor* - Map editor");
    EXPECT_TRUE(editor.window.undoEnabled);
    EXPECT_EQ(editor.planes[1].format.tileWidth, 8);
    // In hex mode the plane made active takes the 16 x 16 cells the digits need.
    Settings.modehexa.Enabled = 1;
    SetActivePlane(0);
    EXPECT_EQ(editor.planes[0].cellWidth, 16);
    // The plane left behind goes back to its own 8 x 8 cells, so the hex size stays with the
    // active plane.
    EXPECT_EQ(editor.planes[1].cellWidth, 8);
    SetActivePlane(1);
    EXPECT_EQ(editor.planes[1].cellHeight, 16);
}

TEST_F(Document, ListPlanesOpenUndoAndSaveTheirObjects) {
    const int listElement = AddEnemiesList(tilesetFile, {{16, 32, 1}, {48, 0, 2}});
    ASSERT_GE(listElement, 0);
    const int map = AddMap("level", 4, 4, Numbered(4, 4, 8));

    ASSERT_TRUE(OpenEditor(map));
    ASSERT_EQ(OpenMapPlane(listElement), OPEN_DONE);
    MapPlane& plane = editor.planes[1];
    ASSERT_TRUE(plane.IsList());
    EXPECT_EQ(plane.list.count, 2);
    EXPECT_EQ(plane.format.tileWidth, 16);
    EXPECT_EQ(plane.blockCount, 8);
    EXPECT_EQ(editor.messages.Lines().back().text, "List opened: enemies");

    ASSERT_TRUE(AddListObject(plane.list, 0, 0, 3));
    PushUndo(1);
    // The map's opening snapshot takes 64 bytes. The list has two, as opened and after the new
    // object, each counted as its records plus 12 bytes.
    EXPECT_EQ(editor.undoBytes, 4 * 4 * 4 + 2 * int64_t(12 + plane.list.records.size()));
    Undo(1);
    EXPECT_EQ(plane.list.count, 2);
    Redo(1);
    EXPECT_EQ(plane.list.count, 3);
    EXPECT_EQ(RecordInt(plane.list.Record(2), 8), 3);

    ASSERT_TRUE(SavePlane(1));
    EXPECT_EQ(editor.messages.Lines().back().text, "List saved: enemies");
    EXPECT_FALSE(editor.undoHistory[1].Modified());
    const std::optional<ObjectList> reread = ReadListFile(Project[listElement]);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(reread->count, 3);
}

TEST_F(Document, TheBackgroundLimitIsTwentyPlanes) {
    std::vector<int> maps;
    // The loop runs to MAX_PLANES inclusive to make one map more than fits. OpenEditor takes the
    // first place, the next loop fills the rest, and the last map is the one refused.
    for (int k = 0; k <= MAX_PLANES; ++k) {
        std::string name = "m";
        name += std::to_string(k);
        maps.push_back(AddMap(name, 1, 1, {0}));
    }
    ASSERT_TRUE(OpenEditor(maps[0]));
    for (int k = 1; k < MAX_PLANES; ++k) {
        ASSERT_EQ(AddBackground(maps[size_t(k)]), OPEN_DONE);
    }
    TestHost().boxes.clear();
    EXPECT_EQ(AddBackground(maps[MAX_PLANES]), OPEN_FAILED);
    EXPECT_EQ(editor.planeCount, MAX_PLANES);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: The background limit is reached!"});
}
}  // namespace
