/*
 * Checks the merging of equal and mirrored tiles at two levels. The first tests compare
 * MirrorTile, MirrorTileIndex and MergeEqualTiles with slow reference versions that work by pixel
 * coordinates, or with results worked out by hand. The others draw sheets with a known number of
 * patterns, run the conversion command on them in a scratch folder, and read the written files
 * back. There the tile count shows that merging happened, and the picture rebuilt from map, tiles
 * and palette shows that nothing visible changed. Those tests share the program's settings and the
 * test host's message boxes, so some of them clear or reset these between commands.
 */
#include "convert/tile_merge.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <set>

#include "app/program_state.h"
#include "base/settings.h"
#include "conversion_test_files.h"
#include "convert/conversion_command.h"
#include "convert/tile_mirror.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// The mirror image by pixel coordinates, as the console shows a flipped tile.
std::vector<uint32_t> PlainMirror(const std::vector<uint32_t>& tile, int w, int h, int flip) {
    // Goes through the target pixels and fetches each one from its mirrored place: with w = 16 and
    // FLIP_H, x = 0 reads x = 15, which lies in another 8 x 8 block. Both positions therefore pass
    // through BlockOrderIndex; reversing the stored values directly would be wrong for tiles wider
    // or higher than one block.
    std::vector<uint32_t> out(tile.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int fromX = flip & FLIP_H ? w - 1 - x : x, fromY = flip & FLIP_V ? h - 1 - y : y;
            out[BlockOrderIndex(x, y, w)] = tile[BlockOrderIndex(fromX, fromY, w)];
        }
    }
    return out;
}

// The plain merge: every tile compared with every earlier stored one under the four
// orientations; the lowest stored number wins, no flip before horizontal, vertical, both.
MirrorMatch PlainMirrorFind(const std::vector<std::vector<uint32_t>>& stored, int start,
                            const std::vector<uint32_t>& tile, int w, int h) {
    for (size_t t = start; t < stored.size(); ++t) {
        // The order of the two loops is the rule being tested: a lower tile number beats a simpler
        // flip, and for one tile the lowest flip wins. A tile with left-right symmetry matches
        // under both FLIP_NONE and FLIP_H and is reported as FLIP_NONE.
        for (int flip = FLIP_NONE; flip <= FLIP_HV; ++flip) {
            if (PlainMirror(stored[t], w, h, flip) == tile) {
                return {static_cast<int>(t), flip};
            }
        }
    }
    // The default match stands for "not found"; the caller recognises it by a negative number.
    return {};
}

// A tile of few values so that symmetric tiles and mirror images are common.
std::vector<uint32_t> RandomTile(std::mt19937& random, int w, int h, int values) {
    std::vector<uint32_t> tile(static_cast<size_t>(w) * h);
    // Half the tiles are built symmetric on purpose.
    int symmetry = static_cast<int>(random() % 4);
    // Bit 0 of symmetry mirrors the left half onto the right, bit 1 the top half onto the bottom.
    // With w = 8, x = 5 takes its value from sx = 2.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sx = (symmetry & 1) && x >= w / 2 ? w - 1 - x : x;
            int sy = (symmetry & 2) && y >= h / 2 ? h - 1 - y : y;
            tile[BlockOrderIndex(x, y, w)] =
                static_cast<uint32_t>((sx * 7 + sy * 13 + random() % values) % values);
            // The value just computed contains a fresh random part, so it would differ from its
            // partner's; copying makes the two equal. The partner is already filled, because sx
            // and sy are never greater than x and y and the tile is filled row by row.
            if (sx != x || sy != y) {
                tile[BlockOrderIndex(x, y, w)] = tile[BlockOrderIndex(sx, sy, w)];
            }
        }
    }
    return tile;
}
}  // namespace

TEST(TileMirror, MirrorTileMatchesMirroringByCoordinates) {
    std::mt19937 random(3);
    // The sizes cover one block, blocks in both directions, blocks in one direction only, and an
    // odd number of block columns: in the 24 pixel wide tile the middle block stays in place under
    // a horizontal flip while the outer two change places.
    for (auto [w, h] : {std::pair{8, 8}, {16, 16}, {8, 16}, {24, 8}, {64, 32}}) {
        std::vector<uint32_t> tile(static_cast<size_t>(w) * h);
        for (uint32_t& value : tile) {
            // Full-range random values make equal pixels very unlikely, so a pixel put in the
            // wrong place shows up.
            value = static_cast<uint32_t>(random());
        }
        for (int flip = FLIP_NONE; flip <= FLIP_HV; ++flip) {
            std::vector<uint32_t> out(tile.size());
            MirrorTile(tile.data(), w, h, flip, out.data());
            EXPECT_EQ(out, PlainMirror(tile, w, h, flip)) << w << "x" << h << " flip " << flip;
        }
    }
}

