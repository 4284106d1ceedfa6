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
        const ElementFormat format = CurrentElementFormat();
        ASSERT_TRUE(GbaSavePalette(format, e, palette));

        PaletteEntries raw{};
        const ElementReading reading = LoadPaletteScaled(format, raw, "pal.pal.c", true);
        ASSERT_TRUE(reading.read);
        EXPECT_EQ(reading.colours, static_cast<int>(n));
        EXPECT_EQ(raw[0], 0u);  // the 8-bit mode's first colour is transparent
        for (size_t i = 1; i < 256; ++i) {
            ASSERT_EQ(raw[i], i < n ? palette[i] : 0u) << n << " entry " << i;
        }
        PaletteEntries scaled{};
        LoadPaletteScaled(format, scaled, "pal.pal.c", false);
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
    const ElementFormat format = FormatOf(GBA_MODE_15BIT);  // no transparent first colour
    GbaSavePalette(format, e, palette);
    EXPECT_NE(folder.Read("p.pal.c").find("0x8000, 0x7c00, 0x801f};"), std::string::npos);
    PaletteEntries read{};
    const ElementReading reading = GbaLoadPalette(format, read, "p.pal.c");
    EXPECT_EQ(reading.colours, 3);
    EXPECT_EQ(read[1], 0xFF00001Fu);
    EXPECT_EQ(read[2], 0x001F0000u);
    EXPECT_EQ(reading.format.colourMode, GBA_MODE_8BIT);  // the platform's default mode
}

TEST_F(ElementFiles_, TilesetRoundTripEveryModeAndTileSize) {
    std::mt19937 random(2);
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    std::vector<uint32_t> palette = RandomPalette(random, 16);
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, palette));
    for (int mode : {GBA_MODE_4BIT, GBA_MODE_8BIT, GBA_MODE_15BIT, GBA_MODE_32BIT}) {
        for (int tile : {8, 16, 64}) {
            const int count = 3;
            const size_t blocks = size_t(count) * (tile / 8) * (tile / 8);
            std::vector<uint32_t> pixels = RandomPixels(random, mode, blocks * 64);
            Element til = MakeElement(TYPE_TILESET, "til", "til.til.c", "til.png");
            ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, tile, tile), til, &pal, pixels, count));
            for (bool raw : {false, true}) {
                Settings.convert.tilex = Settings.convert.tiley = 8;
                Platforms.currentMode = GBA_MODE_8BIT;
                PaletteEntries readPalette{};
                std::vector<uint32_t> read;
                const ElementReading reading =
                    LoadTileset(CurrentElementFormat(), &readPalette, read, "til.til.c", raw);
                ASSERT_TRUE(reading.read) << mode << " " << tile;
                ASSERT_EQ(reading.tiles, static_cast<int>(blocks)) << mode << " " << tile;
                EXPECT_EQ(reading.format.colourMode, mode);
                EXPECT_EQ(reading.format.tileWidth, tile);
                EXPECT_EQ(reading.format.tileHeight, tile);
                // The user's tile size and colour mode are the caller's to change.
                EXPECT_EQ(Settings.convert.tilex, 8);
                EXPECT_EQ(Settings.convert.tiley, 8);
                EXPECT_EQ(Platforms.currentMode, GBA_MODE_8BIT);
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
    Element til = MakeElement(TYPE_TILESET, "t", "t.til.c");
    std::vector<uint32_t> pixels(64, 0);
    pixels[0] = 1;
    pixels[1] = 2;
    GbaSaveTileset(FormatOf(GBA_MODE_4BIT), til, nullptr, pixels, 1);
    std::string text = folder.Read("t.til.c");
    EXPECT_NE(text.find("=\t{\r\n0x21, 0x00,"), std::string::npos);
    std::vector<uint32_t> read;
    const ElementReading reading =
        LoadTileset(CurrentElementFormat(), nullptr, read, "t.til.c", false);
    ASSERT_TRUE(reading.read);
    ASSERT_EQ(reading.tiles, 1);
    EXPECT_EQ(read[0], 1u);
    EXPECT_EQ(read[1], 2u);
}

