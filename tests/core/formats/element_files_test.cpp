#include "formats/element_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/settings.h"
#include "formats/gba_platform.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Windows-1252 "é" of the built-in comments.
const std::string kHead = "//Converti avec Tessellatrix par Zendrik\r\n";
const std::string kMemory = "//M\xE9moire: ";

int AddToProject(const Element& e) {
    AppendElement(e);
    return Project.count() - 1;
}

class ElementFiles_ : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ScratchFolder folder;
};

// A palette whose entries have 5-bit components; alpha 0 or 0xFF.
std::vector<uint32_t> RandomPalette(std::mt19937& random, size_t n) {
    std::vector<uint32_t> palette(n);
    for (uint32_t& entry : palette) {
        uint32_t alpha = random() % 4 == 0 ? 0 : 0xFF;
        entry = (random() % 32) | ((random() % 32) << 8) | ((random() % 32) << 16) | (alpha << 24);
    }
    return palette;
}

// What a tileset or bitmap loader gives back for a saved pixel of the mode.
uint32_t LoadedPixel(int mode, uint32_t saved, bool raw) {
    if (mode != GBA_MODE_15BIT) {
        return saved;
    }
    uint32_t packed = PackColour15(saved);
    if (raw) {
        return packed;
    }
    uint32_t five = UnpackColour15(packed);
    return (five & 0xFF000000u) | ((five & 0x1F1F1Fu) << 3);
}

std::vector<uint32_t> RandomPixels(std::mt19937& random, int mode, size_t n) {
    std::vector<uint32_t> pixels(n);
    for (uint32_t& p : pixels) {
        switch (mode) {
            case GBA_MODE_4BIT:
                p = random() % 16;
                break;
            case GBA_MODE_8BIT:
                p = random() % 256;
                break;
            case GBA_MODE_15BIT:
                p = RandomPalette(random, 1)[0];
                break;
            default:
                p = static_cast<uint32_t>(random());
        }
    }
    return pixels;
}
}  // namespace

