// Conversions as a user runs them: the real program on images the tests make, the written C
// files checked by hand, read back through the loaders and compiled as C.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace {
// Compiles without linking, so a file of nothing but arrays needs no main; -x c forces C whatever
// the extension, and the object is thrown away.
bool CompilesAsC(const std::filesystem::path& file) {
    std::string command = "gcc -c -x c -o /dev/null '" + file.string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

// The palette indices of the top row of tile 0. At least one tile must have been read, so tests
// that use this first make sure the conversion succeeded.
std::vector<uint32_t> FirstRow(const WrittenTiles& tiles) {
    return std::vector<uint32_t>(tiles.values.begin(), tiles.values.begin() + 8);
}

// Gives each test a scratch folder. SetUp enters it, after which the loaders are given bare names
// such as hero.pal.c, while FileText and gcc get paths built from the folder.
class ConversionProgram : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    // Every run names the same game.kpj, so a second call in one test starts from the project the
    // first one saved. The command travels as a single argument, spaces included.
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};

// Red, green | blue, red, blue | green: tile 2 repeats tile 0, tile 3 mirrors tile 1.
uint32_t FourTiles(int x, int y) {
    (void)y;
    // Each tile is split into two halves of 4 pixels: x = 13 is tile 1, half 1, so blue.
    int tile = x / 8, half = (x % 8) / 4;
    const uint32_t red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), blue = Rgb(0, 0, 255);
    switch (tile) {
        case 1:
            return half == 0 ? green : blue;
        case 3:
            return half == 0 ? blue : green;
        default:
            return red;
    }
}
}  // namespace

TEST_F(ConversionProgram, FourBitTilesetPaletteAndMapFromTheCommandLine) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    ProgramResult result = Run("-tset src=hero col=16 +16c");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");

    // Colours by first appearance after the transparent zero colour: red 1, green 2, blue 3.
    std::string palette = FileText(folder / "hero.pal.c");
    EXPECT_NE(palette.find("const unsigned short hero_palette[4]="), std::string::npos) << palette;
    EXPECT_NE(palette.find("0x8000, 0x001f, 0x03e0, 0x7c00}"), std::string::npos) << palette;
    std::string tiles = FileText(folder / "hero.til.c");
    EXPECT_NE(tiles.find("//Tileset 4 bits (\"hero.pal.c\")"), std::string::npos) << tiles;
    // Three tiles are stored, not four: 3 tiles x 64 pixels x 4 bits = 96 bytes.
    EXPECT_NE(tiles.find("const unsigned char hero_tiles[96]="), std::string::npos) << tiles;
    std::string map = FileText(folder / "hero.map.c");
    // The last entry is a tile of its own, 2, with no flip bits: this command does not fold the
    // mirrored tile 3 onto tile 1.
    EXPECT_NE(map.find("{0x0000, 0x0001, 0x0000, 0x0002}"), std::string::npos) << map;

    // The loader gives channels at 5 bits, so full red is 31 rather than 255, and the written
    // 0x8000 of the transparent entry comes back as 0.
    EXPECT_EQ(ReadPalette("hero.pal.c"),
              (std::vector<uint32_t>{0, Rgb(31, 0, 0), Rgb(0, 31, 0), Rgb(0, 0, 31)}));
    WrittenTiles read = ReadTiles("hero.til.c");
    ASSERT_EQ(read.tiles8, 3);
    // Palette indices along a row of stored tiles 1 and 2: green 2 then blue 3, and the reverse.
    const uint32_t halves[2][8] = {{2, 2, 2, 2, 3, 3, 3, 3}, {3, 3, 3, 3, 2, 2, 2, 2}};
    // The values are one index a pixel, 64 for each tile in turn, so tile 1 starts at 64 and tile
    // 2 at 128.
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(read.values[i], 1u);
        EXPECT_EQ(read.values[64 + i], halves[0][i % 8]);
        EXPECT_EQ(read.values[128 + i], halves[1][i % 8]);
    }
    WrittenMap readMap = ReadMap("hero.map.c");
    EXPECT_EQ(readMap.entries, (std::vector<uint32_t>{0, 1, 0, 2}));
    for (const char* file : {"hero.pal.c", "hero.til.c", "hero.map.c"}) {
        EXPECT_TRUE(CompilesAsC(folder / file)) << file;
    }

    std::vector<std::string> expected = {"hero:tileset:hero.til.c", "hero:palette:hero.pal.c",
                                         "hero:map:hero.map.c"};
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")), expected);
    // The same run again adds nothing new.
    ProgramResult again = Run("-tset src=hero col=16 +16c");
    ASSERT_EQ(again.status, 0) << again.err;
    // Elements are matched with those already in the project, so the list keeps its length and its
    // order.
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")), expected);
}

