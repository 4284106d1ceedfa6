// The best-quality multi-palette conversion: lossless packing where the colour sets fit, less
// error than the Standard heuristic on photographs, and the same bytes on any number of threads.
#include "convert/multi_palette_best.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "convert/palette_reduction/reduction_job.h"

namespace {
// Opaque colour. Callers pass 5-bit levels, 0 to 31, unscaled in the 8-bit fields.
uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Tiles of 8x8 (block order is row order), each drawing up to `perTile` colours from one of
// `sets` disjoint sets of 15; some pixels transparent.
std::vector<uint32_t> ColourSetTiles(int tiles, int sets, int perTile, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> out;
    for (int t = 0; t < tiles; ++t) {
        int set = static_cast<int>(random() % static_cast<unsigned>(sets));
        int offset = static_cast<int>(random() % 15);
        for (int i = 0; i < 64; ++i) {
            // A window of perTile neighbouring colours that wraps within the set: offset 12 with
            // perTile 6 draws from 12, 13, 14, 0, 1 and 2.
            int c = (offset + static_cast<int>(random() % static_cast<unsigned>(perTile))) % 15;
            // Green alone, c * 2, separates the 15 colours of a set and blue separates the sets,
            // so no two sets share a colour. About one pixel in 11 is transparent.
            out.push_back(random() % 11 == 0 ? 0 : Rgb(set * 8 + c % 4, c * 2, 31 - set * 7));
        }
    }
    return out;
}

// Smooth colour regions with noise, reduced to 5-bit channels, cut in 8x8 tiles of a 12 x 8
// tile picture.
std::vector<uint32_t> PhotoTiles(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> out;
    for (int ty = 0; ty < 8; ++ty) {
        for (int tx = 0; tx < 12; ++tx) {
            for (int i = 0; i < 64; ++i) {
                // Positions are taken in the whole picture, so the colour regions run on across
                // tile borders.
                int x = tx * 8 + i % 8, y = ty * 8 + i / 8;
                int n = static_cast<int>(random() % 5) - 2;
                // Clamping keeps 5-bit levels: 16 + 14 + 2 = 32 would otherwise leave the range.
                auto level = [](double v) { return std::clamp(static_cast<int>(v), 0, 31); };
                out.push_back(Rgb(level(16 + 14 * std::sin(x * 0.07 + y * 0.02) + n),
                                  level(16 + 14 * std::cos(y * 0.09 - x * 0.03) + n),
                                  level(16 + 12 * std::sin((x + y) * 0.05) - n)));
            }
        }
    }
    return out;
}

MultiPaletteOptions Options(int colours) {
    MultiPaletteOptions o;
    o.colours = colours;
    return o;
}

// The colour each pixel shows through its bank (0 for index 0), against the original tiles.
int64_t ScreenError(const std::vector<uint32_t>& original, const std::vector<uint32_t>& indexes,
                    const MultiPaletteResult& result, int firstTile = 0) {
    int64_t error = 0;
    // Starts after the loaded tiles, which hold indexes rather than colours. A transparent pixel
    // must have index 0 and adds no error.
    for (size_t i = static_cast<size_t>(firstTile) * 64; i < original.size(); ++i) {
        if (IsTransparent(original[i])) {
            EXPECT_EQ(indexes[i], 0u);
            continue;
        }
        // Bits 12 to 15 of the map value hold the bank: 0x3005 is tile 5 with bank 3, whose index
        // 2 is palette entry 50.
        uint32_t bank = (result.mapValues[i / 64] >> 12) & 0xF;
        EXPECT_GE(indexes[i], 1u);
        EXPECT_LT(indexes[i], 16u);
        error += ColourDistance(original[i], result.palette[bank * 16 + indexes[i]]);
    }
    return error;
}
}  // namespace

TEST(MultiPaletteBest, ColourSetsThatFitThePacksAreKeptWithoutLoss) {
    // Each case has at least as many banks as sets, for instance 64 colours make 4 banks for 4
    // sets. A set has 15 colours and a bank 15 usable entries, so a packing without error exists.
    struct Case {
        int tiles, sets, perTile, colours;
        unsigned seed;
    } cases[] = {{150, 4, 6, 64, 1}, {90, 4, 15, 64, 2}, {60, 2, 9, 32, 3}, {200, 3, 4, 240, 4}};
    for (const Case& c : cases) {
        std::vector<uint32_t> original = ColourSetTiles(c.tiles, c.sets, c.perTile, c.seed);
        // The conversion overwrites its tiles with indexes, so the colours are kept apart for
        // measuring the error.
        std::vector<uint32_t> tiles = original;
        MultiPaletteResult result =
            ConvertMultiPaletteBest(tiles.data(), 0, c.tiles, 8, 8, Options(c.colours));
        ASSERT_EQ(result.colours, (c.colours + 15) / 16 * 16);
        EXPECT_EQ(ScreenError(original, tiles, result), 0) << c.seed;
        for (int bank = 0; bank < result.colours / 16; ++bank) {
            // Index 0 is reserved for transparent pixels, so no colour may be put in a bank's
            // first entry.
            EXPECT_EQ(result.palette[bank * 16], 0u);
        }
        for (int t = 0; t < c.tiles; ++t) {
            EXPECT_EQ(result.mapValues[t] & 0xFFF, static_cast<uint32_t>(t));
        }
    }
}

TEST(MultiPaletteBest, LessErrorThanTheStandardHeuristicOnPhotos) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (int colours : {32, 64, 128}) {
            const std::vector<uint32_t> original = PhotoTiles(seed);
            const int count = static_cast<int>(original.size() / 64);
            std::vector<uint32_t> best = original, standard = original;
            MultiPaletteResult b =
                ConvertMultiPaletteBest(best.data(), 0, count, 8, 8, Options(colours));
            std::string log;
            // Collects the text the Standard conversion writes. The capture is ended with nullptr
            // while log still exists.
            CaptureConversionOutput(&log);
            MultiPaletteResult s =
                ConvertMultiPalette(standard.data(), 0, count, 8, 8, Options(colours));
            CaptureConversionOutput(nullptr);
            EXPECT_LT(ScreenError(original, best, b), ScreenError(original, standard, s))
                << seed << " " << colours;
        }
    }
}

TEST(MultiPaletteBest, SameBytesOnAnyNumberOfThreadsAndLoadedTilesKept) {
    std::vector<uint32_t> original = PhotoTiles(7);
    // The first 5 tiles stand for an existing tileset: they already hold indexes.
    for (size_t i = 0; i < 5 * 64; ++i) {
        original[i] = static_cast<uint32_t>(i % 16);
    }
    const int count = static_cast<int>(original.size() / 64);
    MultiPaletteOptions one = Options(96), many = Options(96);
    // Only this run switches threads off; the other keeps the default.
    one.threads = false;
    std::vector<uint32_t> a = original, b = original;
    MultiPaletteResult ra = ConvertMultiPaletteBest(a.data(), 5, count, 8, 8, one);
    MultiPaletteResult rb = ConvertMultiPaletteBest(b.data(), 5, count, 8, 8, many);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ra.palette, rb.palette);
    EXPECT_EQ(ra.mapValues, rb.mapValues);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 5 * 64, a.begin()));
    for (int t = 0; t < 5; ++t) {
        // The loaded tiles get no bank bits, just their own number.
        EXPECT_EQ(ra.mapValues[t], static_cast<uint32_t>(t));
    }
    // Called for its index checks on the tiles from 5 on; the error itself is not used.
    ScreenError(original, a, ra, 5);
}
