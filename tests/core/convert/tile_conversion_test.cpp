#include "convert/tile_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/app_state.h"
#include "base/settings.h"
#include "conversion_test_files.h"
#include "convert/conversion_command.h"
#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "convert/tile_conversion_tiles.h"
#include "formats/gba_platform.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// The plain merging: compare with every tile from the matching start, the first identical wins.
int PlainFind(const std::vector<std::vector<uint32_t>>& tiles, int start,
              const std::vector<uint32_t>& tile) {
    // Tiles before `start` are skipped, but the number returned still counts them, as in
    // TileBuffer.
    for (size_t t = start; t < tiles.size(); ++t) {
        if (tiles[t] == tile) {
            return static_cast<int>(t);
        }
    }
    // The tests read a negative number as "not stored yet" and append the tile.
    return -1;
}

// `tile` counts whole tiles of `blocks` 8x8 blocks, so tile 3 with one block starts at value 192.
// The tile must exist in `read`: the range is not checked.
std::vector<uint32_t> TileOf(const WrittenTiles& read, int tile, int blocks = 1) {
    auto begin = read.values.begin() + static_cast<ptrdiff_t>(tile) * 64 * blocks;
    return std::vector<uint32_t>(begin, begin + 64 * blocks);
}
}  // namespace

// Runs TileBuffer and a plain list side by side on the same tiles and demands the same number at
// each step. The fixed seed makes a failing round repeatable.
TEST(TileConversion, HashedMergingFindsWhatComparingEveryTileFinds) {
    std::mt19937 random(11);
    for (int round = 0; round < 8; ++round) {
        // Odd rounds use 16x16 tiles of 256 values, even rounds 8x8 tiles of 64.
        const int values = round % 2 ? 256 : 64;
        TileBuffer buffer(values == 64 ? 8 : 16, values == 64 ? 8 : 16);
        std::vector<std::vector<uint32_t>> plain;
        // Loaded tiles, some of them equal, that may or may not be matched.
        int loaded = static_cast<int>(random() % 6);
        // Each loaded tile goes to both lists without a search, so equal ones keep separate
        // numbers and the two numberings stay in step.
        for (int t = 0; t < loaded; ++t) {
            std::vector<uint32_t> tile(values, static_cast<uint32_t>(random() % 3));
            buffer.AppendTiles(tile.data(), 1);
            plain.push_back(tile);
        }
        // Rounds 0, 3 and 6 start matching after the loaded tiles; a later tile equal to a loaded
        // one must then be stored again under a new number.
        int start = round % 3 == 0 ? loaded : 0;
        buffer.StartMatchingAt(start);
        for (int i = 0; i < 3000; ++i) {
            // Few distinct values so that many tiles repeat; a one-value difference elsewhere.
            std::vector<uint32_t> tile(values, static_cast<uint32_t>(random() % 3));
            // The drawn value may equal the fill, which leaves the tile uniform. With 64 values
            // there are 3 x (64 x 3 + 1) = 579 possible tiles, so 3000 draws are bound to repeat
            // many.
            tile[random() % values] = static_cast<uint32_t>(random() % 4);
            int expected = PlainFind(plain, start, tile);
            ASSERT_EQ(buffer.Find(tile.data()), expected) << "round " << round << " tile " << i;
            if (expected < 0) {
                // The plain list's size before push_back is the number the new tile gets, so the
                // check has to come before the line that adds it.
                EXPECT_EQ(buffer.Append(tile.data()), static_cast<int>(plain.size()));
                plain.push_back(tile);
            }
        }
        ASSERT_EQ(buffer.count(), static_cast<int>(plain.size()));
        // Equal numbers alone would not show damaged contents, so every stored tile is compared
        // too, at 4 bytes a value.
        for (size_t t = 0; t < plain.size(); ++t) {
            ASSERT_EQ(std::memcmp(buffer.tile(static_cast<int>(t)), plain[t].data(), values * 4),
                      0);
        }
    }
}