TEST_F(ConversionProgram, EightBitTilesWith256Colours) {
    // 255 colours that stay apart at 5 bits, then the first one again.
    auto colour = [](int i) { return Rgb(i % 32 * 8, i / 32 * 8, 40); };
    // Of the 256 pixels only the last, (15, 15), repeats a colour: 255 % 255 is 0. The 255 colours
    // and the transparent entry fill the palette exactly.
    WritePng(folder / "pic.png", 16, 16, [&](int x, int y) { return colour((y * 16 + x) % 255); });
    ProgramResult result = Run("-tset src=pic col=256");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<uint32_t> palette = ReadPalette("pic.pal.c");
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], 0u);
    WrittenTiles tiles = ReadTiles("pic.til.c");
    ASSERT_EQ(tiles.tiles8, 4);
    WrittenMap map = ReadMap("pic.map.c");
    ASSERT_EQ(map.entries, (std::vector<uint32_t>{0, 1, 2, 3}));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Pixel (9, 10) lies in tile 3 at offset 2 * 8 + 1 = 17, so its index is values[209].
            int tile = (y / 8) * 2 + x / 8;
            uint32_t index = tiles.values[tile * 64 + (y % 8) * 8 + x % 8];
            // Colours are numbered along the rows of the whole image, not tile by tile: pixel (0,
            // 1) is the seventeenth met and gets index 17, although it is only the ninth pixel of
            // tile 0.
            EXPECT_EQ(index, static_cast<uint32_t>((y * 16 + x) % 255 + 1));
            EXPECT_EQ(palette[index], Reduced(colour((y * 16 + x) % 255)));
        }
    }
    EXPECT_TRUE(CompilesAsC(folder / "pic.til.c"));
}

