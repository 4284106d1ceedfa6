// What a TMX export is made from: tile layers (each a map with its cells and the project
// tileset its entries point into) and object layers (object lists with their parameter model),
// gathered from map and list elements or from the planes open in the map editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/object_list.h"
#include "interchange/tmx_project_tileset.h"

struct ExportTileLayer {
    std::string name;
    int32_t width = 0, height = 0;  // cells
    std::vector<uint32_t> cells;    // map entries, row by row
    int mapType = MAP_TYPE_16;      // the layout of the entries (MAP_TYPE_*)
    bool visible = true;
    double parallaxX = 1.0, parallaxY = 1.0;
    size_t tileset = 0;  // index in TmxExportSource::tilesets
};

struct ExportObjectLayer {
    std::string name;
    ObjectList list;
    int32_t tileWidth = 8, tileHeight = 8;  // the tile size of the list's file
    bool visible = true;
    double parallaxX = 1.0, parallaxY = 1.0;
};

struct TmxExportSource {
    std::vector<ProjectTileset> tilesets;  // one per tileset file the layers use
    std::vector<ExportTileLayer> tileLayers;
    std::vector<ExportObjectLayer> objectLayers;
};

// Adds the map element as a tile layer (named after the element), loading its file and its
// tileset's. False after the loader's message.
bool AddMapElementLayer(TmxExportSource& source, const Element& map);
// Adds the list element as an object layer. False after the loader's message.
bool AddListElementLayer(TmxExportSource& source, const Element& list);
// Every plane open in the map editor, in plane order: maps as tile layers with their cells as
// they are now (saved or not), visibility and parallax factors; lists as object layers.
// Nothing when the editor is not open or a tileset cannot be read.
std::optional<TmxExportSource> SourceFromEditorPlanes();

// Adds (or finds) the tileset of that file, loaded with the given tile size; its index, or
// nothing after the loader's message.
std::optional<size_t> UseTileset(TmxExportSource& source, const std::string& file,
                                 int32_t tileWidth, int32_t tileHeight);
