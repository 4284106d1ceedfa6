/*
 * Tests the tile blitters on single pixels with known results and then on thousands of generated
 * tiles. Each test builds a Canvas, which becomes the draw target, blits into it and reads the
 * pixels back; the generated rounds draw the same tile with ReferenceBlit into a Picture and
 * demand equality. Keyed calls skip transparent entries, and entries are either looked up in a
 * palette or used directly as colours.
 */
#include "render/tile_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/render/canvas.h"
#include "core/render/render_reference.h"

namespace {
// A palette whose entries are all different and opaque.
std::vector<uint32_t> DistinctPalette(size_t n) {
    std::vector<uint32_t> palette(n);
    for (size_t i = 0; i < n; ++i) {
        palette[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x010305 + 0x203040);
    }
    return palette;
}

// A background with a different colour in every pixel, so a misplaced pixel shows.
Picture Background(int32_t w, int32_t h) {
    Picture p(w, h, 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The column alone decides the low byte, at most 12 x 0x11 = 204 for the 13-pixel
            // width used here, and the row moves the higher bytes, so no two pixels match.
            p.At(x, y) = 0x7F000000 | static_cast<uint32_t>(x * 0x0911 + y * 0x130700);
        }
    }
    return p;
}

// Writes straight into the rows of the current target, so a Canvas at least as large as the
// picture must be selected first.
void Paint(const Picture& p) {
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            DrawTarget.Row(y)[x] = p.At(x, y);
        }
    }
}
}  // namespace

TEST(TileBlit, KeyedSkipsZeroAndOpaqueDrawsIt) {
    // Indexed: 0 is transparent only when keyed, tested before the mask, so 16 under the 4-bit
    // mask is not transparent and shows entry 0 of its bank.
    const std::vector<uint32_t> palette = DistinctPalette(16);
    const uint32_t src[4] = {0, 16, 3, 0};
    const uint32_t back = 0xFF111111;
    struct Case {
        bool keyed;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {true, {back, palette[0], palette[3], back}},
        {false, {palette[0], palette[0], palette[3], palette[0]}},
    };
    for (const Case& c : cases) {
        Canvas canvas(4, 1, back);
        if (c.keyed) {
            BlitTileKeyed(0, 0, 4, 1, src, palette, false, false, 15, 256, TileEntries::Indexed);
        } else {
            BlitTile(0, 0, 4, 1, src, palette, false, false, 15, 256, TileEntries::Indexed);
        }
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(canvas.bitmap.PixelAt(x, 0), c.expected[x]) << c.keyed << " x " << x;
        }
    }
}