TEST(TileMirror, IndexFindsWhatComparingEveryOrientationFinds) {
    std::mt19937 random(17);
    for (int round = 0; round < 9; ++round) {
        // The nine rounds go three times through 8 x 8 with 2 values, 16 x 8 with 3 and 8 x 16
        // with 4.
        const int w = round % 3 == 1 ? 16 : 8, h = round % 3 == 2 ? 16 : 8;
        const int alphabet = 2 + round % 3;
        TileBuffer buffer(w, h);
        std::vector<std::vector<uint32_t>> plain;
        int loaded = static_cast<int>(random() % 5);
        for (int t = 0; t < loaded; ++t) {
            plain.push_back(RandomTile(random, w, h, alphabet));
            buffer.AppendTiles(plain.back().data(), 1);
        }
        // In odd rounds the loaded tiles are kept out of the matching but still take up numbers,
        // so the first tile added gets the number after them. The buffer, the index and the
        // reference search must all get the same start.
        const int start = round % 2 ? loaded : 0;
        buffer.StartMatchingAt(start);
        MirrorTileIndex index(w, h);
        index.AddFrom(buffer, start);
        // A pool of tiles, drawn again mirrored, so that many tiles meet an earlier mirror image.
        std::vector<std::vector<uint32_t>> pool;
        for (int p = 0; p < 40; ++p) {
            pool.push_back(RandomTile(random, w, h, alphabet));
        }
        // Once one orientation of a pool tile is stored, its other three are found too, so at most
        // 40 of the 600 draws are appended and at least 560 must match.
        for (int i = 0; i < 600; ++i) {
            std::vector<uint32_t> tile =
                PlainMirror(pool[random() % pool.size()], w, h, static_cast<int>(random() % 4));
            MirrorMatch expected = PlainMirrorFind(plain, start, tile, w, h);
            MirrorMatch found = index.Find(buffer, tile.data());
            ASSERT_EQ(found.number, expected.number) << "round " << round << " tile " << i;
            ASSERT_EQ(found.flip, expected.flip) << "round " << round << " tile " << i;
            // A tile that was not found goes into the buffer, the index and the plain list
            // together. If one of them missed it, the numbers compared in later draws would no
            // longer mean the same tile.
            if (expected.number < 0) {
                int number = buffer.Append(tile.data());
                index.AddNotFound(number);
                plain.push_back(tile);
            }
        }
        EXPECT_EQ(buffer.count(), static_cast<int>(plain.size()));
    }
}

TEST(TileMirror, MergeEqualTilesRenumbersInFirstMetOrder) {
    // Tiles: A, B, A mirrored, B, C; tile 0 is kept out of the merge.
    std::mt19937 random(5);
    // The corner values of A are 0, 2, 1 and 3 (positions 0, 7, 56 and 63, modulo 5), so its four
    // orientations begin with different values and FLIP_V is the one flip that can turn A into its
    // vertical mirror image.
    std::vector<uint32_t> a(64), b(64), c(64);
    for (size_t i = 0; i < 64; ++i) {
        a[i] = static_cast<uint32_t>(i % 5);
        b[i] = static_cast<uint32_t>(i % 7);
        c[i] = static_cast<uint32_t>(random() % 16);
    }
    TileBuffer tiles(8, 8);
    for (const auto& tile : {a, b, PlainMirror(a, 8, 8, FLIP_V), b, c}) {
        tiles.AppendTiles(tile.data(), 1);
    }
    // Merging changes the buffer it is given, so the first merge works on a copy and the second
    // still starts from all five tiles.
    TileBuffer copy = tiles;
    TileRemap plainOnly = MergeEqualTiles(copy, 1, false);
    EXPECT_EQ(copy.count(), 4);
    // Tile 0 keeps its place without being compared. Then B is 1, the mirrored A is new as 2, the
    // second B goes back to 1, and C moves from 4 to 3.
    EXPECT_EQ(plainOnly.number, (std::vector<int>{0, 1, 2, 1, 3}));
    TileRemap mirrored = MergeEqualTiles(tiles, 0, true);
    EXPECT_EQ(tiles.count(), 3);
    // With mirroring and nothing kept out, the third tile becomes tile 0 drawn with FLIP_V, which
    // leaves A, B and C; C now lies in slot 2.
    EXPECT_EQ(mirrored.number, (std::vector<int>{0, 1, 0, 1, 2}));
    EXPECT_EQ(mirrored.flip, (std::vector<uint8_t>{0, 0, FLIP_V, 0, 0}));
    EXPECT_EQ(std::memcmp(tiles.tile(2), c.data(), 64 * 4), 0);
}