TEST_F(ElementFiles_, MapRoundTripEveryMapType) {
    std::mt19937 random(3);
    Element til = MakeElement(TYPE_TILESET, "til", "gfx/til.til.c");
    Element pal = MakeElement(TYPE_PALETTE, "pal", "gfx/pal.pal.c");
    std::filesystem::create_directories("gfx");
    std::vector<uint32_t> palette = RandomPalette(random, 256);
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, palette));
    std::vector<uint32_t> tiles = RandomPixels(random, GBA_MODE_8BIT, 4 * 4 * 64);
    ASSERT_TRUE(GbaSaveTileset(FormatOf(GBA_MODE_8BIT, 16, 16), til, &pal, tiles, 4));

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
        int index = AddToProject(MakeElement(TYPE_MAP, "level", "level.map.c", "level.png"));
        // The tile size and map type of the format, not the settings, reach the file; the
        // entries are written as given (the editor's carry flag bits).
        Settings.convert.tilex = Settings.convert.tiley = 32;
        ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, 16, 16, c.type), Project[index], &til, map,
                               width, height));

        Settings.convert.tilex = Settings.convert.tiley = 8;
        PaletteEntries readPalette{};
        std::vector<uint32_t> readTiles, readMap;
        const ElementReading reading =
            LoadMap(CurrentElementFormat(), &readPalette, readTiles, readMap, Project[index]);
        ASSERT_TRUE(reading.read) << c.type;
        EXPECT_EQ(reading.format.mapType, c.type);
        EXPECT_EQ(readMap, map) << c.type;
        EXPECT_EQ(readTiles, tiles);
        EXPECT_EQ(reading.width, width);
        EXPECT_EQ(reading.height, height);
        EXPECT_EQ(reading.tiles, 4);  // tiles of the map's 16x16 size
        EXPECT_EQ(reading.format.tileWidth, 16);
        EXPECT_EQ(reading.format.tileHeight, 16);
        EXPECT_EQ(Settings.convert.tilex, 8);
        EXPECT_EQ(reading.format.cName, "level");
        EXPECT_EQ(reading.link, "gfx/til.til.c");
        EXPECT_EQ(reading.paletteLink, "gfx/pal.pal.c");
        EXPECT_EQ(reading.format.displayMask, -1);
        EXPECT_EQ(reading.format.colourMode, GBA_MODE_8BIT);  // the tileset's
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, BitmapRoundTripEveryMode) {
    std::mt19937 random(4);
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    std::vector<uint32_t> palette = RandomPalette(random, 256);
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, palette));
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
            ASSERT_TRUE(GbaSaveBitmap(FormatOf(mode), bmp, &pal, pixels, width, height));
            for (bool raw : {false, true}) {
                PaletteEntries readPalette{};
                std::vector<uint32_t> read;
                const ElementReading reading =
                    LoadBitmap(CurrentElementFormat(), &readPalette, read, "pic.bmp.c", raw);
                ASSERT_TRUE(reading.read);
                EXPECT_EQ(reading.format.colourMode, mode);
                EXPECT_EQ(reading.width, width);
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
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, RandomPalette(random, 256)));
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
        const int mode = size.mode;
        Formats.templates.sets[KIND_BITMAP] = unbraced;
        ASSERT_TRUE(GbaSaveBitmap(FormatOf(mode), bmp, &pal, pixels, size.width, size.height));
        Formats.templates.sets[KIND_BITMAP] = braced;
        ASSERT_EQ(folder.Read("old.bmp.c").find("\t{0x"), std::string::npos);
        std::vector<uint32_t> read;
        const ElementReading reading =
            LoadBitmap(CurrentElementFormat(), nullptr, read, "old.bmp.c", false);
        ASSERT_TRUE(reading.read);
        EXPECT_EQ(reading.width, size.width);
        EXPECT_EQ(reading.height, size.height);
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
    ASSERT_TRUE(LoadBitmap(CurrentElementFormat(), nullptr, first, "first.bmp.c", false).read);
    EXPECT_EQ(first, (std::vector<uint32_t>{5, 7, 9, 11}));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// The expected texts are derived by hand from the "Standard" templates.
