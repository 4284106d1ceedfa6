// The game-ready steps of a conversion: the facts a binary file's record keeps, and the header
// (+header) written beside the set with its files.
#pragma once

#include <optional>

#include "convert/tile_conversion.h"
#include "formats/set_header.h"

// What the records of the conversion's binary files keep (base/element_storage.h): the target's
// depth, tile size, tile count and palette, the map's size, entry bits and tileset, the palette's
// entries. Records of C files are left as they are (their text declares it all).
struct SetFacts {
    int bits = 8;  // bits a pixel of the target
    int tileWidth = 0, tileHeight = 0;
    int tiles = 0;              // tilesets
    int width = 0, height = 0;  // a bitmap's pixels
    int mapWidth = 0, mapHeight = 0, mapBits = 16;
    int paletteEntries = 0;  // 0: no palette
};
void NoteSetFacts(ConversionRecords& records, const SetFacts& facts);

// A conversion's header: gathers the entries of the set's writers while it lives, when the
// request asks for a header.
class ConversionHeader {
  public:
    explicit ConversionHeader(const ConversionRequest& request);
    // BASE.h (and BASE.s) beside the target, and the other headers of the project that declared
    // the palette this conversion replaced, given its new size. False when a file could not be
    // written. Call before the conversion's files are committed.
    bool Write(const ConversionRecords& records);

  private:
    std::optional<SetHeaderGathering> gathering_;
    std::string oldPaletteEntry_;
};

// The base a target's header takes its name from: its file without the kind's extension
// ("pics/hero.til.c" and "pics/hero.til.bin" give "pics/hero").
std::string HeaderBaseOf(const Element& target);
