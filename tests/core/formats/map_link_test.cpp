/*
 * Checks that ReadMapLink finds the tileset's file name in a saved map, gives nullopt for a
 * missing file or plain text, and does so without message boxes or changes to the shared settings.
 */
#include "formats/map_link.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/placeholders.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

// The tileset a map file names, read quietly and without changing what the loaders and the
// settings hold.
TEST(ReadMapLink, GivesTheTilesetTheMapNamesAndNothingForOtherFiles) {
    ScratchFolder folder;
    folder.Enter();
    Element map = MakeElement(TYPE_CARTE, "level", "level.map.c");
    Element tileset = MakeElement(TYPE_MOSAIQUE, "tiles", "gfx/tiles.til.c");
    ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, 16, 8), map, &tileset,
                           std::vector<uint32_t>(6, 1), 3, 2));
    folder.Write("notes.txt", "nothing of a map\n");
    SetUserText(3, "the caller's");
    // The copy is taken after the third text was set, so a reader that put other texts in their
    // place would fail the last comparison.
    const auto userTexts = CData.userTexts;

    EXPECT_EQ(ReadMapLink("level.map.c"), std::optional<std::string>("gfx/tiles.til.c"));
    EXPECT_EQ(ReadMapLink("gone.map.c"), std::nullopt);
    EXPECT_EQ(ReadMapLink("notes.txt"), std::nullopt);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(Settings.convert.tilex, 8);
    EXPECT_EQ(CData.userTexts, userTexts);
}
