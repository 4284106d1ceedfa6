// The Dithered method where the halftone palette does not fit: error diffusion onto a palette,
// and the reduction that builds the Standard palette and diffuses onto it.
#include "convert/palette_reduction/dithered_quantizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "convert/colour_tables.h"
#include "convert/multi_palette_dither.h"
#include "convert/palette_reduction/error_diffusion.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "reduction_test_support.h"

namespace {
constexpr uint32_t kUntouched = 0xDEADBEEFu;

struct Diffused {
    std::vector<uint32_t> indexes;
};

Diffused Diffuse(const std::vector<uint32_t>& colours, int32_t width, int32_t height,
                 const std::vector<uint32_t>& palette, int32_t from, int32_t to,
                 uint32_t offset = 0) {
    Diffused out;
    out.indexes.assign(colours.size(), kUntouched);
    DiffusionArea area{colours.data(), out.indexes.data(), width, height, size_t(width)};
    DiffuseOntoPalette(area, palette, from, to, offset);
    return out;
}

}  // namespace

TEST(ErrorDiffusion, FlatAreasKeepTheirMeanLevel) {
    const std::vector<uint32_t> palette = {Entry(9, 9, 9), Entry(0, 0, 0), Entry(31, 31, 31)};
    // A level the palette holds is taken everywhere, with the offset.
    std::vector<uint32_t> exact(24 * 16, Entry(9, 9, 9));
    for (uint32_t index : Diffuse(exact, 24, 16, palette, 0, 3, 1).indexes) {
        EXPECT_EQ(index, 1u);
    }
    // Between black and white only (entry 0 is outside the range): the share of white pixels
    // is the level's share of the range, so the area's mean stays the source's.
    for (int level : {3, 10, 16, 27}) {
        std::vector<uint32_t> grey(32 * 32, Entry(level, level, level));
        int white = 0;
        for (uint32_t index : Diffuse(grey, 32, 32, palette, 1, 3).indexes) {
            ASSERT_TRUE(index == 1 || index == 2);
            white += index == 2;
        }
        EXPECT_NEAR(white / 1024.0, level / 31.0, 0.02) << level;
    }
}

// Transparent pixels neither take nor pass on error: an image half transparent dithers its
// opaque half exactly as that half alone.
TEST(ErrorDiffusion, TransparentPixelsAreLeftAlone) {
    const std::vector<uint32_t> palette = {Entry(0, 0, 0), Entry(31, 0, 0), Entry(0, 31, 31),
                                           Entry(31, 31, 31)};
    const int32_t width = 20, height = 12, half = 9;
    std::vector<uint32_t> whole(size_t(width) * height, 0), right(size_t(width - half) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = half; x < width; ++x) {
            uint32_t c = Entry((x * 5 + y) % 32, (y * 3) % 32, (x + y * 2) % 32);
            whole[size_t(y) * width + x] = c;
            right[size_t(y) * (width - half) + (x - half)] = c;
        }
    }
    Diffused all = Diffuse(whole, width, height, palette, 0, 4);
    Diffused alone = Diffuse(right, width - half, height, palette, 0, 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t index = all.indexes[size_t(y) * width + x];
            if (x < half) {
                EXPECT_EQ(index, kUntouched);
            } else {
                EXPECT_EQ(index, alone.indexes[size_t(y) * (width - half) + (x - half)]);
            }
        }
    }
}