TEST_F(ConversionProgram, FifteenAndThirtyTwoBitBitmaps) {
    // The mask colour is transparent in the 15-bit mode; the 32-bit mode keeps alpha.
    auto pixel = [](int x, int y) -> uint32_t {
        if (x == 0 && y == 0) {
            return Rgb(255, 0, 254);
        }
        uint32_t colour = Rgb(x * 20, y * 30, 200 - x * 10);
        return x == 1 && y == 1 ? (colour & 0xFFFFFF) | 0x40000000u : colour;
    };
    WritePng(folder / "pic.png", 10, 6, pixel);
    ProgramResult result = Run("-bmp src=pic cmode=15");
    ASSERT_EQ(result.status, 0) << result.err;
    // A 15-bit bitmap holds its colours directly, so no palette file may appear.
    EXPECT_FALSE(std::filesystem::exists(folder / "pic.pal.c"));
    std::vector<uint32_t> values;
    ASSERT_TRUE(LoadBitmap(CurrentElementFormat(), nullptr, values, "pic.bmp.c", true).read);
    ASSERT_EQ(values.size(), 60u);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // At 15 bits there is no room for partial alpha: the pixel with alpha 0x40 ends up as
            // 0x8000, just like the mask colour.
            uint32_t expected = (x == 0 && y == 0) || (x == 1 && y == 1)
                                    ? 0x8000u  // transparent
                                    : PackColour15(Reduced(pixel(x, y)));
            EXPECT_EQ(values[y * 10 + x], expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(CompilesAsC(folder / "pic.bmp.c"));
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")),
              std::vector<std::string>{"pic:bitmap:pic.bmp.c"});

    // Writes over pic.bmp.c, so the 15-bit checks have to come before this run.
    result = Run("-bmp src=pic cmode=32");
    ASSERT_EQ(result.status, 0) << result.err;
    std::string text = FileText(folder / "pic.bmp.c");
    EXPECT_NE(text.find("const unsigned long pic_bitmap"), std::string::npos) << text;
    ASSERT_TRUE(LoadBitmap(CurrentElementFormat(), nullptr, values, "pic.bmp.c", true).read);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Compared without any reduction: all eight bits of each channel and the alpha 0x40
            // must survive, and the mask colour is now an ordinary pixel.
            EXPECT_EQ(values[y * 10 + x], pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(CompilesAsC(folder / "pic.bmp.c"));
}

namespace {
// Tiles each drawn from one of `sets` disjoint sets of 15 colours, lossless in one bank each.
uint32_t SetColour(int set, int c) {
    // Within a set red and green move in steps of 8, which stay distinct at 5 bits; set 1, colour
    // 6 is (80, 108, 195). Red starts 64 higher for each set and rises by at most 24 within it, so
    // no two sets share a colour. The channels stay in range for sets 0 to 3 and colours 0 to 14.
    return Rgb(set * 64 + 8 * (c % 4), 8 * (c / 4) + 100, 255 - set * 60);
}
// Mixes the sets over the image instead of laying them out in blocks: tile 3 gives 21 + 1 = 22,
// which is set 0 of two or set 2 of four.
int SetOfTile(int tile, int sets) {
    return (tile * 7 + tile / 3) % sets;
}
}  // namespace

TEST_F(ConversionProgram, MultiPaletteWith32And64Colours) {
    for (int sets : {2, 4}) {
        // Each set needs a bank of its own: 15 colours and the transparent entry make 16.
        const int colours = sets * 16;
        WritePng(folder / "multi.png", 64, 32, [sets](int x, int y) {
            int tile = (y / 8) * 8 + x / 8;
            // Within a tile x * 3 takes five values modulo 15 and y * 5 three, and their sums
            // reach all 15 colours. Every tile therefore fills a bank by itself and cannot share
            // one with another set.
            return SetColour(SetOfTile(tile, sets), (x * 3 + y * 5 + tile) % 15);
        });
        ProgramResult result = Run("-tset src=multi +16c col=" + std::to_string(colours));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // rfind from position 0 can match only there, so this asks that the output begins with "1
        // ".
        EXPECT_EQ(result.out.rfind("1 ", 0), 0u) << result.out;
        std::vector<uint32_t> palette = ReadPalette("multi.pal.c");
        ASSERT_EQ(palette.size(), static_cast<size_t>(colours));
        WrittenTiles tiles = ReadTiles("multi.til.c");
        WrittenMap map = ReadMap("multi.map.c");
        ASSERT_EQ(map.entries.size(), 32u);
        // Which bank a set lands in is left to the converter, so it is learned from the first tile
        // of the set and then required of the others.
        std::vector<int> bankOfSet(sets, -1);
        for (int tile = 0; tile < 32; ++tile) {
            uint32_t entry = map.entries[tile];
            // A text map entry holds the bank in its top four bits and the tile number in the low
            // ten: 0x2005 is tile 5 with bank 2, whose colours start at palette entry 32.
            int bank = static_cast<int>(entry >> 12);
            EXPECT_EQ(palette[bank * 16], 0u);
            int set = SetOfTile(tile, sets);
            if (bankOfSet[set] < 0) {
                bankOfSet[set] = bank;
            }
            EXPECT_EQ(bank, bankOfSet[set]) << "tile " << tile;
            for (int i = 0; i < 64; ++i) {
                // The image is 8 tiles wide: pixel 9 of tile 10 is x = 2 * 8 + 1 = 17, y = 1 * 8 +
                // 1 = 9.
                int x = (tile % 8) * 8 + i % 8, y = (tile / 8) * 8 + i / 8;
                uint32_t index = tiles.values[(entry & 0x3FF) * 64 + i];
                // Compares the colour reached through the palette, not the index, because the
                // order of colours within a bank is not prescribed here.
                EXPECT_EQ(palette[bank * 16 + index],
                          Reduced(SetColour(set, (x * 3 + y * 5 + tile) % 15)));
            }
        }
        EXPECT_TRUE(CompilesAsC(folder / "multi.map.c"));
    }
}

TEST_F(ConversionProgram, ExistingPaletteSharedOrNot) {
    const uint32_t a = Rgb(200, 0, 0), b = Rgb(0, 200, 0), c = Rgb(0, 0, 200);
    // Puts base.pal.c back to its three entries. Each upal run below appends to that file, so
    // without this the next case would start from the previous one's colours and all its expected
    // indices would shift.
    auto base = [&] {
        WritePng(folder / "base.png", 8, 8, [&](int x, int) { return x < 4 ? a : b; });
        ASSERT_EQ(Run("-tset src=base").status, 0);
        ASSERT_EQ(ReadPalette("base.pal.c"), (std::vector<uint32_t>{0, Reduced(a), Reduced(b)}));
    };
    // Shares b with the base image and brings in c, so the two ways of using the palette give
    // different results.
    WritePng(folder / "more.png", 8, 8, [&](int x, int) { return x < 4 ? b : c; });
    std::vector<uint32_t> row;

    base();
    ASSERT_EQ(Run("-tset src=more upal=base").status, 0);
    // Shared: b is found among the existing colours, c added after them.
    EXPECT_EQ(ReadPalette("base.pal.c"),
              (std::vector<uint32_t>{0, Reduced(a), Reduced(b), Reduced(c)}));
    row = FirstRow(ReadTiles("more.til.c"));
    EXPECT_EQ(row, (std::vector<uint32_t>{2, 2, 2, 2, 3, 3, 3, 3}));

    base();
    // The leading ! asks for the existing palette without sharing its colours.
    ASSERT_EQ(Run("-tset src=more !upal=base").status, 0);
    // Not shared: the image's colours all come after the existing ones.
    EXPECT_EQ(ReadPalette("base.pal.c"),
              (std::vector<uint32_t>{0, Reduced(a), Reduced(b), Reduced(b), Reduced(c)}));
    row = FirstRow(ReadTiles("more.til.c"));
    EXPECT_EQ(row, (std::vector<uint32_t>{3, 3, 3, 3, 4, 4, 4, 4}));

    base();
    ASSERT_EQ(Run("-tset src=more +16c !upal=base").status, 0);
    // In the 4-bit mode they take the next bank, whose entry 0 stays transparent.
    std::vector<uint32_t> banked = ReadPalette("base.pal.c");
    // A full first bank of 16, padded after a and b, then the transparent entry, b and c: 16 + 3 =
    // 19.
    ASSERT_EQ(banked.size(), 19u);
    EXPECT_EQ(banked[1], Reduced(a));
    EXPECT_EQ(banked[16], 0u);
    EXPECT_EQ(banked[17], Reduced(b));
    EXPECT_EQ(banked[18], Reduced(c));
    row = FirstRow(ReadTiles("more.til.c"));
    // Indices count within the bank, so b is 1 here although it stands at palette entry 17.
    EXPECT_EQ(row, (std::vector<uint32_t>{1, 1, 1, 1, 2, 2, 2, 2}));
    // Its map entry names that bank (bits 12 to 15 of a text map entry).
    EXPECT_EQ(ReadMap("more.map.c").entries, (std::vector<uint32_t>{0x1000}));

    // The palette element is the existing one: no second palette record.
    std::vector<std::string> elements = ProjectElements(folder.Read("game.kpj"));
    // Holds after all six runs: those that used base.pal.c neither duplicated its element nor gave
    // more.png a palette of its own.
    EXPECT_EQ(std::count(elements.begin(), elements.end(), "base:palette:base.pal.c"), 1);
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                            [](const std::string& e) { return e.find(":palette:") != e.npos; }),
              1);
}

