// The link an element file names, found where the writers put it, without a box and without
// changing what the loaders would find selected.
#include "formats/element_links.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "support/make_element.h"
#include "support/object_lists.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Red for x 0 to 7 and blue from 8 on, so the colour changes on an 8-pixel boundary.
uint32_t Stripes(int x, int /*y*/) {
    return x < 8 ? Rgb(255, 0, 0) : Rgb(0, 0, 255);
}
}  // namespace

TEST(ElementLinks, EachKindNamesItsLinkedFileWhereTheWriterPutIt) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 16, 16, Stripes);
    WritePng(dir / "title.png", 16, 8, Stripes);
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png tdim=16x16"));
    ASSERT_TRUE(RunConversionCommand("-bmp src=title.png"));
    // The list is created with the tileset's file name, and its row below expects that name back
    // as the link.
    ASSERT_GE(AddEnemiesList("hero.til.c", {}), 0);
    dir.Write("notes.map.c", "// not written by Tessellatrix\n");
    // The last row passes hero.map.c again under TYPE_BAD and expects nothing, so the type given
    // by the caller decides whether a link is looked for, not the file's name or content.
    struct Case {
        ElementType type;
        const char* file;
        const char* link;  // nullptr: none
    } cases[] = {
        {TYPE_TILESET, "hero.til.c", "hero.pal.c"},  {TYPE_MAP, "hero.map.c", "hero.til.c"},
        {TYPE_BITMAP, "title.bmp.c", "title.pal.c"}, {TYPE_LIST, "enemies.lst.c", "hero.til.c"},
        {TYPE_PALETTE, "hero.pal.c", nullptr},       {TYPE_MAP, "notes.map.c", nullptr},
        {TYPE_BAD, "hero.map.c", nullptr},
    };
    Settings.convert.tilex = Settings.convert.tiley = 24;
    // These snapshots are taken after the conversions, so the comparisons at the end show only
    // what the reads changed.
    const int format = Formats.current;
    const auto userTexts = CData.userTexts;
    for (const Case& c : cases) {
        const std::string bytes = dir.Read(c.file);
        std::optional<ElementLink> link = ReadElementLink(c.type, c.file, bytes);
        // A mismatch ends the test here, so inside the block below c.link is known not to be null.
        ASSERT_EQ(link.has_value(), c.link != nullptr) << c.file;
        if (link) {
            EXPECT_EQ(link->text, c.link) << c.file;
            // The offset and length must cut exactly the name out of the bytes: for hero.map.c,
            // the 10 characters of hero.til.c.
            EXPECT_EQ(bytes.substr(link->offset, link->length), c.link) << c.file;
        }
    }
    // The 16x16 tileset's declaration did not reach the tile size settings.
    EXPECT_EQ(Settings.convert.tilex, 24);
    EXPECT_EQ(Settings.convert.tiley, 24);
    EXPECT_EQ(Formats.current, format);
    EXPECT_EQ(CData.userTexts, userTexts);
    // Nothing clears the boxes in this test, so one raised by the conversions fails it too. The
    // streamed text is evaluated only on failure, when there is a box to show.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines()[0];
}

TEST(ElementLinks, AFileOnDiskNamesWhatItWasWrittenWithQuietly) {
    ScratchFolder folder;
    folder.Enter();
    WritePng(folder / "hero.png", 32, 16, [](int x, int y) { return Rgb(x * 8, y * 16, 0); });
    // The palette is given a name other than the picture's, so a link guessed from the element's
    // own name, hero.pal.c, would fail.
    ASSERT_TRUE(RunConversionCommand("tset src=hero +16c col=16 tdim=16x16 pal=colours"));
    ASSERT_TRUE(RunConversionCommand("bmp src=hero col=256 pal=bitmapcolours"));
    // A map written straight by the writer, naming a tileset in another folder.
    Element level = MakeElement(TYPE_MAP, "level", "level.map.c");
    Element tiles = MakeElement(TYPE_TILESET, "tiles", "gfx/tiles.til.c");
    // The six entries fill the 3 by 2 map. The test writes no gfx/tiles.til.c, so the expected
    // link, folder included, has to come from the map's own text.
    ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, 16, 16), level, &tiles,
                           std::vector<uint32_t>(6, 1), 3, 2));
    folder.Write("plain.til.c", "const int plain[1] = {0};\n");
    folder.Write("notes.txt", "nothing of a map\n");
    Settings.convert.tilex = Settings.convert.tiley = 8;
    // Puts a known text among the user texts before the snapshot, so a read that cleared or
    // replaced it would show in the last check.
    SetUserText(3, "the caller's");
    const auto userTexts = CData.userTexts;
    ClearErrorBoxCount();
    TestHost().boxes.clear();
    struct Case {
        Element record;
        std::optional<std::string> link;
    } cases[] = {
        {MakeElement(TYPE_TILESET, "hero", "hero.til.c"), "colours.pal.c"},
        {MakeElement(TYPE_MAP, "hero", "hero.map.c"), "hero.til.c"},
        {MakeElement(TYPE_BITMAP, "hero", "hero.bmp.c"), "bitmapcolours.pal.c"},
        {level, "gfx/tiles.til.c"},
        // Palettes link nothing; a missing file and one of another layout tell nothing.
        {MakeElement(TYPE_PALETTE, "colours", "colours.pal.c"), std::nullopt},
        {MakeElement(TYPE_TILESET, "gone", "gone.til.c"), std::nullopt},
        {MakeElement(TYPE_TILESET, "plain", "plain.til.c"), std::nullopt},
        {MakeElement(TYPE_MAP, "notes", "notes.txt"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLinkOfElementFile(c.record), c.link) << c.record.file;
    }
    // Quiet, and what the files declare stays out of the settings and the C data engine.
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Settings.convert.tilex, 8);
    EXPECT_EQ(Settings.convert.tiley, 8);
    EXPECT_EQ(CData.userTexts, userTexts);
}
