/*
 * Dithers the cells of a tiled picture onto their palette banks, then builds the tile set anew
 * from the result. A first pass over the cells spreads colours and bank numbers into buffers of
 * one value per pixel, which the dither routines read together with one palette range per bank. A
 * second pass cuts each new cell out of the dithered picture and hands it to the placer, which
 * finds an equal tile or adds one. Both passes go by the old map and mapValues, so a cell's bank
 * is the same in each.
 */
#include "convert/bank_dither.h"

#include "convert/palette_reduction/dither_palette_refine.h"
#include "convert/palette_reduction/dither_picture.h"
#include "convert/tile_mirror.h"
#include "convert/tile_placement.h"

namespace {
// With mask 0xF000 and shift 12, the value 0x3005 gives bank 3.
int BankOf(uint32_t value, const BankedPicture& picture) {
    return static_cast<int>((value & picture.paletteMask) >> picture.paletteShift);
}

// Entries 1 to the last one with alpha of every bank: the unused entries after a bank's colours
// hold 0.
std::vector<PaletteRange> BankRanges(const std::vector<uint32_t>& palette, int banks, int perBank) {
    std::vector<PaletteRange> ranges(static_cast<size_t>(banks));
    for (int g = 0; g < banks; ++g) {
        PaletteRange& range = ranges[static_cast<size_t>(g)];
        range.from = g * perBank + 1;
        // A bank without any colour keeps from equal to to, an empty range. With 16 entries a
        // bank, bank 2 starts at 33 and can end at 48 at most; an entry without alpha between two
        // colours stays inside the range.
        range.to = range.from;
        for (int e = range.from; e < (g + 1) * perBank && e < static_cast<int>(palette.size());
             ++e) {
            if ((palette[static_cast<size_t>(e)] >> 24) != 0) {
                range.to = e + 1;
            }
        }
    }
    return ranges;
}
}  // namespace

