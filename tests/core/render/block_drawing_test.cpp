/*
 * Draws single tileset blocks with DrawBlock and compares the result with expected pictures.
 * Source packs palette, tiles and format into a BlockSource, a Canvas makes itself the current
 * draw target on construction, DrawBlock writes into that target, and Read copies the pixels back
 * for comparison. Expected pictures come from small loops written in the tests or from
 * ReferenceBlock, which works one pixel at a time. The draw target, its clip and origin, and the
 * choice of wide or baseline loops are shared state, so canvases must be built or selected before
 * drawing and the loop choice is put back at the end.
 */
#include "render/block_drawing.h"
#include "render/tile_blit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/render/canvas.h"
#include "core/render/render_reference.h"
#include "core/render/test_block_source.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"

namespace {
// No DistinctPalette entry has this colour in the ranges used here as background, so it marks
// pixels that were left alone.
constexpr uint32_t kBack = 0xFF0A0B0C;

std::vector<uint32_t> DistinctPalette() {
    std::vector<uint32_t> palette(256);
    for (size_t i = 0; i < palette.size(); ++i) {
        // From i = 80 on the sum outgrows 24 bits; the OR keeps the top byte at 0xFF all the same.
        // The factor is odd, so the low 24 bits still differ between all 256 entries.
        palette[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x030507 + 0x102030);
    }
    return palette;
}

// count tiles of 64 entries, each entry (tile x 7 + i x 5 + 3) mod 16: zeros included.
std::vector<uint32_t> NumberedTiles(size_t count) {
    std::vector<uint32_t> tiles(count * 64);
    for (size_t t = 0; t < count; ++t) {
        for (size_t i = 0; i < 64; ++i) {
            // 5 has no common factor with 16, so the eight entries of a row all differ and a
            // mirrored row cannot look like a plain one. The pattern repeats every 16 tiles.
            tiles[t * 64 + i] = static_cast<uint32_t>((t * 7 + i * 5 + 3) % 16);
        }
    }
    return tiles;
}

}  // namespace

// 0x1C05 splits into 0x005 (block 5), 0x400 and 0x800 (the two mirror bits) and 0x1000 (bank 1).
// With gbaBits off the same number is one plain index, 7173.
TEST(DrawBlock, TextValue1C05WithAndWithoutGbaBits) {
    const std::vector<uint32_t> palette = DistinctPalette();
    // Block 5 with bank 1 mirrored both ways: pixel (x, y) shows entry (7 - x, 7 - y).
    {
        const std::vector<uint32_t> tiles = NumberedTiles(8);
        Canvas canvas(8, 8, kBack);
        DrawBlock(0, 0, Source(palette, tiles, 8, true), 0x1C05, 0, false);
        Picture expected(8, 8, kBack);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                uint32_t entry = tiles[5 * 64 + (7 - y) * 8 + (7 - x)];
                if (entry != 0) {
                    // Bank 1 starts at palette entry 16. The draw is keyed (last argument false),
                    // so entry 0 leaves the background in place.
                    expected.At(x, y) = palette[16 + entry];
                }
            }
        }
        ExpectSamePicture(canvas.Read(), expected, "emulated");
    }
    // Without emulation the value is block 7173: not drawn from a tileset of 8 blocks...
    {
        const std::vector<uint32_t> tiles = NumberedTiles(8);
        Canvas canvas(8, 8, kBack);
        // Drawn opaque, so a background left whole means nothing was drawn at all, not merely that
        // zero entries were skipped.
        DrawBlock(0, 0, Source(palette, tiles, 8, false), 0x1C05, 0, true);
        ExpectSamePicture(canvas.Read(), Picture(8, 8, kBack), "7173 of 8 blocks");
    }
    // ...and drawn unmirrored in bank 0 from one that has it.
    {
        // 7174 is the smallest count that contains block 7173.
        const std::vector<uint32_t> tiles = NumberedTiles(7174);
        Canvas canvas(8, 8, kBack);
        DrawBlock(0, 0, Source(palette, tiles, 7174, false), 0x1C05, 0, true);
        Picture expected(8, 8, kBack);
        for (int32_t y = 0; y < 8; ++y) {
            for (int32_t x = 0; x < 8; ++x) {
                expected.At(x, y) = palette[tiles[7173 * 64 + y * 8 + x]];
            }
        }
        ExpectSamePicture(canvas.Read(), expected, "7173 of 7174 blocks");
    }
}

