#include "editor/list_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editing_tools.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "editor/editor_undo.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "memory_planes.h"
#include "support/object_lists.h"
#include "support/recording_host.h"

namespace {
constexpr int32_t kLeft = 0, kRight = 1;

// Left press and release at the same point.
void Click(int32_t x, int32_t y, bool ctrl = false) {
    ListButtonDown(kLeft, x, y, ctrl, false);
    ListButtonUp(kLeft, x, y, ctrl, false);
}

void Drag(int32_t button, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool ctrl = false,
          bool shift = false) {
    ListButtonDown(button, x1, y1, ctrl, shift);
    ListMouseMove(x2, y2, shift);
    ListButtonUp(button, x2, y2, ctrl, shift);
}

std::vector<std::string> Objects(int plane) {
    std::vector<std::string> objects;
    for (int32_t i = 0; i < CurrentEditor().planes[size_t(plane)].list.count; ++i) {
        objects.push_back(std::to_string(ObjectXOf(plane, i)) + "," +
                          std::to_string(ObjectYOf(plane, i)) + ":" +
                          std::to_string(ObjectValueOf(plane, i)));
    }
    return objects;
}
}  // namespace

TEST(ListEditing, OfTwoOverlappingObjectsAClickTakesTheOneAddedLast) {
    int plane = AddMemoryListPlane(20, 20, 16);
    AddObject(plane, 10, 10, 1);
    AddObject(plane, 20, 20, 2);
    struct Case {
        int32_t x, y, hit;
    } cases[] = {
        {22, 22, 1}, {12, 12, 0}, {25, 25, 1}, {35, 35, 1}, {36, 20, -1}, {9, 10, -1}, {0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitObject(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    Click(22, 22);
    EXPECT_EQ(CurrentEditor().selection.currentObject, 1);
}

TEST(ListEditing, DraggingPastTheLeftEdgeStopsAtZeroAndSnapsUnlessShiftIsHeld) {
    int plane = AddMemoryListPlane(10, 10, 16);
    AddObject(plane, 32, 48, 5);
    // Grabbed 4 pixels into the object, dropped 40 pixels further left than the edge allows.
    Drag(kLeft, 36, 52, -40, 52);
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"0,48:5"});
    // Snapped: (p + 8) rounded down to a multiple of 16; 23 gives 16 and 57 gives 64.
    Drag(kLeft, 4, 52, 4 + 23, 52 + 9);
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"16,64:5"});
    // With Shift it keeps the exact pixel position.
    Drag(kLeft, 20, 68, 20 + 23, 68 + 9, false, true);
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"39,73:5"});
    // Past the right and bottom edges: the extent (160 pixels) less one cell.
    Drag(kLeft, 40, 75, 400, 400);
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"144,144:5"});
    // A press that moves less than 4 pixels is a click: nothing moves.
    Drag(kLeft, 150, 150, 147, 147);
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"144,144:5"});
}

TEST(ListEditing, MovingASelectionMovesEverySelectedObject) {
    int plane = AddMemoryListPlane(20, 20, 8);
    AddObject(plane, 8, 8, 1);
    AddObject(plane, 24, 8, 2);
    AddObject(plane, 40, 8, 3);
    Click(9, 9);
    Click(25, 9, true);  // the first Ctrl-click makes a selection of both
    EXPECT_EQ(CurrentEditor().selection.selectedObjects, (std::vector<int32_t>{0, 1}));
    Drag(kLeft, 26, 10, 26 + 16, 10 + 8);
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"24,16:1", "40,16:2", "40,8:3"}));
    // Ctrl-click on a selected object takes it out.
    Click(25 + 16, 17, true);
    EXPECT_EQ(CurrentEditor().selection.selectedObjects, (std::vector<int32_t>{0}));
}