TEST_F(ElementFiles_, PaletteRoundTripRawAndScaled) {
    std::mt19937 random(1);
    for (size_t n : {size_t{1}, size_t{3}, size_t{16}, size_t{256}}) {
        std::vector<uint32_t> palette = RandomPalette(random, n);
        Element e = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c", "pal.png");
        int mode = Platforms.currentMode;
        ASSERT_EQ(GbaSavePalette(0, mode, e, palette), 1);

        PaletteEntries raw{};
        ASSERT_EQ(LoadPaletteScaled(raw, "pal.pal.c", true, false), static_cast<int>(n));
        EXPECT_EQ(ElementFiles.paletteColours, static_cast<int>(n));
        EXPECT_EQ(raw[0], 0u);  // the 8-bit mode's first colour is transparent
        for (size_t i = 1; i < 256; ++i) {
            ASSERT_EQ(raw[i], i < n ? palette[i] : 0u) << n << " entry " << i;
        }
        PaletteEntries scaled{};
        LoadPaletteScaled(scaled, "pal.pal.c", false, false);
        for (size_t i = 1; i < n; ++i) {
            ASSERT_EQ(scaled[i], (palette[i] & 0xFF000000u) | ((palette[i] & 0x1F1F1Fu) << 3));
        }
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, PaletteColourBits) {
    Element e = MakeElement(TYPE_PALETTE, "p", "p.pal.c");
    // {blue 31, green 0, red 0, alpha 0xFF} is 0x7c00; alpha 0 sets bit 15.
    std::vector<uint32_t> palette = {0, 0xFF00001Fu, 0x001F0000u};
    int mode = GBA_MODE_15BIT;  // no transparent first colour
    Platforms.currentMode = mode;
    GbaSavePalette(0, mode, e, palette);
    EXPECT_NE(folder.Read("p.pal.c").find("0x8000, 0x7c00, 0x801f};"), std::string::npos);
    PaletteEntries read{};
    EXPECT_EQ(GbaLoadPalette(0, mode, read, "p.pal.c"), 3);
    EXPECT_EQ(read[1], 0xFF00001Fu);
    EXPECT_EQ(read[2], 0x001F0000u);
    EXPECT_EQ(mode, GBA_MODE_8BIT);  // the platform's default mode
}

TEST_F(ElementFiles_, TilesetRoundTripEveryModeAndTileSize) {
    std::mt19937 random(2);
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    std::vector<uint32_t> palette = RandomPalette(random, 16);
    int paletteMode = GBA_MODE_8BIT;
    ASSERT_EQ(GbaSavePalette(0, paletteMode, pal, palette), 1);
    for (int mode : {GBA_MODE_4BIT, GBA_MODE_8BIT, GBA_MODE_15BIT, GBA_MODE_32BIT}) {
        for (int tile : {8, 16, 64}) {
            const int count = 3;
            const size_t blocks = size_t(count) * (tile / 8) * (tile / 8);
            std::vector<uint32_t> pixels = RandomPixels(random, mode, blocks * 64);
            Element til = MakeElement(TYPE_MOSAIQUE, "til", "til.til.c", "til.png");
            int saveMode = mode;
            ASSERT_EQ(GbaSaveTileset(0, saveMode, til, &pal, pixels, count, tile, tile), 1);
            for (bool raw : {false, true}) {
                Settings.convert.tilex = Settings.convert.tiley = 8;
                Platforms.currentMode = GBA_MODE_8BIT;
                PaletteEntries readPalette{};
                std::vector<uint32_t> read;
                ASSERT_EQ(LoadTileset(&readPalette, read, "til.til.c", raw),
                          static_cast<int>(blocks))
                    << mode << " " << tile;
                EXPECT_EQ(Platforms.currentMode, mode);
                EXPECT_EQ(ElementFiles.tileWidth, tile);
                EXPECT_EQ(ElementFiles.tileHeight, tile);
                // The user's tile size is the caller's to change.
                EXPECT_EQ(Settings.convert.tilex, 8);
                EXPECT_EQ(Settings.convert.tiley, 8);
                EXPECT_EQ(ElementFiles.tileCount, static_cast<int>(blocks));
                ASSERT_EQ(read.size(), pixels.size());
                for (size_t k = 0; k < pixels.size(); ++k) {
                    ASSERT_EQ(read[k], LoadedPixel(mode, pixels[k], raw))
                        << "mode " << mode << " tile " << tile << " pixel " << k;
                }
                bool paletted = mode == GBA_MODE_4BIT || mode == GBA_MODE_8BIT;
                EXPECT_EQ(
                    readPalette[1],
                    paletted ? (palette[1] & 0xFF000000u) | ((palette[1] & 0x1F1F1Fu) << 3) : 0u);
            }
        }
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, FourBitPixelPairs) {
    Element til = MakeElement(TYPE_MOSAIQUE, "t", "t.til.c");
    std::vector<uint32_t> pixels(64, 0);
    pixels[0] = 1;
    pixels[1] = 2;
    int mode = GBA_MODE_4BIT;
    GbaSaveTileset(0, mode, til, nullptr, pixels, 1, 8, 8);
    std::string text = folder.Read("t.til.c");
    EXPECT_NE(text.find("=\t{\r\n0x21, 0x00,"), std::string::npos);
    std::vector<uint32_t> read;
    ASSERT_EQ(LoadTileset(nullptr, read, "t.til.c", false), 1);
    EXPECT_EQ(read[0], 1u);
    EXPECT_EQ(read[1], 2u);
}

TEST_F(ElementFiles_, MapRoundTripEveryMapType) {
    std::mt19937 random(3);
    Element til = MakeElement(TYPE_MOSAIQUE, "til", "gfx/til.til.c");
    Element pal = MakeElement(TYPE_PALETTE, "pal", "gfx/pal.pal.c");
    std::filesystem::create_directories("gfx");
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette = RandomPalette(random, 256);
    ASSERT_EQ(GbaSavePalette(0, mode, pal, palette), 1);
    std::vector<uint32_t> tiles = RandomPixels(random, GBA_MODE_8BIT, 4 * 4 * 64);
    ASSERT_EQ(GbaSaveTileset(0, mode, til, &pal, tiles, 4, 16, 16), 1);
    Settings.convert.tilex = Settings.convert.tiley = 16;  // as the conversion leaves them

    struct Case {
        int type;
        uint32_t limit;
    } cases[] = {{MAP_TYPE_8, 0xFF}, {MAP_TYPE_16, 0xFFFF}, {MAP_TYPE_32, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        const int width = 13, height = 5;
        std::vector<uint32_t> map(width * height);
        for (uint32_t& v : map) {
            v = static_cast<uint32_t>(random()) & c.limit;
        }
        map[0] = c.limit;
        int index = AddToProject(MakeElement(TYPE_CARTE, "level", "level.map.c", "level.png"));
        ElementFiles.mapType = c.type;
        Settings.convert.tilex = Settings.convert.tiley = 16;
        int saveMode = mode;
        // Code 1: the editor's save, whose entries may carry the flag bits.
        ASSERT_EQ(GbaSaveMap(1, saveMode, Project[index], &til, &pal, map, width, height), 1);

        ElementFiles.mapType = -1;
        Settings.convert.tilex = Settings.convert.tiley = 8;
        PaletteEntries readPalette{};
        std::vector<uint32_t> readTiles, readMap;
        ASSERT_EQ(LoadMap(&readPalette, readTiles, readMap, Project[index]), 1) << c.type;
        EXPECT_EQ(ElementFiles.mapType, c.type);
        EXPECT_EQ(readMap, map) << c.type;
        EXPECT_EQ(readTiles, tiles);
        EXPECT_EQ(CData.sizeX, width);
        EXPECT_EQ(CData.sizeY, height);
        EXPECT_EQ(ElementFiles.tileCount, 4);  // tiles of the map's 16x16 size
        EXPECT_EQ(ElementFiles.tileWidth, 16);
        EXPECT_EQ(ElementFiles.tileHeight, 16);
        EXPECT_EQ(Settings.convert.tilex, 8);
        EXPECT_EQ(ElementFiles.loader.mapName, "level");
        EXPECT_EQ(ElementFiles.loader.tilesetName, "gfx/til.til.c");
        EXPECT_EQ(ElementFiles.loader.paletteName, "gfx/pal.pal.c");
        EXPECT_EQ(CData.gfxMask, -1);
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, BitmapRoundTripEveryMode) {
    std::mt19937 random(4);
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    int paletteMode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette = RandomPalette(random, 256);
    ASSERT_EQ(GbaSavePalette(0, paletteMode, pal, palette), 1);
    // The larger size's text is written to the file in pieces, its 15-bit colours packed a few
    // rows at a time.
    struct Size {
        int width, height;
    };
    for (auto [width, height] : {Size{17, 6}, Size{401, 400}})
        for (int mode : {GBA_MODE_4BIT, GBA_MODE_8BIT, GBA_MODE_15BIT, GBA_MODE_32BIT}) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            std::vector<uint32_t> pixels = RandomPixels(random, mode, width * height);
            Element bmp = MakeElement(TYPE_BITMAP, "pic", "pic.bmp.c");
            int saveMode = mode;
            ASSERT_EQ(GbaSaveBitmap(0, saveMode, bmp, &pal, pixels, width, height), 1);
            for (bool raw : {false, true}) {
                PaletteEntries readPalette{};
                std::vector<uint32_t> read;
                ASSERT_EQ(LoadBitmap(&readPalette, read, "pic.bmp.c", raw), 1);
                EXPECT_EQ(Platforms.currentMode, mode);
                EXPECT_EQ(CData.sizeX, width);
                ASSERT_EQ(read.size(), pixels.size());
                for (size_t k = 0; k < pixels.size(); ++k) {
                    ASSERT_EQ(read[k], LoadedPixel(mode, pixels[k], raw)) << mode << " " << k;
                }
            }
        }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// Bitmap files of earlier versions, whose rows ran on without braces, read to the same values.
TEST_F(ElementFiles_, UnbracedBitmapsOfEarlierVersionsRead) {
    std::mt19937 random(5);
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    int paletteMode = GBA_MODE_8BIT;
    ASSERT_EQ(GbaSavePalette(0, paletteMode, pal, RandomPalette(random, 256)), 1);
    // The bitmap templates as they were.
    const TemplateSet braced = Formats.templates.sets[KIND_BITMAP];
    TemplateSet unbraced = braced;
    unbraced.declaration = braced.declaration.substr(0, braced.declaration.find("%+if"));
    unbraced.line = "";
    unbraced.end = "\b\b};\r\n";
    struct Size {
        int mode, width, height;
    } sizes[] = {{GBA_MODE_8BIT, 2, 1},  {GBA_MODE_8BIT, 12, 3},  {GBA_MODE_8BIT, 17, 6},
                 {GBA_MODE_4BIT, 24, 2}, {GBA_MODE_15BIT, 17, 6}, {GBA_MODE_32BIT, 5, 4}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.mode << " " << size.width << "x" << size.height);
        std::vector<uint32_t> pixels =
            RandomPixels(random, size.mode, size_t(size.width) * size.height);
        Element bmp = MakeElement(TYPE_BITMAP, "old", "old.bmp.c");
        int mode = size.mode;
        Formats.templates.sets[KIND_BITMAP] = unbraced;
        ASSERT_EQ(GbaSaveBitmap(0, mode, bmp, &pal, pixels, size.width, size.height), 1);
        Formats.templates.sets[KIND_BITMAP] = braced;
        ASSERT_EQ(folder.Read("old.bmp.c").find("\t{0x"), std::string::npos);
        std::vector<uint32_t> read;
        ASSERT_EQ(LoadBitmap(nullptr, read, "old.bmp.c", false), 1);
        EXPECT_EQ(CData.sizeX, size.width);
        EXPECT_EQ(CData.sizeY, size.height);
        ASSERT_EQ(read.size(), pixels.size());
        for (size_t k = 0; k < pixels.size(); ++k) {
            ASSERT_EQ(read[k], LoadedPixel(mode, pixels[k], false)) << k;
        }
    }
    // The oldest text, as the first versions wrote it.
    folder.Write("first.bmp.c", "//pic.png\r\n" + kHead +
                                    "//Bitmap 8 bits (\"\")\r\n//Taille: 2*2\r\n" + kMemory +
                                    "4 octets\r\n\r\nconst unsigned char pic_bitmap8[2][2]=\t{"
                                    "\r\n0x05, 0x07, 0x09, 0x0b};\r\n");
    std::vector<uint32_t> first;
    ASSERT_EQ(LoadBitmap(nullptr, first, "first.bmp.c", false), 1);
    EXPECT_EQ(first, (std::vector<uint32_t>{5, 7, 9, 11}));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// The expected texts are derived by hand from the "Standard" templates.
TEST_F(ElementFiles_, StandardTextOfTinyElements) {
    int mode = GBA_MODE_8BIT;
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c", "pal.png");
    std::vector<uint32_t> palette = {0xFF00001Fu, 0xFF1F0000u, 0x00001F00u};
    ASSERT_EQ(GbaSavePalette(0, mode, pal, palette), 1);
    EXPECT_EQ(folder.Read("pal.pal.c"),
              "//pal.png\r\n" + kHead + "//Palette\r\n//Taille: 3\r\n" + kMemory +
                  "6 octets\r\n\r\nconst unsigned short pal_palette[3]=\t{\r\n"
                  "0x7c00, 0x001f, 0x83e0};\r\n");

    Element til = MakeElement(TYPE_MOSAIQUE, "hero", "hero.til.c", "hero.png");
    std::vector<uint32_t> pixels(64);
    for (size_t k = 0; k < 64; ++k) {
        pixels[k] = k % 2 ? 2 : 1;
    }
    mode = GBA_MODE_4BIT;
    ASSERT_EQ(GbaSaveTileset(0, mode, til, &pal, pixels, 1, 8, 8), 1);
    std::string twelve;
    for (int k = 0; k < 11; ++k) {
        twelve += "0x21, ";
    }
    twelve += "0x21,\r\n";
    EXPECT_EQ(folder.Read("hero.til.c"),
              "//hero.png\r\n" + kHead + "//Tileset 4 bits (\"pal.pal.c\")\r\n//Taille: 8*8*1\r\n" +
                  kMemory + "32 octets\r\n\r\nconst unsigned char hero_tiles[32]=\t{\r\n" + twelve +
                  twelve + "0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21};\r\n");

    Element map = MakeElement(TYPE_CARTE, "hero", "hero.map.c", "hero.png");
    std::vector<uint32_t> cells = {1, 2, 3, 0x401};
    ElementFiles.mapType = MAP_TYPE_16;
    ASSERT_EQ(GbaSaveMap(1, mode, map, &til, &pal, cells, 2, 2), 1);  // 0x401: a mirrored tile
    EXPECT_EQ(folder.Read("hero.map.c"),
              "//hero.png\r\n" + kHead + "//Map (\"\",\"hero.til.c\",0,ffffffff)\r\n" +
                  "//Taille: 8*8 * 2*2\r\n" + kMemory +
                  "8 octets\r\n\r\nconst unsigned short hero_map[2][2]=\t{\r\n"
                  "\t{0x0001, 0x0002},\r\n\t{0x0003, 0x0401}\r\n};\r\n");

    Element bmp = MakeElement(TYPE_BITMAP, "pic", "pic.bmp.c", "pic.png");
    std::vector<uint32_t> bitmap = {5, 7};
    mode = GBA_MODE_8BIT;
    ASSERT_EQ(GbaSaveBitmap(0, mode, bmp, &pal, bitmap, 2, 1), 1);
    EXPECT_EQ(folder.Read("pic.bmp.c"),
              "//pic.png\r\n" + kHead + "//Bitmap 8 bits (\"pal.pal.c\")\r\n//Taille: 2*1\r\n" +
                  kMemory +
                  "2 octets\r\n\r\nconst unsigned char pic_bitmap8[1][2]=\t{\r\n"
                  "\t{0x05, 0x07}\r\n};\r\n");

    // A 15-bit bitmap declares the type it holds.
    mode = GBA_MODE_15BIT;
    ASSERT_EQ(GbaSaveBitmap(0, mode, bmp, &pal, bitmap, 2, 1), 1);
    EXPECT_NE(folder.Read("pic.bmp.c").find("\r\n//Bitmap 15 bits (\"\")\r\n"), std::string::npos);
    EXPECT_NE(folder.Read("pic.bmp.c").find("const unsigned short pic_bitmap8[1][2]=\t{\r\n\t{"),
              std::string::npos);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, AlignmentAttributeAndNameOverride) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    GBA.align = 4;
    PreparePlatformWrite();
    ElementFiles.cNamePalette = "title_colours";
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette = {0};
    ASSERT_EQ(GbaSavePalette(0, mode, pal, palette), 1);
    EXPECT_NE(
        folder.Read("pal.pal.c")
            .find("const unsigned short __attribute__((aligned(4))) title_colours_palette[1]"),
        std::string::npos);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// Files edited the way users edit them still load.
TEST_F(ElementFiles_, HandEditedFilesLoad) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_MOSAIQUE, "til", "til.til.c");
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette(10, 0xFF010203u);
    ASSERT_EQ(GbaSavePalette(0, mode, pal, palette), 1);
    std::vector<uint32_t> pixels(128, 9);
    ASSERT_EQ(GbaSaveTileset(0, mode, til, &pal, pixels, 2, 8, 8), 1);
    int mapIndex = AddToProject(MakeElement(TYPE_CARTE, "m", "m.map.c"));
    std::vector<uint32_t> cells(20, 1);
    cells[19] = 7;
    ElementFiles.mapType = MAP_TYPE_16;
    ASSERT_EQ(GbaSaveMap(0, mode, Project[mapIndex], &til, &pal, cells, 10, 2), 1);
    const std::string palText = folder.Read("pal.pal.c");
    const std::string mapText = folder.Read("m.map.c");

    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        size_t at;
        while ((at = text.find(from)) != std::string::npos) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    auto lf = [&](const std::string& text) { return replace(text, "\r\n", "\n"); };

    struct Case {
        const char* what;
        std::string palette, map;
        bool recoveryBox;
    } cases[] = {
        {"as written", palText, mapText, false},
        {"CR LF turned into LF", lf(palText), lf(mapText), false},
        {"comments changed", replace(palText, kHead, "// colours of the title screen\r\n"),
         replace(mapText, kHead, "// first level, do not edit\r\n"), true},
        {"last element of a line without its comma", replace(palText, "0x0041,\r\n", "0x0041\r\n"),
         replace(mapText, "0x0001,\r\n", "0x0001\r\n"), false},
        // The older map declaration: no tile base or mask, no blank line before "const".
        {"older declaration", palText,
         replace(replace(mapText, ",0,ffffffff)", ")"), "octets\r\n\r\nconst", "octets\r\nconst"),
         false},
    };
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        folder.Write("pal.pal.c", c.palette);
        folder.Write("m.map.c", c.map);
        PaletteEntries readPalette{};
        EXPECT_EQ(LoadPaletteScaled(readPalette, "pal.pal.c", true, false), 10) << c.what;
        EXPECT_EQ(readPalette[9], 0xFF010203u) << c.what;
        std::vector<uint32_t> readTiles, readMap;
        EXPECT_EQ(LoadMap(nullptr, readTiles, readMap, Project[mapIndex]), 1) << c.what;
        EXPECT_EQ(readMap, cells) << c.what;
        if (c.recoveryBox) {
            EXPECT_EQ(TestHost().BoxLines(),
                      std::vector<std::string>(
                          2, "Debuging: Attempts to recover from a fatal reading error..."))
                << c.what;
        } else {
            EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{}) << c.what;
        }
    }
}

