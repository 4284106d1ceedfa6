// Saving planes: each plane's file is written in the format it was read in, whatever the other
// planes, the settings and the current output format hold by then.
#include "editor/editor_save.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "formats/output_format.h"
#include "support/object_lists.h"

namespace {
using EditorSave = EditorTest;

TEST_F(EditorSave, EachPlaneIsSavedInTheFormatItsFileWasReadIn) {
    // A map whose file declares a tile base, a display mask and a user text of its own, and
    // plain ones of other block sizes and map types.
    Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
    Element ground = MakeElement(TYPE_MAP, "ground", "ground.map.c");
    ElementFormat own = FormatOf(GBA_MODE_8BIT, 16, 16);
    own.tileBase = 5;
    own.displayMask = 0x3FF;
    own.userTexts = UserTextBlock{"", "__attribute__((aligned(4))) "};
    ASSERT_TRUE(GbaSaveMap(own, ground, &tileset, Numbered(3, 2, 8), 3, 2));
    AppendElement(ground);
    const int groundElement = Project.count() - 1;
    const int decor = AddMap("decor", 4, 2, Numbered(4, 2, 8), MAP_TYPE_32);
    WriteTileset("small", 8, 8, 4);
    const int sky = AddMap("sky", 2, 2, Numbered(2, 2, 4), MAP_TYPE_8);
    const int enemies = AddEnemiesList(tilesetFile, {{16, 32, 1}, {40, 8, 2}});
    const std::vector<int> elements = {groundElement, decor, sky, enemies};
    std::vector<std::string> written;
    for (int element : elements) {
        written.push_back(folder.Read(Project[element].file));
    }
    ASSERT_NE(written[0].find("//Map (\"\",\"tiles.til.c\",5,3ff)"), std::string::npos);

    ASSERT_TRUE(OpenEditor(groundElement));
    for (int element : {decor, sky, enemies}) {
        ASSERT_EQ(OpenMapPlane(element), OPEN_DONE);
    }
    ASSERT_EQ(editor.planeCount, 4);
    Settings.convert.tilex = Settings.convert.tiley = 32;
    Platforms.currentMode = GBA_MODE_32BIT;
    SetCurrentUserText(2, "changed since ");
    SetActivePlane(2);
    for (int plane = 0; plane < 4; ++plane) {
        folder.Write(Project[elements[size_t(plane)]].file, "");
        ASSERT_TRUE(SavePlane(plane)) << plane;
        EXPECT_EQ(folder.Read(Project[elements[size_t(plane)]].file), written[size_t(plane)])
            << plane;
    }
    // The recovery copy of a plane is the text its save writes.
    for (int plane = 0; plane < 4; ++plane) {
        std::optional<PendingElementText> text = PreparePlaneText(plane);
        ASSERT_TRUE(text.has_value()) << plane;
        FinishElementText(*text);
        EXPECT_EQ(text->out.Bytes(), written[size_t(plane)]) << plane;
    }
    EXPECT_EQ(Settings.convert.tilex, 32);
    EXPECT_EQ(Platforms.currentMode, GBA_MODE_32BIT);
}
}  // namespace
