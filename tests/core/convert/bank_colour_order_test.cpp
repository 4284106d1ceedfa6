// Palette swaps stored once: ordering each bank's colours after the banks before it.
#include "convert/bank_colour_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "convert/tile_merge.h"
#include "convert/tile_mirror.h"

namespace {
constexpr int kPerBank = 16;

// Tiles in banks with the map value of each (its bank in bits 12-15) and the palette.
struct Banked {
    TileBuffer tiles{8, 8};
    std::vector<uint32_t> mapValues;
    std::vector<uint32_t> palette;
    int banks = 0;

    void Add(const std::vector<uint32_t>& tile, int bank) {
        tiles.AppendTiles(tile.data(), 1);
        mapValues.push_back(static_cast<uint32_t>(tiles.count() - 1) | uint32_t(bank) << 12);
    }
    // What every tile shows: its pixels' colours (0 for transparent).
    std::vector<uint32_t> Shown() const {
        std::vector<uint32_t> shown;
        for (int t = 0; t < tiles.count(); ++t) {
            const size_t bank = mapValues[size_t(t)] >> 12;
            for (int i = 0; i < 64; ++i) {
                const uint32_t v = tiles.tile(t)[i];
                shown.push_back(v == 0 ? 0 : palette[bank * kPerBank + v]);
            }
        }
        return shown;
    }
    BankOrderInput Input(bool mirrored = false, int fixedBanks = 0) const {
        return BankOrderInput{0, kPerBank, banks, fixedBanks, mirrored, 0xF000, 12};
    }
};

// A drawing of `colours` labels (0 transparent) over 64 pixels.
std::vector<uint32_t> Drawing(std::mt19937& random, int colours) {
    std::vector<uint32_t> labels(64);
    for (size_t i = 0; i < 64; ++i) {
        labels[i] = i < size_t(colours) + 1 ? uint32_t(i) : uint32_t(random() % (colours + 1));
    }
    std::shuffle(labels.begin(), labels.end(), random);
    return labels;
}

// `drawings` in each of `banks` colour sets; bank b lists its colours in an order of its own
// (order[b]), so the same drawing has other pixels in every bank.
Banked PaletteSwaps(int banks, int drawings, unsigned seed, bool mirrorSome = false) {
    std::mt19937 random(seed);
    Banked banked;
    banked.banks = banks;
    banked.palette.assign(size_t(banks) * kPerBank, 0);
    std::vector<std::vector<uint32_t>> art;
    for (int d = 0; d < drawings; ++d) {
        art.push_back(Drawing(random, 3 + d % 12));
    }
    for (int b = 0; b < banks; ++b) {
        std::vector<uint32_t> order(kPerBank - 1);
        std::iota(order.begin(), order.end(), 1u);
        if (b > 0) {
            std::shuffle(order.begin(), order.end(), random);
        }
        for (int c = 1; c < kPerBank; ++c) {
            banked.palette[size_t(b) * kPerBank + order[size_t(c - 1)]] =
                0xFF000000u | uint32_t(b * 70) << 16 | uint32_t(c * 15) << 8 | uint32_t(b + c);
        }
        for (int d = 0; d < drawings; ++d) {
            std::vector<uint32_t> tile = art[size_t(d)];
            for (uint32_t& v : tile) {
                v = v == 0 ? 0 : order[v - 1];
            }
            if (mirrorSome && b > 0) {
                std::vector<uint32_t> turned(64);
                MirrorTile(tile.data(), 8, 8, (b + d) % 4, turned.data());
                tile = turned;
            }
            banked.Add(tile, b);
        }
    }
    return banked;
}

int MergedCount(Banked banked, bool mirrored) {
    MergeEqualTiles(banked.tiles, 0, mirrored);
    return banked.tiles.count();
}
}  // namespace

