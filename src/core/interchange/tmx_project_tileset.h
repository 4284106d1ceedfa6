// A tileset of the project as the TMX exchange sees it: its tiles and palette as the element
// loaders give them, and the picture of one tile drawn as the console shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/platform.h"

struct ProjectTileset {
    std::string elementName;       // the tileset element, empty when the project has none for file
    std::string file;              // its data file
    PaletteEntries palette{};      // entries with 8-bit components (bytes blue, green, red, alpha)
    int colourMode = 0;            // index of the platform's colour mode of the tiles
    std::vector<uint32_t> pixels;  // 64 values per 8x8 block, blocks of a tile in block order
    int32_t tileWidth = 8, tileHeight = 8;
    int32_t tileCount = 0;         // tiles of tileWidth x tileHeight
    int32_t paletteColours = 256;  // entries its palette file holds

    bool Banked() const;  // 4-bit tiles: each map entry chooses a 16-colour bank
};

// Loads the tileset file (and its palette) through the element loaders, in the current colour
// mode and tile size where the file declares none; the colour mode, palette entries and tile
// size are the reading's. The tile size is the one the file declares unless tileWidth and
// tileHeight are given (a map's tile size, which groups the file's 8x8 blocks). Nothing after
// the loader's message.
std::optional<ProjectTileset> LoadProjectTileset(const std::string& file, int32_t tileWidth = 0,
                                                 int32_t tileHeight = 0);

// Tile `tile` drawn with palette bank `bank` (4-bit tiles; ignored otherwise) and mirrored as
// asked: tileWidth x tileHeight words 0xAARRGGBB, rows top-down. Colours are the console's
// 15-bit ones, each 5-bit channel c written as (c << 3) | (c >> 2); pixels that the console
// shows as transparent (colour 0 of paletted tiles) are 0. A tile past the tileset is all
// transparent.
std::vector<uint32_t> TilePicture(const ProjectTileset& tileset, int64_t tile, int bank,
                                  bool mirrorX, bool mirrorY);

// A colour 0xAARRGGBB at the console's precision, 0 for a transparent one (alpha below 128),
// otherwise 0x8000 | 0bbbbbgggggrrrrr: two pictures compare equal as the console shows them.
uint16_t ConsoleColour(uint32_t argb);
