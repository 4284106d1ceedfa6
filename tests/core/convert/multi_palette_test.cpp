/*
 * Holds the fast multi-palette conversion to the plainly written one, and to results that can be
 * worked out by hand. Generators turn a seed into tiles of opaque words and zeros. Fast and
 * Reference each convert a copy of the same tiles in place and gather palette, map values,
 * rewritten tiles and log in an Outcome, which ExpectSame compares part by part. The fast version
 * writes its log through a global capture pointer, which has to be set before the conversion and
 * cleared before the string it points to goes away. The octree and the colour histogram, on which
 * the fast version rests, are also tested by themselves.
 */
#include "convert/multi_palette.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "convert/multi_palette_colours.h"
#include "convert/multi_palette_octree.h"
#include "convert/palette_reduction/octree_palette.h"
#include "multi_palette_reference.h"

namespace {
// The channels are not masked, so each must lie in 0 to 255; a larger one would spill into its
// neighbour.
uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

// Tiles whose pixels come from one of `sets` disjoint sets of `perSet` colours, with some
// transparent pixels and some fully transparent tiles.
std::vector<uint32_t> ColourSetTiles(int tiles, int values, int sets, int perSet, unsigned seed) {
    // A fixed seed makes the tiles repeatable, so a failing case can be run again with the same
    // pixels.
    std::mt19937 random(seed);
    std::vector<std::vector<uint32_t>> palettes(sets);
    for (int s = 0; s < sets; ++s) {
        for (int c = 0; c < perSet; ++c) {
            // The remainders keep each channel below 32, within 5 bits. Colour 2 of set 1, for
            // example, is (7 + 6, 11 + 2, 10 + 1) = (13, 13, 11).
            palettes[s].push_back(Rgb((s * 7 + c * 3) % 32, (s * 11 + c) % 32, (c * 5 + s) % 32));
        }
    }
    std::vector<uint32_t> out;
    for (int t = 0; t < tiles; ++t) {
        const auto& set = palettes[random() % sets];
        bool empty = random() % 9 == 0;
        for (int i = 0; i < values; ++i) {
            // An empty tile draws no numbers here and a transparent pixel draws one instead of
            // two. Reordering the draws therefore changes all tiles that follow for the same seed.
            out.push_back(empty || random() % 7 == 0 ? 0 : set[random() % set.size()]);
        }
    }
    return out;
}

// A smooth picture with noise, like a photograph reduced to 5-bit channels.
std::vector<uint32_t> PhotoTiles(int tiles, int values, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> out;
    for (int t = 0; t < tiles; ++t) {
        // With base at most 23, the blue term 31 - base + n below runs from 8 to 35, so the
        // remainder never sees a negative number.
        int base = static_cast<int>(random() % 24);
        for (int i = 0; i < values; ++i) {
            // Drawn once per pixel and used for red and blue alike, while green depends only on
            // the base and the position. Red and blue can wrap: base 23 in the last row of an 8x8
            // tile with noise 4 gives 34, which becomes 2.
            int n = static_cast<int>(random() % 5);
            out.push_back(
                Rgb((base + i / 8 + n) % 32, (base * 3 / 2 + i % 8) % 32, (31 - base + n) % 32));
        }
    }
    return out;
}

// What one run leaves behind. After the run tiles holds palette indexes instead of colours,
// because the conversion rewrites its input.
struct Outcome {
    MultiPaletteResult result;
    std::vector<uint32_t> tiles;
    std::string log;
};

// The tiles come by value, so the caller's vector survives and can be handed to Reference as well.
// The 0 in the call says that no tile at the front was loaded beforehand.
Outcome Fast(std::vector<uint32_t> tiles, int count, int w, int h, const MultiPaletteOptions& o) {
    Outcome run;
    run.tiles = std::move(tiles);
    CaptureConversionOutput(&run.log);
    run.result = ConvertMultiPalette(run.tiles.data(), 0, count, w, h, o);
    // Cleared before run is returned, so that no later conversion writes into a string that may be
    // gone.
    CaptureConversionOutput(nullptr);
    return run;
}

// Mirrors Fast, but needs no capture because the plain version takes the log as an argument.
Outcome Reference(std::vector<uint32_t> tiles, int count, int w, int h,
                  const MultiPaletteOptions& o) {
    Outcome run;
    run.tiles = std::move(tiles);
    run.result = ReferenceMultiPalette(run.tiles.data(), count, w, h, o, &run.log);
    return run;
}

// Non-fatal checks let one failing case report all its differences at once. The log is compared
// too, so the versions must agree on the intermediate numbers they print and not just on the final
// picture.
void ExpectSame(const Outcome& fast, const Outcome& reference, const std::string& what) {
    EXPECT_EQ(fast.result.colours, reference.result.colours) << what;
    EXPECT_EQ(fast.result.palette, reference.result.palette) << what;
    EXPECT_EQ(fast.result.mapValues, reference.result.mapValues) << what;
    EXPECT_EQ(fast.tiles, reference.tiles) << what;
    EXPECT_EQ(fast.log, reference.log) << what;
}
}  // namespace