TEST_F(ConversionProgram, ExistingTilesetReusedOrNot) {
    // Ten distinct tiles, numbered 0 to 9.
    WritePng(folder / "ten.png", 80, 8,
             [](int x, int y) { return NumberedTilePixel(x / 8, x % 8, y, 8); });
    // Tile 40 is new to the set, while tile 3 is already in it; that second one shows whether
    // existing tiles are reused.
    WritePng(folder / "next.png", 16, 8,
             [](int x, int y) { return NumberedTilePixel(x < 8 ? 40 : 3, x % 8, y, 8); });
    ASSERT_EQ(Run("-tset src=ten").status, 0);
    ProgramResult reused = Run("-tset src=next util=ten");
    ASSERT_EQ(reused.status, 0) << reused.err;
    EXPECT_EQ(ReadTiles("ten.til.c").tiles8, 11);
    // The new tile goes after the existing ten as number 10, and the other finds tile 3 where it
    // was: 10 + 1 = 11 tiles.
    EXPECT_EQ(ReadMap("next.map.c").entries, (std::vector<uint32_t>{10, 3}));
    // Writes the set again with its ten tiles, since the run before left eleven in the file.
    ASSERT_EQ(Run("-tset src=ten").status, 0);
    ASSERT_EQ(Run("-tset src=next !util=ten").status, 0);
    EXPECT_EQ(ReadTiles("ten.til.c").tiles8, 12);
    // Without reuse both tiles are appended, even the one that repeats tile 3: 10 + 2 = 12.
    EXPECT_EQ(ReadMap("next.map.c").entries, (std::vector<uint32_t>{10, 11}));
}

