#include "interchange/tmx_export_source.h"

#include "editor/editor.h"
#include "formats/element_files.h"
#include "formats/placeholders.h"
#include "interchange/tmx_loader_state.h"
#include "project/elements.h"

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
    const KeptLoaderState kept;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    ExportTileLayer layer;
    const int loaded = LoadMap(&palette, tiles, layer.cells, map);
    const int32_t tileWidth = ElementFiles.tileWidth, tileHeight = ElementFiles.tileHeight;
    const std::string tilesetFile = ElementFiles.loader.tilesetName;
    layer.mapType = ElementFiles.mapType;
    layer.width = std::max(CData.sizeX, 0);
    layer.height = std::max(CData.sizeY, 0);
    kept.Restore();
    if (!loaded) {
        return false;
    }
    layer.name = map.name;
    layer.cells.resize(size_t(layer.width) * size_t(layer.height), 0);
    std::optional<size_t> tileset = UseTileset(source, tilesetFile, tileWidth, tileHeight);
    if (!tileset) {
        return false;
    }
    layer.tileset = *tileset;
    source.tileLayers.push_back(std::move(layer));
    return true;
}

bool AddListElementLayer(TmxExportSource& source, const Element& list) {
    const KeptLoaderState kept;
    ExportObjectLayer layer;
    layer.name = list.name;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    ObjectLists.current = &layer.list;
    const int loaded = LoadList(&palette, tiles, list);
    kept.Restore();
    if (!loaded) {
        return false;
    }
    source.objectLayers.push_back(std::move(layer));
    return true;
}

std::optional<TmxExportSource> SourceFromEditorPlanes() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.open || editor.planeCount == 0) {
        return std::nullopt;
    }
    TmxExportSource source;
    for (int i = 0; i < editor.planeCount; ++i) {
        const MapPlane& plane = editor.planes[size_t(i)];
        const int element = editor.planeElement[size_t(i)];
        const std::string name =
            element >= 0 && element < Project.count() ? Project[element].name : plane.mapFileName;
        const bool visible = editor.visibleFlag[size_t(i)] != 0;
        if (plane.IsList()) {
            source.objectLayers.push_back(
                {name, plane.list, visible, plane.scrollRateX, plane.scrollRateY});
            continue;
        }
        std::optional<size_t> tileset =
            UseTileset(source, plane.tilesetName, plane.blockWidth, plane.blockHeight);
        if (!tileset) {
            return std::nullopt;
        }
        ExportTileLayer layer;
        layer.name = name;
        layer.width = plane.widthCells;
        layer.height = plane.heightCells;
        layer.cells = plane.cells;
        layer.cells.resize(size_t(layer.width) * size_t(layer.height), 0);
        layer.mapType = plane.mapType;
        layer.visible = visible;
        layer.parallaxX = plane.scrollRateX;
        layer.parallaxY = plane.scrollRateY;
        layer.tileset = *tileset;
        source.tileLayers.push_back(std::move(layer));
    }
    return source;
}
