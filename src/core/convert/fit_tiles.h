// The tiles of a tile conversion as the fit report names them (fit_report.h): each distinct
// tile's colours and the first map cell that shows it, in its image's own tile coordinates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/fit_report.h"
#include "convert/map_parts.h"

// What the tile conversion knows of its tiles: the buffer (tiles in 8x8 block order holding
// converted colours), the combined map of tile numbers, and the images' parts of that map (none:
// the whole map is the one image `image`).
struct ConvertedTiles {
    const uint32_t* values = nullptr;
    int firstTile = 0, tileCount = 0;
    int tileWidth = 8, tileHeight = 8;
    std::span<const uint32_t> map;
    int mapWidth = 0;
    const std::vector<MapPart>* parts = nullptr;
    std::string image;
};

// Tiles firstTile to tileCount - 1 that some cell shows, in the order of their numbers.
std::vector<FitTile> TilesForFitReport(const ConvertedTiles& tiles);
