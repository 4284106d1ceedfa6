/*
 * Measures what the open map planes would take in video memory. MeasureConsoleBudget runs
 * MeasurePlaneBudget on the map planes, which scans the cells once for the highest number and the
 * banks, then again for the distinct numbers, and derives tile and map sizes from the plane's
 * format. SumConsoleBudget adds the figures up and charges a tileset shared by name to the first
 * plane that uses it. Sizes are computed in 64 bits.
 */
#include "editor/console_budget.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string>

#include "editor/editor.h"
#include "formats/platform.h"

namespace {
// Above this many distinct tile numbers possible, the used numbers are sorted instead of
// marked in a bit table (32-bit maps whose values reach far).
constexpr uint64_t kBitTableLimit = uint64_t{1} << 24;

// 16385 bytes in blocks of 16384 give 2, exactly 16384 give 1, and 0 give 0.
int64_t RoundedUpBlocks(int64_t bytes, int64_t blockBytes) {
    return (bytes + blockBytes - 1) / blockBytes;
}

// Bytes of one 8x8 tile in a colour mode of `bits` bits a pixel (15-bit colours take 16).
int64_t TileBytes(int32_t bits) {
    // 64 pixels at 4 bits take 32 bytes, at 8 bits 64 bytes, and at 15 bits 128 bytes.
    return int64_t{64} * (bits == 15 ? 16 : bits) / 8;
}

int32_t ColourBitsOf(const ElementFormat& format) {
    const Platform& platform = CurrentPlatform();
    // A mode the current platform does not have is counted as 8 bits a pixel.
    if (format.colourMode < 0 || size_t(format.colourMode) >= platform.modes.size()) {
        return 8;
    }
    return platform.modes[size_t(format.colourMode)].bits;
}

// The tile numbers the cells use (their layout's tile field, after the value offset), counted
// once each, with the highest; the banks when the layout has a bank field.
struct CellUse {
    int64_t highest = -1;
    int64_t distinct = 0;
    uint32_t banks = 0;
};

CellUse UseOfCells(const MapPlane& plane, const MapEntryLayout& layout, bool countBanks) {
    CellUse use;
    if (plane.cells.empty()) {
        return use;
    }
    // Unsigned addition wraps, so a negative offset works as well: stored 5 with offset -2 gives
    // 3.
    const uint32_t offset = uint32_t(plane.valueOffset);
    const uint32_t tileMask = layout.valueMask;
    uint32_t highest = 0;
    uint32_t banks = 0;
    // With a zero mask, the loop sets only bit 0 for every cell, and that result is dropped
    // afterwards.
    const uint32_t bankMask = countBanks ? layout.paletteMask : 0;
    const uint32_t bankShift = countBanks ? layout.paletteShift : 0;
    for (const uint32_t stored : plane.cells) {
        const uint32_t value = stored + offset;
        highest = std::max(highest, value & tileMask);
        // The & 31 keeps the shift within the 32 bits of banks, whatever the layout's field
        // yields.
        banks |= 1u << (((value & bankMask) >> bankShift) & 31u);
    }
    use.highest = highest;
    use.banks = countBanks ? banks : 0;
    // The choice depends on the highest number used, not on the number of cells, because that
    // number sets the table's size.
    if (uint64_t(highest) < kBitTableLimit) {
        // One bit per possible tile: a highest number of 1023 needs 16 words, and the limit keeps
        // the table to 2 MB at most.
        std::vector<uint64_t> seen(size_t(highest / 64 + 1), 0);
        for (const uint32_t stored : plane.cells) {
            const uint32_t tile = (stored + offset) & tileMask;
            seen[tile / 64] |= uint64_t{1} << (tile % 64);
        }
        for (const uint64_t word : seen) {
            use.distinct += std::popcount(word);
        }
    } else {
        std::vector<uint32_t> tiles(plane.cells.size());
        std::transform(
            plane.cells.begin(), plane.cells.end(), tiles.begin(),
            [offset, tileMask](uint32_t stored) { return (stored + offset) & tileMask; });
        std::sort(tiles.begin(), tiles.end());
        // unique() moves the distinct values to the front of the sorted list, so the distance to
        // its end is their count.
        use.distinct = std::unique(tiles.begin(), tiles.end()) - tiles.begin();
    }
    return use;
}
}  // namespace

