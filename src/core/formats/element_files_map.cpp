// Map files: one entry per cell, rows one after another, 8, 16 or 32 bits by map type. A map file
// names its tileset, which names its palette; loading a map loads all three.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "base/settings.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/placeholders.h"
#include "formats/set_header.h"
#include "formats/template_reader.h"

namespace {
const char kMapMissing[] = "The specified map file doesn't exist";

// Element formats by map type: the 16-bit text map uses the first, the 8-bit map the second.
const std::string& MapElementFormat(const TemplateSet& set, int mapType) {
    if (mapType == MAP_TYPE_32) {
        return set.element3;
    }
    if (mapType == MAP_TYPE_8) {
        return set.element2;
    }
    return set.element;
}

// The bytes of an entry in the console's memory.
int EntryBytes(int mapType) {
    return mapType == MAP_TYPE_32 ? 4 : mapType == MAP_TYPE_8 ? 1 : 2;
}

int MapTypeFromFile(int64_t depth, const std::string& type) {
    if (depth == 32) {
        return MAP_TYPE_32;
    }
    if (depth == 8) {
        return MAP_TYPE_8;
    }
    if (depth != 0) {
        return MAP_TYPE_16;
    }
    if (type == Formats.templates.type32) {
        return MAP_TYPE_32;
    }
    if (type == Formats.templates.type8) {
        return MAP_TYPE_8;
    }
    return MAP_TYPE_16;
}
}  // namespace

int GbaLoadMap(int /*code*/, int& mode, PaletteEntries* palette,
               std::vector<uint32_t>& tilesetPixels, std::vector<uint32_t>& map,
               const Element& element) {
    const std::string file = element.file;
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kMapMissing);
    if (!bytes) {
        return 0;
    }
    const std::string_view buffer = *bytes;
    // A copy: loading the tileset may select another format.
    const TemplateSet set = CurrentSet(KIND_MAP);
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string type, name, link;
    int32_t width = 0, height = 0;
    int32_t tileX = Settings.convert.tilex, tileY = Settings.convert.tiley;
    PointPlaceholderText("type", &type);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("sizex", &width);
    PointPlaceholderVariable("sizey", &height);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    CData.gfxMask = -1;
    CData.tileBase = 0;
    const ElementStorage& storage = element.storage;
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_MAP, storage, words);
    if (position > buffer.size()) {
        return 0;
    }
    const std::array<std::string, 8> fileTexts = CData.userTexts;
    const int64_t cells = int64_t{width} * height;
    const int mapType = MapTypeFromFile(PlaceholderInteger("depth"), type);
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || width < 0 || height < 0 ||
        !DeclaredValuesFit(cells, EntryBytes(mapType), buffer.size(), storage)) {
        RefuseElementFile(file, kMapMissing);
        return 0;
    }

    ElementFiles.mapType = mapType;
    CData.sizeX = width;
    CData.sizeY = height;
    ElementFiles.loader = MapLoaderState{};
    ElementFiles.loader.mapPath = file;
    ElementFiles.loader.mapName = name;
    ElementFiles.loader.tilesetName = link;
    int tiles8 = 0;
    if (!link.empty()) {
        tiles8 = LoadLinkedTileset(mode, palette, tilesetPixels, link);
        if (tiles8 <= 0) {
            return 0;
        }
        ElementFiles.loader.paletteName = ElementFiles.linkName;
    }
    if (map.empty()) {
        map.assign(static_cast<size_t>(cells), 0);
    }
    ElementFiles.tileWidth = tileX;
    ElementFiles.tileHeight = tileY;
    ElementFiles.tileCount = tiles8 / (tileX * tileY / 64);

    const ElementFormat format = CompileElementFormat(MapElementFormat(set, mapType));
    if (!storage.Plain()) {
        std::optional<std::vector<uint32_t>> stored = ReadStoredValues(
            buffer, position, words, storage, static_cast<size_t>(cells), EntryBytes(mapType));
        if (!stored) {
            RefuseStoredData(file, storage);
            return 0;
        }
        std::copy_n(stored->begin(), std::min(stored->size(), map.size()), map.begin());
    } else if (map.size() == static_cast<size_t>(cells)) {
        ReadElementRows(position, buffer, set, format, map, static_cast<size_t>(width), true);
    } else {
        std::vector<uint32_t> values(static_cast<size_t>(cells));
        ReadElementRows(position, buffer, set, format, values, static_cast<size_t>(width), true);
        std::copy_n(values.begin(), std::min(values.size(), map.size()), map.begin());
    }
    CData.userTexts = fileTexts;
    ElementFiles.loader.userTexts = fileTexts;
    return 1;
}

namespace {
// What a map file declares, pointed at by the placeholders while it lives (in a placeholder
// scope).
struct MapDeclaration {
    std::string base, name, link, type;
    int32_t sizeX = 0, sizeY = 0;
    int64_t bytesPerCell = 2;

