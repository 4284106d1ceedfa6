// A conversion request: everything one tile or bitmap conversion takes, filled by its caller (the
// conversion command and the script's `conv`, the creation forms) and handed to the conversion as
// a const value. The callers share one validation (conversion_request_check.h) and one run that
// loads the image, converts and adds the elements (conversion_run.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/element.h"
#include "base/settings.h"
#include "convert/colour_tables.h"
#include "convert/map_parts.h"
#include "convert/palette_reduction/dither_options.h"
#include "convert/palette_reduction/reduction_settings.h"
#include "convert/source_image.h"
#include "formats/game_ready_request.h"
#include "formats/platform.h"

enum class ConversionKind {
    Tileset,  // tileset, palette and map
    Bitmap,   // bitmap and palette
};

// The colour reduction methods, by their convert.mode codes.
enum class ConversionMethod {
    Normal = 0,    // the first colours met, merged with the smallest tolerance that fits
    Dithered = 1,  // the halftone palette where it fits, else the Normal palette, dithered
    Optimal = 2,   // an octree palette, then the nearest colour
    Best = 3,      // Wu's quantiser refined by k-means
};
// The method of a convert.mode code; a code that names none is the Normal method.
ConversionMethod MethodOfSetting(int code);

// C symbol names written instead of the elements' names (nametil, namebmp, namepal, namemap, the
// forms' C name); empty: the element's name.
struct ConversionCNames {
    std::string tileset, bitmap, palette, map;
};

// The options of the tile conversion that the command's tokens and the tilemap form's boxes give
// alike; the command, the form and the request each hold one.
struct TileOptions {
    bool makeMap = true;          // -gmap turns it off
    bool optimizeTiles = true;    // merge identical tiles (-opt turns it off)
    bool mirrorTiles = false;     // +flip: a tile that mirrors an earlier one is stored once
    bool shareBankTiles = false;  // +share: tiles with equal pixels in several banks stored once
};
// The options before any token or box changed them: convert.flip gives +flip's start.
TileOptions DefaultTileOptions();
// The game-ready output before any token changed it: convert.header gives +header's start and
// convert.binary +bin's; nothing is compressed.
GameReadyRequest DefaultGameReady();
// The file a destination names as the request writes it: with binary output BASE.til.bin instead
// of BASE.til.c (and so on for every destination ending in .c).
std::string FileAsWritten(const std::string& file, const GameReadyRequest& gameReady);

// Several images converted into one tileset and palette (src=level1,level2,level3, the tilemap
// form's images separated by commas; image_set.h), each with a map of its own named after it.
// Empty for one image, whose file is then sourceFile.
struct ImageSetSource {
    std::vector<std::string> names;   // as given
    std::vector<std::string> images;  // as found, with their extensions
    std::vector<char> guessed;        // per image: its extension was guessed (none existed)
    bool mapNamed = false;            // a map file was given for them all (map=)
    // Filled by the run: the image that could not be loaded (-1: memory ran out for the
    // combined picture), for the caller's words.
    int failed = -1;
};

// What the settings give a conversion beyond its tokens and boxes, copied once when the request
// is made (NewConversionRequest), so that the conversion reads no setting while it runs.
struct ConversionSettings {
    Rgb8 maskColour{255, 0, 254};  // convert.maskColor: this colour loads as transparent
    Rgb8 zeroColour;               // convert.zerocolor: entry 0 of a mode that reserves it
    ColourEffects effects;         // the colour tables' lighting and shades
    ReductionSettings reduction;   // convert.useMaxColors, convert.maxPrecision, questions
    // The reduction of colours spread over several banks (multi_palette.h): convert.colorization,
    // convert.fastPalReduction and convert.palReducPost.
    int colorization = 0;
    bool fastBankReduction = true;
    bool refineBanks = true;
    // The user's tile size (convert.tilex, convert.tiley), which %tilex% and %tiley% show in a
    // bitmap's files; a tile conversion writes its own.
    int userTileWidth = 8, userTileHeight = 8;
    // The largest source image and map the conversion takes on (system.maxImageSide and the
    // machine's memory: image_limits.h).
    DecodeLimits limits;
};
// The settings as they stand (questions allowed when Settings.messages is, ConversionLimits).
ConversionSettings ConversionSettingsNow();

