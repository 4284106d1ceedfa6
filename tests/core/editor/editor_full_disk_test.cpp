// The editor's writes on a disk that is full or has become read-only: the element file and the
// companion script keep their old bytes, the person is told which file and why, and the planes
// stay modified in an editor that stays open, so that nothing is lost and the save can be tried
// again once there is room.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/editor/editor_fixture.h"
#include "core/formats/script_file_runner.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/session_script.h"
#include "formats/object_list.h"
#include "support/object_lists.h"
#include "support/small_disk.h"

namespace {
class EditorFullDisk : public EditorTest, public testing::WithParamInterface<DiskFault> {
  protected:
    void SetUp() override {
        if (!disk.mounted()) {
            GTEST_SKIP() << "this machine does not let the tests mount a small file system";
        }
        std::filesystem::current_path(disk.path());
        WriteTileset("tiles", 16, 16, 8);
    }

    // The project's "level" map (4 x 4) and "enemies" list, the editor open on the map with the
    // list as its second plane, and both planes edited.
    void OpenEditedPlanes() {
        const int listElement = AddEnemiesList(tilesetFile, {{16, 32, 1}});
        ASSERT_GE(listElement, 0);
        const int map = AddMap("level", 4, 4, Numbered(4, 4, 8));
        ASSERT_TRUE(OpenEditor(map));
        ASSERT_EQ(OpenMapPlane(listElement), OPEN_DONE);
        editor.planes[0].cells[5] = 7;
        PushUndo(0);
        ASSERT_TRUE(AddListObject(editor.planes[1].list, 48, 0, 2));
        PushUndo(1);
    }

    std::string Bytes(const std::string& file) const { return folder.Read("disk/" + file); }

    SmallDisk disk{folder / "disk", 512 * 1024};
};

TEST_P(EditorFullDisk, AMapOrListPlaneThatCannotBeSavedKeepsItsFileAndItsChanges) {
    OpenEditedPlanes();
    struct Case {
        int plane;
        const char* file;
        const char* savedMessage;
    };
    for (const Case c : {Case{0, "level.map.c", "Map saved: level"},
                         Case{1, "enemies.lst.c", "List saved: enemies"}}) {
        SCOPED_TRACE(c.file);
        SetActivePlane(c.plane);
        const std::string old = Bytes(c.file);
        ASSERT_TRUE(disk.Cause(GetParam()));
        TestHost().boxes.clear();

        EXPECT_FALSE(SavePlane(c.plane));
        EXPECT_EQ(Bytes(c.file), old);
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{UnableToSaveLine(c.file, GetParam())});
        EXPECT_TRUE(editor.undoHistory[size_t(c.plane)].Modified());
        EXPECT_NE(editor.window.title.find("* - Map editor"), std::string::npos);
        EXPECT_EQ(TemporaryFilesIn(disk.path()), 0);

        // Once there is room again the same save goes through.
        disk.Clear();
        EXPECT_TRUE(SavePlane(c.plane));
        EXPECT_NE(Bytes(c.file), old);
        EXPECT_FALSE(editor.undoHistory[size_t(c.plane)].Modified());
        EXPECT_EQ(editor.messages.Lines().back().text, c.savedMessage);
    }
}

TEST_P(EditorFullDisk, ClosingWithAFailedSaveKeepsTheEditorOpenWithEveryPlane) {
    OpenEditedPlanes();
    const std::string oldMap = Bytes("level.map.c"), oldList = Bytes("enemies.lst.c");
    ASSERT_TRUE(disk.Cause(GetParam()));
    TestHost().boxes.clear();
    TestHost().answers = {MsgAnswer::Yes};

    EXPECT_FALSE(CloseEditor());
    EXPECT_TRUE(editor.open);
    ASSERT_EQ(editor.planeCount, 2);
    EXPECT_EQ(editor.planes[0].cells[5], 7u);
    EXPECT_EQ(editor.planes[1].list.count, 2);
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    EXPECT_TRUE(editor.undoHistory[1].Modified());
    EXPECT_EQ(Bytes("level.map.c"), oldMap);
    EXPECT_EQ(Bytes("enemies.lst.c"), oldList);
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().BoxLines()[1], UnableToSaveLine("level.map.c", GetParam()));
}

TEST_P(EditorFullDisk, AScriptThatReplacesAPlaneWhoseSaveFailsLeavesItInPlace) {
    OpenEditedPlanes();
    const int other = AddMap("other", 2, 2, {1, 2, 3, 4});
    const std::string old = Bytes("level.map.c");
    ASSERT_TRUE(disk.Cause(GetParam()));
    TestHost().boxes.clear();
    TestHost().answers = {MsgAnswer::Yes};

    RunScriptFileText("maps.add \"other\", 1\nend\n\n\n");
    EXPECT_NE(editor.planeElement[0], other);
    EXPECT_EQ(editor.planes[0].cells[5], 7u);
    EXPECT_TRUE(editor.undoHistory[0].Modified());
    EXPECT_EQ(Bytes("level.map.c"), old);
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Question: The file level has been modified. Do you want to save the changes?",
                  UnableToSaveLine("level.map.c", GetParam())}));
}

TEST_P(EditorFullDisk, TheCompanionScriptThatCannotBeWrittenKeepsItsOldText) {
    OpenEditedPlanes();
    ASSERT_TRUE(WriteSessionScript());
    const std::string old = Bytes("level.map.spt");
    ASSERT_FALSE(old.empty());
    Settings.editor.Zoom = 3.0;  // the script would now say something else
    ASSERT_TRUE(disk.Cause(GetParam()));
    TestHost().boxes.clear();

    EXPECT_FALSE(WriteSessionScript());
    EXPECT_EQ(Bytes("level.map.spt"), old);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{UnableToSaveLine("level.map.spt", GetParam())});
    EXPECT_EQ(TemporaryFilesIn(disk.path()), 0);

    // Ctrl+S under the fault: neither plane file nor the script changes, and each says why.
    TestHost().boxes.clear();
    SetActivePlane(0);
    EXPECT_FALSE(SaveLinked());
    EXPECT_EQ(Bytes("level.map.spt"), old);
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{UnableToSaveLine("level.map.c", GetParam()),
                                        UnableToSaveLine("level.map.spt", GetParam())}));
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorFullDisk,
                         testing::Values(DiskFault::Full, DiskFault::ReadOnly), DiskFaultName());
}  // namespace
