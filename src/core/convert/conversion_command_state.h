// The state of one conversion command and the built-in identifiers that change it, applied
// left to right as the tokens are read (so "tset" must come before "src" for the destination
// names to be derived).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_command_tokens.h"
#include "convert/conversion_request.h"
#include "convert/palette_reduction/dither_options.h"
#include "formats/gba_platform.h"

// Conversion kinds.
constexpr int CONVERSION_NONE = 0;
constexpr int CONVERSION_TILESET = 1;  // tileset, palette and map
constexpr int CONVERSION_BITMAP = 2;   // bitmap and palette
constexpr int CONVERSION_KIND_B8 = 3;  // accepted, nothing is converted
constexpr int CONVERSION_KIND_B16 = 4;

struct ConversionCommand {
    int kind = CONVERSION_NONE;
    std::string sourceFile;
    std::string destinationFile;  // the tileset or bitmap file
    std::string paletteFile;
    std::string mapFile;
    std::string existingPalette;  // element names (upal, util)
    std::string existingTileset;
    std::string colourModeName;  // cmode, applied after the tokens
    std::string mapTypeText;     // mapmode
    std::string mapSizeText;     // mdim
    std::string tileSizeText;    // tdim
    bool mapSizeGiven = false;
    bool tileSizeGiven = false;
    bool mapTypeGiven = false;
    // src= gave no extension and none of the image extensions existed.
    bool sourceExtensionGuessed = false;
    // src= naming several images (image_set.h): each as given, as found, and whether its
    // extension was guessed; empty for one image, whose sourceFile is then the image itself.
    std::vector<std::string> setNames, setImages;
    std::vector<char> setGuessed;
    bool mapNamed = false;  // map= was given
    // The col= token as given ("col=64"), until a later token replaces its count.
    std::string colourCountToken;
    int colourCountGiven = 0;
    // The platform options before the command's tokens changed them, put back when it is refused.
    GbaState gbaOptionsBefore;
    // Warnings about tokens that replaced an earlier one, shown once the command is known.
    std::vector<std::string> warnings;
    // C symbol names written instead of the elements' names.
    std::string nameTileset, nameBitmap, namePalette, nameMap;
    int sharePalette = 1;
    int reuseTiles = 1;
    int mapType = 1;      // 16-bit "Text"
    TileOptions options;  // gmap, opt, flip, share
    // +header (+h), +bin (both start from the request's defaults), comp= and its kind tokens.
    GameReadyRequest gameReady;
    // A comp= (comptil=...) value that names no compression: the token as given, refused before
    // anything is written.
    std::string unknownCompressionToken;
    // dither=: this command's dithering, over the request's from convert.dither (never saved); the
    // text as given, checked before anything runs.
    std::optional<DitherMethod> dither;
    std::string ditherText;
    bool ditherGiven = false;
    int exactColours = 0;  // +exact
    int colours = 255;
    int sixteenColours = 0;
    int colourMode = 0;  // index in the current platform's modes
};

// A command in its start state: the current platform's default colour mode.
ConversionCommand NewConversionCommand();

// Applies a token of the built-in table. False when its name is not in the table.
bool ApplyBuiltInConversionToken(ConversionCommand& command, const ConversionToken& token);
// When col= gave the count that byToken has just replaced, adds a warning naming both tokens.
void NoteReplacedColourCount(ConversionCommand& command, const std::string& byToken);
// The token as a user writes it: prefix, name, "=" and value.
std::string ConversionTokenText(const ConversionToken& token);

// The image extensions src= tries, in order.
const std::vector<std::string>& ConversionImageExtensions();

// src=: stores the image path; a path without extension gets the first of ".bmp", ".png",
// ".jpg", ".gif", ".tif" that exists (".bmp" when none does). With a known kind the destination
// names follow from the path without its extension. A path that finds no file so and holds
// commas names several images (image_set.h): each is found so, sourceFile lists them, and the
// destinations follow from the first.
void SetConversionSource(ConversionCommand& command, const std::string& path);
// The image path as src= finds it: with the first image extension that exists when it has none
// (".bmp" when none does; `guessed` then says so).
std::string FoundImageFile(const std::string& path, bool& guessed);
// The map file a tile conversion of the image writes by default: "pics/hero.png" gives
// "pics/hero.map.c".
std::string MapFileOfImage(const std::string& image);
// dst=/til=: the destination names from a base name (for the known kind).
void DeriveConversionDestinations(ConversionCommand& command, const std::string& base);

// The index of the current platform's colour mode with that short name, or its default mode.
int ColourModeByShortName(const std::string& name);

// "16x8" -> 16 and 8; without "x" the height is `missingHeight`. Decimal conversion as atoi
// (0 for text that is no number).
void ParseDimensions(const std::string& text, int missingHeight, int& width, int& height);

// Whether text is a size ParseDimensions reads whole: "N" or "NxM" (or "NXM"), each number decimal
// digits with an optional sign (a negative size has its own message).
bool IsSizeText(const std::string& text);

// mapmode text: starting with "32" -> 2, "16" -> 1, "8" -> 0, else `current`.
int MapTypeFromText(const std::string& text, int current);
// Whether mapmode text names a map layout (starts with "32", "16" or "8").
bool KnownMapTypeText(const std::string& text);
// Whether the current platform has a colour mode with that short name.
bool KnownColourModeName(const std::string& name);

// The usual decimal conversion: blanks, a sign, digits; 0 for text that is no number.
int DecimalValue(const std::string& text);