TEST_F(ElementFiles_, OlderTilesetWithoutDepthAndMapWithLongType) {
    folder.Write("old.til.c", "//x\r\n" + kHead + "//Tileset (\"\")\r\n//Taille: 8*8*1\r\n" +
                                  kMemory +
                                  "64 octets\r\n\r\nconst unsigned char x_tiles[64]=\t{\r\n" +
                                  "0x05, 0x06};\r\n");
    std::vector<uint32_t> tiles;
    ASSERT_EQ(LoadTileset(nullptr, tiles, "old.til.c", false), 1);
    EXPECT_EQ(Platforms.currentMode, GBA_MODE_8BIT);
    EXPECT_EQ(tiles[0], 5u);
    EXPECT_EQ(tiles[63], 6u);  // missing values repeat the last one

    folder.Write("long.map.c", "//x\r\n" + kHead + "//Map (\"\",\"old.til.c\")\r\n" +
                                   "//Taille: 8*8 * 1*1\r\n" + kMemory +
                                   "4 octets\r\nconst unsigned long x_map[1][1]=\t{\r\n" +
                                   "\t{0x12345678}\r\n};\r\n");
    int index = AddToProject(MakeElement(TYPE_CARTE, "x", "long.map.c"));
    std::vector<uint32_t> map;
    tiles.clear();
    ASSERT_EQ(LoadMap(nullptr, tiles, map, Project[index]), 1);
    EXPECT_EQ(ElementFiles.mapType, MAP_TYPE_32);
    EXPECT_EQ(map, std::vector<uint32_t>{0x12345678u});
}

