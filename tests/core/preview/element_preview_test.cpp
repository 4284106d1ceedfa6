#include "preview/element_preview.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "preview/image_export.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
constexpr uint32_t kBack = 0xFFC0C0C0;

// 5-bit components as the savers take them; entry 0 transparent.
std::vector<uint32_t> FiveBitPalette(size_t n) {
    std::vector<uint32_t> palette(n);
    for (size_t i = 0; i < n; ++i) {
        // The modulo keeps each component within five bits and makes the colours repeat every 32
        // entries. Entry 19 has the components 19, 12 and 5 (133 mod 32), so it is 0xFF050C13.
        uint32_t c = static_cast<uint32_t>(i % 32);
        palette[i] = (i == 0 ? 0 : 0xFF000000) | c | ((31 - c) << 8) | ((c * 7 % 32) << 16);
    }
    return palette;
}

// What the window shows of a saved 5-bit entry: each component times 8.
uint32_t Shown8(uint32_t five) {
    // The mask drops the alpha and leaves each component room for the shift by 3: 0xFF050C13
    // becomes 0xFF286098.
    return 0xFF000000 | (five & 0x1F1F1F) << 3;
}

class ElementPreview : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        palette = FiveBitPalette(256);
        int mode = GBA_MODE_8BIT;
        ASSERT_TRUE(GbaSavePalette(FormatOf(mode), pal, palette));
        // Tile t: index 1 + t everywhere.
        tiles.assign(40 * 64, 0);
        for (size_t i = 0; i < tiles.size(); ++i) {
            tiles[i] = 1 + static_cast<uint32_t>(i / 64);
        }
        ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, 8, 8), til, &pal, tiles, 40));
    }
    int Add(const Element& e) {
        AppendElement(e);
        return Project.count() - 1;
    }
    ScratchFolder folder;
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_TILESET, "til", "til.til.c");
    std::vector<uint32_t> palette, tiles;
};
}  // namespace

TEST_F(ElementPreview, PaletteTilesetMapAndBitmapFromTheirFiles) {
    Element small = MakeElement(TYPE_PALETTE, "small", "small.pal.c");
    int mode = GBA_MODE_8BIT;
    ASSERT_TRUE(GbaSavePalette(FormatOf(mode), small, std::span(palette).first(20)));
    int paletteIndex = Add(small);
    int tilesetIndex = Add(til);
    int mapIndex = Add(MakeElement(TYPE_MAP, "level", "level.map.c"));
    const std::vector<uint32_t> map = {0, 39, 40, 0x0402, 3, 1};
    ASSERT_TRUE(GbaSaveMap(FormatOf(mode), Project[mapIndex], &til, map, 3, 2));
    Element bmp = MakeElement(TYPE_BITMAP, "pic", "pic.bmp.c");
    int bitmapMode = GBA_MODE_15BIT;
    const std::vector<uint32_t> colours = {0xFF1F0000, 0x00001F00, 0xFF00001F,
                                           0xFF010203, 0xFF1F1F1F, 0xFF000000};
    ASSERT_TRUE(GbaSaveBitmap(FormatOf(bitmapMode), bmp, nullptr, colours, 3, 2));
    int bitmapIndex = Add(bmp);

    struct Case {
        int index;
        int32_t kind;
        const char* facts;
        ShownSize shown;
    };
    const Case cases[] = {
        {paletteIndex, PREVIEW_PALETTE, "20 colors", {256, 32}},
        {tilesetIndex, PREVIEW_TILESET, "40 tiles", {256, 16}},
        {mapIndex, PREVIEW_MAP, "Size: 3x2 blocks", {24, 16}},
        {bitmapIndex, PREVIEW_BITMAP, "Size: 3x2", {3, 2}},
    };
    for (const Case& c : cases) {
        ElementPicture picture = BuildElementPicture(Project[c.index], kBack, PreviewOptions{});
        EXPECT_EQ(picture.kind, c.kind) << c.facts;
        EXPECT_EQ(picture.facts, c.facts);
        EXPECT_EQ(picture.shown, c.shown) << c.facts;
        EXPECT_EQ(picture.shortfall, 0u);
    }
    EXPECT_TRUE(TestHost().boxes.empty());

    // The palette: colour 0 is transparent, the others their 5-bit values times 8.
    BuildElementPicture(Project[paletteIndex], kBack, PreviewOptions{});
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(3, 1), Shown8(palette[19]));
    EXPECT_EQ(PreviewBitmap.PixelAt(4, 1), kBack);
    // The tileset: tile 33 is the second row's second tile.
    BuildElementPicture(Project[tilesetIndex], kBack, PreviewOptions{});
    EXPECT_EQ(PreviewBitmap.PixelAt(8 + 3, 8 + 3), Shown8(palette[34]));
    // The map: tile t shows colour 1 + t, tile 40 is past the tileset; 0x0402 is tile 2 mirrored
    // (solid either way) with the emulation, and tile 1026 (past the tileset) without. A text
    // map is drawn with its bits until the emulation is turned off.
    for (int32_t emulate : {1, 0, EMUL_GBA_UNSET}) {
        Settings.system.emulGBA = emulate;
        BuildElementPicture(Project[mapIndex], kBack, PreviewOptions{});
        EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), Shown8(palette[1]));
        EXPECT_EQ(PreviewBitmap.PixelAt(8 + 1, 1), Shown8(palette[40]));
        EXPECT_EQ(PreviewBitmap.PixelAt(16 + 1, 1), kBack);
        EXPECT_EQ(PreviewBitmap.PixelAt(1, 8 + 1), emulate ? Shown8(palette[3]) : kBack);
    }
    // The bitmap: 15-bit colours times 8; alpha 0 shows the background.
    BuildElementPicture(Project[bitmapIndex], kBack, PreviewOptions{});
    EXPECT_EQ(PreviewBitmap.PixelAt(0, 0), 0xFFF80000u);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 0), kBack);
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), 0xFFF8F8F8u);
}