// Three ways of building the palette have to agree: pixel by pixel in the plain octree, pixel by
// pixel in the reduction's quantizer, and in two counted batches with a copy of the tree between
// them.
TEST(MultiPalette, OctreeCopyContinuedByDistinctColoursEqualsTheTreeOfEveryPixel) {
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        // In 60 rounds each limit from 1 to 20 comes up three times, once with 8-bit channels and
        // twice with 5-bit ones. Limit 1, for example, has rounds 0, 20 and 40, and only 0 is
        // divisible by 3.
        int maxColours = 1 + round % 20;
        int channelMax = round % 3 == 0 ? 255 : 31;
        std::vector<uint32_t> pixels;
        int n = 20 + static_cast<int>(random() % 400);
        for (int i = 0; i < n; ++i) {
            // Repeated colours and a few transparent pixels.
            if (!pixels.empty() && random() % 3 == 0) {
                pixels.push_back(pixels[random() % pixels.size()]);
            } else if (random() % 15 == 0) {
                pixels.push_back(0);
            } else {
                // C++ leaves the order of these three calls open, so the colours may differ
                // between compilers. The comparison still holds, because all trees are fed from
                // the same vector.
                pixels.push_back(Rgb(random() % (channelMax + 1), random() % (channelMax + 1),
                                     random() % (channelMax + 1)));
            }
        }
        std::vector<uint32_t> expected = ReferenceOctree(pixels, maxColours);

        // Built in two parts, the second one on a copy of the first, from distinct colours.
        size_t half = pixels.size() / 2;
        // A colour that occurs in both halves is counted in both histograms and so reaches the
        // tree twice, each time with part of its count.
        ColourHistogram first, second;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] >> 24) {
                (i < half ? first : second).Add(pixels[i]);
            }
        }
        ContinuableOctree tree(maxColours);
        // Hands over each distinct colour once with its number of pixels, which must have the same
        // effect as that many single insertions.
        auto insert = [](ContinuableOctree& into, const ColourHistogram& colours) {
            for (int i = 0; i < colours.size(); ++i) {
                uint32_t c = colours.colour(i);
                into.Insert(ChannelRed(c), ChannelGreen(c), ChannelBlue(c), colours.count(i));
            }
        };
        insert(tree, first);
        ContinuableOctree copy = tree;
        insert(copy, second);
        std::vector<uint32_t> got;
        copy.Palette(got);
        // The palette reduction's quantizer, pixel by pixel, gives the same palette.
        OctreeQuantizer quantizer(maxColours, 8);
        for (uint32_t p : pixels) {
            if (p >> 24) {
                quantizer.AddColour(uint8_t(ChannelRed(p)), uint8_t(ChannelGreen(p)),
                                    uint8_t(ChannelBlue(p)));
            }
        }
        EXPECT_EQ(quantizer.Palette(), expected) << "round " << round;
        EXPECT_EQ(got, expected) << "round " << round;
        EXPECT_LE(static_cast<int>(got.size()), maxColours);
    }
}

