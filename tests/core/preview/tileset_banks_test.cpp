#include "preview/tileset_banks.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/output_format.h"
#include "preview/element_preview.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
constexpr uint32_t kBack = 0xFFC0C0C0;
constexpr int kBanks = 3, kTiles = 4;

// Entry i of the 5-bit palette: all its components distinct from the other entries'.
uint32_t Entry(size_t i) {
    const uint32_t c = static_cast<uint32_t>(i);
    return (i % 16 == 0 ? 0 : 0xFF000000) | c % 32 | (31 - c % 32) << 8 | (c / 2 % 32) << 16;
}

// What the window shows of a saved 5-bit entry: each component times 8.
uint32_t Shown8(uint32_t five) {
    return 0xFF000000 | (five & 0x1F1F1F) << 3;
}

// A 4-bit tileset of four tiles (tile t all index 1 + t) over a palette of three banks.
class TilesetBanks : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        for (size_t i = 0; i < kBanks * 16; ++i) {
            palette.push_back(Entry(i));
        }
        int mode = GBA_MODE_4BIT;
        ASSERT_TRUE(GbaSavePalette(FormatOf(mode), pal, palette));
        std::vector<uint32_t> pixels(kTiles * 64);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 1 + static_cast<uint32_t>(i / 64);
        }
        ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, 8, 8), til, &pal, pixels, kTiles));
        AppendElement(pal);
        AppendElement(til);
    }
    // A text map of `entries` (one row) over `tileset`, added to the project.
    void AddMap(const std::string& name, const std::vector<uint32_t>& entries,
                const Element& tileset) {
        Element map = MakeElement(TYPE_MAP, name, name + ".map.c");
        int mode = GBA_MODE_4BIT;
        ASSERT_TRUE(GbaSaveMap(FormatOf(mode), map, &tileset, entries,
                               static_cast<int>(entries.size()), 1));
        AppendElement(map);
    }
    ElementPicture ShowTileset(int32_t bank = TILESET_BANK_OF_MAP) {
        PreviewOptions options;
        options.tilesetBank = bank;
        return BuildElementPicture(til, kBack, options);
    }
    // The colour tile t shows in the picture (tiles 8 pixels apart in one row).
    static uint32_t TileColour(int t) { return PreviewBitmap.PixelAt(t * 8 + 3, 3); }
    // The colour of tile t's pixels in bank b.
    uint32_t InBank(int t, int b) const { return Shown8(palette[size_t(b) * 16 + 1 + size_t(t)]); }

    ScratchFolder folder;
    Element pal = MakeElement(TYPE_PALETTE, "pal", "pal.pal.c");
    Element til = MakeElement(TYPE_TILESET, "til", "til.til.c");
    std::vector<uint32_t> palette;
};
}  // namespace

// Each tile starts in the bank the first entry using it gives it in the project's map of that
// tileset (a map of another tileset before it is passed over); tiles no entry uses are in bank
// 0. A bank chosen instead colours every tile.
TEST_F(TilesetBanks, TilesStartInTheBanksOfTheirMapAndAChosenBankColoursThemAll) {
    Element other = MakeElement(TYPE_TILESET, "other", "other.til.c");
    int mode = GBA_MODE_4BIT;
    ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, 8, 8), other, &pal, std::vector<uint32_t>(64, 1), 1));
    AddMap("elsewhere", {0x1000, 0x1000}, other);
    AddMap("level", {0x2000, 0x1001, 0x0000, 0x0002, 0x2401}, til);
    const int formatBefore = Formats.current;
    Platforms.currentMode = GBA_MODE_8BIT;

    ElementPicture picture = ShowTileset();
    ASSERT_EQ(picture.kind, PREVIEW_TILESET);
    EXPECT_EQ(picture.facts, "4 tiles");
    EXPECT_EQ(picture.banks, kBanks);
    EXPECT_TRUE(picture.banksFromMap);
    EXPECT_EQ(TileColour(0), InBank(0, 2));
    EXPECT_EQ(TileColour(1), InBank(1, 1));
    EXPECT_EQ(TileColour(2), InBank(2, 0));
    EXPECT_EQ(TileColour(3), InBank(3, 0));  // no entry uses it
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(Formats.current, formatBefore);
    // The tileset shown gives the window its colour mode; the map read for its banks does not.
    EXPECT_EQ(Platforms.currentMode, GBA_MODE_4BIT);

    for (int bank = 0; bank < kBanks; ++bank) {
        picture = ShowTileset(bank);
        for (int t = 0; t < kTiles; ++t) {
            EXPECT_EQ(TileColour(t), InBank(t, bank)) << "tile " << t << " bank " << bank;
        }
    }
}

// Without a map of it in the project (or with one whose file is gone), the tiles show in bank
// 0 and the list has no "From the map"; nothing is said about the missing file.
TEST_F(TilesetBanks, WithoutAMapTheTilesShowInBankZero) {
    AppendElement(MakeElement(TYPE_MAP, "gone", "gone.map.c"));
    ElementPicture picture = ShowTileset();
    EXPECT_EQ(picture.banks, kBanks);
    EXPECT_FALSE(picture.banksFromMap);
    for (int t = 0; t < kTiles; ++t) {
        EXPECT_EQ(TileColour(t), InBank(t, 0)) << t;
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}

// A tileset of one palette (the 8-bit mode) offers no banks.
TEST_F(TilesetBanks, ASinglePaletteTilesetHasNoBanks) {
    int mode = GBA_MODE_8BIT;
    ASSERT_TRUE(GbaSaveTileset(FormatOf(mode, 8, 8), til, &pal, std::vector<uint32_t>(64, 1), 1));
    AddMap("level", {0x1000}, til);
    ElementPicture picture = ShowTileset();
    EXPECT_EQ(picture.banks, 0);
    EXPECT_FALSE(picture.banksFromMap);
}

TEST(TilesetBankChoices, ListIndexesAndChoicesMapBothWays) {
    EXPECT_EQ(TilesetBankChoices(3, true),
              (std::vector<std::string>{"From the map", "0", "1", "2"}));
    EXPECT_EQ(TilesetBankChoices(2, false), (std::vector<std::string>{"0", "1"}));
    struct Case {
        bool fromMap;
        int32_t choice, index;
    } cases[] = {
        {true, TILESET_BANK_OF_MAP, 0}, {true, 0, 1}, {true, 2, 3}, {false, 0, 0}, {false, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilesetBankChoiceIndex(c.choice, c.fromMap), c.index) << c.choice;
        EXPECT_EQ(TilesetBankOfChoiceIndex(c.index, c.fromMap), c.choice) << c.index;
    }
    // The map's banks without a map: bank 0.
    EXPECT_EQ(TilesetBankChoiceIndex(TILESET_BANK_OF_MAP, false), 0);
}

TEST(TileBanksShown, TheMapsBanksPaddedOrOneBankForAll) {
    const std::vector<uint8_t> ofMap = {2, 1};
    EXPECT_EQ(TileBanksShown(TILESET_BANK_OF_MAP, ofMap, 4, 3), (std::vector<uint8_t>{2, 1, 0, 0}));
    EXPECT_EQ(TileBanksShown(TILESET_BANK_OF_MAP, ofMap, 1, 3), (std::vector<uint8_t>{2}));
    EXPECT_EQ(TileBanksShown(1, ofMap, 3, 3), (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_EQ(TileBanksShown(7, {}, 2, 3), (std::vector<uint8_t>{2, 2}));  // at most the last
}