TEST_F(ConversionProgram, MapOptions) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    // No map.
    ASSERT_EQ(Run("-tset src=hero -gmap").status, 0);
    // Has to be checked before the next run, which writes this very file.
    EXPECT_FALSE(std::filesystem::exists(folder / "hero.map.c"));
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")),
              (std::vector<std::string>{"hero:tileset:hero.til.c", "hero:palette:hero.pal.c"}));

    // An 8-bit map.
    ASSERT_EQ(Run("-tset src=hero mapmode=8").status, 0);
    std::string map = FileText(folder / "hero.map.c");
    // One row of four entries, each a byte: the 8-bit mode changes the element type as well as the
    // digits.
    EXPECT_NE(map.find("const unsigned char hero_map[1][4]"), std::string::npos) << map;
    EXPECT_NE(map.find("{0x00, 0x01, 0x00, 0x02}"), std::string::npos) << map;
    EXPECT_TRUE(CompilesAsC(folder / "hero.map.c"));

    // A map of 64 x 32 pixels for a 20 x 12 image: 8 x 4 entries, the outside one empty tile.
    WritePng(folder / "small.png", 20, 12, [](int x, int y) { return Rgb(x * 12, y * 20, 99); });
    ASSERT_EQ(Run("-tset src=small mdim=64x32").status, 0);
    WrittenMap big = ReadMap("small.map.c");
    // Sizes are counted in tiles: 64 / 8 = 8 across and 32 / 8 = 4 down.
    EXPECT_EQ(big.width, 8);
    EXPECT_EQ(big.height, 4);
    EXPECT_EQ(ReadTiles("small.til.c").tiles8, 7);  // 6 cut from the image and the empty one
    // Without mdim: 24 x 16, 3 x 2 entries.
    ASSERT_EQ(Run("-tset src=small").status, 0);
    WrittenMap padded = ReadMap("small.map.c");
    EXPECT_EQ(padded.width, 3);
    EXPECT_EQ(padded.height, 2);
    // The partly covered tiles at the right and bottom edges count like whole ones, and all six
    // differ, so they are numbered row by row.
    EXPECT_EQ(padded.entries, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ConversionProgram, SixteenBySixteenTiles) {
    // Two different tiles of 16 x 16 side by side.
    WritePng(folder / "big.png", 32, 16,
             [](int x, int y) { return NumberedTilePixel(x < 16 ? 5 : 6, x % 16, y, 16); });
    ProgramResult result = Run("-tset src=big tdim=16x16");
    ASSERT_EQ(result.status, 0) << result.err;
    std::string tiles = FileText(folder / "big.til.c");
    EXPECT_NE(tiles.find("16*16*2"), std::string::npos) << tiles;
    WrittenTiles read = ReadTiles("big.til.c");
    // tiles8 counts in units of 8 x 8, and a 16 x 16 tile takes four of them: 2 * 4 = 8.
    EXPECT_EQ(read.tiles8, 8);
    WrittenMap map = ReadMap("big.map.c");
    // The map counts whole 16 x 16 tiles, so the second entry is 1 and not 4.
    EXPECT_EQ(map.entries, (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(CompilesAsC(folder / "big.til.c"));
}

TEST_F(ConversionProgram, EightThousandOneHundredNinetyTwoTilesAndNoMore) {
    // 128 x 65 positions; the first `distinct` numbered, the rest repeat tile 0.
    auto picture = [](int distinct) {
        return [distinct](int x, int y) {
            // The grid has 8320 positions, more than either count of distinct tiles, so the
            // picture keeps its size and only the number of different tiles changes.
            int position = (y / 8) * 128 + x / 8;
            return NumberedTilePixel(position < distinct ? position : 0, x % 8, y % 8, 8);
        };
    };
    WritePng(folder / "most.png", 1024, 520, picture(8192));
    // Tile numbers up to 8191 do not fit the ten tile bits of a text map entry; both runs use
    // mapmode=32.
    ProgramResult most = Run("-tset src=most mapmode=32");
    ASSERT_EQ(most.status, 0) << most.err;
    // The last 128 positions repeat tile 0 and add nothing, which puts the set exactly at the
    // limit.
    EXPECT_EQ(ReadTiles("most.til.c").tiles8, 8192);

    // One more distinct tile than before is enough to be refused.
    WritePng(folder / "over.png", 1024, 520, picture(8193));
    ProgramResult over = Run("-tset src=over mapmode=32");
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err, "Tiles converter: Unable to convert because there are too many tiles.\n");
    // The refusal has to come before any output is written: not even the palette may be left
    // behind.
    for (const char* file : {"over.til.c", "over.pal.c", "over.map.c"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
    }
}

TEST_F(ConversionProgram, FailuresGiveTheExitStatusAndSayWhy) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    // Each err is the whole of the error output, compared exactly, so an extra line fails the case
    // too. The width 72 is a multiple of 8 and is refused only for being above 64.
    struct Case {
        const char* command;
        const char* err;
    } cases[] = {
        {"-tset src=missing",
         "Error: Conversion stopped: no image file missing.bmp, missing.png, missing.jpg, "
         "missing.gif or missing.tif.\n"},
        {"-tset src=hero +16c col=300",
         "Error: Conversion stopped: 300 colours is not between 1 and 255 for the colour mode "
         "\"4 bits (16 col.)\".\n"},
        {"-tset src=hero tdim=72",
         "Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)\n"},
        {"-tset upal=nothing src=hero",
         "Error: Conversion stopped: the project has no palette element named nothing "
         "(upal=nothing).\n"},
        {"-tset src=hero zork", "Debuging: Unrecognized convertion identifier: zork\n"},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
    // Conversions before a failing one are kept; the project lists what was written.
    ProgramResult two = Run("-tset src=hero:-tset src=missing");
    EXPECT_EQ(two.status, 1);
    // The colon separates two commands. The first leaves its tileset, palette and map in the
    // project although the run as a whole ends with status 1.
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")).size(), 3u);
}

TEST_F(ConversionProgram, ConvStatementOfAScript) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    // The same options in script form: the word conv instead of the dash, and a semicolon between
    // statements.
    ProgramResult result = Run("conv tset src=hero col=16 +16c; conv bmp src=hero cmode=15");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadMap("hero.map.c").entries, (std::vector<uint32_t>{0, 1, 0, 2}));
    EXPECT_TRUE(std::filesystem::exists(folder / "hero.bmp.c"));
    // Three elements from the tileset conversion and one from the bitmap.
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")).size(), 4u);
    // A failed conversion in a script fails the run too.
    ProgramResult failed = Run("conv tset src=missing");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "Error: Conversion stopped: no image file missing.bmp, missing.png, missing.jpg, "
              "missing.gif or missing.tif.\n");
}