TEST(MultiPaletteColours, HistogramErrorEqualsPixelByPixelError) {
    std::mt19937 random(3);
    for (int round = 0; round < 20; ++round) {
        int channelMax = round % 2 ? 255 : 31;
        std::vector<uint32_t> pixels;
        ColourHistogram histogram;
        for (int i = 0; i < 700; ++i) {
            uint32_t p = Rgb(random() % (channelMax + 1), random() % (channelMax + 1),
                             random() % (channelMax + 1));
            // About a fifth of the pixels get alpha 0x80 while the entries made below have 0xFF,
            // so the alpha part of the distance is exercised too.
            if (random() % 5 == 0) {
                p = (p & 0xFFFFFF) | 0x80000000u;  // another alpha counts 1 more
            }
            pixels.push_back(p);
            histogram.Add(p);
        }
        uint32_t entries[16] = {};
        // The count runs from 1 to 15 and entry 0 stays zero, so with count 1 there is no
        // generated colour to map to.
        int count = 1 + static_cast<int>(random() % 15);
        for (int e = 1; e < count; ++e) {
            entries[e] = Rgb(random() % (channelMax + 1), random() % (channelMax + 1),
                             random() % (channelMax + 1));
        }
        EXPECT_EQ(histogram.MappingError(entries, count),
                  SequenceMappingError(pixels, entries, count))
            << round;
    }
}

TEST(MultiPalette, FastVersionEqualsThePlainOneOnGeneratedTiles) {
    // "sets" pictures draw each tile from one of `sets` colour sets of `perSet` colours; small
    // sets let a bank hold several of them, so that banks tie.
    struct Case {
        const char* picture;
        int tiles, width, height, colours, colorization;
        bool fast, post;
        int sets, perSet;
    } cases[] = {
        {"sets", 30, 8, 8, 32, 0, true, true, 3, 9},
        {"sets", 30, 8, 8, 48, 0, true, false, 3, 9},
        {"sets", 24, 8, 8, 64, 4, true, true, 3, 9},
        {"sets", 24, 8, 8, 32, -1, true, true, 3, 9},
        {"sets", 16, 8, 8, 48, -2, true, true, 3, 9},
        {"sets", 20, 8, 8, 32, 0, false, true, 3, 9},
        {"sets", 30, 8, 8, 64, 0, true, true, 2, 6},
        {"sets", 30, 8, 8, 32, 0, true, true, 5, 4},
        {"sets", 30, 8, 8, 48, 1, true, true, 5, 4},
        {"sets", 20, 8, 8, 32, -1, false, true, 4, 4},
        {"sets", 16, 8, 8, 64, -2, true, false, 5, 3},
        {"sets", 40, 8, 8, 255, 0, true, true, 3, 9},
        {"photo", 30, 8, 8, 32, 0, true, true, 0, 0},
        {"photo", 30, 8, 8, 64, 0, true, false, 0, 0},
        {"photo", 24, 8, 8, 48, 7, true, true, 0, 0},
        {"photo", 24, 8, 8, 32, -1, true, false, 0, 0},
        {"photo", 14, 8, 8, 32, -2, true, true, 0, 0},
        {"photo", 12, 8, 8, 32, 0, false, true, 0, 0},
        {"photo", 12, 16, 16, 64, 0, true, true, 0, 0},
        {"sets", 10, 16, 8, 32, 2, true, true, 3, 9},
        {"photo", 10, 8, 8, 48, -1, false, false, 0, 0},
        {"photo", 30, 8, 8, 48, 60, true, true, 0, 0},
        {"photo", 30, 8, 8, 64, 2500, true, true, 0, 0},
        {"sets", 30, 8, 8, 64, 300, true, true, 5, 5},
        {"sets", 30, 8, 8, 64, -1, true, true, 6, 5},
    };
    // Each case has its own seed, taken from its position. A case inserted in the middle changes
    // the tiles of the cases after it.
    unsigned seed = 1;
    for (const Case& c : cases) {
        int values = c.width * c.height;
        std::vector<uint32_t> tiles = std::string(c.picture) == "sets"
                                          ? ColourSetTiles(c.tiles, values, c.sets, c.perSet, seed)
                                          : PhotoTiles(c.tiles, values, seed);
        ++seed;
        MultiPaletteOptions o;
        o.colours = c.colours;
        o.colorization = c.colorization;
        o.fast = c.fast;
        o.postProcess = c.post;
        std::string what = std::string(c.picture) + " colours " + std::to_string(c.colours) +
                           " colorization " + std::to_string(c.colorization) +
                           (c.fast ? " fast" : " greedy") + (c.post ? " post" : "") + " sets " +
                           std::to_string(c.sets);
        // Both calls copy the same tiles, so neither sees the other's rewritten indexes.
        ExpectSame(Fast(tiles, c.tiles, c.width, c.height, o),
                   Reference(tiles, c.tiles, c.width, c.height, o), what);
    }
}