    MapDeclaration(int code, const Element& element, const Element* tilesetElement, int width,
                   int height, bool warn)
        : base(element.base),
          name(CNameFor(element, ElementFiles.cNameMap)),
          link(tilesetElement ? tilesetElement->file : ""),
          sizeX(width),
          sizeY(height) {
        const int mapType = ElementFiles.mapType;
        if (code != 1) {
            PrepareUserTexts();
        }
        if (mapType == MAP_TYPE_8) {
            type = Formats.templates.type8;
            bytesPerCell = 1;
            SetPlaceholderValue("depth", 8);
        } else if (mapType == MAP_TYPE_32) {
            type = Formats.templates.type32;
            bytesPerCell = 4;
            SetPlaceholderValue("depth", 32);
        } else {
            type = Formats.templates.type16;
            if (mapType == MAP_TYPE_16) {
                SetPlaceholderValue("depth", 16);
            }
        }
        PointPlaceholderText("file", &base);
        PointPlaceholderText("name", &name);
        PointPlaceholderText("link", &link);
        PointPlaceholderText("type", &type);
        PointPlaceholderVariable("sizex", &sizeX);
        PointPlaceholderVariable("sizey", &sizeY);
        SetPlaceholderValue("memory", int64_t{width} * height * bytesPerCell);
        if (warn) {
            WarnIfNotCIdentifier(name, element.file);
        }
    }
    MapDeclaration(const MapDeclaration&) = delete;
    MapDeclaration& operator=(const MapDeclaration&) = delete;
};

// The map file's text: with `pending`, the rows are left to FinishElementText when they need
// nothing of this thread's engine; otherwise the text is complete.
PendingElementText MapText(int code, const Element& element, const Element* tilesetElement,
                           std::span<const uint32_t> map, int width, int height, bool warn,
                           bool pending) {
    const int mapType = ElementFiles.mapType;
    const TemplateSet& set = CurrentSet(KIND_MAP);
    PlaceholderScope scope;
    const MapDeclaration declaration(code, element, tilesetElement, width, height, warn);

    std::span<const uint32_t> cells = map.first(size_t(width) * size_t(height));
    // A conversion's header declares the map as this file does.
    if (!pending) {
        AddSetHeaderEntries(KIND_MAP, element, int64_t(cells.size()) * declaration.bytesPerCell,
                            false);
    }
    PendingElementText text;
    text.out.Reserve(1024 + cells.size() * 8);
    WriteTemplate(set.declaration, text.out);
    text.format = CompileElementFormat(MapElementFormat(set, mapType));
    text.set = set;
    text.rowLength = static_cast<size_t>(width);
    if (pending && FinishesWithoutEngine(text)) {
        text.values.assign(cells.begin(), cells.end());
    } else {
        // Asked for complete, or the rest needs the placeholders above or may show a box:
        // written here, from the cells themselves.
        FinishElementText(text, cells);
    }
    return text;
}
}  // namespace

int GbaSaveMap(int code, int& /*mode*/, const Element& element, const Element* tilesetElement,
               const Element* /*paletteElement*/, std::span<const uint32_t> map, int width,
               int height) {
    if (width < 0 || height < 0 || map.size() < size_t(width) * size_t(height)) {
        return 0;
    }
    if (!element.storage.Plain()) {
        PlaceholderScope scope;
        const MapDeclaration declaration(code, element, tilesetElement, width, height, true);
        const ElementFormat format =
            CompileElementFormat(MapElementFormat(CurrentSet(KIND_MAP), ElementFiles.mapType));
        return WriteElementData(element, {KIND_MAP, map.first(size_t(width) * size_t(height)),
                                          EntryBytes(ElementFiles.mapType), &format,
                                          static_cast<size_t>(width), true})
                   ? 1
                   : 0;
    }
    const PendingElementText text =
        MapText(code, element, tilesetElement, map, width, height, true, false);
    return !ElementWritesFiles() || SaveElementText(element.file, text.out) ? 1 : 0;
}

std::optional<std::string> StoredMapBytes(int code, const Element& element,
                                          const Element* tilesetElement,
                                          std::span<const uint32_t> map, int width, int height) {
    if (width < 0 || height < 0 || map.size() < size_t(width) * size_t(height)) {
        return std::nullopt;
    }
    PlaceholderScope scope;
    const MapDeclaration declaration(code, element, tilesetElement, width, height, false);
    const ElementFormat format =
        CompileElementFormat(MapElementFormat(CurrentSet(KIND_MAP), ElementFiles.mapType));
    return StoredElementBytes(
        element, {KIND_MAP, map.first(size_t(width) * size_t(height)),
                  EntryBytes(ElementFiles.mapType), &format, static_cast<size_t>(width), true});
}

PendingElementText PrepareMapText(int code, const Element& element, const Element* tilesetElement,
                                  std::span<const uint32_t> map, int width, int height, bool warn) {
    return MapText(code, element, tilesetElement, map, width, height, warn, true);
}