TEST_F(ConversionProgram, SymbolNamesFromTheCommand) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    // name sets the symbol of every file and nametil overrides it for the tiles alone, so the
    // tiles become gfx while the palette and map are sprite. The file names still come from the
    // image.
    ProgramResult result = Run("-tset src=hero name=sprite nametil=gfx");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(FileText(folder / "hero.til.c").find("const unsigned char gfx_tiles["),
              std::string::npos);
    EXPECT_NE(FileText(folder / "hero.pal.c").find("const unsigned short sprite_palette["),
              std::string::npos);
    EXPECT_NE(FileText(folder / "hero.map.c").find("const unsigned short sprite_map["),
              std::string::npos);
    // The elements keep their own names; the next command writes its own names again.
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj"))[0], "hero:tileset:hero.til.c");
    // The second command has no name option, so its symbols follow dst.
    ASSERT_EQ(Run("-tset src=hero:-tset src=hero dst=other").status, 0);
    EXPECT_NE(FileText(folder / "other.til.c").find("const unsigned char other_tiles["),
              std::string::npos);
}

TEST_F(ConversionProgram, PlatformOptionsInACommandReachTheFilesAndTheProject) {
    WritePng(folder / "hero.png", 32, 8, FourTiles);
    ASSERT_EQ(Run("-tset src=hero col=16 +16c align=4").status, 0);
    EXPECT_NE(FileText(folder / "hero.til.c").find("char __attribute__((aligned(4))) hero_tiles["),
              std::string::npos);
    // The option is stored in the project as a script line, indented and ending in CR LF, and the
    // search covers both.
    EXPECT_NE(folder.Read("game.kpj").find("  GBA.align = 4\r\n"), std::string::npos);
    // The second run starts from the saved project, whose sections end with "End": the options
    // still apply and the command still converts.
    ProgramResult again = Run("-tset src=hero col=16 +16c align=0 palettemask=0");
    ASSERT_EQ(again.status, 0) << again.err;
    // An alignment of 0 removes the attribute altogether, although the project loaded at the start
    // of this run still said 4.
    EXPECT_EQ(FileText(folder / "hero.til.c").find("aligned"), std::string::npos);
    EXPECT_NE(folder.Read("game.kpj").find("  GBA.paletteMask = false\r\n"), std::string::npos);
}