TEST_F(ElementFiles_, StandardTextOfTinyElements) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c", "pal.png");
    std::vector<uint32_t> palette = {0xFF00001Fu, 0xFF1F0000u, 0x00001F00u};
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, palette));
    EXPECT_EQ(folder.Read("pal.pal.c"),
              "//pal.png\r\n" + kHead + "//Palette\r\n//Taille: 3\r\n" + kMemory +
                  "6 octets\r\n\r\nconst unsigned short pal_palette[3]=\t{\r\n"
                  "0x7c00, 0x001f, 0x83e0};\r\n");

    Element til = MakeElement(TYPE_TILESET, "hero", "hero.til.c", "hero.png");
    std::vector<uint32_t> pixels(64);
    for (size_t k = 0; k < 64; ++k) {
        pixels[k] = k % 2 ? 2 : 1;
    }
    ASSERT_TRUE(GbaSaveTileset(FormatOf(GBA_MODE_4BIT), til, &pal, pixels, 1));
    std::string twelve;
    for (int k = 0; k < 11; ++k) {
        twelve += "0x21, ";
    }
    twelve += "0x21,\r\n";
    EXPECT_EQ(folder.Read("hero.til.c"),
              "//hero.png\r\n" + kHead + "//Tileset 4 bits (\"pal.pal.c\")\r\n//Taille: 8*8*1\r\n" +
                  kMemory + "32 octets\r\n\r\nconst unsigned char hero_tiles[32]=\t{\r\n" + twelve +
                  twelve + "0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21};\r\n");

    Element map = MakeElement(TYPE_MAP, "hero", "hero.map.c", "hero.png");
    std::vector<uint32_t> cells = {1, 2, 3, 0x401};
    ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_4BIT), map, &til, cells, 2, 2));  // 0x401: mirrored
    EXPECT_EQ(folder.Read("hero.map.c"),
              "//hero.png\r\n" + kHead + "//Map (\"\",\"hero.til.c\",0,ffffffff)\r\n" +
                  "//Taille: 8*8 * 2*2\r\n" + kMemory +
                  "8 octets\r\n\r\nconst unsigned short hero_map[2][2]=\t{\r\n"
                  "\t{0x0001, 0x0002},\r\n\t{0x0003, 0x0401}\r\n};\r\n");

    Element bmp = MakeElement(TYPE_BITMAP, "pic", "pic.bmp.c", "pic.png");
    std::vector<uint32_t> bitmap = {5, 7};
    ASSERT_TRUE(GbaSaveBitmap(FormatOf(GBA_MODE_8BIT), bmp, &pal, bitmap, 2, 1));
    EXPECT_EQ(folder.Read("pic.bmp.c"),
              "//pic.png\r\n" + kHead + "//Bitmap 8 bits (\"pal.pal.c\")\r\n//Taille: 2*1\r\n" +
                  kMemory +
                  "2 octets\r\n\r\nconst unsigned char pic_bitmap8[1][2]=\t{\r\n"
                  "\t{0x05, 0x07}\r\n};\r\n");

    // A 15-bit bitmap declares the type it holds.
    ASSERT_TRUE(GbaSaveBitmap(FormatOf(GBA_MODE_15BIT), bmp, &pal, bitmap, 2, 1));
    EXPECT_NE(folder.Read("pic.bmp.c").find("\r\n//Bitmap 15 bits (\"\")\r\n"), std::string::npos);
    EXPECT_NE(folder.Read("pic.bmp.c").find("const unsigned short pic_bitmap8[1][2]=\t{\r\n\t{"),
              std::string::npos);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, AlignmentAttributeAndNameOverride) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    GBA.align = 4;
    PreparePlatformWrite();
    ElementFormat format = FormatOf(GBA_MODE_8BIT);
    format.cName = "title_colours";
    std::vector<uint32_t> palette = {0};
    ASSERT_TRUE(GbaSavePalette(format, pal, palette));
    EXPECT_NE(
        folder.Read("pal.pal.c")
            .find("const unsigned short __attribute__((aligned(4))) title_colours_palette[1]"),
        std::string::npos);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// Files edited the way users edit them still load.