namespace {
// A sheet of `columns` x `rows` tiles, each one of `patterns` base tiles under a flip, in 15
// colours of its own set: set = x / setWidth, so tiles right of that column use other colours.
struct Sheet {
    // The pixels are rows of the whole picture, not tiles in block order. For a sheet in one
    // colour set, the size of `used` is the number of tiles expected when mirror images are not
    // merged.
    int tileWidth = 8, tileHeight = 8, columns = 0, rows = 0;
    std::vector<uint32_t> pixels;
    std::set<std::pair<int, int>> used;  // (pattern, flip)
    int Width() const { return columns * tileWidth; }
};

// Indexes 0 to 14 give 16 to 240 in steps of 16, which stay distinct at 5 bits a channel. The sets
// share no colour: blue is 200 in set 0 and at most 112 in set 1. With the transparent entry, one
// set fills one bank of 16.
uint32_t SetColour(int set, int index) {
    return set == 0 ? Rgb(16 + index * 16, 40, 200) : Rgb(200, 16 + index * 16, 8 * index);
}

// Tiles in columns from setColumns on use set 1, so a value above the column count, such as 99,
// gives a sheet in one set. The same seed gives the same sheet again, which the expected tile
// counts rely on.
Sheet MakeSheet(int tileWidth, int tileHeight, int columns, int rows, int patterns, int setColumns,
                unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<int>> bases(patterns);
    for (auto& base : bases) {
        base.resize(static_cast<size_t>(tileWidth) * tileHeight);
        for (int& index : base) {
            index = static_cast<int>(random() % 15);
        }
    }
    Sheet sheet{tileWidth, tileHeight, columns, rows, {}, {}};
    sheet.pixels.resize(static_cast<size_t>(columns) * tileWidth * rows * tileHeight);
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            int pattern = static_cast<int>(random() % patterns);
            int flip = static_cast<int>(random() % 4);
            int set = tx >= setColumns ? 1 : 0;
            sheet.used.insert({pattern, flip});
            for (int y = 0; y < tileHeight; ++y) {
                for (int x = 0; x < tileWidth; ++x) {
                    int fromX = flip & FLIP_H ? tileWidth - 1 - x : x;
                    int fromY = flip & FLIP_V ? tileHeight - 1 - y : y;
                    int index = bases[pattern][static_cast<size_t>(fromY) * tileWidth + fromX];
                    sheet.pixels[static_cast<size_t>(ty * tileHeight + y) * sheet.Width() +
                                 tx * tileWidth + x] = SetColour(set, index);
                }
            }
        }
    }
    return sheet;
}

void WriteSheet(const std::filesystem::path& file, const Sheet& sheet) {
    WritePng(file, sheet.Width(), sheet.rows * sheet.tileHeight, [&](int x, int y) {
        return sheet.pixels[static_cast<size_t>(y) * sheet.Width() + x];
    });
}

// The best a conversion can show: the source colours at the console's depth. A picture equal to
// this lost nothing else.
std::vector<uint32_t> ReducedPixels(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> out;
    for (uint32_t p : pixels) {
        out.push_back(Reduced(p));
    }
    return out;
}

class TileMergeFiles : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ScratchFolder folder;
};
}  // namespace

