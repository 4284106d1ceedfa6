// Dithering a picture onto palettes already built: the cached nearest-entry lookup, Floyd-Steinberg
// and ordered dithering, one palette or a bank per tile.
#include "convert/palette_reduction/dither_picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

#include "convert/palette_reduction/nearest_entry.h"
#include "convert/palette_reduction/ordered_dither.h"
#include "convert/palette_reduction/palette_lookup.h"
#include "reduction_test_support.h"

namespace {
const DitherOptions kFloyd{DitherMethod::FloydSteinberg, 1.0};
const DitherOptions kOrdered4{DitherMethod::Ordered4, 1.0};
const DitherOptions kOrdered8{DitherMethod::Ordered8, 1.0};

struct Picture {
    int32_t width, height;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> banks;  // empty: one palette
    DitherPicture View() const {
        return {colours.data(), banks.empty() ? nullptr : banks.data(), width, height,
                size_t(width)};
    }
};

Picture Flat(int32_t width, int32_t height, uint32_t colour) {
    return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour), {}};
}

// A smooth two-way gradient over the 5-bit levels.
Picture Gradient(int32_t width, int32_t height) {
    Picture p{width, height, {}, {}};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            p.colours.push_back(Entry(x * 31 / (width - 1), y * 31 / (height - 1), 12));
        }
    }
    return p;
}

std::vector<int32_t> Dither(const Picture& picture, const std::vector<uint32_t>& palette,
                            const std::vector<PaletteRange>& ranges, const DitherOptions& options) {
    return DitherOntoPalettes(picture.View(), palette, ranges, options).entries;
}

double MeanRed(const std::vector<int32_t>& entries, const std::vector<uint32_t>& palette) {
    double sum = 0;
    for (int32_t e : entries) {
        sum += (palette[size_t(e)] >> 16) & 0xFF;
    }
    return sum / double(entries.size());
}
}  // namespace

TEST(PaletteLookup, FindsWhatTheNearestEntrySearchFinds) {
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const bool wide = round % 4 == 3;  // channels beyond 5 bits are searched, not cached
        const int32_t top = wide ? 256 : 32;
        std::vector<uint32_t> palette(40);
        for (uint32_t& entry : palette) {
            entry = Entry(int32_t(random() % top), int32_t(random() % top), int32_t(random() % top),
                          round % 5 == 4 ? 0x80 : 0xFF);
        }
        const std::vector<PaletteRange> ranges = {{0, 16}, {16, 40}, {5, 5}, {3, 31}};
        PaletteLookup lookup(palette, ranges);
        for (int i = 0; i < 3000; ++i) {
            const size_t range = random() % ranges.size();
            uint32_t colour = Entry(int32_t(random() % top), int32_t(random() % top),
                                    int32_t(random() % top), random() % 8 == 0 ? 0x80 : 0xFF);
            if (i % 3 == 0) {
                colour = palette[random() % palette.size()];  // equal colours, ties included
            }
            const int32_t expected =
                NearestEntry(colour, palette, ranges[range].from, ranges[range].to, INT_MAX);
            ASSERT_EQ(lookup.Nearest(range, colour), expected) << round << " " << i;
            const bool equal =
                expected >= 0 && ColourDistance(colour, palette[size_t(expected)]) == 0;
            ASSERT_EQ(lookup.Exact(range, colour), equal ? expected : -1);
        }
    }
}

// Between black and white, every dithering keeps the level of a flat area as the share of white
// pixels (within half a step of the mix for the ordered ones: 16 or 64 pixels share the range);
// without strength every pixel takes the nearest entry.
TEST(DitherPicture, FlatAreasKeepTheirLevel) {
    const std::vector<uint32_t> palette = {Entry(0, 0, 0), Entry(31, 31, 31)};
    const std::vector<PaletteRange> one = {{0, 2}};
    const std::pair<DitherOptions, double> cases[] = {
        {kFloyd, 0.5}, {kOrdered4, 31.0 / 32}, {kOrdered8, 31.0 / 128}};
    for (const auto& [options, within] : cases) {
        for (int32_t level : {3, 10, 16, 27}) {
            SCOPED_TRACE(testing::Message() << DitherMethodName(options.method) << " " << level);
            const Picture grey = Flat(32, 32, Entry(level, level, level));
            EXPECT_NEAR(MeanRed(Dither(grey, palette, one, options), palette), level, within);
            DitherOptions none = options;
            none.strength = 0;
            EXPECT_EQ(MeanRed(Dither(grey, palette, one, none), palette), level < 16 ? 0 : 31);
        }
    }
}