TEST_F(ElementFiles_, HandEditedFilesLoad) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_TILESET, "til", "til.til.c");
    const ElementFormat format = FormatOf(GBA_MODE_8BIT);
    std::vector<uint32_t> palette(10, 0xFF010203u);
    ASSERT_TRUE(GbaSavePalette(format, pal, palette));
    std::vector<uint32_t> pixels(128, 9);
    ASSERT_TRUE(GbaSaveTileset(format, til, &pal, pixels, 2));
    int mapIndex = AddToProject(MakeElement(TYPE_MAP, "m", "m.map.c"));
    std::vector<uint32_t> cells(20, 1);
    cells[19] = 7;
    ASSERT_TRUE(GbaSaveMap(format, Project[mapIndex], &til, cells, 10, 2));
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
        EXPECT_EQ(LoadPaletteScaled(format, readPalette, "pal.pal.c", true).colours, 10) << c.what;
        EXPECT_EQ(readPalette[9], 0xFF010203u) << c.what;
        std::vector<uint32_t> readTiles, readMap;
        EXPECT_TRUE(LoadMap(format, nullptr, readTiles, readMap, Project[mapIndex]).read) << c.what;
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

// A format whose tileset and palette declarations also name the sizes, the tile size, the mask
// and the tile base: loading a map reads its tileset and palette too, and what those files
// declare stays theirs. (The map's size once came from variables its tileset's read replaced,
// so a map opened and saved in such a format lost its cells.)
TEST_F(ElementFiles_, EachFileOfAMapKeepsWhatItDeclares) {
    const std::string named = "//s%sizex%*%sizey% t%tilex%*%tiley% %$gfxmask% %tilebase%\r\n";
    for (int kind : {KIND_PALETTE, KIND_TILESET}) {
        Formats.templates.sets[kind].declaration = named + Formats.templates.sets[kind].declaration;
    }
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_TILESET, "til", "til.til.c");
    ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, std::vector<uint32_t>(4, 0xFF)));
    ASSERT_TRUE(
        GbaSaveTileset(FormatOf(GBA_MODE_8BIT), til, &pal, std::vector<uint32_t>(16 * 64, 1), 16));
    EXPECT_NE(folder.Read("til.til.c").find("//s0*0 t8*8 ffffffff 0\r\n"), std::string::npos);
    ElementFormat format = FormatOf(GBA_MODE_8BIT, 16, 32);
    format.displayMask = 0x3FF;
    format.tileBase = 2;
    const int index = AddToProject(MakeElement(TYPE_MAP, "m", "m.map.c"));
    const std::vector<uint32_t> cells = {0, 1, 2, 3, 0, 1};
    ASSERT_TRUE(GbaSaveMap(format, Project[index], &til, cells, 3, 2));
    const std::string written = folder.Read("m.map.c");

    std::vector<uint32_t> tiles, map;
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), nullptr, tiles, map, Project[index]);
    ASSERT_TRUE(reading.read);
    EXPECT_EQ(reading.width, 3);
    EXPECT_EQ(reading.height, 2);
    EXPECT_EQ(reading.format.tileWidth, 16);
    EXPECT_EQ(reading.format.tileHeight, 32);
    EXPECT_EQ(reading.format.displayMask, 0x3FF);
    EXPECT_EQ(reading.format.tileBase, 2);
    EXPECT_EQ(reading.tiles, 2);  // 16 tiles of 8 x 8 make 2 of the map's 16 x 32
    EXPECT_EQ(map, cells);
    // Written again in the format it was read in, the file is the same.
    ASSERT_TRUE(GbaSaveMap(reading.format, Project[index], &til, map, 3, 2));
    EXPECT_EQ(folder.Read("m.map.c"), written);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, OlderTilesetWithoutDepthAndMapWithLongType) {
    folder.Write("old.til.c", "//x\r\n" + kHead + "//Tileset (\"\")\r\n//Taille: 8*8*1\r\n" +
                                  kMemory +
                                  "64 octets\r\n\r\nconst unsigned char x_tiles[64]=\t{\r\n" +
                                  "0x05, 0x06};\r\n");
    std::vector<uint32_t> tiles;
    const ElementReading tileset =
        LoadTileset(FormatOf(GBA_MODE_32BIT), nullptr, tiles, "old.til.c", false);
    ASSERT_TRUE(tileset.read);
    ASSERT_EQ(tileset.tiles, 1);
    EXPECT_EQ(tileset.format.colourMode, GBA_MODE_8BIT);
    EXPECT_EQ(tiles[0], 5u);
    EXPECT_EQ(tiles[63], 6u);  // missing values repeat the last one

    folder.Write("long.map.c", "//x\r\n" + kHead + "//Map (\"\",\"old.til.c\")\r\n" +
                                   "//Taille: 8*8 * 1*1\r\n" + kMemory +
                                   "4 octets\r\nconst unsigned long x_map[1][1]=\t{\r\n" +
                                   "\t{0x12345678}\r\n};\r\n");
    int index = AddToProject(MakeElement(TYPE_MAP, "x", "long.map.c"));
    std::vector<uint32_t> map;
    tiles.clear();
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), nullptr, tiles, map, Project[index]);
    ASSERT_TRUE(reading.read);
    EXPECT_EQ(reading.format.mapType, MAP_TYPE_32);
    EXPECT_EQ(map, std::vector<uint32_t>{0x12345678u});
}

