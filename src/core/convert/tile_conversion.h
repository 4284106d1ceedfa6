// Tile and bitmap conversion: the loaded source image (PreviewBitmap after LoadImageFile) becomes
// GBA data written through the current platform's element writers.
//
// - ConvertTiles: tileset (tiles cut from the image, identical ones merged on request), tile map
//   and palette; with more colours than one bank of a banked mode holds, several palettes
//   (multi_palette.h).
// - ConvertBitmap: one bitmap element and its palette.
//
// The caller fills a ConversionJob with the names, files and types of the targets and sets the
// conversion parameters; both return 1 on success and 0 on failure, after a message or silently
// (no memory, the person stopped it, no palette could be built), which LastConversionFailure
// tells apart. A writer that fails fails the conversion, and nothing more is written.
#pragma once

#include <array>
#include <cstdint>

#include "project/elements.h"

// The three records of a conversion: the tileset (TYPE_MOSAIQUE) or bitmap (TYPE_BITMAP), the
// palette (TYPE_PALETTE; also the palette read first when an existing one is used), and for the
// tile conversion the map (TYPE_CARTE).
struct ConversionJob {
    std::array<Element, 3> records;
    Element& target() { return records[0]; }
    Element& palette() { return records[1]; }
    Element& map() { return records[2]; }
};

// Parameters of the next conversion, set by its caller (the conversion command, the element
// creation form).
struct ConversionParameters {
    int32_t sourceWidth = 0, sourceHeight = 0;  // the size LoadImageFile gave
    int32_t destWidth = 0, destHeight = 0;      // in pixels; 0 takes the source's
    bool makeMap = true;
    bool optimizeTiles = true;  // merge identical tiles
    // An existing tileset (the job's tileset file) whose tiles come first; with reuseTiles the
    // image's tiles may match them.
    bool useExistingTileset = false;
    bool reuseTiles = true;
    // An existing palette (the job's palette file) whose colours come first; with sharePalette
    // the image's colours may match them.
    bool useExistingPalette = false;
    bool sharePalette = true;
    int mapType = 1;  // MAP_TYPE_8, MAP_TYPE_16 or MAP_TYPE_32
    // Beyond identical tiles (tile_merge.h): tiles that mirror an earlier one, and in the
    // multi-palette case tiles whose bank-relative pixels are equal.
    bool mirrorTiles = false;
    bool shareBankTiles = false;
};

extern ConversionParameters Conversion;

enum class ConversionFailure {
    None,
    Reported,    // a message said why
    NoMemory,    // memory ran out
    Cancelled,   // the person stopped it
    NoPalette,   // the multi-palette conversion could build no palette
    Unreadable,  // an existing palette or tileset could not be read (its loader said why)
};
extern ConversionFailure LastConversionFailure;

// Tile size limits of the converter: multiples of 8 from 8 to 64, stored as 8x8 blocks.
constexpr int TILE_SIZE_MIN = 8;
constexpr int TILE_SIZE_MAX = 64;

// Tiles of convert.tilex x convert.tiley pixels, `colours` the palette's maximum entries.
int ConvertTiles(ConversionJob& job, int colours);
int ConvertBitmap(ConversionJob& job, int colours);

void ResetConversion();