TEST(TileConversion, TilesAreStoredAsBlocks) {
    // A 16 x 8 image of two tiles... read as one 16 x 8 tile: left block first, then right.
    std::vector<uint32_t> pixels(32 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The value tells where it came from: x stays below 100, so 1531 can only be row 15,
            // column 31.
            pixels[y * 32 + x] = static_cast<uint32_t>(y * 100 + x);
        }
    }
    std::vector<uint32_t> tile(256), rows(256);
    // The cut begins at column 16 of an image 32 pixels wide, so each step to the next tile row
    // must advance by 32, not by the tile's 16.
    CutTile(pixels.data(), 32, 16, 0, 16, 16, tile.data());
    // Block 0 is the top left 8 x 8, block 1 top right, block 2 bottom left, block 3 bottom right.
    EXPECT_EQ(tile[0], 16u);
    EXPECT_EQ(tile[7], 23u);
    EXPECT_EQ(tile[8], 116u);
    EXPECT_EQ(tile[64], 24u);
    EXPECT_EQ(tile[128], 816u);
    EXPECT_EQ(tile[192 + 63], 1531u);
    // Turns the blocks back into plain rows; the result must equal the right half of the image,
    // which proves both directions at once.
    TileToRows(tile.data(), 16, 16, rows.data());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(rows[y * 16 + x], pixels[y * 32 + 16 + x]);
        }
    }
}

class TileConversionFiles : public testing::Test {
  protected:
    // The tests pass bare names such as src=p and p.map.c, so the scratch folder has to be entered
    // before a command runs.
    void SetUp() override { folder.Enter(); }
    ScratchFolder folder;
};

