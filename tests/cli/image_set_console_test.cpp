// Three images converted into one tileset and palette on the console itself: a ROM built from
// the shared tileset and palette with each image's map shows that image exactly (mGBA).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/console_rom.h"
#include "cli/image_set_pictures.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace {
// Each case converts three overlapping pictures into one tileset and palette named world, checks
// the tile count, then builds one ROM per picture from those shared files and that picture's map.
// The fixture finds the console tools first and enters the scratch folder only when it has them.
// Where mGBA is compiled in, the ROM is also run and its screen compared with the picture;
// elsewhere a successful build is the last check.
class ImageSetConsole : public testing::Test {
  protected:
    void SetUp() override {
        tools = ConsoleToolsOrSkip();
        if (tools) {
            folder.Enter();
        }
    }
    ScratchFolder folder;
    std::optional<ConsoleTools> tools;
};
}  // namespace

TEST_F(ImageSetConsole, EachMapShowsItsImageWithTheSharedTilesAndPalette) {
    if (!tools) {
        return;
    }
    // Three colour sets of 6 make 18 colours, more than one 16-colour bank holds, so col=48 gives
    // the 4-bit case three banks and its map entries must pick the right one.
    const struct {
        const char* options;
        int bits;
        int sets;
    } cases[] = {
        {"+16c col=48 +flip +exact", 4, 3},
        {"col=256 +flip", 8, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::vector<SetPicture> pictures = ThreeOverlappingPictures(c.sets);
        for (const SetPicture& picture : pictures) {
            WritePng(folder / (picture.name + ".png"), picture.width, picture.height,
                     picture.Pixel());
        }
        ProgramResult result = RunTessellatrix(
            {"game.kpj", std::string("-tset src=level1,level2,level3 dst=world ") + c.options},
            folder.path());
        ASSERT_EQ(result.status, 0) << result.err;
        // A cut tile counts apart from its whole one: level2 shows 5 columns of tile 6, level1 all
        // 8, which makes two tiles.
        ASSERT_EQ(WrittenTileCount(FileText(folder / "world.til.c")),
                  DistinctTiles(pictures, true));
        // Transparent pixels show palette entry 0 on the console, so the screen check needs its
        // value; bit 15 carries no colour and is masked off there.
        std::optional<uint16_t> backdrop = FirstPaletteEntry(FileText(folder / "world.pal.c"));
        ASSERT_TRUE(backdrop.has_value());
        for (const SetPicture& picture : pictures) {
            SCOPED_TRACE(picture.name);
            // The ROM shows pic_*: the shared tileset and palette, and this image's map.
            folder.Write("pic.pal.c",
                         "#include \"world.pal.c\"\n#define pic_palette world_palette\n");
            folder.Write("pic.til.c", "#include \"world.til.c\"\n#define pic_tiles world_tiles\n");
            // Only this wrapper differs between the pictures of a case.
            folder.Write("pic.map.c", "#include \"" + picture.name + ".map.c\"\n#define pic_map " +
                                          picture.name + "_map\n");
            ASSERT_TRUE(BuildRom(*tools, folder.path(), {c.bits, Show::Text, 8}))
                << folder.Read("build.log");
#ifdef TESSELLATRIX_HAVE_MGBA
            std::vector<uint16_t> screen = RunRom(folder / "rom.gba", 4);
            EXPECT_EQ(WrongPixels(screen, picture.width, picture.height, picture.Pixel(), kSetMask,
                                  *backdrop & 0x7FFF),
                      0);
#endif
        }
    }
}
