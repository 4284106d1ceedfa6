// Tile and bitmap conversion: the request's source image becomes GBA data written through the
// current platform's element writers.
//
// - ConvertTiles: tileset (tiles cut from the image, identical ones merged on request), tile map
//   and palette; with more colours than one bank of a banked mode holds, several palettes
//   (multi_palette.h).
// - ConvertBitmap: one bitmap element and its palette.
//
// Both take a request that passed CheckConversionRequest (one that did not converts nothing) and
// whose image is loaded, and return what they wrote, or why they failed: after a message, or
// silently (no memory, the person stopped it, no palette could be built). A writer that fails
// fails the conversion, and nothing more is written; the files replace the old ones together or
// not at all.
#pragma once

#include "convert/conversion_request.h"

enum class ConversionFailure {
    None,
    Reported,    // a message said why
    NoMemory,    // memory ran out
    Cancelled,   // the person stopped it
    NoPalette,   // the multi-palette conversion could build no palette
    Unreadable,  // an existing palette or tileset could not be read (its loader said why)
    Refused,     // the request does not pass CheckConversionRequest
};

struct ConversionResult {
    ConversionFailure failure = ConversionFailure::None;
    // The converted size in pixels (whole tiles for a tileset), the tiles and the palette entries
    // written.
    int width = 0, height = 0;
    int tiles = 0;
    int colours = 0;
    // The records of the files written (RecordsOf), their storage holding what the records of
    // binary files keep (convert/set_header_output.h: NoteSetFacts).
    ConversionRecords records{};
};

[[nodiscard]] ConversionResult ConvertTiles(const ConversionRequest& request);
[[nodiscard]] ConversionResult ConvertBitmap(const ConversionRequest& request);