struct ConversionRequest {
    ConversionKind kind = ConversionKind::Tileset;
    std::string sourceFile;  // the image as named; the new elements' base
    SourceImage image;       // filled by the run once the request is valid
    // Several images in one source; the run fills `parts` (each image's part of the combined
    // map) when it loads them into `image`, one under the other.
    ImageSetSource set;
    std::vector<MapPart> parts;

    int colourMode = 0;  // index in the current platform's modes
    ConversionMethod method = ConversionMethod::Normal;
    int colours = 256;  // the palette's maximum entries
    // How the pixels are mapped onto the built palette (convert.dither and convert.ditherStrength,
    // the command's dither= for that command alone); the Dithered method diffuses in its own way
    // and does not read it. The nearest entry by default.
    DitherOptions dither;

    // The tile conversion's tiles and map.
    int tileWidth = 8, tileHeight = 8;
    int destWidth = 0, destHeight = 0;  // in pixels; 0 takes the image's
    int mapType = MAP_TYPE_16;
    TileOptions options;
    bool firstTileEmpty = false;  // convert.firsttileempty: tile 0 is the transparent tile

    // The files written: the tileset or bitmap, the palette, the map. An existing element started
    // from gives its own file.
    std::string targetFile, paletteFile, mapFile;
    // An existing palette (paletteFile) whose colours come first; with sharePalette the image's
    // colours may match them.
    bool useExistingPalette = false;
    bool sharePalette = true;
    // An existing tileset (targetFile) whose tiles come first; with reuseTiles the image's tiles
    // may match them.
    bool useExistingTileset = false;
    bool reuseTiles = true;

    ConversionCNames cNames;

    // +exact: every colour is kept; when they do not fit, the conversion is refused with the fit
    // report (fit_report.h) instead of merging colours.
    bool exactColours = false;
    // The header beside the set (+header), binary files (+bin) and the compression of each kind
    // of array (comp=...). The new files' records store their data as it says; an existing
    // tileset or palette keeps the storage its record has.
    GameReadyRequest gameReady;

    ConversionSettings settings;
};

// A request of that kind with what the settings give: the current colour mode, the method of
// convert.mode, the dithering of convert.dither and convert.ditherStrength, the default tile
// options, convert.firsttileempty, the default game-ready output and ConversionSettingsNow.
ConversionRequest NewConversionRequest(ConversionKind kind);

// Whether the request's colour mode is one of the current platform's.
bool KnownColourMode(const ConversionRequest& request);
// The request's colour mode (a known one: KnownColourMode).
const ColourMode& ModeOf(const ConversionRequest& request);
// Whether its mode has a palette, and whether its colours are spread over several banks.
bool Paletted(const ConversionRequest& request);
bool SpreadOverBanks(const ConversionRequest& request);
// Whether the conversion writes a map (with several images, one map each).
bool WritesMap(const ConversionRequest& request);
// Whether its source names several images (image_set.h).
bool IsImageSet(const ConversionRequest& request);
// The layout of its map's entries.
const MapEntryLayout& MapLayoutOf(const ConversionRequest& request);

// A new element record of that type for file, made from the source image (or file) source; its
// name is the file's name without folders and extensions.
Element NewElementRecord(ElementType type, const std::string& file, const std::string& source);

// The records of the files the conversion writes, named after their files, made from the image;
// each with the storage it is written in (the request's for new files, the project's record's for
// an existing tileset or palette).
struct ConversionRecords {
    Element target;  // TYPE_TILESET or TYPE_BITMAP
    Element palette;
    Element map;
};
ConversionRecords RecordsOf(const ConversionRequest& request);
// The map records a conversion writes: its map, or with several images each one's map (known
// once the run has loaded them); none without a map.
std::vector<Element> MapRecordsOf(const ConversionRequest& request);
