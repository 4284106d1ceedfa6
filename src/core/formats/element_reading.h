// What an element loader read from its file, besides the values it put into the caller's
// buffers: the loaders give it back as a value instead of leaving it in globals.
#pragma once

#include <cstdint>
#include <string>

#include "formats/element_format.h"

struct ElementReading {
    // false: nothing was read (the loader said why, unless a palette file held no colour).
    bool read = false;
    // A tileset declaring more tiles than a load holds ("The tiles count is greater than
    // available memory..."); `read` is then false.
    bool tooManyTiles = false;
    // The format the file declares: its colour mode (a map's or list's is its tileset's), map
    // type, tile size, C name (%name%), user texts, display mask and tile base. What the file
    // does not declare is the format the loader was given.
    ElementFormat format;
    int32_t tiles = 0;    // a tileset's 8x8 tiles; a map's or list's tiles of their tile size
    int32_t colours = 0;  // entries of the palette read: the palette's own, or the linked one's
    // A map's size in tiles, a bitmap's in pixels, a list's extent (when its file declares
    // one) in tiles.
    int32_t width = 0, height = 0;
    // %link%: the palette of a tileset or bitmap, the tileset of a map or list.
    std::string link;
    // A map's or list's: the palette its tileset links to.
    std::string paletteLink;
};
