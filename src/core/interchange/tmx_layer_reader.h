// The <layer> and <objectgroup> elements of a map. A tile layer's data is read into chunks (one
// covering the map for a finite map, the file's own chunks for an infinite one); the map reader
// lays the chunks into the final cells.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interchange/tmx_document.h"

struct TmxChunk {
    int32_t x = 0, y = 0, width = 0, height = 0;  // cells
    std::vector<uint32_t> gids;
};

// A tile layer as read, before its chunks are laid into the map.
struct TmxReadLayer {
    TmxTileLayer layer;
    std::vector<TmxChunk> chunks;
};

// What group layers hand down to the layers inside them.
struct TmxInherited {
    bool visible = true;
    double parallaxX = 1.0, parallaxY = 1.0;
    double offsetX = 0.0, offsetY = 0.0;
};

// The layer's attributes combined with those of its groups; false when one is no valid number.
bool ReadLayerAttributes(const pugi::xml_node& node, const TmxInherited& inherited,
                         TmxInherited& combined, std::string& error);

// Reads a tile layer; `width` and `height` are the map's (finite maps), `infinite` says whether
// its data is chunked. `decodedCells` counts the cells of every layer read so far, against
// kTmxMaxDecodedCells.
std::optional<TmxReadLayer> ReadTileLayer(const pugi::xml_node& node, const TmxInherited& inherited,
                                          int32_t width, int32_t height, bool infinite,
                                          int64_t& decodedCells, std::string& error);

std::optional<TmxObjectLayer> ReadObjectLayer(const pugi::xml_node& node,
                                              const TmxInherited& inherited, std::string& error);