BankDitherOutcome DitherOntoBanks(const BankedPicture& picture, BankedTiles& banked,
                                  std::vector<uint32_t>& palette, int banks,
                                  const DitherOptions& options, int refineFrom) {
    // The upper limit lets each bank number, 0 to 255, fit the bytes of bankOf.
    if (picture.paletteMask == 0 || banks < 1 || banks > 256) {
        return BankDitherOutcome::Done;
    }
    TileBuffer& tiles = *banked.tiles;
    std::vector<uint32_t>& map = *banked.map;
    std::vector<uint32_t>& mapValues = *banked.mapValues;
    const int tileWidth = tiles.tileWidth(), tileHeight = tiles.tileHeight();
    const int columns = picture.width / tileWidth;
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height;

    // The cells to dither with their banks; the others are left alone.
    std::vector<uint32_t> colours(pixels, 0);
    std::vector<uint8_t> bankOf(pixels, 0);
    for (size_t cell = 0; cell < map.size(); ++cell) {
        const int bankOfCell = BankOf(mapValues[map[cell]], picture);
        if (static_cast<int>(map[cell]) < banked.firstNew || bankOfCell >= banks) {
            continue;
        }
        const auto bank = static_cast<uint8_t>(bankOfCell);
        // With 32 columns of 8 by 8 tiles, cell 37 starts at x 40, y 8.
        const int x0 = static_cast<int>(cell % columns) * tileWidth;
        const int y0 = static_cast<int>(cell / columns) * tileHeight;
        for (int y = y0; y < y0 + tileHeight; ++y) {
            for (int x = x0; x < x0 + tileWidth; ++x) {
                const size_t at = static_cast<size_t>(y) * picture.width + x;
                colours[at] = (*picture.colours)[at];
                bankOf[at] = bank;
            }
        }
    }
    const std::vector<PaletteRange> ranges = BankRanges(palette, banks, picture.perBank);
    const DitherPicture source{colours.data(), bankOf.data(), picture.width, picture.height,
                               static_cast<size_t>(picture.width)};
    // Refining changes the palette, so it must come before the dithering that picks entries from
    // it. It is given the ranges of all banks, but only those from refineFrom on as movable.
    if (refineFrom >= 0 && refineFrom < banks) {
        std::span<const PaletteRange> movable(ranges.begin() + refineFrom, ranges.end());
        RefinePaletteForDither(source, palette, ranges, movable, options);
    }
    const DitheredPicture dithered = DitherOntoPalettes(source, palette, ranges, options);

    // Bank-relative indexes tagged with their bank, so that only tiles of one bank merge here
    // (+share merges across banks afterwards); transparent pixels stay 0 in every bank.
    std::vector<uint32_t> tagged(pixels, 0);
    for (size_t at = 0; at < pixels; ++at) {
        const int32_t entry = dithered.entries[at];
        if (entry >= 0) {
            const uint32_t bank = bankOf[at];
            // Entries count from the start of the palette: with 16 a bank, entry 37 in bank 2
            // becomes 5, tagged 0x305.
            tagged[at] = (static_cast<uint32_t>(entry) - bank * picture.perBank) | (bank + 1) << 8;
        }
    }
    TileBuffer placed(tileWidth, tileHeight);
    // The kept tiles go in first, so their numbers, and the cells that name them, stay valid.
    // values starts with as many elements, so that its index is the tile number.
    placed.AppendTiles(tiles.values().data(), banked.firstNew);
    TilePlacer placer(placed, banked.matchStart, banked.mirrored, banked.merge);
    std::vector<uint32_t> values(mapValues.begin(), mapValues.begin() + banked.firstNew);
    std::vector<uint32_t> cut(static_cast<size_t>(tileWidth) * tileHeight);
    for (size_t cell = 0; cell < map.size(); ++cell) {
        const uint32_t old = map[cell];
        if (static_cast<int>(old) < banked.firstNew) {
            continue;
        }
        const int bank = BankOf(mapValues[old], picture);
        uint8_t& flip = (*banked.flips)[cell];
        if (bank < banks) {
            CutTile(tagged.data(), picture.width, static_cast<int>(cell % columns) * tileWidth,
                    static_cast<int>(cell / columns) * tileHeight, tileWidth, tileHeight,
                    cut.data());
            // The cut pixels already show the cell as it appears, mirroring included, so the old
            // flip must not apply again. The other branch copies the stored tile, which is not
            // mirrored, and keeps the flip.
            flip = FLIP_NONE;
        } else {
            // A bank beyond the palette's (no colours to dither onto): the tile as it was.
            const uint32_t* tile = tiles.tile(static_cast<int>(old));
            for (size_t i = 0; i < cut.size(); ++i) {
                cut[i] = tile[i] == 0 ? 0 : tile[i] | static_cast<uint32_t>(bank + 1) << 8;
            }
        }
        const MirrorMatch match = placer.Place(cut.data());
        // By now the earlier cells' map and flips are already rewritten, while tiles and mapValues
        // are still the old ones, so the four no longer belong together after this return.
        if (match.number < 0) {
            return BankDitherOutcome::TooManyTiles;
        }
        // A number past the end of values is a tile just added. It takes the bank field of the
        // first cell that uses it; later cells that match it add nothing.
        if (match.number >= static_cast<int>(values.size())) {
            values.push_back(static_cast<uint32_t>(match.number) |
                             (mapValues[old] & picture.paletteMask));
        }
        map[cell] = static_cast<uint32_t>(match.number);
        // Exclusive or joins the two mirrorings: a cell flipped horizontally whose tile matches a
        // horizontal mirror image ends up unflipped.
        flip = static_cast<uint8_t>(flip ^ match.flip);
    }
    // The bank tags are needed until the last tile is placed; removing them turns 0x305 back into
    // 5.
    for (int t = banked.firstNew; t < placed.count(); ++t) {
        uint32_t* tile = placed.tile(t);
        for (int i = 0; i < placed.tileValues(); ++i) {
            tile[i] &= 0xFF;
        }
    }
    // The old tiles and values are read for every new cell, so they can be replaced only after the
    // loop.
    tiles = std::move(placed);
    mapValues = std::move(values);
    return BankDitherOutcome::Done;
}