TEST(DrawBlock, AlphaZeroIsOpaqueAnd255LetsTheDestinationThrough) {
    // Source and destination are both white, so any darkening comes from the blend arithmetic
    // alone.
    std::vector<uint32_t> palette(256, 0xFFFFFFFF);
    const std::vector<uint32_t> tiles(64, 1);
    struct Case {
        int32_t alpha;
        uint32_t expected;
    };
    // Alpha 0 and 256 both store the pixel as it is. At 255 each channel becomes (255 x 255 + 255
    // x 0) >> 8 = 254, or 0xFE, while the top byte is kept.
    const Case cases[] = {{0, 0xFFFFFFFF}, {256, 0xFFFFFFFF}, {255, 0xFFFEFEFE}};
    for (const Case& c : cases) {
        Canvas canvas(8, 8, 0xFFFFFFFF);
        DrawBlock(0, 0, Source(palette, tiles, 1, true), 0, c.alpha, true);
        EXPECT_EQ(canvas.bitmap.PixelAt(3, 4), c.expected) << c.alpha;
    }
}

TEST(DrawBlock, TilesMissingFromTheTilesetDrawNothing) {
    const std::vector<uint32_t> palette = DistinctPalette();
    // Block 3 would need entries 192 to 255, but three tiles end at entry 191. The index passes a
    // check against the claimed count, so the length of the data has to be checked as well.
    const std::vector<uint32_t> tiles = NumberedTiles(3);  // the caller claims 4 blocks
    Canvas canvas(8, 8, kBack);
    DrawBlock(0, 0, Source(palette, tiles, 4, true), 3, 0, true);
    ExpectSamePicture(canvas.Read(), Picture(8, 8, kBack));
}

// Mirrored blocks of 8 x 8 and 16 x 16 straddling every edge of the buffer, in every colour
// mode and map type, keyed and opaque, at several alphas: the visible part equals the plain
// reference pixel for pixel.
TEST(DrawBlock, EqualsThePlainReferenceOnGeneratedValues) {
    // The fixed seed makes a rerun of the same build go through the same rounds, so the round
    // number in a failure message is enough to find the case again.
    std::mt19937 random(99);
    const std::vector<uint32_t> palette = DistinctPalette();
    // Neither side is a multiple of eight, so rows at the edges end in partial groups of pixels.
    const int32_t kW = 23, kH = 19;
    const std::vector<uint32_t> indexTiles = NumberedTiles(64);
    std::vector<uint32_t> colourTiles(64 * 64);
    for (uint32_t& e : colourTiles) {
        // About a third of the entries get a zero top byte, which is what counts as transparent in
        // the direct modes when keyed.
        e = random() % 3 == 0 ? random() & 0x00FFFFFF : random();
    }
    // Both the eight-pixel loops (on processors that have them) and the baseline ones.
    for (bool wide : {true, false}) {
        UseWideTileLoops(wide);
        for (int round = 0; round < 2000; ++round) {
            int32_t size = random() % 2 ? 16 : 8;
            int32_t mode = static_cast<int32_t>(random() % 4);
            int32_t mapType = static_cast<int32_t>(random() % 3);
            bool gbaBits = random() % 4 != 0;
            bool opaque = random() % 2;
            const int32_t alphas[] = {0, 256, 255, 160, 1};
            int32_t alpha = alphas[random() % 5];
            // 64 tiles hold 64 blocks of 8 x 8 or 16 of 16 x 16. Taking off 0 to 2 leaves some
            // existing tiles outside the count, so the count is exercised as a limit of its own.
            int32_t blocks = 64 / (size * size / 64) - static_cast<int32_t>(random() % 3);
            // A third of the values are arbitrary 32-bit numbers. The rest are an index from 0 to
            // 19, half of them with random bits in 0xFC00, so that blocks near the end of the
            // count, mirrored or banked, come up often.
            uint32_t value = random() % 3 == 0
                                 ? static_cast<uint32_t>(random())
                                 : (random() % 2 ? static_cast<uint32_t>(random()) & 0xFC00 : 0) |
                                       static_cast<uint32_t>(random() % 20);
            // x runs from -16 to 30 and y from -16 to 26, which includes blocks lying wholly
            // outside the 23 x 19 buffer.
            int32_t x = static_cast<int32_t>(random() % (kW + 24)) - 16;
            int32_t y = static_cast<int32_t>(random() % (kH + 24)) - 16;
            bool direct = mode >= GBA_MODE_15BIT;
            const std::vector<uint32_t>& tiles = direct ? colourTiles : indexTiles;

            // The rules, one by one.
            bool text = mapType == MAP_TYPE_16;
            // The width of the index depends on the format: ten bits for 16-bit maps, sixteen for
            // the other map types, and the whole value without GBA bits.
            uint32_t block = gbaBits ? (text ? value & 0x3FF : value & 0xFFFF) : value;
            // The bank applies to 4-bit colours in 16-bit maps alone. Bank 15 starts at entry 240
            // and ends at 255, still within the palette.
            uint32_t bank = gbaBits && text && mode == GBA_MODE_4BIT ? (value >> 12) & 0xF : 0;
            ReferenceTileFlags f;
            f.keyed = !opaque;
            f.direct = direct;
            f.hflip = gbaBits && text && (value & 0x400);
            f.vflip = gbaBits && text && (value & 0x800);
            f.indexMask = mode == GBA_MODE_4BIT ? 15 : 255;
            // DrawBlock takes alpha 0 as opaque, but the reference would blend with it, so 0 is
            // turned into 256 first.
            f.alpha = alpha == 0 ? 256 : alpha;

            Canvas canvas(kW, kH, kBack);
            Picture expected(kW, kH, kBack);
            // The count is compared with the low 16 bits. Without GBA bits, 0x10003 passes as
            // block 3, and the reference masks its tile number in the same way.
            if ((block & 0xFFFF) < static_cast<uint32_t>(blocks)) {
                ReferenceBlock(expected, x, y, tiles, size, size, block, palette.data() + bank * 16,
                               f);
            }
            DrawBlock(
                x, y,
                Source(palette, tiles, blocks, gbaBits, mapType, mode, static_cast<uint32_t>(size)),
                value, alpha, opaque);
            ExpectSamePicture(canvas.Read(), expected,
                              "round " + std::to_string(round) + " value " + std::to_string(value) +
                                  (wide ? " wide" : ""));
            // Stops at the first failing round instead of printing thousands. The break leaves the
            // inner loop alone, so the code after both loops still runs.
            if (HasFailure()) {
                break;
            }
        }
    }
    // Later tests in the same process should not inherit the baseline loops from the last pass.
    UseWideTileLoops(true);
}