// A pixel of a palette colour keeps it, whatever error its neighbours carry: an area of one
// palette colour beside a dithered gradient stays that colour.
TEST(DitherPicture, AreasOfAPaletteColourStayThatColour) {
    const std::vector<uint32_t> palette = {Entry(0, 0, 0), Entry(31, 31, 31), Entry(9, 20, 4)};
    Picture picture = Gradient(40, 24);
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = (y * 7) % 11; x < 40; x += 3) {
            picture.colours[size_t(y) * 40 + size_t(x)] = palette[2];
        }
    }
    for (const DitherOptions& options : {kFloyd, kOrdered4, kOrdered8}) {
        const std::vector<int32_t> entries = Dither(picture, palette, {{0, 3}}, options);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (picture.colours[i] == palette[2]) {
                ASSERT_EQ(entries[i], 2) << DitherMethodName(options.method) << " pixel " << i;
            }
        }
    }
}

// Two banks with the same colours at different places: a picture whose tiles alternate between
// them dithers as it does onto one palette, so the error crossed every tile border.
TEST(DitherPicture, ErrorRunsAcrossTileBorders) {
    const std::vector<uint32_t> colours = {Entry(0, 0, 0), Entry(31, 8, 0), Entry(4, 31, 12),
                                           Entry(20, 20, 31)};
    std::vector<uint32_t> palette(32, 0);
    for (size_t i = 0; i < colours.size(); ++i) {
        palette[1 + i] = colours[i];
        palette[17 + i] = colours[i];
    }
    Picture one = Gradient(32, 16), banked = one;
    banked.banks.resize(banked.colours.size());
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            banked.banks[size_t(y) * 32 + size_t(x)] = uint8_t((x / 8 + y / 8) % 2);
        }
    }
    for (const DitherOptions& options : {kFloyd, kOrdered8}) {
        const std::vector<int32_t> alone = Dither(one, palette, {{1, 5}}, options);
        const std::vector<int32_t> tiles = Dither(banked, palette, {{1, 5}, {17, 21}}, options);
        for (size_t i = 0; i < alone.size(); ++i) {
            ASSERT_EQ(tiles[i] - 16 * banked.banks[i], alone[i]) << "pixel " << i;
        }
    }
}

// Each pixel takes an entry of its own bank only; transparent pixels are left alone.
TEST(DitherPicture, PixelsTakeTheirOwnBankAndTransparentOnesAreLeftAlone) {
    std::mt19937 random(5);
    std::vector<uint32_t> palette(48);
    for (uint32_t& entry : palette) {
        entry = Entry(int32_t(random() % 32), int32_t(random() % 32), int32_t(random() % 32));
    }
    const std::vector<PaletteRange> banks = {{1, 16}, {17, 30}, {33, 48}};
    Picture picture = Gradient(24, 24);
    picture.banks.resize(picture.colours.size());
    for (size_t i = 0; i < picture.colours.size(); ++i) {
        picture.banks[i] = uint8_t(random() % 3);
        if (random() % 9 == 0) {
            picture.colours[i] = 0;
        }
    }
    for (const DitherOptions& options : {kFloyd, kOrdered4}) {
        const std::vector<int32_t> entries = Dither(picture, palette, banks, options);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (picture.colours[i] == 0) {
                ASSERT_EQ(entries[i], -1);
                continue;
            }
            const PaletteRange& bank = banks[picture.banks[i]];
            ASSERT_GE(entries[i], bank.from);
            ASSERT_LT(entries[i], bank.to);
        }
    }
}

TEST(OrderedDither, BayerMatricesHoldEveryThresholdOnce) {
    EXPECT_EQ(BayerMatrix(4),
              (std::vector<int32_t>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
    const std::vector<int32_t> eight = BayerMatrix(8);
    EXPECT_EQ(std::set<int32_t>(eight.begin(), eight.end()).size(), 64u);
    EXPECT_EQ(*std::max_element(eight.begin(), eight.end()), 63);
}

// The pattern of a flat area repeats with the matrix, so equal tiles stay equal.
TEST(OrderedDither, FlatAreasRepeatTheMatrixPattern) {
    const std::vector<uint32_t> palette = {Entry(0, 0, 0), Entry(31, 31, 31), Entry(31, 0, 0)};
    for (int side : {4, 8}) {
        const Picture area = Flat(32, 16, Entry(13, 9, 9));
        const std::vector<int32_t> entries =
            Dither(area, palette, {{0, 3}}, side == 4 ? kOrdered4 : kOrdered8);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 32; ++x) {
                ASSERT_EQ(entries[size_t(y) * 32 + size_t(x)],
                          entries[size_t(y % side) * 32 + size_t(x % side)]);
            }
        }
        EXPECT_GT(std::set<int32_t>(entries.begin(), entries.end()).size(), 1u);
    }
}