TEST(BankColourOrder, PaletteSwapsGetEqualPixelsAndShowTheSame) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " mirrored " << mirrored);
            Banked banked = PaletteSwaps(4, 9, seed, mirrored);
            const std::vector<uint32_t> shown = banked.Shown(), given = banked.palette;
            EXPECT_EQ(MergedCount(banked, mirrored), 36);
            EXPECT_EQ(AlignSwappedBanks(banked.tiles, banked.mapValues, banked.palette,
                                        banked.Input(mirrored)),
                      3);
            EXPECT_EQ(banked.Shown(), shown);
            EXPECT_EQ(MergedCount(banked, mirrored), 9);
            // The first bank leads.
            EXPECT_TRUE(std::equal(given.begin(), given.begin() + 16, banked.palette.begin()));
        }
    }
}

// Banks of an existing palette keep their order; the new ones follow them.
TEST(BankColourOrder, FixedBanksKeepTheirOrder) {
    Banked banked = PaletteSwaps(3, 6, 7);
    const std::vector<uint32_t> given = banked.palette, shown = banked.Shown();
    EXPECT_EQ(
        AlignSwappedBanks(banked.tiles, banked.mapValues, banked.palette, banked.Input(false, 2)),
        1);
    EXPECT_TRUE(std::equal(given.begin(), given.begin() + 32, banked.palette.begin()));
    EXPECT_EQ(banked.Shown(), shown);
    EXPECT_EQ(MergedCount(banked, false), 12);
}

// Drawings of no other bank change nothing.
TEST(BankColourOrder, WithoutPaletteSwapsNothingChanges) {
    std::mt19937 random(9);
    Banked banked;
    banked.banks = 3;
    banked.palette.assign(48, 0);
    for (size_t e = 0; e < 48; ++e) {
        banked.palette[e] = e % 16 == 0 ? 0 : 0xFF000000u | uint32_t(e * 5);
    }
    for (int t = 0; t < 12; ++t) {
        banked.Add(Drawing(random, 4 + t), t % 3);
    }
    const std::vector<uint32_t> palette = banked.palette, values = banked.tiles.values();
    EXPECT_EQ(AlignSwappedBanks(banked.tiles, banked.mapValues, banked.palette, banked.Input()), 0);
    EXPECT_EQ(banked.palette, palette);
    EXPECT_EQ(banked.tiles.values(), values);
}

// Two drawings of bank 0 in bank 1 whose colour pairings disagree: the one of more colours is
// aligned, the other keeps pixels of its own, and the picture stays.
TEST(BankColourOrder, PairingsThatDisagreeAlignTheRicherDrawing) {
    std::mt19937 random(4);
    Banked banked;
    banked.banks = 2;
    banked.palette.assign(32, 0);
    for (size_t e = 1; e < 32; ++e) {
        banked.palette[e] = e == 16 ? 0 : 0xFF000000u | uint32_t(e * 7);
    }
    const std::vector<uint32_t> rich = Drawing(random, 6), poor = Drawing(random, 2);
    banked.Add(rich, 0);
    banked.Add(poor, 0);
    // Bank 1: the poor drawing with 1 and 2 exchanged, the rich one shifted by one.
    std::vector<uint32_t> poorSwapped = poor, richShifted = rich;
    for (uint32_t& v : poorSwapped) {
        v = v == 1 ? 2 : v == 2 ? 1 : v;
    }
    for (uint32_t& v : richShifted) {
        v = v == 0 ? 0 : v % 6 + 1;
    }
    banked.Add(poorSwapped, 1);
    banked.Add(richShifted, 1);
    const std::vector<uint32_t> shown = banked.Shown();
    EXPECT_EQ(AlignSwappedBanks(banked.tiles, banked.mapValues, banked.palette, banked.Input()), 1);
    EXPECT_EQ(banked.Shown(), shown);
    EXPECT_TRUE(std::equal(rich.begin(), rich.end(), banked.tiles.tile(3)));
    EXPECT_FALSE(std::equal(poor.begin(), poor.end(), banked.tiles.tile(2)));
    EXPECT_EQ(MergedCount(banked, false), 3);
}