// A mirrored 16 x 16 block across each edge of the buffer (and of a clip with an origin) shows
// in its visible part exactly what the same block drawn whole on a larger buffer shows there.
TEST(DrawBlock, ClippedMirroredBlocksShowTheirUnclippedPixels) {
    const std::vector<uint32_t> palette = DistinctPalette();
    // Sixteen tiles make exactly the four 16 x 16 blocks claimed below; block 3 uses tiles 12 to
    // 15.
    const std::vector<uint32_t> tiles = NumberedTiles(16);
    const BlockSource source = Source(palette, tiles, 4, true, MAP_TYPE_16, GBA_MODE_4BIT, 16);
    struct Case {
        int32_t x, y, originX, originY, clipW, clipH;
    };
    const Case cases[] = {
        {14, 3, 0, 0, 20, 12}, {-7, 2, 0, 0, 20, 12}, {2, 5, 0, 0, 20, 12},
        {3, -9, 0, 0, 20, 12}, {11, 8, 2, 1, 15, 10}, {-12, -5, 4, 3, 20, 12},
    };
    for (uint32_t flips : {0x0C00u, 0x0400u, 0x0800u}) {
        for (const Case& c : cases) {
            const uint32_t value = flips | 0x2000 | 3;  // block 3, bank 2
            // Declared outside the scope below because the picture must outlive the large canvas
            // it is read from.
            Picture whole(64, 64, kBack);
            {
                Canvas big(64, 64, kBack);
                // The shift of 24 keeps every case whole on the 64 x 64 canvas: block corners
                // start no lower than 15 and end well before 64. The origin is added by hand
                // because it is not set for this draw.
                DrawBlock(c.x + c.originX + 24, c.y + c.originY + 24, source, value, 0, false);
                whole = big.Read();
            }
            Canvas canvas(20, 12, kBack);
            // Set after the canvas has been filled, so the background covers the full 20 x 12 and
            // pixels outside the clip are compared too.
            SetDrawClip(c.clipW, c.clipH);
            DrawTarget.originX = c.originX;
            DrawTarget.originY = c.originY;
            DrawBlock(c.x, c.y, source, value, 0, false);
            Picture expected(20, 12, kBack);
            // The clip is counted from the buffer's corner, not from the origin. For {11, 8, 2, 1,
            // 15, 10} the block lands at (13, 9), so just columns 13 and 14 of row 9 are visible.
            for (int32_t y = 0; y < c.clipH; ++y) {
                for (int32_t x = 0; x < c.clipW; ++x) {
                    expected.At(x, y) = whole.At(x + 24, y + 24);
                }
            }
            ExpectSamePicture(canvas.Read(), expected,
                              "at " + std::to_string(c.x) + "," + std::to_string(c.y) + " flips " +
                                  std::to_string(flips));
        }
    }
}