int32_t PlaneBudget::BankCount() const {
    return std::popcount(banksUsed);
}

PlaneBudget MeasurePlaneBudget(const MapPlane& plane, int32_t index) {
    PlaneBudget budget;
    budget.plane = index;
    budget.mapType = plane.format.mapType;
    budget.rotation = plane.format.mapType == MAP_TYPE_8;
    budget.tileLimit = budget.rotation ? ROTATION_TILE_LIMIT : TEXT_TILE_LIMIT;
    budget.colourBits = ColourBitsOf(plane.format);
    // At least one tile each way, so a block smaller than 8 pixels does not bring every figure
    // below to zero.
    const int64_t across = std::max<int64_t>(1, plane.format.tileWidth / 8);
    const int64_t down = std::max<int64_t>(1, plane.format.tileHeight / 8);
    budget.tilesPerBlock = across * down;

    const MapEntryLayout& layout = EntryLayoutOf(plane.format);
    // Only 16-bit entries with 4-bit colours and a palette field have banks to count; otherwise
    // banksUsed stays 0.
    budget.banksCounted =
        plane.format.mapType == MAP_TYPE_16 && budget.colourBits == 4 && layout.paletteMask != 0;
    const CellUse use = UseOfCells(plane, layout, budget.banksCounted);
    if (use.highest >= 0) {
        // The last 8x8 tile of the highest block: block 5 with 4 tiles a block holds tiles 20 to
        // 23, so 23. With no cells the figure stays at -1.
        budget.highestTile = use.highest * budget.tilesPerBlock + budget.tilesPerBlock - 1;
    }
    budget.distinctTiles = use.distinct * budget.tilesPerBlock;
    budget.banksUsed = use.banks;

    // A negative block count is taken as an empty tileset.
    budget.tilesetTiles = int64_t(std::max(plane.blockCount, 0)) * budget.tilesPerBlock;
    budget.tileBytes = budget.tilesetTiles * TileBytes(budget.colourBits);
    budget.characterBlocks = RoundedUpBlocks(budget.tileBytes, CHARACTER_BLOCK_BYTES);
    budget.mapEntries = int64_t(plane.widthCells) * plane.heightCells * budget.tilesPerBlock;
    // A map of 64 x 32 cells with 8x8 blocks has 2048 entries: 4096 bytes and 2 screen blocks as
    // text, or 2048 bytes and 1 block as rotation.
    budget.mapBytes = budget.mapEntries * (budget.rotation ? 1 : 2);
    budget.screenBlocks = RoundedUpBlocks(budget.mapBytes, SCREEN_BLOCK_BYTES);
    return budget;
}

// Each figures.plane must be a valid index into editor.planes, where the tileset name is looked
// up.
ConsoleBudget SumConsoleBudget(const MapEditor& editor, std::vector<PlaneBudget> planes) {
    ConsoleBudget total;
    total.planes = std::move(planes);
    std::map<std::string, bool> tilesetsCounted;
    int64_t largest = -1;
    for (const PlaneBudget& figures : total.planes) {
        const std::string& tileset = editor.planes[size_t(figures.plane)].tilesetName;
        // A plane without a tileset file of its own is counted alone.
        const bool shared = !tileset.empty() && !tilesetsCounted.emplace(tileset, true).second;
        // Two planes with the same 8000-byte tileset and 2000-byte maps add 10000 and then 2000,
        // so the first counts as the larger.
        const int64_t bytes = figures.mapBytes + (shared ? 0 : figures.tileBytes);
        total.totalBytes += bytes;
        // Strictly greater, so the earlier plane wins a tie; starting from -1 lets even a plane of
        // 0 bytes be chosen.
        if (bytes > largest) {
            largest = bytes;
            total.largestPlane = figures.plane;
        }
    }
    return total;
}

ConsoleBudget MeasureConsoleBudget(const MapEditor& editor) {
    std::vector<PlaneBudget> planes;
    // List planes are skipped but the editor's index is passed on, so a plane's position in the
    // result can differ from its plane number.
    for (int32_t index = 0; index < editor.planeCount; ++index) {
        const MapPlane& plane = editor.planes[size_t(index)];
        if (!plane.IsList()) {
            planes.push_back(MeasurePlaneBudget(plane, index));
        }
    }
    return SumConsoleBudget(editor, std::move(planes));
}
