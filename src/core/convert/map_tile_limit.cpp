/*
 * Compares the tiles a map needs with what its entries can number and, when they are too many,
 * builds a refusal whose advice on merging and mirroring depends on the request's options.
 */
#include "convert/map_tile_limit.h"

#include <vector>

#include "convert/alternatives_text.h"
#include "convert/conversion_request.h"
#include "formats/platform.h"

int MapTileLimit(int mapType) {
    switch (mapType) {
        case MAP_TYPE_8:
            return 256;
        case MAP_TYPE_16:
            return 1024;
        default:
            return 0;
    }
}

std::string MapTileLimitRefusal(const ConversionRequest& request, int tilesNeeded) {
    const int limit = MapTileLimit(request.mapType);
    // The limit 0 must be ruled out before comparing, or each unlimited map with tiles would be
    // refused. Numbers start at 0, so 1024 tiles (0 to 1023) still fit a 16-bit entry and 1025 do
    // not.
    if (!WritesMap(request) || limit == 0 || tilesNeeded <= limit) {
        return "";
    }
    // Only the two limited types get this far, so anything but 16-bit is the 8-bit rotation map.
    const bool text = request.mapType == MAP_TYPE_16;
    std::vector<std::string> ways;
    if (!request.options.optimizeTiles) {
        ways.push_back("merge identical tiles (leave out -opt)");
    }
    ways.push_back("fewer colours (col=)");
    // Offered for text maps alone, because an 8-bit entry has no bits for mirroring.
    if (text && !request.options.mirrorTiles) {
        ways.push_back("store mirrored tiles once (+flip)");
    }
    ways.push_back("larger tiles (tdim=16x16)");
    ways.push_back("mapmode=32 for a program that streams its tiles");
    return "Unable to convert: the map needs " + std::to_string(tilesNeeded) + " tiles, but " +
           (text ? "a 16-bit text map entry" : "an 8-bit rotation map entry") +
           " holds tile numbers 0 to " + std::to_string(limit - 1) + " (" + std::to_string(limit) +
           " tiles), and the console would show other tiles past them. " + "Use " +
           Alternatives(ways) + "; -gmap writes no map. Nothing was written.";
}