// Maps of tile numbers as a whole (32-bit entries) keep their display by default: an entry
// above 65535 shows the tile of its low 16 bits, as before the text maps' default changed; with
// the emulation turned on it names no tile.
TEST_F(ElementPreview, WideMapsShowWholeTileNumbersUntilTheEmulationIsTurnedOn) {
    int mode = GBA_MODE_8BIT;
    int mapIndex = Add(MakeElement(TYPE_MAP, "wide", "wide.map.c"));
    const std::vector<uint32_t> map = {0x10002, 5};
    ASSERT_TRUE(GbaSaveMap(FormatOf(mode, 8, 8, MAP_TYPE_32), Project[mapIndex], &til, map, 2, 1));
    for (int32_t emulate : {EMUL_GBA_UNSET, 0, 1}) {
        Settings.system.emulGBA = emulate;
        ASSERT_EQ(BuildElementPicture(Project[mapIndex], kBack, PreviewOptions{}).kind,
                  PREVIEW_MAP);
        EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), emulate == 1 ? kBack : Shown8(palette[3]))
            << emulate;
        EXPECT_EQ(PreviewBitmap.PixelAt(9, 1), Shown8(palette[6])) << emulate;
    }
}

TEST_F(ElementPreview, SixteenPixelTilesBecomeTheTileSizeWhenShown) {
    Element big = MakeElement(TYPE_TILESET, "big", "big.til.c");
    int mode = GBA_MODE_8BIT;
    // 4 tiles of 16 x 16, each its four 8 x 8 blocks of colours 1 to 16 in order.
    ASSERT_TRUE(
        GbaSaveTileset(FormatOf(mode, 16, 16), big, &pal, std::span(tiles).first(16 * 64), 4));
    int tilesetIndex = Add(big);
    int mapIndex = Add(MakeElement(TYPE_MAP, "level", "level.map.c"));
    const std::vector<uint32_t> map = {3, 0x0401};  // tile 1 mirrored left to right
    ASSERT_TRUE(GbaSaveMap(FormatOf(mode, 16, 16), Project[mapIndex], &big, map, 2, 1));
    Settings.system.emulGBA = 1;

    Settings.convert.tilex = Settings.convert.tiley = 8;
    ElementPicture picture = BuildElementPicture(Project[tilesetIndex], kBack, PreviewOptions{});
    EXPECT_EQ(picture.facts, "4 tiles");
    EXPECT_EQ(picture.shown, (ShownSize{256, 16}));
    EXPECT_EQ(Settings.convert.tilex, 16);
    EXPECT_EQ(PreviewBitmap.PixelAt(16 + 9, 1), Shown8(palette[1 + 5]));  // tile 1, block 1

    Settings.convert.tilex = Settings.convert.tiley = 8;
    picture = BuildElementPicture(Project[mapIndex], kBack, PreviewOptions{});
    EXPECT_EQ(picture.facts, "Size: 2x1 blocks");
    EXPECT_EQ(picture.shown, (ShownSize{32, 16}));
    EXPECT_EQ(Settings.convert.tiley, 16);
    EXPECT_EQ(PreviewBitmap.PixelAt(15, 15), Shown8(palette[1 + 15]));  // tile 3, block 3
    // Mirrored, tile 1's block 0 lands on the right half of its cell.
    EXPECT_EQ(PreviewBitmap.PixelAt(16 + 9, 1), Shown8(palette[1 + 4]));
    EXPECT_EQ(PreviewBitmap.PixelAt(16 + 1, 1), Shown8(palette[1 + 5]));
}