TEST_F(ElementFiles_, FilesThatDoNotMatchLoadNothing) {
    folder.Write("bad.pal.c", "unsigned short colours[] = { 1, 2, 3 };\n");
    PaletteEntries palette;
    palette.fill(0x11);
    int mode = Platforms.currentMode;
    EXPECT_EQ(GbaLoadPalette(0, mode, palette, "bad.pal.c"), 0);
    EXPECT_EQ(palette[5], 0x11u);
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{"Debuging: The file format doesn't match with the expected one."});

    struct Missing {
        const char* file;
        std::string line;
    } missing[] = {
        {"none.pal.c", "none.pal.c: The palette file doesn't exist."},
        {"none.til.c", "none.til.c: The specified tileset file doesn't exist"},
        {"none.bmp.c", "none.bmp.c: The specified bitmap file doesn't exist"},
        {"none.map.c", "none.map.c: The specified map file doesn't exist"},
    };
    for (const Missing& m : missing) {
        TestHost().boxes.clear();
        std::vector<uint32_t> pixels, map;
        std::string file = m.file;
        if (file.ends_with(".pal.c")) {
            EXPECT_EQ(LoadPaletteScaled(palette, file, false, false), 0);
        } else if (file.ends_with(".til.c")) {
            EXPECT_EQ(LoadTileset(nullptr, pixels, file, false), 0);
        } else if (file.ends_with(".bmp.c")) {
            EXPECT_EQ(LoadBitmap(nullptr, pixels, file, false), 0);
        } else {
            EXPECT_EQ(LoadMap(nullptr, pixels, map,
                              Project[AddToProject(MakeElement(TYPE_CARTE, "n", file))]),
                      0);
        }
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{m.line});
        EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    }
}