TEST(MultiPalette, TwoDisjointColourSetsEndInTwoBanksWithoutError) {
    // Tiles of set A use red shades, tiles of set B blue shades, 12 colours each.
    std::vector<uint32_t> tiles;
    // Remembers the set of each tile, for the bank check after the conversion.
    std::vector<int> setOf;
    for (int t = 0; t < 12; ++t) {
        // Gives 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0: six tiles of each set in uneven runs, so the
        // banks cannot simply follow even and odd tiles.
        int set = (t * 5 / 3) % 2;
        setOf.push_back(set);
        for (int i = 0; i < 64; ++i) {
            // The 64 pixels run through all 12 shades, 4 to 15, in each tile. A bank has 15
            // entries beside its entry 0, so one set fits and the 24 colours of both do not.
            int shade = 4 + (i + t) % 12;
            tiles.push_back(set == 0 ? Rgb(shade, 0, 0) : Rgb(0, 0, shade));
        }
    }
    MultiPaletteOptions o;
    o.colours = 32;
    o.postProcess = false;
    Outcome run = Fast(tiles, 12, 8, 8, o);
    // Fatal, because the lines below index the palette up to the second bank.
    ASSERT_EQ(run.result.colours, 32);
    EXPECT_EQ(run.result.palette[0], 0u);
    EXPECT_EQ(run.result.palette[16], 0u);
    // The test does not say which set gets which bank: the first tile of a set decides it, and the
    // others must follow.
    int bankOfSet[2] = {-1, -1};
    for (int t = 0; t < 12; ++t) {
        uint32_t value = run.result.mapValues[t];
        // The low ten bits hold the tile number and the bank starts at bit 12, so tile 3 in bank 1
        // reads 0x1003.
        EXPECT_EQ(value & 0x3FF, static_cast<uint32_t>(t));
        int bank = static_cast<int>(value >> 12);
        if (bankOfSet[setOf[t]] < 0) {
            bankOfSet[setOf[t]] = bank;
        }
        EXPECT_EQ(bank, bankOfSet[setOf[t]]) << "tile " << t;
        // Lossless: every pixel's index gives back its colour.
        for (int i = 0; i < 64; ++i) {
            // The index counts within the bank, so bank * 16 has to be added to reach the palette
            // entry.
            EXPECT_EQ(run.result.palette[bank * 16 + run.tiles[t * 64 + i]], tiles[t * 64 + i]);
        }
    }
    EXPECT_NE(bankOfSet[0], bankOfSet[1]);
}