TEST_F(ConversionProgram, TooManyColoursAsksNothingOnTheCommandLine) {
    // 40 colours for 16: the colour filter runs without its question, whether or not a project
    // file (whose sections are scripts) was loaded first.
    WritePng(folder / "rich.png", 40, 8, [](int x, int) { return Rgb(x * 6, 250 - x * 6, 80); });
    // The first pass finds no project file and the second loads the one the first has saved.
    for (int run = 0; run < 2; ++run) {
        ProgramResult result = Run("-tset src=rich col=16 +16c");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "") << "run " << run;
        // The limit of 16 includes the transparent entry, so the filter has at most 15 colours
        // left for the image.
        EXPECT_LE(ReadPalette("rich.pal.c").size(), 16u);
    }
}

TEST_F(ConversionProgram, RunsAtTheSameTimeKeepEveryElement) {
    // As make -j runs one command per image on the same project.
    const int images = 6;
    // The loop is left to the shell so that the programs really overlap: each & starts one in the
    // background, and wait holds the script until all have ended.
    std::string script = "cd '" + folder.path().string() + "' && for i in";
    for (int i = 0; i < images; ++i) {
        // The blue channel differs from image to image, so no two of them are alike.
        WritePng(folder / ("img" + std::to_string(i) + ".png"), 64, 64,
                 [i](int x, int y) { return Rgb(x * 4, y * 4, i * 40); });
        script += " " + std::to_string(i);
    }
    // The binary stands in single quotes, but img$i must stay outside them for the shell to fill
    // in the number.
    script += std::string("; do '") + TESSELLATRIX_BINARY +
              "' game.kpj -tset src=img$i col=16 +16c >/dev/null 2>&1 & done; wait";
    // A plain wait returns 0 whatever its jobs returned, so this shows only that the script ran;
    // the conversions themselves are judged by the element counts below.
    ASSERT_EQ(std::system(script.c_str()), 0);
    std::vector<std::string> elements = ProjectElements(folder.Read("game.kpj"));
    // A tileset, a palette and a map for each image, 18 in all. A run that saved the project from
    // a stale copy would drop another's elements and lower the count.
    EXPECT_EQ(elements.size(), static_cast<size_t>(3 * images));
    for (int i = 0; i < images; ++i) {
        std::string map = "img" + std::to_string(i) + ":map:img" + std::to_string(i) + ".map.c";
        // The total alone could hide one element lost and another doubled, so each map is also
        // looked for by name.
        EXPECT_EQ(std::count(elements.begin(), elements.end(), map), 1) << map;
    }
}