TEST_F(ElementFiles_, MapWhoseTilesetIsMissingIsNotLoaded) {
    Element til = MakeElement(TYPE_MOSAIQUE, "t", "gone.til.c");
    int index = AddToProject(MakeElement(TYPE_CARTE, "m", "m.map.c"));
    std::vector<uint32_t> cells = {1, 2};
    int mode = GBA_MODE_8BIT;
    ASSERT_EQ(GbaSaveMap(0, mode, Project[index], &til, nullptr, cells, 2, 1), 1);
    std::vector<uint32_t> tiles, map;
    EXPECT_EQ(LoadMap(nullptr, tiles, map, Project[index]), 0);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"gone.til.c: The specified tileset file doesn't exist"});
}

TEST_F(ElementFiles_, DeclaredSizesAreCheckedBeforeAllocation) {
    auto tileset = [&](const std::string& size, const std::string& tile) {
        return "//x\r\n" + kHead + "//Tileset 8 bits (\"\")\r\n//Taille: " + tile + "*" + tile +
               "*" + size + "\r\n" + kMemory +
               "1 octets\r\n\r\nconst unsigned char x_tiles[1]=\t{\r\n" + "0x01};\r\n";
    };
    const std::string tooMany =
        "x.til.c: The tiles count is greater than available memory. The format is probably "
        "wrong...";
    const std::string refused = "x.til.c: The specified tileset file doesn't exist";
    struct Case {
        std::string text;
        int result;
        std::string box;
    } cases[] = {
        {tileset("8194", "8"), -1, tooMany},
        {tileset("2049", "16"), -1, tooMany},
        {tileset("99999999999999999999", "8"), -1, tooMany},
        // Sizes whose tile count would overflow once multiplied by the 8x8 tiles of a tile.
        {tileset("99999999999999999999", "64"), -1, tooMany},
        {tileset("144115188075855873", "64"), -1, tooMany},
        {tileset("4", "8"), -1, tooMany},  // more values than the file has bytes
        {tileset("1", "12"), 0, refused},
        {tileset("1", "72"), 0, refused},
        {tileset("1", "0"), 0, refused},
        {tileset("-1", "8"), 0, refused},
    };
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        folder.Write("x.til.c", c.text);
        std::vector<uint32_t> pixels(64, 3);
        Settings.convert.tilex = 8;
        EXPECT_EQ(LoadTileset(nullptr, pixels, "x.til.c", false), c.result) << c.text;
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box}) << c.text;
        EXPECT_EQ(Settings.convert.tilex, 8) << c.text;
        if (c.result == -1) {
            EXPECT_TRUE(pixels.empty());
            EXPECT_EQ(ElementFiles.tileCount, 0);
        }
    }

    // A map declaring more cells than its file could hold.
    folder.Write("t.til.c", tileset("1", "8"));
    folder.Write(
        "big.map.c",
        "//x\r\n" + kHead + "//Map (\"\",\"t.til.c\")\r\n" + "//Taille: 8*8 * 100000*100000\r\n" +
            kMemory +
            "1 octets\r\nconst unsigned short x_map[100000][100000]=\t{\r\n\t{0x0001}\r\n};\r\n");
    int index = AddToProject(MakeElement(TYPE_CARTE, "big", "big.map.c"));
    TestHost().boxes.clear();
    std::vector<uint32_t> tiles, map;
    EXPECT_EQ(LoadMap(nullptr, tiles, map, Project[index]), 0);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"big.map.c: The specified map file doesn't exist"});
}