TEST_F(TileConversionFiles, ImageIsPaddedToWholeTilesWithTheFillIndex) {
    // 20 x 12 pixels need 3 x 2 tiles, since 20 / 8 and 12 / 8 are rounded up. A tile is 8 wide,
    // an even number, so the checker starts with the same colour in each tile and the two full
    // tiles are equal.
    WritePng(folder / "p.png", 20, 12,
             [](int x, int y) { return (x + y) % 2 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
    ASSERT_TRUE(RunConversionCommand("tset src=p"));
    WrittenMap map = ReadMap("p.map.c");
    ASSERT_TRUE(map.loaded);
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    WrittenTiles tiles = ReadTiles("p.til.c");
    ASSERT_EQ(tiles.tiles8, 4);  // the full checker, and three cut by the edges
    EXPECT_EQ(map.entries, (std::vector<uint32_t>{0, 0, 1, 2, 2, 3}));
    // Tile 3 is the bottom right corner: 4 x 4 image pixels, the rest index 0.
    std::vector<uint32_t> corner = TileOf(tiles, 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Blue is palette entry 1 and red entry 2; blue falls where x + y is even. Index 0
            // fills the 4 columns and 4 rows beyond the image.
            uint32_t expected = x < 4 && y < 4 ? ((x + y) % 2 ? 2u : 1u) : 0u;
            EXPECT_EQ(corner[y * 8 + x], expected) << x << "," << y;
        }
    }
    // Palette channels are read back as 5 bits, so 255 becomes 31. Entry 0 stays reserved for the
    // padding and transparency.
    EXPECT_EQ(ReadPalette("p.pal.c"), (std::vector<uint32_t>{0, Rgb(0, 0, 31), Rgb(31, 0, 0)}));
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(TileConversionFiles, TransparentImageAndTheFirstTile) {
    WritePng(folder / "t.png", 16, 16, [](int, int) { return 0u; });
    // Under either value of this setting the four transparent tiles must end up as one stored
    // tile, number 0, and not as an empty tile plus a second equal one.
    Settings.convert.firsttileempty = 1;
    ASSERT_TRUE(RunConversionCommand("tset src=t"));
    EXPECT_EQ(ReadTiles("t.til.c").tiles8, 1);
    EXPECT_EQ(ReadMap("t.map.c").entries, (std::vector<uint32_t>{0, 0, 0, 0}));
    Settings.convert.firsttileempty = 0;
    ASSERT_TRUE(RunConversionCommand("tset src=t"));
    WrittenTiles tiles = ReadTiles("t.til.c");
    EXPECT_EQ(tiles.tiles8, 1);
    EXPECT_EQ(TileOf(tiles, 0), std::vector<uint32_t>(64, 0));
    EXPECT_EQ(ReadMap("t.map.c").entries, (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(TileConversionFiles, MergingIdenticalTilesOnlyWhenOptimizing) {
    // Tiles: A, A, mirror of A, A.
    WritePng(folder / "m.png", 32, 8, [](int x, int y) {
        int tile = x / 8, cx = x % 8;
        if (tile == 2) {
            cx = 7 - cx;
        }
        // The shape must not be symmetric, or the mirrored tile would equal A. In row 1 tile A is
        // yellow in column 0 only, its mirror image in column 7 only.
        return cx < y ? Rgb(255, 255, 0) : Rgb(0, 128, 0);
    });
    // Without +flip a mirror image counts as a different tile and takes number 1.
    ASSERT_TRUE(RunConversionCommand("tset src=m"));
    EXPECT_EQ(ReadTiles("m.til.c").tiles8, 2);
    EXPECT_EQ(ReadMap("m.map.c").entries, (std::vector<uint32_t>{0, 0, 1, 0}));
    // With -opt each map cell gets a tile of its own, so the numbers simply count up.
    ASSERT_TRUE(RunConversionCommand("tset src=m -opt"));
    EXPECT_EQ(ReadTiles("m.til.c").tiles8, 4);
    EXPECT_EQ(ReadMap("m.map.c").entries, (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST_F(TileConversionFiles, SixteenBySixteenTilesStopAt2048) {
    // Gives each 16x16 cell the number row x tilesAcross + column, so no two cells of the sheet
    // are equal and merging cannot lower the count.
    auto numbered = [](int tilesAcross) {
        return [tilesAcross](int x, int y) {
            return NumberedTilePixel((y / 16) * tilesAcross + x / 16, x % 16, y % 16, 16);
        };
    };
    WritePng(folder / "ok.png", 64 * 16, 32 * 16, numbered(64));
    // 64 x 32 cells are exactly 2048 tiles. Their numbers need 11 bits, more than the 10 of a
    // 16-bit text map entry, hence mapmode=32.
    ASSERT_TRUE(RunConversionCommand("tset src=ok tdim=16x16 mapmode=32"));
    // tiles8 counts 8x8 blocks, four for each 16x16 tile.
    EXPECT_EQ(ReadTiles("ok.til.c").tiles8, 2048 * 4);
    EXPECT_TRUE(TestHost().boxes.empty());
    // 2049 different tiles: 2048 in the first 32 rows, one more below.
    WritePng(folder / "big.png", 64 * 16, 33 * 16, [](int x, int y) {
        int number = y < 32 * 16 ? (y / 16) * 64 + x / 16 : 2048;
        return NumberedTilePixel(number, x % 16, y % 16, 16);
    });
    EXPECT_FALSE(RunConversionCommand("tset src=big tdim=16x16 mapmode=32"));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Tiles converter: Unable to convert because there are "
                                       "too many tiles."});
    EXPECT_FALSE(std::filesystem::exists(folder / "big.til.c"));
}

TEST_F(TileConversionFiles, ExistingTilesetReusedOrNot) {
    // Ten tiles numbered 0 to 9, then an image whose second tile equals tile 3.
    WritePng(folder / "ten.png", 80, 8,
             [](int x, int y) { return NumberedTilePixel(x / 8, x % 8, y, 8); });
    ASSERT_TRUE(RunConversionCommand("tset src=ten"));
    // The tileset, map and palette each become a project element; util=ten below depends on them.
    ASSERT_EQ(Project.count(), 3);
    WritePng(folder / "next.png", 16, 8,
             [](int x, int y) { return NumberedTilePixel(x < 8 ? 40 : 3, x % 8, y, 8); });
    // Tile 40 is new and gets number 10, after the ten old ones; the second tile is found as
    // number 3, so only one tile is added.
    ASSERT_TRUE(RunConversionCommand("tset src=next util=ten"));
    // The existing tileset's file takes the new tiles after its own.
    WrittenTiles reused = ReadTiles("ten.til.c");
    EXPECT_EQ(reused.tiles8, 11);
    EXPECT_EQ(ReadMap("next.map.c").entries, (std::vector<uint32_t>{10, 3}));

    ASSERT_TRUE(RunConversionCommand("tset src=ten"));  // back to ten tiles
    // With !util the old tiles stay in the file but are not matched, so the copy of tile 3 is
    // stored again as number 11.
    ASSERT_TRUE(RunConversionCommand("tset src=next !util=ten"));
    EXPECT_EQ(ReadTiles("ten.til.c").tiles8, 12);
    EXPECT_EQ(ReadMap("next.map.c").entries, (std::vector<uint32_t>{10, 11}));
    // `reused` was read before the file was rewritten, so it still supplies the original tile 3 to
    // compare with.
    EXPECT_EQ(TileOf(ReadTiles("ten.til.c"), 11), TileOf(reused, 3));
}

TEST_F(TileConversionFiles, SixteenColoursUseOneBankSeventeenSeveral) {
    // Each tile a ramp of 12 colours; the second tile's colours differ from the first's.
    WritePng(folder / "r.png", 16, 8, [](int x, int y) {
        // The shade is the pixel's position in the tile modulo 12, so every tile shows all 12.
        // Steps of 16 stay distinct after the cut to 5 bits.
        int shade = (y * 8 + x % 8) % 12;
        return x < 8 ? Rgb(shade * 16, 0, 0) : Rgb(0, shade * 16, 200);
    });
    // The two ramps have 24 colours, which must be reduced to fit 16 entries. A single bank means
    // that the bank bits, 12 to 15, are 0 in each map entry.
    ASSERT_TRUE(RunConversionCommand("tset src=r col=16 +16c"));
    EXPECT_LE(ReadPalette("r.pal.c").size(), 16u);
    for (uint32_t entry : ReadMap("r.map.c").entries) {
        EXPECT_EQ(entry >> 12, 0u);
    }
    // One colour above 16 is enough to switch to several banks, and the palette is then written in
    // whole banks: 32 entries, not 17.
    ASSERT_TRUE(RunConversionCommand("tset src=r +16c col=17"));
    std::vector<uint32_t> palette = ReadPalette("r.pal.c");
    ASSERT_EQ(palette.size(), 32u);
    WrittenMap map = ReadMap("r.map.c");
    ASSERT_EQ(map.entries.size(), 2u);
    // Each tile in a bank of its own, without loss.
    EXPECT_NE(map.entries[0] >> 12, map.entries[1] >> 12);
    WrittenTiles tiles = ReadTiles("r.til.c");
    for (int t = 0; t < 2; ++t) {
        uint32_t bank = map.entries[t] >> 12;
        for (int i = 0; i < 64; ++i) {
            int x = i % 8 + t * 8, y = i / 8, shade = (y * 8 + x % 8) % 12;
            uint32_t colour = t == 0 ? Rgb(shade * 16, 0, 0) : Rgb(0, shade * 16, 200);
            // A pixel's index counts inside its tile's bank, so index 5 in bank 1 is palette entry
            // 21. The low 10 bits of the entry are the tile number.
            EXPECT_EQ(palette[bank * 16 + tiles.values[(map.entries[t] & 0x3FF) * 64 + i]],
                      Reduced(colour));
        }
    }
}

TEST_F(TileConversionFiles, ExistingTilesetKeepsTheConversionTileSize) {
    WritePng(folder / "big.png", 32, 32, [](int x, int y) {
        return NumberedTilePixel(x / 16 + y / 16 * 2, x % 16, y % 16, 16);
    });
    ASSERT_TRUE(RunConversionCommand("tset src=big tdim=16x16"));
    // The first command's tdim reaches the settings, which gives the second command a 16 that it
    // must not keep.
    EXPECT_EQ(Settings.convert.tilex, 16);
    WritePng(folder / "small.png", 8, 8,
             [](int x, int y) { return NumberedTilePixel(9, x, y, 8); });
    ASSERT_TRUE(RunConversionCommand("tset src=small util=big"));
    // The second command names no tdim: neither the size of the last run nor the one the tileset
    // was made with may be used.
    EXPECT_EQ(Settings.convert.tilex, 8);
    EXPECT_EQ(Settings.convert.tiley, 8);
    // 4 tiles of 16 x 16 read as 16 tiles of 8 x 8, then the new one.
    EXPECT_EQ(ReadMap("small.map.c").entries, (std::vector<uint32_t>{16}));
}

TEST_F(TileConversionFiles, ExistingElementsThatCannotBeReadFailTheConversion) {
    WritePng(folder / "a.png", 8, 8, [](int x, int) { return Rgb(x * 30, 0, 0); });
    Element ghost;
    ghost.name = "ghost";
    ghost.file = "ghost.pal.c";
    ghost.flags = TYPE_PALETTE;
    AppendElement(ghost);
    ghost.file = "ghost.til.c";
    ghost.flags = TYPE_TILESET;
    AppendElement(ghost);
    EXPECT_FALSE(RunConversionCommand("tset src=a upal=ghost"));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"ghost.pal.c: The palette file doesn't exist."});
    EXPECT_FALSE(RunConversionCommand("tset src=a util=ghost"));
    EXPECT_FALSE(RunConversionCommand("bmp src=a upal=ghost"));
    for (const char* file : {"a.til.c", "a.map.c", "a.bmp.c", "ghost.pal.c", "ghost.til.c"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
    }
    EXPECT_EQ(Project.count(), 2);
}

TEST_F(TileConversionFiles, FourBitConversionWithoutAFreeBankFails) {
    // An existing palette of 250 colours leaves no whole bank free.
    WritePng(folder / "full.png", 250, 1,
             [](int x, int) { return Rgb(x % 32 * 8, x / 32 * 8, 0); });
    ASSERT_TRUE(RunConversionCommand("tset src=full"));
    ASSERT_EQ(ReadPalette("full.pal.c").size(), 251u);
    WritePng(folder / "more.png", 8, 8, [](int, int) { return Rgb(0, 0, 255); });
    EXPECT_FALSE(RunConversionCommand("tset src=more +16c !upal=full"));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Unable to convert the bitmap because the "
                                       "required colors count cannot be reached.\nEvery bank of "
                                       "full.pal.c is taken, and its colours are not shared with "
                                       "this image: no bank is left for them."});
    EXPECT_EQ(ReadPalette("full.pal.c").size(), 251u);
    // Shared, no bank is needed, but the 250 fixed colours alone exceed the 16 the conversion
    // may use: the search fails, and the failure ends the conversion before anything is written.
    TestHost().boxes.clear();
    EXPECT_FALSE(RunConversionCommand("tset src=more +16c upal=full"));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Oops...: Unable to convert the bitmap because the "
                                       "required colors count cannot be reached."});
    EXPECT_FALSE(std::filesystem::exists(folder / "more.til.c"));
    EXPECT_EQ(ReadPalette("full.pal.c").size(), 251u);
}

// In batch mode the command says why a conversion stopped without a message of its own.
const char kCancelledLine[] = "Error: Conversion stopped: cancelled.";

TEST_F(TileConversionFiles, StoppingTheMultiPaletteConversionWritesNothing) {
    // 64 x 64 pixels with gradients in all three channels give far more colours than 64, so the
    // conversion has real reduction to do.
    WritePng(folder / "m.png", 64, 64, [](int x, int y) { return Rgb(x * 4, y * 4, (x ^ y) * 4); });
    App.batchMode = true;
    // The stop is requested before the command starts, so the result does not depend on timing.
    TestHost().stopRequested = true;
    EXPECT_FALSE(RunConversionCommand("tset src=m +16c col=64"));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{kCancelledLine});
    EXPECT_FALSE(std::filesystem::exists(folder / "m.til.c"));
    TestHost().stopRequested = false;
    // The same command must succeed once the request is withdrawn, which shows that the cancelled
    // run left nothing behind that blocks it.
    EXPECT_TRUE(RunConversionCommand("tset src=m +16c col=64"));
    EXPECT_EQ(ReadPalette("m.pal.c").size(), 64u);
}