TEST_F(ElementFiles_, FilesThatDoNotMatchLoadNothing) {
    folder.Write("bad.pal.c", "unsigned short colours[] = { 1, 2, 3 };\n");
    PaletteEntries palette;
    palette.fill(0x11);
    EXPECT_FALSE(GbaLoadPalette(CurrentElementFormat(), palette, "bad.pal.c").read);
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
        const ElementFormat format = CurrentElementFormat();
        ElementReading reading;
        if (file.ends_with(".pal.c")) {
            reading = LoadPaletteScaled(format, palette, file, false);
        } else if (file.ends_with(".til.c")) {
            reading = LoadTileset(format, nullptr, pixels, file, false);
        } else if (file.ends_with(".bmp.c")) {
            reading = LoadBitmap(format, nullptr, pixels, file, false);
        } else {
            reading = LoadMap(format, nullptr, pixels, map,
                              Project[AddToProject(MakeElement(TYPE_MAP, "n", file))]);
        }
        EXPECT_FALSE(reading.read) << file;
        EXPECT_FALSE(reading.tooManyTiles) << file;
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{m.line});
        EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
    }
}

TEST_F(ElementFiles_, MapWhoseTilesetIsMissingIsNotLoaded) {
    Element til = MakeElement(TYPE_TILESET, "t", "gone.til.c");
    int index = AddToProject(MakeElement(TYPE_MAP, "m", "m.map.c"));
    std::vector<uint32_t> cells = {1, 2};
    ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT), Project[index], &til, cells, 2, 1));
    std::vector<uint32_t> tiles, map;
    EXPECT_FALSE(LoadMap(CurrentElementFormat(), nullptr, tiles, map, Project[index]).read);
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
        bool tooManyTiles;
        std::string box;
    } cases[] = {
        {tileset("8194", "8"), true, tooMany},
        {tileset("2049", "16"), true, tooMany},
        {tileset("99999999999999999999", "8"), true, tooMany},
        // Sizes whose tile count would overflow once multiplied by the 8x8 tiles of a tile.
        {tileset("99999999999999999999", "64"), true, tooMany},
        {tileset("144115188075855873", "64"), true, tooMany},
        {tileset("4", "8"), true, tooMany},  // more values than the file has bytes
        {tileset("1", "12"), false, refused},
        {tileset("1", "72"), false, refused},
        {tileset("1", "0"), false, refused},
        {tileset("-1", "8"), false, refused},
    };
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        folder.Write("x.til.c", c.text);
        std::vector<uint32_t> pixels(64, 3);
        Settings.convert.tilex = 8;
        const ElementReading reading =
            LoadTileset(CurrentElementFormat(), nullptr, pixels, "x.til.c", false);
        EXPECT_FALSE(reading.read) << c.text;
        EXPECT_EQ(reading.tooManyTiles, c.tooManyTiles) << c.text;
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box}) << c.text;
        EXPECT_EQ(Settings.convert.tilex, 8) << c.text;
        if (c.tooManyTiles) {
            EXPECT_TRUE(pixels.empty());
            EXPECT_EQ(reading.tiles, 0);
        }
    }

    // A map declaring more cells than its file could hold.
    folder.Write("t.til.c", tileset("1", "8"));
    folder.Write(
        "big.map.c",
        "//x\r\n" + kHead + "//Map (\"\",\"t.til.c\")\r\n" + "//Taille: 8*8 * 100000*100000\r\n" +
            kMemory +
            "1 octets\r\nconst unsigned short x_map[100000][100000]=\t{\r\n\t{0x0001}\r\n};\r\n");
    int index = AddToProject(MakeElement(TYPE_MAP, "big", "big.map.c"));
    TestHost().boxes.clear();
    std::vector<uint32_t> tiles, map;
    EXPECT_FALSE(LoadMap(CurrentElementFormat(), nullptr, tiles, map, Project[index]).read);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"big.map.c: The specified map file doesn't exist"});
}

