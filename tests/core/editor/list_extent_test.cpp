// A list plane's extent comes from its small tileset; it must still reach as far as the maps it
// is edited over and as its own objects, or moving an object would pull it back inside.
#include <gtest/gtest.h>

#include "core/editor/editor_fixture.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/list_editing.h"
#include "formats/object_list.h"

namespace {
using ListExtent = EditorTest;

TEST_F(ListExtent, AListReachesOverTheOpenMapsAndItsObjects) {
    ObjectList list;
    list.Reset(OBJECT_HEADER_SIZE, 8);
    ASSERT_TRUE(AddListObject(list, 16, 32, 1));
    ASSERT_TRUE(AddListObject(list, 1200, 400, 2));  // past the map, as a list file may hold
    Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
    Element enemies = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    ASSERT_TRUE(SaveObjectList(FormatOf(GBA_MODE_8BIT, 16, 16), enemies, &tileset, list));
    AppendElement(enemies);
    const int listElement = Project.count() - 1;
    const int map = AddMap("level", 60, 40, std::vector<uint32_t>(60 * 40, 0));

    ASSERT_TRUE(OpenEditor(map));
    ASSERT_EQ(OpenMapPlane(listElement), OPEN_DONE);
    const MapPlane& plane = editor.planes[1];
    EXPECT_GE(plane.PixelWidth(), 1200 + 16);
    EXPECT_GE(plane.PixelHeight(), 40 * 16);

    // Moved to the pixel (Shift) across the map, and the far object a little to the left: each
    // lands where it is put.
    SetActivePlane(1);
    const auto drag = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        ListButtonDown(0, x1, y1, false, true);
        ListMouseMove(x2, y2, true);
        ListButtonUp(0, x2, y2, false, true);
    };
    drag(20, 36, 920, 36);
    EXPECT_EQ(RecordInt(editor.planes[1].list.Record(0), 0), 916);
    drag(1204, 404, 1184, 424);
    EXPECT_EQ(RecordInt(editor.planes[1].list.Record(1), 0), 1180);
    EXPECT_EQ(RecordInt(editor.planes[1].list.Record(1), 4), 420);
}
}  // namespace