TEST_F(TileConversionFiles, CancellingTheColourFilterWritesNothing) {
    // Three colours for a palette of two: the tolerance search asks first.
    WritePng(folder / "c.png", 8, 8, [](int x, int) { return Rgb(x % 3 * 100, 0, 0); });
    Settings.messages = 1;
    App.batchMode = true;
    // Both commands must handle Cancel alike, and each is checked against the output files of
    // both.
    for (const char* command : {"tset src=c col=2", "bmp src=c col=2"}) {
        TestHost().boxes.clear();
        // One answer is queued for each command, for the question it is about to ask.
        TestHost().answers.push_back(MsgAnswer::Cancel);
        EXPECT_FALSE(RunConversionCommand(command)) << command;
        // Box 0 is the question and box 1 the batch message; the count is asserted first because
        // both are then read by index.
        ASSERT_EQ(TestHost().boxes.size(), 2u) << command;
        EXPECT_EQ(TestHost().boxes[0].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(TestHost().BoxLines()[1], kCancelledLine) << command;
        for (const char* file : {"c.til.c", "c.map.c", "c.bmp.c", "c.pal.c"}) {
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << command << " " << file;
        }
    }
}

// The conversion takes everything from its request: the colour mode, the method and the image
// are not read from the settings or the program's current mode, and what it wrote comes back.
TEST_F(TileConversionFiles, ARequestIsConvertedAsItIsGiven) {
    // Five tiles, the last one the second again: four after merging, and one more for the
    // lower row, 4 pixels of the background over the fill.
    WritePng(folder / "five.png", 40, 12,
             [](int x, int y) { return NumberedTilePixel(x < 32 ? x / 8 + 1 : 2, x % 8, y, 8); });
    std::optional<SourceImage> image = LoadSourceImage(
        "five.png", CurrentPlatform().modes[GBA_MODE_4BIT], Rgb8{255, 0, 254}, ConversionLimits());
    ASSERT_TRUE(image);
    ConversionRequest request = NewConversionRequest(ConversionKind::Tileset);
    request.sourceFile = "five.png";
    request.image = *image;
    request.colourMode = GBA_MODE_4BIT;
    request.colours = 16;
    request.method = ConversionMethod::Normal;
    request.targetFile = "five.til.c";
    request.paletteFile = "five.pal.c";
    request.mapFile = "five.map.c";
    const ConversionRequest& given = request;

    const ConversionResult result = ConvertTiles(given);
    ASSERT_EQ(result.failure, ConversionFailure::None);
    EXPECT_EQ(result.width, 40);
    EXPECT_EQ(result.height, 16);  // whole tiles
    EXPECT_EQ(result.tiles, 5);
    EXPECT_EQ(result.colours, 3);  // transparent, background, white
    EXPECT_EQ(ReadTiles("five.til.c").tiles8, 5);
    const std::string tiles = folder.Read("five.til.c");
    EXPECT_NE(tiles.find("[160]"), std::string::npos);  // 5 tiles of 32 bytes: the 4-bit mode

    // Another method and mode in the settings change nothing of what the request converts; its
    // own method does. A photo of many colours, so that the methods differ.
    WritePng(folder / "photo.png", 16, 8,
             [](int x, int y) { return Rgb(x * 16, y * 32, (x ^ y) * 16); });
    request.image = *LoadSourceImage("photo.png", CurrentPlatform().modes[GBA_MODE_4BIT],
                                     Rgb8{255, 0, 254}, ConversionLimits());
    ASSERT_EQ(ConvertTiles(given).failure, ConversionFailure::None);
    const std::string photoTiles = folder.Read("five.til.c");
    Settings.convert.mode = 1;
    Platforms.currentMode = GBA_MODE_8BIT;
    ASSERT_EQ(ConvertTiles(given).failure, ConversionFailure::None);
    EXPECT_EQ(folder.Read("five.til.c"), photoTiles);
    request.method = ConversionMethod::Dithered;
    ASSERT_EQ(ConvertTiles(given).failure, ConversionFailure::None);
    EXPECT_NE(folder.Read("five.til.c"), photoTiles);
    EXPECT_NE(folder.Read("five.til.c"), tiles);

    // A request that the check refuses converts nothing, silently.
    request.tileWidth = 12;
    std::filesystem::remove(folder / "five.til.c");
    EXPECT_EQ(ConvertTiles(given).failure, ConversionFailure::Refused);
    request.tileWidth = 8;
    EXPECT_EQ(ConvertBitmap(given).failure, ConversionFailure::Refused);  // not a bitmap request
    EXPECT_FALSE(std::filesystem::exists(folder / "five.til.c"));
    EXPECT_TRUE(TestHost().boxes.empty());
}

// The settings a conversion follows are copied into its request when it is made: changing them
// afterwards changes nothing that request writes, while a request made after the change does.
TEST_F(TileConversionFiles, SettingsChangedAfterTheRequestIsMadeDoNotReachIt) {
    WritePng(folder / "photo.png", 16, 16,
             [](int x, int y) { return Rgb(x * 16, y * 16, (x ^ y) * 16); });
    const ConversionKind kinds[] = {ConversionKind::Tileset, ConversionKind::Bitmap};
    for (ConversionKind kind : kinds) {
        SCOPED_TRACE(kind == ConversionKind::Tileset ? "tileset" : "bitmap");
        ResetSettings();
        Platforms.currentMode = GBA_MODE_8BIT;
        const bool tiles = kind == ConversionKind::Tileset;
        const std::string target = tiles ? "photo.til.c" : "photo.bmp.c";
        auto requestNow = [&] {
            ConversionRequest request = NewConversionRequest(kind);
            request.sourceFile = "photo.png";
            std::optional<SourceImage> image = LoadSourceImage(
                "photo.png", ModeOf(request), request.settings.maskColour, request.settings.limits);
            EXPECT_TRUE(image);
            request.image = image.value_or(SourceImage{});
            request.colours = 8;
            request.targetFile = target;
            request.paletteFile = "photo.pal.c";
            request.mapFile = "photo.map.c";
            return request;
        };
        auto written = [&] {
            std::string files = folder.Read("photo.pal.c") + folder.Read(target);
            return tiles ? files + folder.Read("photo.map.c") : files;
        };
        auto convert = [](const ConversionRequest& request) {
            return request.kind == ConversionKind::Tileset ? ConvertTiles(request)
                                                           : ConvertBitmap(request);
        };
        const ConversionRequest request = requestNow();
        ASSERT_EQ(convert(request).failure, ConversionFailure::None);
        const std::string before = written();

        Settings.convert.zerocolor = Rgb8{31, 0, 31};
        Settings.convert.maskColor = Rgb8{0, 0, 0};
        Settings.convert.shades = 3;
        Settings.convert.gamma[0] = 0.5;
        Settings.convert.useMaxColors = 1;
        Settings.convert.maxPrecision = 3;
        Settings.convert.tilex = Settings.convert.tiley = 16;
        Settings.system.maxImageSide = 4;
        ASSERT_EQ(convert(request).failure, ConversionFailure::None);
        EXPECT_EQ(written(), before);

        Settings.system.maxImageSide = 0;
        // A tolerance search that may not go above 3 cannot fit these colours.
        EXPECT_EQ(convert(requestNow()).failure, ConversionFailure::Reported);
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{"Oops...: Unable to convert the bitmap because the "
                                           "required colors count cannot be reached."});
        TestHost().boxes.clear();
        EXPECT_EQ(written(), before);

        Settings.convert.maxPrecision = 512;
        const ConversionRequest changed = requestNow();
        EXPECT_TRUE(changed.settings.reduction.fillPalettes);
        ASSERT_EQ(convert(changed).failure, ConversionFailure::None);
        EXPECT_NE(written(), before);
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}