TEST(TileBlit, DirectEntriesWithZeroAlphaAreTransparentWhenKeyed) {
    // The limit is the top byte: 0x00FFFFFF is skipped, 0x01000000 is drawn. Drawn entries are
    // stored whole; their own top byte does not blend them.
    const uint32_t src[3] = {0x00FFFFFF, 0x01000000, 0xFF123456};
    Canvas canvas(3, 1, 0xFF000000);
    BlitTileKeyed(0, 0, 3, 1, src, {}, false, false, 0xFFFFFFFF, 256, TileEntries::Direct);
    EXPECT_EQ(canvas.bitmap.PixelAt(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.bitmap.PixelAt(1, 0), 0x01000000u);
    EXPECT_EQ(canvas.bitmap.PixelAt(2, 0), 0xFF123456u);
}

TEST(TileBlit, PaletteShorterThanTheMaskDrawsNothing) {
    // Mask 0xFF can reach entry 255, so sixteen colours are too few and the whole blit is refused.
    const std::vector<uint32_t> palette = DistinctPalette(16);
    const uint32_t src[1] = {200};
    Canvas canvas(1, 1, 0xFF000000);
    BlitTile(0, 0, 1, 1, src, palette, false, false, 0xFF, 256, TileEntries::Indexed);
    EXPECT_EQ(canvas.bitmap.PixelAt(0, 0), 0xFF000000u);
}

TEST(TileBlit, EqualsThePlainReferenceOnGeneratedTiles) {
    std::mt19937 random(1234);
    const std::vector<uint32_t> palette = DistinctPalette(256);
    const int32_t kW = 13, kH = 11;
    // Both the eight-pixel loops (on processors that have them) and the baseline ones.
    for (bool wide : {true, false}) {
        UseWideTileLoops(wide);
        for (int round = 0; round < 3000; ++round) {
            // Sizes from 1 to 9 fall below, on and just above the eight pixels that the wide loops
            // handle at once.
            int32_t w = 1 + static_cast<int32_t>(random() % 9);
            int32_t h = 1 + static_cast<int32_t>(random() % 9);
            // x runs from -8 to 16 and y from -8 to 14, so tiles cross every edge or miss the
            // buffer entirely.
            int32_t x = static_cast<int32_t>(random() % (kW + 12)) - 8;
            int32_t y = static_cast<int32_t>(random() % (kH + 12)) - 8;
            ReferenceTileFlags f;
            f.keyed = random() % 2;
            f.direct = random() % 4 == 0;
            f.hflip = random() % 2;
            f.vflip = random() % 2;
            f.indexMask = random() % 2 ? 0xFF : 0x0F;
            // Values from 256 up are opaque. Unlike in DrawBlock, 0 is a real blend here: a
            // channel of 0x80 becomes (128 x 255) >> 8 = 127.
            const int32_t alphas[] = {256, 300, 255, 128, 1, 0};
            f.alpha = alphas[random() % 6];
            std::vector<uint32_t> src(static_cast<size_t>(w * h));
            for (uint32_t& e : src) {
                // Indexed entries go up to 299, past the 256 colours, so the mask has to bring
                // them back into range. A quarter are forced to 0 to give keyed tiles enough gaps.
                e = f.direct ? (random() % 3 == 0 ? random() & 0x00FFFFFF : random())
                             : (random() % 4 == 0 ? 0 : random() % 300);
            }
            Canvas canvas(kW, kH, 0);
            Picture expected = Background(kW, kH);
            // Both sides must start from the same background, since blending and skipped pixels
            // depend on what is already there.
            Paint(expected);
            ReferenceBlit(expected, x, y, w, h, src.data(), palette.data(), f);
            TileEntries entries = f.direct ? TileEntries::Direct : TileEntries::Indexed;
            if (f.keyed) {
                BlitTileKeyed(x, y, w, h, src.data(), palette, f.hflip, f.vflip, f.indexMask,
                              f.alpha, entries);
            } else {
                BlitTile(x, y, w, h, src.data(), palette, f.hflip, f.vflip, f.indexMask, f.alpha,
                         entries);
            }
            ExpectSamePicture(canvas.Read(), expected,
                              "round " + std::to_string(round) + (wide ? " wide" : ""));
            // One failing round is enough; the break still lets the loop choice be restored below.
            if (HasFailure()) {
                break;
            }
        }
    }
    UseWideTileLoops(true);
}

TEST(TileBlit, ImageKeyedUsesTheWholeEntryAndSkipsEntriesPastThePalette) {
    const std::vector<uint32_t> palette = DistinctPalette(20);
    // With 20 colours, entry 17 is valid and 20 is the first one past the end. It is skipped
    // alone, whereas BlitTile refuses a palette too short for its mask.
    const uint32_t src[4] = {0, 17, 20, 5};
    const uint32_t back = 0xFF222222;
    Canvas canvas(4, 1, back);
    BlitImageKeyed(0, 0, 4, 1, src, palette, 256, TileEntries::Indexed);
    EXPECT_EQ(canvas.bitmap.PixelAt(0, 0), back);
    EXPECT_EQ(canvas.bitmap.PixelAt(1, 0), palette[17]);  // no 4-bit mask
    EXPECT_EQ(canvas.bitmap.PixelAt(2, 0), back);
    EXPECT_EQ(canvas.bitmap.PixelAt(3, 0), palette[5]);
    // Drawn over the first result without clearing, so pixel 3 blends palette[5] with itself. The
    // weights add up to 255, not 256, so 0x253F59 darkens to 0x243E58.
    BlitImageKeyed(0, 0, 4, 1, src, palette, 128, TileEntries::Indexed);
    EXPECT_EQ(canvas.bitmap.PixelAt(3, 0), ReferenceBlend(palette[5], palette[5], 128));
}
