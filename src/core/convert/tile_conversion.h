// Tile and bitmap conversion: the loaded source image (PreviewBitmap after LoadImageFile) becomes
// GBA data written through the current platform's element writers.
//
// - ConvertTiles: tileset (tiles cut from the image, identical ones merged on request), tile map
//   and palette; with more colours than one bank of a banked mode holds, several palettes
//   (multi_palette.h).
// - ConvertBitmap: one bitmap element and its palette.
//
// The caller fills a ConversionJob with the names, files and types of the targets, the
// conversion parameters and the C names; both return ConversionFailure::None on success, or why
// they failed, after a message or silently (no memory, the person stopped it, no palette could be
// built). A writer that fails fails the conversion, and nothing more is written.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/element.h"
#include "formats/game_ready_request.h"

// Parameters of a conversion, set by its caller (the conversion command, the element creation
// form).
struct ConversionParameters {
    // The size LoadImageFile gave; after a tile conversion, the converted size (whole tiles).
    int32_t sourceWidth = 0, sourceHeight = 0;
    int32_t destWidth = 0, destHeight = 0;  // in pixels; 0 takes the source's
    int32_t tileWidth = 8, tileHeight = 8;  // of the tile conversion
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

// C symbol names written instead of the elements' names (nametil, namebmp, namepal, namemap);
// empty: the element's name.
struct ConversionCNames {
    std::string tileset, bitmap, palette, map;
};

// One conversion: the three records, the tileset (TYPE_MOSAIQUE) or bitmap (TYPE_BITMAP), the
// palette (TYPE_PALETTE; also the palette read first when an existing one is used), and for the
// tile conversion the map (TYPE_CARTE); its parameters and C names.
struct ConversionJob {
    std::array<Element, 3> records;
    ConversionParameters parameters;
    ConversionCNames cNames;
    // The header beside the set (the records' storage says how each file holds its data).
    GameReadyRequest gameReady;
    Element& target() { return records[0]; }
    Element& palette() { return records[1]; }
    Element& map() { return records[2]; }
};

enum class ConversionFailure {
    None,
    Reported,    // a message said why
    NoMemory,    // memory ran out
    Cancelled,   // the person stopped it
    NoPalette,   // the multi-palette conversion could build no palette
    Unreadable,  // an existing palette or tileset could not be read (its loader said why)
};

// Tile size limits of the converter: multiples of 8 from 8 to 64, stored as 8x8 blocks.
constexpr int TILE_SIZE_MIN = 8;
constexpr int TILE_SIZE_MAX = 64;
// What a conversion asked for another tile size says (in the "Debuging" box).
inline constexpr char kTileSizeRefusal[] =
    "Error on tileset dimensions (must be a multiple of 8 from 8 to 64)";

// `colours` is the palette's maximum entries.
[[nodiscard]] ConversionFailure ConvertTiles(ConversionJob& job, int colours);
[[nodiscard]] ConversionFailure ConvertBitmap(ConversionJob& job, int colours);
