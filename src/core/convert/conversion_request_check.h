// The one validation of a conversion request, before anything is read or written: the command
// line, the script's `conv` and the creation forms refuse the same requests for the same reasons.
// Each caller says a refusal in its own place (SayRefusal for what they say alike).
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_request.h"

enum class RequestProblem {
    CName,                 // a C name given that is no C identifier
    ImageSet,              // several images that cannot be converted as one set (image_set.h)
    ColourMode,            // not a colour mode of the platform
    ColourCount,           // colours outside 1 to the mode's maximum, in a mode with a palette
    NegativeMapSize,       // a destination size below 0
    TileSize,              // a tile side that is not a multiple of 8 from 8 to 64
    BanksWithoutBankBits,  // several palette banks, and map entries without a bank field
    TileMerge,             // +flip or +share where they cannot apply
    NoDestination,         // a file to write that has no name
};

struct RequestRefusal {
    RequestProblem problem;
    // What is wrong and the ways out, as the command says it (after "Unable to convert: " for a C
    // name and for banks); empty for an unknown colour mode, which no caller words.
    std::string text;
};

// The first problem of the request, in the order above; nothing when it can be converted.
std::optional<RequestRefusal> CheckConversionRequest(const ConversionRequest& request);

// The C-name part alone: the command refuses such names before its tokens change any option.
std::optional<RequestRefusal> CheckCNames(const ConversionCNames& names);

// The image-set part alone (nothing for one image): a bitmap of several images, or what
// ImageSetRefusal finds. The command refuses such a set before its tokens change any option.
std::optional<RequestRefusal> CheckImageSet(const ConversionRequest& request);

// The box the command and the forms show alike: the sizes in the "Debuging" box, the others in
// an error box. A colour count and an unknown mode say nothing here (each caller words them).
void SayRefusal(const RequestRefusal& refusal);

// Tile size limits of the converter: multiples of 8 from 8 to 64, stored as 8x8 blocks.
constexpr int TILE_SIZE_MIN = 8;
constexpr int TILE_SIZE_MAX = 64;
// What a conversion asked for another tile size says (in the "Debuging" box).
inline constexpr char kTileSizeRefusal[] =
    "Error on tileset dimensions (must be a multiple of 8 from 8 to 64)";
// Whether one side of a tile is one the converter holds.
bool ConvertibleTileSide(int size);