// The reduction builds exactly the Standard method's palette, never more entries than asked,
// keeps the fill index on transparent pixels, and stays within 3 dB of the Standard mapping.
TEST(DitheredQuantizer, StandardPaletteWithDiffusionWithinTheAskedCount) {
    struct Case {
        ReductionRules rules;
        StandardVariant variant;
        int32_t limit;
        uint32_t seed;
    } cases[] = {{FourBitRules(), StandardVariant::Tiles, 16, 1},
                 {EightBitRules(), StandardVariant::Tiles, 32, 2},
                 {EightBitRules(), StandardVariant::Bitmap, 16, 3},
                 {PlainRules(), StandardVariant::Bitmap, 64, 4}};
    for (const Case& c : cases) {
        TestImage image = PhotoLikeImage(72, 48, c.seed);
        AddTransparency(image, 13, c.seed);
        const StandardParams params{0, 0, 0, c.limit, true};
        auto dithered = MakeJob(image, c.rules);
        auto standard = MakeJob(image, c.rules);
        int32_t used = QuantizeDithered(dithered->job, c.variant, params);
        ASSERT_EQ(used, QuantizeStandardWithSearch(standard->job, c.variant, params));
        EXPECT_EQ(dithered->palette, standard->palette);
        const uint32_t reserved = c.rules.reservesColourZero ? 1 : 0;
        EXPECT_LE(used, c.limit - int32_t(reserved));
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                size_t i = size_t(y) * size_t(image.width) + size_t(x);
                if (IsTransparent(image.Get(x, y))) {
                    EXPECT_EQ(dithered->indexes[i], standard->indexes[i]);
                } else {
                    EXPECT_GE(dithered->indexes[i], reserved);
                    EXPECT_LT(dithered->indexes[i], uint32_t(used) + reserved);
                }
            }
        }
        const double lossDb = 10 * std::log10(double(MappedSquaredError(*dithered, image)) /
                                              double(MappedSquaredError(*standard, image)));
        EXPECT_LT(lossDb, 3.0) << c.seed;
    }
}

// "Always fill palettes" pads the palette; the padding entries are no colours to dither onto.
TEST(DitheredQuantizer, FilledPalettesDitherOntoRealColoursOnly) {
    TestImage image = PhotoLikeImage(40, 40, 8);
    auto t = MakeJob(image, EightBitRules());
    t->job.settings.fillPalettes = true;
    ASSERT_EQ(QuantizeDithered(t->job, StandardVariant::Tiles, {0, 0, 0, 32, true}), 31);
    auto plain = MakeJob(image, EightBitRules());
    int32_t used =
        QuantizeStandardWithSearch(plain->job, StandardVariant::Tiles, {0, 0, 0, 32, true});
    ASSERT_LT(used, 31);
    for (uint32_t index : t->indexes) {
        EXPECT_LE(index, uint32_t(used));
    }
}

// Several banks: each tile is dithered onto its own bank within the tile, in the tile's block
// order (a 16 x 16 tile is four 8 x 8 blocks: top-left, top-right, then the two below), exactly
// as the picture of the tile would be dithered row by row.
TEST(DitheredQuantizer, TilesDitherOntoTheirBankInBlockOrder) {
    const std::vector<uint32_t> bank = {0, Entry(31, 0, 0), Entry(0, 0, 31), Entry(0, 0, 0),
                                        Entry(20, 20, 20)};
    auto colour = [](int x, int y) {
        return x == 13 && y == 2 ? 0u : Entry((x * 2 + y) % 32, y % 7, (31 - x - y + 32) % 32);
    };
    std::vector<uint32_t> rows(256), tile(256);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            rows[size_t(y) * 16 + size_t(x)] = colour(x, y);
            tile[size_t((y / 8) * 2 + x / 8) * 64 + size_t(y % 8) * 8 + size_t(x % 8)] =
                colour(x, y);
        }
    }
    Diffused picture = Diffuse(rows, 16, 16, bank, 1, 5);
    ASSERT_TRUE(DitherTileOntoBank(tile.data(), 16, 16, bank.data(), 5));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint32_t index =
                tile[size_t((y / 8) * 2 + x / 8) * 64 + size_t(y % 8) * 8 + size_t(x % 8)];
            uint32_t expected =
                colour(x, y) == 0 ? 0u : picture.indexes[size_t(y) * 16 + size_t(x)];
            EXPECT_EQ(index, expected) << x << "," << y;
        }
    }
}