TEST(ListEditing, PastingTenObjectsWhereFourFitAddsFourAndSaysSoOnce) {
    Settings.system.maxObjects = 6;
    int plane = AddMemoryListPlane(64, 64, 8, "enemies");
    for (int32_t i = 0; i < 10; ++i) {
        AddObject(plane, 8 * i + 16, 24, i);
    }
    CurrentEditor().selection.selectedObjects = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ListCopy();
    EXPECT_EQ(CurrentEditor().objectClipboard.count, 10);
    // Keep two objects: room for four more.
    CurrentEditor().selection.selectedObjects = {2, 3, 4, 5, 6, 7, 8, 9};
    ListDelete();
    ASSERT_EQ(CurrentEditor().planes[size_t(plane)].list.count, 2);
    CurrentEditor().view.scrollX = 40;
    CurrentEditor().view.scrollY = 8;
    ListPaste();
    // The group's top-left lands at the scroll offset: x 16 -> 40, y 24 -> 8.
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"16,24:0", "24,24:1", "40,8:0", "48,8:1",
                                                        "56,8:2", "64,8:3"}));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"enemies: Too many elements, please redefine the maximum "
                                       "number of elements for lists in the general options."});
}

TEST(ListEditing, CutAndDeleteTakeTheSelectedObjectsOut) {
    int plane = AddMemoryListPlane(64, 64, 8);
    for (int32_t i = 0; i < 5; ++i) {
        AddObject(plane, 8 * i, 0, i);
    }
    CurrentEditor().selection.selectedObjects = {3, 1};
    ListCut();
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"0,0:0", "16,0:2", "32,0:4"}));
    EXPECT_TRUE(CurrentEditor().selection.selectedObjects.empty());
    EXPECT_EQ(CurrentEditor().objectClipboard.count, 2);
    // With no selection, the current object.
    CurrentEditor().selection.currentObject = 0;
    ListDelete();
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"16,0:2", "32,0:4"}));
    // Each change is one step of the plane's history.
    EXPECT_EQ(CurrentEditor().undoHistory[size_t(plane)].position, 2);
}

TEST(ListEditing, APatternIsPlacedAndARightDragCopiesTheObjectsAsTheBrush) {
    int plane = AddMemoryListPlane(64, 64, 8);
    CurrentEditor().currentPattern = 7;
    Click(13, 21);  // snapped to (16, 24)
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"16,24:7"});
    AddObject(plane, 40, 24, 8);
    // The objects inside the rectangle, relative to its corner.
    Drag(kRight, 12, 20, 44, 28);
    const ClipboardSlot& slot = CurrentEditor().clipboard.slots[0];
    ASSERT_EQ(slot.objectCount, 2);
    EXPECT_TRUE(CurrentEditor().clipboard.Held());
    // Painted once from a point, the piece lands with its corner there.
    CurrentEditor().selection.currentObject = -1;
    Click(0, 0);
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"16,24:7", "40,24:8", "0,0:7", "24,0:8"}));
    // A Ctrl right drag selects instead, and drops the brush.
    Drag(kRight, 0, 0, 30, 2, true);
    EXPECT_EQ(CurrentEditor().selection.selectedObjects, (std::vector<int32_t>{2, 3}));
    EXPECT_FALSE(CurrentEditor().clipboard.Held());
    EXPECT_EQ(CurrentEditor().currentPattern, 0u);
}

TEST(ListEditing, TheWindowsMouseReachesTheListTools) {
    int plane = AddMemoryListPlane(20, 20, 16);
    AddObject(plane, 32, 48, 5);
    SetClientSize(kInitialClientWidth, kInitialClientHeight);
    // Client pixels: the view starts at (10, 10); zoom 1.
    MouseDown(MouseButton::Left, 10 + 36, 10 + 52, {});
    MouseMove(10 + 36 + 40, 10 + 52, {});
    MouseUp(MouseButton::Left, 10 + 36 + 40, 10 + 52, {});
    // Grabbed 4 pixels in, dropped at 72: snapped to 80.
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"80,48:5"});
    // A right drag from (64, 48) to (96, 64) once snapped copies the object as the brush, 16
    // pixels from the rectangle's corner; a click at (96, 96) once snapped paints it.
    MouseDown(MouseButton::Right, 10 + 60, 10 + 44, {});
    MouseMove(10 + 90, 10 + 70, {});
    MouseUp(MouseButton::Right, 10 + 90, 10 + 70, {});
    ASSERT_TRUE(CurrentEditor().clipboard.Held());
    CurrentEditor().selection.currentObject = -1;
    MouseDown(MouseButton::Left, 10 + 100, 10 + 100, {});
    MouseUp(MouseButton::Left, 10 + 100, 10 + 100, {});
    ASSERT_EQ(Objects(plane).size(), 2u);
    EXPECT_EQ(Objects(plane)[1], "112,96:5");
}

