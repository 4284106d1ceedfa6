/*
 * Collects what an export needs, either from single map and list elements or from the planes of
 * the map editor. Map layers refer to their tileset by its index in the source, which UseTileset
 * finds or creates, so layers drawn with the same file and tile size share one. List layers take
 * no tileset, just the tile size of their file. A layer is added after all of its parts have
 * loaded, so a failed Add call leaves the source as it was.
 */
#include "interchange/tmx_export_source.h"

#include "editor/editor.h"
#include "formats/element_files.h"
#include "project/elements.h"

// Compares the file name as text together with the tile size, so one file read at 8x8 and at 16x16
// makes two tilesets. Tilesets are appended and not reordered, which keeps the indices held by
// earlier layers valid. References into the vector may not survive the push_back.
std::optional<size_t> UseTileset(TmxExportSource& source, const std::string& file,
                                 int32_t tileWidth, int32_t tileHeight) {
    for (size_t i = 0; i < source.tilesets.size(); ++i) {
        const ProjectTileset& tileset = source.tilesets[i];
        if (tileset.file == file && tileset.tileWidth == tileWidth &&
            tileset.tileHeight == tileHeight) {
            return i;
        }
    }
    std::optional<ProjectTileset> loaded = LoadProjectTileset(file, tileWidth, tileHeight);
    if (!loaded) {
        return std::nullopt;
    }
    source.tilesets.push_back(std::move(*loaded));
    return source.tilesets.size() - 1;
}

bool AddMapElementLayer(TmxExportSource& source, const Element& map) {
    // The loader fills the palette and tiles as well, but the layer needs just the cells.
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    ExportTileLayer layer;
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), &palette, tiles, layer.cells, map);
    if (!reading.read) {
        return false;
    }
    layer.mapType = reading.format.mapType;
    layer.width = std::max(reading.width, 0);
    layer.height = std::max(reading.height, 0);
    layer.name = map.name;
    // Pads with entry 0 or cuts, so that the cells match the stated size exactly. The export
    // indexes them by y * width + x without a check.
    layer.cells.resize(size_t(layer.width) * size_t(layer.height), 0);
    std::optional<size_t> tileset =
        UseTileset(source, reading.link, reading.format.tileWidth, reading.format.tileHeight);
    if (!tileset) {
        return false;
    }
    layer.tileset = *tileset;
    source.tileLayers.push_back(std::move(layer));
    return true;
}

// Visibility and parallax keep their defaults, as this function sets none for a list element.
bool AddListElementLayer(TmxExportSource& source, const Element& list) {
    ExportObjectLayer layer;
    layer.name = list.name;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    const ElementReading reading =
        LoadObjectList(CurrentElementFormat(), &palette, tiles, layer.list, list);
    if (!reading.read) {
        return false;
    }
    layer.tileWidth = reading.format.tileWidth;
    layer.tileHeight = reading.format.tileHeight;
    source.objectLayers.push_back(std::move(layer));
    return true;
}

// Builds a source of its own and returns it when it is complete, so one unreadable tileset gives
// up the whole export rather than dropping a plane.
std::optional<TmxExportSource> SourceFromEditorPlanes() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.open || editor.planeCount == 0) {
        return std::nullopt;
    }
    TmxExportSource source;
    for (int i = 0; i < editor.planeCount; ++i) {
        const MapPlane& plane = editor.planes[size_t(i)];
        const int element = editor.planeElement[size_t(i)];
        // A plane may have no valid project element; its map file name then names the layer.
        const std::string name =
            element >= 0 && element < Project.count() ? Project[element].name : plane.mapFileName;
        const bool visible = editor.visibleFlag[size_t(i)] != 0;
        if (plane.IsList()) {
            // The values are matched to ExportObjectLayer by position, so this list must follow
            // the order of its fields.
            source.objectLayers.push_back({name, plane.list, plane.format.tileWidth,
                                           plane.format.tileHeight, visible, plane.scrollRateX,
                                           plane.scrollRateY});
            continue;
        }
        std::optional<size_t> tileset =
            UseTileset(source, plane.tilesetName, plane.format.tileWidth, plane.format.tileHeight);
        if (!tileset) {
            return std::nullopt;
        }
        ExportTileLayer layer;
        layer.name = name;
        layer.width = plane.widthCells;
        layer.height = plane.heightCells;
        // Copies the cells, so fitting their number below does not touch the editor's plane.
        layer.cells = plane.cells;
        layer.cells.resize(size_t(layer.width) * size_t(layer.height), 0);
        layer.mapType = plane.format.mapType;
        layer.visible = visible;
        layer.parallaxX = plane.scrollRateX;
        layer.parallaxY = plane.scrollRateY;
        layer.tileset = *tileset;
        source.tileLayers.push_back(std::move(layer));
    }
    return source;
}
