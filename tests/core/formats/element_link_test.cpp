/*
 * Converts one picture twice into a scratch folder to get real tileset, map and bitmap files, then
 * asks ReadElementLink for the file that each element's text names. Error boxes are cleared after
 * the conversions, so the closing checks cover the reads alone.
 */
#include "formats/element_link.h"

#include <gtest/gtest.h>

#include "base/host.h"
#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

TEST(ElementLink, WrittenFilesNameWhatTheyWereWrittenWith) {
    ScratchFolder folder;
    folder.Enter();
    WritePng(folder / "hero.png", 32, 16, [](int x, int y) { return Rgb(x * 8, y * 16, 0); });
    ASSERT_TRUE(RunConversionCommand("tset src=hero +16c col=16 tdim=16x16 pal=colours"));
    ASSERT_TRUE(RunConversionCommand("bmp src=hero col=256 pal=bitmapcolours"));
    // Set after the 16x16 conversion and to another size, so a read that let the tileset's
    // declared size through would turn 8 into 16.
    Settings.convert.tilex = Settings.convert.tiley = 8;
    ClearErrorBoxCount();
    TestHost().boxes.clear();
    struct Case {
        Element record;
        std::optional<std::string> link;
    } cases[] = {
        {MakeElement(TYPE_MOSAIQUE, "hero", "hero.til.c"), "colours.pal.c"},
        {MakeElement(TYPE_CARTE, "hero", "hero.map.c"), "hero.til.c"},
        {MakeElement(TYPE_BITMAP, "hero", "hero.bmp.c"), "bitmapcolours.pal.c"},
        // Palettes link nothing; a missing file and one of another layout tell nothing.
        {MakeElement(TYPE_PALETTE, "colours", "colours.pal.c"), std::nullopt},
        {MakeElement(TYPE_MOSAIQUE, "gone", "gone.til.c"), std::nullopt},
        {MakeElement(TYPE_MOSAIQUE, "plain", "plain.til.c"), std::nullopt},
    };
    // This file exists when the loop runs, so its row tests a foreign layout, while the "gone" row
    // tests absence.
    folder.Write("plain.til.c", "const int plain[1] = {0};\n");
    for (const Case& c : cases) {
        EXPECT_EQ(ReadElementLink(c.record), c.link) << c.record.file;
    }
    // Quiet, and the tile size the tileset declares stays out of the settings.
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_EQ(Settings.convert.tilex, 8);
    EXPECT_EQ(Settings.convert.tiley, 8);
}