TEST_F(TileMergeFiles, MirroredTilesAreStoredOnceAndShowTheSamePicture) {
    struct Case {
        const char* options;
        int tileWidth, tileHeight;
        bool banked;
    };
    const Case cases[] = {
        {"", 8, 8, false},
        {"+16c", 8, 8, true},
        {"tdim=16x16", 16, 16, false},
        {"tdim=16x8 +16c", 16, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Sheet sheet = MakeSheet(c.tileWidth, c.tileHeight, 12, 10, 6, 99, 23);
        WriteSheet(folder / "s.png", sheet);
        const std::string options = c.options;
        ASSERT_TRUE(RunConversionCommand("tset src=s " + options));
        // tiles8 counts 8 x 8 blocks, so the counts are divided by the blocks in a tile, for
        // example 4 for 16 x 16.
        const int plainTiles = ReadTiles("s.til.c").tiles8;
        ASSERT_TRUE(RunConversionCommand("tset src=s +flip " + options));
        const int blocks = c.tileWidth * c.tileHeight / 64;
        // Random base tiles are neither symmetric nor one another's mirror image.
        EXPECT_EQ(plainTiles / blocks, static_cast<int>(sheet.used.size()));
        // The 120 tiles are made from 6 patterns in up to 24 pattern and flip pairs; with +flip
        // one tile for each pattern is left.
        EXPECT_EQ(ReadTiles("s.til.c").tiles8 / blocks, 6);
        EXPECT_EQ(PictureOfFiles("s", c.tileWidth, c.tileHeight, c.banked),
                  ReducedPixels(sheet.pixels));
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(TileMergeFiles, ReusedTilesetTilesAreFoundMirrored) {
    Sheet first = MakeSheet(8, 8, 4, 1, 4, 99, 31);
    WriteSheet(folder / "a.png", first);
    ASSERT_TRUE(RunConversionCommand("tset src=a +flip"));
    const int stored = ReadTiles("a.til.c").tiles8;
    // The same tiles mirrored both ways, in another order: nothing new to store.
    std::vector<uint32_t> turned(first.pixels.size());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Turns the whole strip by 180 degrees: pixel (0, 0) comes from (31, 7). This reverses
            // the order of the four tiles and mirrors each one both ways.
            turned[static_cast<size_t>(y) * 32 + x] = first.pixels[(7 - y) * 32 + 31 - x];
        }
    }
    WritePng(folder / "b.png", 32, 8, [&](int x, int y) { return turned[y * 32 + x]; });
    // The palette is reused along with the tileset, so that the same colours can get the same
    // indexes and the stored tiles can match.
    ASSERT_TRUE(RunConversionCommand("tset src=b util=a upal=a +flip"));
    EXPECT_EQ(ReadTiles("a.til.c").tiles8, stored);
    EXPECT_EQ(PictureOfFiles("b", 8, 8, false, "a"), ReducedPixels(turned));
}

TEST_F(TileMergeFiles, TilesRepeatedInTwoBanksAreSharedWithShare) {
    // The left half in one colour set, the right half the same patterns in another: two banks.
    Sheet sheet = MakeSheet(8, 8, 8, 6, 5, 4, 41);
    for (int y = 0; y < 48; ++y) {
        for (int x = 32; x < 64; ++x) {
            // Right half: the left half's tile, in the second set's colours.
            uint32_t left = sheet.pixels[static_cast<size_t>(y) * 64 + x - 32];
            // Gets the index back from the red channel of set 0, undoing SetColour: red 48 gives
            // (48 - 16) / 16 = 2.
            int index = static_cast<int>(((left >> 16 & 0xFF) - 16) / 16);
            sheet.pixels[static_cast<size_t>(y) * 64 + x] = SetColour(1, index);
        }
    }
    WriteSheet(folder / "m.png", sheet);
    ASSERT_TRUE(RunConversionCommand("tset src=m +16c col=32"));
    const std::vector<uint32_t> plain = PictureOfFiles("m", 8, 8, true);
    const int plainTiles = ReadTiles("m.til.c").tiles8;
    ASSERT_TRUE(RunConversionCommand("tset src=m +16c col=32 +share"));
    EXPECT_EQ(PictureOfFiles("m", 8, 8, true), plain);
    const int shared = ReadTiles("m.til.c").tiles8;
    // Without +share each drawing is stored once for each half's bank; with it, one copy serves
    // both, which is exactly half.
    EXPECT_EQ(shared * 2, plainTiles);
    ASSERT_TRUE(RunConversionCommand("tset src=m +16c col=32 +share +flip"));
    EXPECT_EQ(PictureOfFiles("m", 8, 8, true), plain);
    EXPECT_EQ(ReadTiles("m.til.c").tiles8, 5);
    // Each half keeps its own bank.
    WrittenMap map = ReadMap("m.map.c");
    // The sheet is 8 tiles wide, so entry 0 is the first tile of the left half and entry 4 the
    // first of the right. The bank is in the bits from 12 up.
    EXPECT_NE(map.entries[0] >> 12, map.entries[4] >> 12);
    EXPECT_EQ(plain, ReducedPixels(sheet.pixels));
}

// Palette swaps: the same drawings in three colour sets, each bank listing its colours in its
// own order, are stored once with +share, with every method.
TEST_F(TileMergeFiles, PaletteSwapsAreStoredOnceWithShare) {
    WritePng(folder / "w.png", 64, 32, PaletteSwapSheet);
    std::vector<uint32_t> source;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint32_t colour = PaletteSwapSheet(x, y);
            // Pixels of this colour are expected to come out transparent, which the rebuilt
            // picture shows as 0.
            source.push_back(colour == Rgb(255, 0, 254) ? 0 : Reduced(colour));
        }
    }
    for (int method : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        Settings.convert.mode = method;
        ASSERT_TRUE(RunConversionCommand("tset src=w +16c col=48"));
        // The sheet has 32 tile places but 24 different tiles, 8 drawings in each of three colour
        // sets; +share brings them down to the 8 drawings.
        EXPECT_EQ(ReadTiles("w.til.c").tiles8, 24);
        for (const char* options : {"+share", "+share +flip"}) {
            ASSERT_TRUE(RunConversionCommand(std::string("tset src=w +16c col=48 ") + options));
            EXPECT_EQ(ReadTiles("w.til.c").tiles8, 8) << options;
            EXPECT_EQ(PictureOfFiles("w", 8, 8, true), source) << options;
        }
    }
}