TEST(ListEditing, MovesAndDeletionsAreUndoneAndRedone) {
    int plane = AddMemoryListPlane(20, 20, 8);
    AddObject(plane, 8, 8, 1);
    AddObject(plane, 24, 8, 2);
    PushUndo(plane);  // the objects as they were placed
    Drag(kLeft, 9, 9, 9 + 16, 9 + 16);
    CurrentEditor().selection.currentObject = 1;
    ListDelete();
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"24,24:1"});
    UndoLinked();
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"24,24:1", "24,8:2"}));
    UndoLinked();
    EXPECT_EQ(Objects(plane), (std::vector<std::string>{"8,8:1", "24,8:2"}));
    RedoLinked();
    RedoLinked();
    EXPECT_EQ(Objects(plane), std::vector<std::string>{"24,24:1"});
}

TEST(ListEditing, ObjectParametersFollowThePlanesModelAndReachEverySelectedObject) {
    // The plane's records follow "enemies"; a list opened later made "Default" current.
    const int enemies = AddCurrentModel(
        "enemies", {{PARAM_INTEGER, 4, "speed", "3"}, {PARAM_RAW, 6, "(u8)<name>", "bob"}});
    int plane = AddMemoryListPlane(20, 20, 8);
    MapPlane& list = CurrentEditor().planes[size_t(plane)];
    list.model = enemies;
    list.list.Reset(CurrentModel().recordSize, 16);
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(AddListObject(list.list, 8 * i, 0, i + 1));
    }
    PushUndo(plane);
    Models.current = 0;
    const auto speedOf = [&list](int32_t object) {
        return RecordInt(list.list.Record(object), 12);
    };
    const auto nameOf = [&list](int32_t object) {
        return RecordText(list.list.Record(object), 16, 6);
    };

    // Nothing selected: no dialog, no message.
    EXPECT_FALSE(SelectedObjectParamRows().has_value());
    EXPECT_TRUE(TestHost().boxes.empty());

    ObjectSelection& selection = CurrentEditor().selection;
    selection.currentObject = 2;
    selection.selectedObjects = {0, 2};
    SetRecordInt(list.list.Record(2), 12, 9);
    std::optional<std::vector<ObjectParamRow>> rows = SelectedObjectParamRows();
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].label, " speed");
    EXPECT_EQ((*rows)[0].value, "9");  // the current object's values
    EXPECT_EQ((*rows)[1].label, " name");
    EXPECT_EQ((*rows)[1].value, "bob");

    StoreSelectedObjectParams({"0x10", "charlotte"});
    for (int32_t object : {0, 2}) {
        EXPECT_EQ(speedOf(object), 16) << object;
        EXPECT_EQ(nameOf(object), "charl") << object;  // cut to the size less its zero byte
    }
    EXPECT_EQ(speedOf(1), 3);
    EXPECT_EQ(nameOf(1), "bob");
    EXPECT_EQ(RecordInt(list.list.Record(0), 8), 1);  // type and position untouched
    UndoLinked();
    EXPECT_EQ(speedOf(0), 3);
    EXPECT_EQ(nameOf(2), "bob");

    // A plane whose model has no parameter says so and opens nothing.
    list.model = 0;
    selection.currentObject = 0;
    EXPECT_FALSE(SelectedObjectParamRows().has_value());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: You must first define the properties for the "
                                       "object before you can edit them!"});
}