// Truncated files and random bytes are read within their buffers (the sanitizer build checks
// every access) and never crash.
TEST_F(ElementFiles_, TruncatedAndRandomFilesStayInsideTheirBuffers) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_MOSAIQUE, "til", "til.til.c");
    Element bmp = MakeElement(TYPE_BITMAP, "bmp", "b.bmp.c");
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette(4, 0xFF000001u), pixels(128, 7);
    GbaSavePalette(0, mode, pal, palette);
    GbaSaveTileset(0, mode, til, &pal, pixels, 2, 8, 8);
    GbaSaveBitmap(0, mode, bmp, &pal, pixels, 16, 8);
    int mapIndex = AddToProject(MakeElement(TYPE_CARTE, "m", "m.map.c"));
    std::vector<uint32_t> cells(12, 1);
    GbaSaveMap(0, mode, Project[mapIndex], &til, &pal, cells, 4, 3);
    const std::string whole[] = {folder.Read("pal.pal.c"), folder.Read("til.til.c"),
                                 folder.Read("b.bmp.c"), folder.Read("m.map.c")};
    const char* names[] = {"pal.pal.c", "til.til.c", "b.bmp.c", "m.map.c"};

    auto loadAll = [&](int which) {
        PaletteEntries p{};
        std::vector<uint32_t> a, b;
        switch (which) {
            case 0:
                LoadPaletteScaled(p, names[0], false, false);
                break;
            case 1:
                LoadTileset(&p, a, names[1], false);
                break;
            case 2:
                LoadBitmap(&p, a, names[2], false);
                break;
            default:
                LoadMap(&p, a, b, Project[mapIndex]);
        }
    };
    for (int which = 0; which < 4; ++which) {
        for (size_t length = 0; length < whole[which].size(); length += 3) {
            folder.Write(names[which], whole[which].substr(0, length));
            loadAll(which);
        }
        folder.Write(names[which], whole[which]);
    }
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) {
            c = "/%{}0x,\r\n\t aT:*1"[random() % 17];
        }
        int which = round % 4;
        folder.Write(names[which], bytes);
        loadAll(which);
        folder.Write(names[which], whole[which]);
    }
    SUCCEED();
}