TEST(MultiPalette, TransparentTileGoesToBankZeroWithIndexZero) {
    std::vector<uint32_t> tiles(64, 0);
    std::vector<uint32_t> more = PhotoTiles(6, 64, 9);
    tiles.insert(tiles.end(), more.begin(), more.end());
    MultiPaletteOptions o;
    o.colours = 32;
    o.paletteMask = 0;  // a map type without palette field
    Outcome run = Fast(tiles, 7, 8, 8, o);
    EXPECT_EQ(run.result.mapValues[0], 0u);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(run.tiles[i], 0u);
    }
    // With no palette field the map value is the bare tile number, whichever bank the tile went
    // to.
    for (int t = 1; t < 7; ++t) {
        EXPECT_EQ(run.result.mapValues[t], static_cast<uint32_t>(t));
    }
}

TEST(MultiPalette, WritesTheSeedAndFreeColourLines) {
    // Tile 0 holds 3 reds, tile 1 three greens, for 2 banks.
    std::vector<uint32_t> tiles;
    for (int i = 0; i < 64; ++i) {
        tiles.push_back(Rgb(i % 3 * 10, 0, 0));
    }
    for (int i = 0; i < 64; ++i) {
        // The greens are 1, 11 and 21. Starting at 1 keeps them apart from the black that tile 0
        // already holds.
        tiles.push_back(Rgb(0, i % 3 * 10 + 1, 0));
    }
    MultiPaletteOptions o;
    o.colours = 32;
    Outcome run = Fast(tiles, 2, 8, 8, o);
    // Tile 0 seeds bank 0 without error. Tile 1 maps onto it with distances 1, 121 and 441 for
    // 22, 21 and 21 pixels: 22 + 21 * 11 + 21 * 21 = 694, and seeds bank 1. Both tiles then join
    // bank 0 (errors 0, the first bank wins ties): 6 colours, 9 + 12 free. Post-processing gives
    // each tile its 3 colours again in bank 0.
    EXPECT_EQ(run.log, "1 0 0 0\n2 694 0 0\nFree colors: 21\nFree colors: 18\nFree colors: 15\n");
    EXPECT_EQ(run.result.mapValues, (std::vector<uint32_t>{0, 1}));
    // The plain version must write the same lines, so the numbers worked out above check both.
    Outcome reference = Reference(tiles, 2, 8, 8, o);
    EXPECT_EQ(run.log, reference.log);
}

TEST(MultiPalette, TooManyBanksGivesNoPalette) {
    std::vector<uint32_t> tiles(64, Rgb(1, 2, 3));
    MultiPaletteOptions o;
    // 4096 colours would make 256 banks of 16. Zero colours in the result is how the refusal
    // shows.
    o.colours = 256 * 16;
    Outcome run = Fast(tiles, 1, 8, 8, o);
    EXPECT_EQ(run.result.colours, 0);
}

TEST(MultiPalette, LoadedTilesKeepTheirIndexes) {
    // The word 5 has alpha 0 and would count as a transparent pixel if it were converted. Finding
    // it unchanged shows that the tile was left alone.
    std::vector<uint32_t> tiles(64, 5);  // a tile read from an existing tileset
    std::vector<uint32_t> more = ColourSetTiles(5, 64, 2, 6, 4);
    tiles.insert(tiles.end(), more.begin(), more.end());
    MultiPaletteOptions o;
    o.colours = 32;
    Outcome run;
    run.tiles = tiles;
    CaptureConversionOutput(&run.log);
    // Called directly because Fast passes 0 loaded tiles. The 6 counts the loaded tile as well as
    // the five new ones, and the map values cover all six.
    run.result = ConvertMultiPalette(run.tiles.data(), 1, 6, 8, 8, o);
    CaptureConversionOutput(nullptr);
    EXPECT_EQ(std::vector<uint32_t>(run.tiles.begin(), run.tiles.begin() + 64),
              std::vector<uint32_t>(64, 5));
    EXPECT_EQ(run.result.mapValues[0], 0u);
    ASSERT_EQ(run.result.mapValues.size(), 6u);
    for (int t = 1; t < 6; ++t) {
        EXPECT_EQ(run.result.mapValues[t] & 0x3FF, static_cast<uint32_t>(t));
    }
}