// Truncated files and random bytes are read within their buffers (the sanitizer build checks
// every access) and never crash.
TEST_F(ElementFiles_, TruncatedAndRandomFilesStayInsideTheirBuffers) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_TILESET, "til", "til.til.c");
    Element bmp = MakeElement(TYPE_BITMAP, "bmp", "b.bmp.c");
    const ElementFormat format = FormatOf(GBA_MODE_8BIT);
    std::vector<uint32_t> palette(4, 0xFF000001u), pixels(128, 7);
    GbaSavePalette(format, pal, palette);
    GbaSaveTileset(format, til, &pal, pixels, 2);
    GbaSaveBitmap(format, bmp, &pal, pixels, 16, 8);
    int mapIndex = AddToProject(MakeElement(TYPE_MAP, "m", "m.map.c"));
    std::vector<uint32_t> cells(12, 1);
    GbaSaveMap(format, Project[mapIndex], &til, cells, 4, 3);
    const std::string whole[] = {folder.Read("pal.pal.c"), folder.Read("til.til.c"),
                                 folder.Read("b.bmp.c"), folder.Read("m.map.c")};
    const char* names[] = {"pal.pal.c", "til.til.c", "b.bmp.c", "m.map.c"};

    auto loadAll = [&](int which) {
        PaletteEntries p{};
        std::vector<uint32_t> a, b;
        switch (which) {
            case 0:
                LoadPaletteScaled(format, p, names[0], false);
                break;
            case 1:
                LoadTileset(format, &p, a, names[1], false);
                break;
            case 2:
                LoadBitmap(format, &p, a, names[2], false);
                break;
            default:
                LoadMap(format, &p, a, b, Project[mapIndex]);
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
    Element map = MakeElement(TYPE_MAP, "level 1", "l.map.c");
    Element til = MakeElement(TYPE_TILESET, "t", "t.til.c");
    std::vector<uint32_t> cells = {1, 1024};
    ElementFormat format = FormatOf(GBA_MODE_8BIT);
    // The element's name gives an identifier without a word; the entries are written as given.
    ASSERT_TRUE(GbaSaveMap(format, map, &til, cells, 2, 1));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_NE(folder.Read("l.map.c").find("level_1_map[1][2]=\t{\r\n\t{0x0001, 0x0400}"),
              std::string::npos);

    // A C name handed to the writer is written as given, with a warning when it is none.
    format.cName = "level 2";
    ASSERT_TRUE(GbaSaveMap(format, map, &til, cells, 2, 1));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Warning");
    EXPECT_NE(TestHost().boxes[0].text.find("\"level 2\""), std::string::npos);
    EXPECT_NE(folder.Read("l.map.c").find("level 2_map[1][2]"), std::string::npos);

    // Once a conversion has said the names before writing, its writers stay silent about them.
    TestHost().boxes.clear();
    const ElementFormat checked = CheckCNameBeforeWriting(map, format);
    EXPECT_EQ(TestHost().boxes.size(), 1u);
    ASSERT_TRUE(GbaSaveMap(checked, map, &til, cells, 2, 1));
    EXPECT_EQ(TestHost().boxes.size(), 1u);

    TestHost().boxes.clear();
    map.name = "__attribute__((aligned(4))) level";  // a name read back from an aligned file
    ASSERT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, 8, 8, MAP_TYPE_8), map, &til, cells, 2, 1));
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(ElementFiles_, FailedWriteFails) {
    Element pal = MakeElement(TYPE_PALETTE, "pal", "no/such/folder/p.pal.c");
    std::vector<uint32_t> palette = {0};
    EXPECT_FALSE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), pal, palette));
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to save the file no/such/folder/p.pal.c.\n"
                                       "No such file or directory."});
}