TEST_F(ElementPreview, FoldersListsAndUnreadableFilesHaveNoPicture) {
    Element folderRecord = MakeElement(TYPE_MAP, "dir", "");
    folderRecord.flags |= FLAG_FOLDER;
    const int indexes[] = {Add(folderRecord), Add(MakeElement(TYPE_LIST, "l", "l.c")),
                           Add(MakeElement(TYPE_TILESET, "gone", "gone.til.c"))};
    for (int index : indexes) {
        EXPECT_EQ(BuildElementPicture(Project[index], kBack, PreviewOptions{}).kind, PREVIEW_NONE);
    }
    EXPECT_EQ(TestHost().boxes.size(), 1u);  // the tileset reader's own message
}

TEST_F(ElementPreview, ShortfallOfALimitedPictureGoesToTheExportWarning) {
    Settings.system.MaxMemory = 4 * 1024;  // 1024 pixels: the 256 x 16 tileset is cut
    int tilesetIndex = Add(til);
    ElementPicture picture = BuildElementPicture(Project[tilesetIndex], kBack, PreviewOptions{});
    // The shortfall is the full picture's need in bytes, 256 * 16 * 4 = 16384, not the amount
    // above the 4096 allowed.
    EXPECT_EQ(picture.shortfall, 256u * 16u * 4u);
    // Answers are queued before the call that asks. Cancel ends the export after its warning, and
    // with Ok below the copy delivers a picture.
    TestHost().answers.push_back(MsgAnswer::Cancel);
    ExportShownPicture(picture, kBack);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Warning");
    EXPECT_TRUE(TestHost().dialogs.empty());  // cancelled before the file dialog
    TestHost().answers.push_back(MsgAnswer::Ok);
    EXPECT_TRUE(CopyShownPicture(picture, kBack).has_value());
}

TEST(PreviewOptions, WidthListsTakeTheLeadingNumberWithinTheirRules) {
    struct Case {
        bool tileset;
        const char* text;
        bool applied;
        int32_t width;
    };
    // The number at the start of the text counts, so "1024px" is 1024. A tileset width of 7 is
    // refused and 8 taken, while a palette width may go down to 1. A text without a number or with
    // one too large is refused, and the old width stays, here the default of 256 or 16.
    const Case cases[] = {
        {true, "512", true, 512},     {true, "8", true, 8},
        {true, "7", false, 256},      {true, "0", false, 256},
        {true, "1024px", true, 1024}, {true, "abc", false, 256},
        {true, "", false, 256},       {true, "99999999999", false, 256},
        {false, "4", true, 4},        {false, "1", true, 1},
        {false, "0", false, 16},      {false, "-3", false, 16},
        {false, "256", true, 256},
    };
    for (const Case& c : cases) {
        PreviewOptions options;
        bool applied = c.tileset ? ApplyTilesetWidthText(options, c.text)
                                 : ApplyPaletteWidthText(options, c.text);
        EXPECT_EQ(applied, c.applied) << c.text;
        EXPECT_EQ(c.tileset ? options.tilesetWidth : options.paletteWidth, c.width) << c.text;
    }
    // The lists are only suggestions: 8 and 1 were accepted above without being in them.
    EXPECT_EQ(TilesetWidthChoices(),
              (std::vector<std::string>{"256", "512", "1024", "2048", "4096"}));
    EXPECT_EQ(PaletteWidthChoices(), (std::vector<std::string>{"4", "16", "256"}));
}