// Tile numbers wrap at 65536: block 16384 of 16 x 16 blocks (4 tiles each) starts at tile 0.
TEST(DrawBlock, TileNumbersWrapAt65536) {
    const std::vector<uint32_t> palette = DistinctPalette();
    const std::vector<uint32_t> tiles = NumberedTiles(16385 * 4);
    Canvas wrapped(16, 16, kBack), first(16, 16, kBack);
    // GBA bits are off because a 16-bit map value would be cut to ten bits, turning 16384 into
    // block 0 before any tile number is computed.
    const BlockSource source = Source(palette, tiles, 16385, false, MAP_TYPE_16, GBA_MODE_8BIT, 16);
    // Each Canvas selects itself when built, so `first` is the target at this point. Without this
    // call both blocks would go to the same bitmap.
    wrapped.bitmap.Select();
    DrawBlock(0, 0, source, 16384, 0, true);
    first.bitmap.Select();
    DrawBlock(0, 0, source, 0, 0, true);
    ExpectSamePicture(wrapped.Read(), first.Read());
    Picture expected(16, 16, kBack);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            // The four tiles lie row by row. Pixel (9, 10) is in tile 1 x 2 + 1 = 3 at offset 2 x
            // 8 + 1 = 17, which is entry 209.
            expected.At(x, y) = palette[tiles[((y / 8) * 2 + x / 8) * 64 + (y % 8) * 8 + x % 8]];
        }
    }
    ExpectSamePicture(first.Read(), expected);
}

// Sources that cannot describe a block draw nothing and read nothing past their data.
TEST(DrawBlock, SourcesThatDescribeNoBlockDrawNothing) {
    const std::vector<uint32_t> palette = DistinctPalette();
    const std::vector<uint32_t> tiles = NumberedTiles(4);
    struct Case {
        const char* what;
        BlockSource source;
    };
    BlockSource good = Source(palette, tiles, 4, true);
    std::vector<Case> cases;
    // Copies the good source and changes one field, so each case has a single reason to be
    // refused.
    auto with = [&](const char* what, auto change) {
        BlockSource s = good;
        change(s);
        cases.push_back({what, s});
    };
    with("width 0", [](BlockSource& s) { s.blockWidth = 0; });
    with("width 12", [](BlockSource& s) { s.blockWidth = 12; });
    // A multiple of eight, so divisibility does not rule it out; such a block would need 131072
    // tiles where there are four.
    with("height 1 << 20", [](BlockSource& s) { s.blockHeight = 1u << 20; });
    with("no blocks", [](BlockSource& s) { s.blockCount = 0; });
    with("negative count", [](BlockSource& s) { s.blockCount = -3; });
    with("map type 3", [](BlockSource& s) { s.mapType = 3; });
    with("colour mode 9", [](BlockSource& s) { s.colourMode = 9; });
    with("no tiles", [](BlockSource& s) { s.tiles = {}; });
    // Eight colours cannot cover a 4-bit bank, which needs sixteen.
    with("short palette",
         [&palette](BlockSource& s) { s.palette = std::span<const uint32_t>(palette).first(8); });
    for (const Case& c : cases) {
        Canvas canvas(8, 8, kBack);
        // Block 1 exists in the unchanged source, so the altered field is what must stop the draw.
        DrawBlock(0, 0, c.source, 1, 0, true);
        ExpectSamePicture(canvas.Read(), Picture(8, 8, kBack), c.what);
    }
}