// With an existing palette its entries stay where they are: the new banks are ordered after
// the drawings of its bank.
TEST_F(TileMergeFiles, PaletteSwapsAfterAnExistingPaletteOrderOnlyTheNewBanks) {
    // The same function with a height of 8 draws just the top row of tiles of the larger sheet, so
    // the existing palette holds the colours of that row.
    WritePng(folder / "a.png", 64, 8, PaletteSwapSheet);
    WritePng(folder / "w.png", 64, 32, PaletteSwapSheet);
    ASSERT_TRUE(RunConversionCommand("tset src=a +16c col=16"));
    // Read now because the next command writes its longer palette into the same file.
    const std::vector<uint32_t> existing = ReadPalette("a.pal.c");
    ASSERT_TRUE(RunConversionCommand("tset src=w upal=a +16c col=48 +share"));
    const std::vector<uint32_t> palette = ReadPalette("a.pal.c");
    // Stops the test if the palette is too short, since std::equal below reads as many entries
    // from it as `existing` has.
    ASSERT_GE(palette.size(), 48u);
    EXPECT_TRUE(std::equal(existing.begin(), existing.end(), palette.begin()));
    EXPECT_EQ(ReadTiles("w.til.c").tiles8, 8);
    std::vector<uint32_t> source;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint32_t colour = PaletteSwapSheet(x, y);
            source.push_back(colour == Rgb(255, 0, 254) ? 0 : Reduced(colour));
        }
    }
    EXPECT_EQ(PictureOfFiles("w", 8, 8, true, "w", "a"), source);
}

TEST_F(TileMergeFiles, OptionsThatCannotApplyAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* command;
        const char* said;
    };
    const Case cases[] = {
        {"tset src=p +flip mapmode=8", "+flip needs a 16-bit text map"},
        {"tset src=p +flip mapmode=32", "+flip needs a 16-bit text map"},
        {"tset src=p +flip mirrormask=0", "which mirrormask=0 turned off"},
        {"tset src=p +flip -opt", "+flip merges tiles, which -opt"},
        {"tset src=p +share +16c", "+share needs several 16-colour banks"},
        {"tset src=p +share col=64", "+share needs several 16-colour banks"},
        {"tset src=p +share +16c col=64 palettemask=0", "+share needs the palette bits"},
        {"tset src=p +share +16c col=64 mapmode=32", "+share needs the palette bits"},
    };
    WritePng(folder / "p.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 3); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestHost().boxes.clear();
        EXPECT_FALSE(RunConversionCommand(c.command));
        // Must stop the test on failure, because the lines below read the first box.
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].title, "Error");
        EXPECT_NE(TestHost().boxes[0].text.find(c.said), std::string::npos)
            << TestHost().boxes[0].text;
        for (const char* file : {"p.til.c", "p.map.c", "p.pal.c"}) {
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
        }
        // Puts the program's state back, so that no option of this command can influence how the
        // next one is judged.
        ResetProgramState();
    }
}

TEST_F(TileMergeFiles, TheFlipSettingIsTheCommandsDefault) {
    Sheet sheet = MakeSheet(8, 8, 6, 4, 3, 99, 7);
    WriteSheet(folder / "f.png", sheet);
    Settings.convert.flip = 1;
    ASSERT_TRUE(RunConversionCommand("tset src=f"));
    EXPECT_EQ(ReadTiles("f.til.c").tiles8, 3);
    // The setting is still 1 here: -flip on the command line overrides it, and the mirror images
    // are stored separately again.
    ASSERT_TRUE(RunConversionCommand("tset src=f -flip"));
    EXPECT_EQ(ReadTiles("f.til.c").tiles8, static_cast<int>(sheet.used.size()));
}
