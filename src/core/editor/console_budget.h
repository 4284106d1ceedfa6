// The console's video-memory budget of the editor's open map planes: for each map plane (list
// planes hold objects, not tiles), the highest tile number its cells use against what its map
// layout can address, the distinct tiles, the bytes of its tileset in the 64 KB of background
// video memory (four 16 KB character blocks), the bytes of its map (2 KB screen blocks) and, in
// 4-bit text maps, the 16-colour banks its cells name; then the total over the open planes.
//
// What a game is taken to load: each plane's whole tileset at tile 0 of a character base, and its
// map with the numbers the editor shows, that is each stored value plus the plane's "Reference
// tile number" (valueOffset), of which the console reads the tile-number field of the plane's
// entry layout (bits 0-9 of a text entry while its bank and mirror bits are kept; the whole
// value of a rotation entry or of a 32-bit entry). The hardware knows only 8x8 tiles, so a plane
// of larger blocks counts the 8x8 tiles of its blocks (block n holds tiles n x k .. n x k + k - 1
// for k tiles a block) and the 8x8 entries of its map. A 32-bit map, which no background reads
// directly, is counted as the text map a game builds from it (1024 tiles, 2 bytes an entry).
// Planes that name the same tileset file share it in the total, as a game loads it once.
#pragma once

#include <cstdint>
#include <vector>

struct MapPlane;
struct MapEditor;

constexpr int64_t BACKGROUND_VIDEO_BYTES = 65536;  // character and screen blocks together
constexpr int64_t CHARACTER_BLOCK_BYTES = 16384;
constexpr int64_t SCREEN_BLOCK_BYTES = 2048;
constexpr int32_t CHARACTER_BLOCKS = 4;
constexpr int64_t TEXT_TILE_LIMIT = 1023;     // tile numbers 0..1023 of a text map
constexpr int64_t ROTATION_TILE_LIMIT = 255;  // tile numbers 0..255 of a rotation map
constexpr int32_t COLOUR_BANKS = 16;

struct PlaneBudget {
    int32_t plane = -1;         // the plane's index in the editor (0-based)
    int32_t mapType = 1;        // the plane's map type (MAP_TYPE_*)
    bool rotation = false;      // 8-bit rotation entries, else text entries
    int32_t colourBits = 8;     // bits per pixel of the tileset
    int64_t tilesPerBlock = 1;  // 8x8 tiles in one block of the plane
    // The highest 8x8 tile number the cells use (-1: no cell), and the layout's highest.
    int64_t highestTile = -1;
    int64_t tileLimit = TEXT_TILE_LIMIT;
    int64_t distinctTiles = 0;    // 8x8 tiles the cells use, each counted once
    int64_t tilesetTiles = 0;     // 8x8 tiles of the tileset
    int64_t tileBytes = 0;        // the tileset in video memory
    int64_t characterBlocks = 0;  // 16 KB blocks the tileset takes (rounded up)
    int64_t mapEntries = 0;       // 8x8 entries of the map
    int64_t mapBytes = 0;
    int64_t screenBlocks = 0;   // 2 KB blocks the map takes (rounded up)
    bool banksCounted = false;  // a 4-bit text map with a bank field
    uint32_t banksUsed = 0;     // bit b: some cell names bank b

    bool TileNumberPast() const { return highestTile > tileLimit; }
    bool TileBytesPast() const { return tileBytes > BACKGROUND_VIDEO_BYTES; }
    bool MapBytesPast() const { return mapBytes > BACKGROUND_VIDEO_BYTES; }
    int32_t BankCount() const;
};

struct ConsoleBudget {
    std::vector<PlaneBudget> planes;  // the open map planes, in plane order
    // Tile bytes (each tileset file once) and map bytes of every open map plane.
    int64_t totalBytes = 0;
    // The plane that holds the most of the total (-1: no map plane).
    int32_t largestPlane = -1;
    bool TotalPast() const { return totalBytes > BACKGROUND_VIDEO_BYTES; }
};

// The figures of one map plane; `index` is its place in the editor.
PlaneBudget MeasurePlaneBudget(const MapPlane& plane, int32_t index);
// The total over figures already measured, with the planes they belong to.
ConsoleBudget SumConsoleBudget(const MapEditor& editor, std::vector<PlaneBudget> planes);
// Every open map plane measured afresh, and their total.
ConsoleBudget MeasureConsoleBudget(const MapEditor& editor);
