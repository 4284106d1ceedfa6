// Maps whose data is compressed or binary open in the editor as any other, and saving keeps how
// they are stored; a binary map's record follows the size the editor gives it.
#include <gtest/gtest.h>

#include "core/editor/editor_fixture.h"
#include "editor/editor_save.h"
#include "editor/plane_properties.h"

namespace {
class StoredMaps : public EditorTest {
  protected:
    // A 4 x 3 map of the fixture's tileset, stored as asked, in the project.
    int AddStoredMap(const std::string& file, const ElementStorage& storage) {
        Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
        Element map = MakeElement(TYPE_MAP, "stored", file);
        map.storage = storage;
        EXPECT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, tileWidth, tileHeight, MAP_TYPE_16), map,
                               &tileset, Numbered(4, 3, 8), 4, 3));
        AppendElement(map);
        return Project.count() - 1;
    }
    std::vector<uint32_t> ReadCells(int element) {
        std::vector<uint32_t> tiles, cells;
        EXPECT_TRUE(LoadMap(CurrentElementFormat(), nullptr, tiles, cells, Project[element]).read);
        return cells;
    }
};
}  // namespace

TEST_F(StoredMaps, ACompressedMapIsSavedCompressed) {
    ElementStorage storage;
    storage.compression = ConsoleCompression::RunLength;
    const int map = AddStoredMap("stored.map.c", storage);
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(editor.planes[0].cells, Numbered(4, 3, 8));
    editor.planes[0].cells[5] = 7;
    // The recovery copy holds what the file will hold, so that a restored copy reads back.
    std::optional<PendingElementText> copy = PreparePlaneText(0);
    ASSERT_TRUE(copy.has_value());
    ASSERT_TRUE(copy->complete);
    ASSERT_TRUE(SavePlane(0));
    EXPECT_NE(folder.Read("stored.map.c").find("//Compression: rle, 24 octets"), std::string::npos);
    EXPECT_EQ(copy->out.Bytes(), folder.Read("stored.map.c"));
    std::vector<uint32_t> expected = Numbered(4, 3, 8);
    expected[5] = 7;
    EXPECT_EQ(ReadCells(map), expected);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(StoredMaps, ABinaryMapKeepsItsNewSizeInItsRecord) {
    ElementStorage storage;
    storage.binary = true;
    storage.compression = ConsoleCompression::Lz77;
    storage.depth = 16;
    storage.tileWidth = tileWidth;
    storage.tileHeight = tileHeight;
    storage.width = 4;
    storage.height = 3;
    storage.link = tilesetFile;
    const int map = AddStoredMap("stored.map.bin", storage);
    ASSERT_TRUE(OpenEditor(map));
    EXPECT_EQ(editor.planes[0].cells, Numbered(4, 3, 8));
    ASSERT_TRUE(ResizePlane(0, 5, 2));
    std::optional<PendingElementText> copy = PreparePlaneText(0);
    ASSERT_TRUE(copy.has_value());
    ASSERT_TRUE(SavePlane(0));
    EXPECT_EQ(copy->out.Bytes(), folder.Read("stored.map.bin"));
    EXPECT_EQ(Project[map].storage.width, 5);
    EXPECT_EQ(Project[map].storage.height, 2);
    EXPECT_EQ(Project[map].storage.tileWidth, tileWidth);
    EXPECT_EQ(folder.Read("stored.map.bin").substr(0, 4), std::string("\x10\x14\0\0", 4));
    EXPECT_EQ(ReadCells(map), (std::vector<uint32_t>{0, 1, 2, 3, 0, 4, 5, 6, 7, 0}));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}
