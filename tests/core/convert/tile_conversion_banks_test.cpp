#include "convert/tile_conversion_banks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr int kValues = 64;  // an 8x8 tile

uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// An existing palette of two banks: bank 0 holds reds, bank 1 greens (entry 0 transparent).
std::vector<uint32_t> TwoBanks() {
    std::vector<uint32_t> palette(32, 0);
    for (int e = 1; e < 16; ++e) {
        palette[e] = Rgb(e * 2, 0, 0);
        palette[16 + e] = Rgb(0, e * 2, 0);
    }
    return palette;
}

// A tile of two colours in stripes, with a transparent first pixel.
std::vector<uint32_t> Tile(uint32_t a, uint32_t b) {
    std::vector<uint32_t> tile(kValues);
    for (int i = 0; i < kValues; ++i) {
        tile[i] = i == 0 ? 0 : i % 2 ? a : b;
    }
    return tile;
}

MultiPaletteOptions Options(int colours) {
    MultiPaletteOptions options;
    options.colours = colours;
    options.threads = false;
    return options;
}

// Colour of pixel i of tile t as the console draws it with its map value.
uint32_t Shown(const KeptBanksResult& result, const std::vector<uint32_t>& tiles, int t, int i) {
    uint32_t index = tiles[static_cast<size_t>(t) * kValues + i];
    int bank = static_cast<int>(result.mapValues[t] >> 12);
    return index == 0 ? 0 : result.palette[bank * 16 + index] & 0xFFFFFF;
}
}  // namespace

// The existing entries never move; tiles drawn exactly by an existing bank use it when the
// palette is shared; the others get banks after the used ones; tiles read from an existing
// tileset keep their number and their indexes.
TEST(KeptBanks, ExistingEntriesStayAndTilesGetTheirBanks) {
    const std::vector<uint32_t> existing = TwoBanks();
    const std::vector<uint32_t> sources[] = {
        std::vector<uint32_t>(kValues, 3),  // read from an existing tileset
        Tile(Rgb(0, 6, 0), Rgb(0, 8, 0)),   // bank 1 holds it
        Tile(Rgb(4, 0, 0), Rgb(2, 0, 0)),   // bank 0 holds it
        Tile(Rgb(0, 0, 9), Rgb(0, 0, 7)),   // new colours
        Tile(Rgb(0, 6, 0), Rgb(2, 0, 0)),   // one colour of each bank: new bank
    };
    const int expectedBanks[2][5] = {{0, 1, 0, 2, 2}, {0, 2, 2, 2, 2}};  // shared, not shared
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "not shared");
        std::vector<uint32_t> tiles;
        for (const auto& tile : sources) {
            tiles.insert(tiles.end(), tile.begin(), tile.end());
        }
        KeptBanksResult result = ConvertAfterExistingBanks(tiles.data(), 1, 5, 8, 8, existing, 32,
                                                           shared, 256, Options(64));
        ASSERT_EQ(result.outcome, KeptBanksOutcome::Done);
        ASSERT_GE(result.palette.size(), 48u);
        EXPECT_EQ(result.colours, static_cast<int>(result.palette.size()));
        EXPECT_TRUE(std::equal(existing.begin(), existing.end(), result.palette.begin()));
        EXPECT_EQ(result.mapValues[0], 0u);
        EXPECT_EQ(std::vector<uint32_t>(tiles.begin(), tiles.begin() + kValues), sources[0]);
        for (int t = 1; t < 5; ++t) {
            EXPECT_EQ(result.mapValues[t] & 0x0FFF, static_cast<uint32_t>(t)) << t;
            int bank = static_cast<int>(result.mapValues[t] >> 12);
            // Several new tiles may share a new bank or take one each.
            if (expectedBanks[!shared][t] < 2) {
                EXPECT_EQ(bank, expectedBanks[!shared][t]) << t;
            } else {
                EXPECT_GE(bank, 2) << t;
            }
            for (int i = 0; i < kValues; ++i) {
                EXPECT_EQ(Shown(result, tiles, t, i), sources[t][i] & 0xFFFFFF) << t << " " << i;
            }
        }
    }
}

TEST(KeptBanks, NoRoomLeftIsUnreachable) {
    const std::vector<uint32_t> existing = TwoBanks();
    struct Case {
        int colours;
        uint32_t colour;  // of the one tile converted
        KeptBanksOutcome outcome;
    } cases[] = {
        {32, Rgb(0, 0, 9), KeptBanksOutcome::Unreachable},  // col= counts the existing banks
        {40, Rgb(0, 0, 9), KeptBanksOutcome::Done},
        {32, Rgb(6, 0, 0), KeptBanksOutcome::Done},   // bank 0 draws it: no bank needed
        {300, Rgb(0, 0, 9), KeptBanksOutcome::Done},  // cut to the palette's size
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> tiles = Tile(c.colour, c.colour);
        KeptBanksResult result = ConvertAfterExistingBanks(tiles.data(), 0, 1, 8, 8, existing, 32,
                                                           true, 256, Options(c.colours));
        EXPECT_EQ(result.outcome, c.outcome) << c.colours;
    }
    // A full palette leaves no bank at all.
    std::vector<uint32_t> full(256, Rgb(1, 1, 1));
    std::vector<uint32_t> tiles = Tile(Rgb(0, 0, 9), Rgb(0, 0, 9));
    EXPECT_EQ(
        ConvertAfterExistingBanks(tiles.data(), 0, 1, 8, 8, full, 256, true, 256, Options(256))
            .outcome,
        KeptBanksOutcome::Unreachable);
}
