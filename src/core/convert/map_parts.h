// The maps of several images converted into one tileset and palette (image_set.h). The images
// lie one under the other in one combined picture; each one's cells form a part of the combined
// map, and each part is written as a map of its own, named after its image, whose entries point
// into the shared tileset. The cells of the combined map outside every part are not cut.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/element.h"
#include "formats/element_files.h"

struct MapPart {
    Element map;        // the map element written for the image
    std::string image;  // the image file, named in the map file's comment and in fit reports
    int firstRow = 0;   // its first tile row in the combined map
    int columns = 0, rows = 0;  // its map's size in tiles
    bool wholeTiles = true;     // its image's size is a multiple of the tile size
};

// How many cells of each of the combined map's `rows` rows are cut, from the left: every column
// without parts, else the columns of the part that holds the row (0 for rows between parts).
std::vector<int> CutColumnsPerRow(const std::vector<MapPart>& parts, int columns, int rows);

// The cells of one part, row by row, from the combined map `mapWidth` cells wide.
std::vector<uint32_t> PartCells(std::span<const uint32_t> map, int mapWidth, const MapPart& part);

// Each part's map through the platform's writer in its format (formats[i] for parts[i], the C
// name already said about; its comment names its own image), linked to the shared tileset;
// false when a writer failed.
bool WriteMapParts(const std::vector<MapPart>& parts, const std::vector<ElementFormat>& formats,
                   const Element& tileset, std::span<const uint32_t> map, int mapWidth);
