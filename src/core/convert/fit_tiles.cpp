/*
 * Lists the tiles of a conversion for the fit report, each with its distinct colours and the first
 * place in an image that shows it. The map is walked first to find the places, part by part or as
 * one whole image, and the tile values are read afterwards.
 */
#include "convert/fit_tiles.h"

#include <algorithm>

#include "convert/palette_reduction/reduction_job.h"

namespace {
// A null `image` marks a tile not found yet. The pointer borrows a string of the conversion or its
// parts, which must outlive the table.
struct Place {
    const std::string* image = nullptr;
    int column = 0, row = 0;
};

// The first cell of the part that shows each tile number not placed yet.
void PlaceTiles(const ConvertedTiles& tiles, const MapPart& part, const std::string& image,
                std::vector<Place>& places) {
    for (int row = 0; row < part.rows; ++row) {
        for (int column = 0; column < part.columns; ++column) {
            size_t cell = static_cast<size_t>(part.firstRow + row) * tiles.mapWidth + column;
            if (cell >= tiles.map.size()) {
                return;
            }
            uint32_t number = tiles.map[cell];
            // The first cell wins: a tile at column 3, row 0 and again at column 1, row 2 is
            // reported at 3,0. Numbers beyond the table are passed over.
            if (number < places.size() && places[number].image == nullptr) {
                places[number] = Place{&image, column, row};
            }
        }
    }
}

std::vector<uint32_t> DistinctOpaqueColours(const uint32_t* values, int count) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < count; ++i) {
        // Transparency is tested on the full value, before the mask drops the top byte.
        if (!IsTransparent(values[i])) {
            colours.push_back(values[i] & 0x00FFFFFFu);
        }
    }
    // Sorting lets `unique` see equal colours side by side, and the fit report's set operations
    // need this order.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}
}  // namespace

std::vector<FitTile> TilesForFitReport(const ConvertedTiles& tiles) {
    std::vector<Place> places(static_cast<size_t>(std::max(tiles.tileCount, 0)));
    if (tiles.parts == nullptr || tiles.parts->empty()) {
        MapPart whole;
        whole.columns = tiles.mapWidth;
        whole.rows = tiles.mapWidth > 0 ? static_cast<int>(tiles.map.size()) / tiles.mapWidth : 0;
        PlaceTiles(tiles, whole, tiles.image, places);
    } else {
        for (const MapPart& part : *tiles.parts) {
            PlaceTiles(tiles, part, part.image, places);
        }
    }
    const int values = tiles.tileWidth * tiles.tileHeight;
    std::vector<FitTile> fitTiles;
    for (int t = std::max(tiles.firstTile, 0); t < tiles.tileCount; ++t) {
        const Place& place = places[static_cast<size_t>(t)];
        // A tile that no walked cell shows is left out, so positions in the result can differ from
        // tile numbers.
        if (place.image == nullptr) {
            continue;
        }
        fitTiles.push_back(
            FitTile{*place.image, place.column, place.row,
                    DistinctOpaqueColours(tiles.values + static_cast<size_t>(t) * values, values)});
    }
    return fitTiles;
}