// The writer writes the entries it is given: a conversion refuses tile numbers that its map
// cannot hold before it writes anything (convert/map_tile_limit.h).
TEST_F(ElementFiles_, WarningForNamesAndEntriesAsGiven) {
    Element map = MakeElement(TYPE_CARTE, "level 1", "l.map.c");
    Element til = MakeElement(TYPE_MOSAIQUE, "t", "t.til.c");
    std::vector<uint32_t> cells = {1, 1024};
    ElementFiles.mapType = MAP_TYPE_16;
    int mode = GBA_MODE_8BIT;
    // The element's name gives an identifier without a word; the entries are written as given.
    ASSERT_EQ(GbaSaveMap(0, mode, map, &til, nullptr, cells, 2, 1), 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_NE(folder.Read("l.map.c").find("level_1_map[1][2]=\t{\r\n\t{0x0001, 0x0400}"),
              std::string::npos);

    // A C name handed to the writer is written as given, with a warning when it is none.
    ElementFiles.cNameMap = "level 2";
    ASSERT_EQ(GbaSaveMap(0, mode, map, &til, nullptr, cells, 2, 1), 1);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Warning");
    EXPECT_NE(TestHost().boxes[0].text.find("\"level 2\""), std::string::npos);
    EXPECT_NE(folder.Read("l.map.c").find("level 2_map[1][2]"), std::string::npos);

    // Once a conversion has said the names before writing, its writers stay silent about them.
    TestHost().boxes.clear();
    const Element* written[] = {&map};
    WarnOfCNamesBeforeWriting(written);
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    ASSERT_EQ(GbaSaveMap(0, mode, map, &til, nullptr, cells, 2, 1), 1);
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    ClearCNameOverrides();

    TestHost().boxes.clear();
    ElementFiles.mapType = MAP_TYPE_8;
    map.name = "__attribute__((aligned(4))) level";  // a name read back from an aligned file
    ASSERT_EQ(GbaSaveMap(0, mode, map, &til, nullptr, cells, 2, 1), 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, FailedWriteFails) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "no/such/folder/p.pal.c");
    int mode = GBA_MODE_8BIT;
    std::vector<uint32_t> palette = {0};
    EXPECT_EQ(GbaSavePalette(0, mode, pal, palette), 0);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to save the file no/such/folder/p.pal.c.\n"
                                       "No such file or directory."});
}
