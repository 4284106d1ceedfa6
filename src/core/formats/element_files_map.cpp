// Map files: one entry per cell, rows one after another, 8, 16 or 32 bits by map type. A map file
// names its tileset, which names its palette; loading a map loads all three.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/placeholders.h"
#include "formats/set_header.h"
#include "formats/template_reader.h"

namespace {
// Turns map files into cells and cells into map files, in three entry widths chosen by map type. A
// load reads the declaration in a placeholder scope of its own, then has the linked tileset loaded
// together with its palette, and reads the cells last. Saving can write the file at once, return
// its stored bytes, or return text whose rows may be finished later. Each of these builds a
// MapDeclaration inside a PlaceholderScope and needs both alive while templates are expanded.
const char kMapMissing[] = "The specified map file doesn't exist";

// Value formats by map type: the 16-bit text map uses the first, the 8-bit map the second.
const std::string& MapValueFormat(const TemplateSet& set, int mapType) {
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

// A depth in the file decides alone, and one other than 32 or 8, such as 4, counts as 16. Only
// with depth 0 is the type name compared with the template's names; an unknown name gives the
// 16-bit type too.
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

// A map without a link still loads, with no tiles and the caller's colour mode; a linked tileset
// that fails ends the load. An empty `map` is sized from the file, a sized one keeps its size.
ElementReading GbaLoadMap(const ElementFormat& format, PaletteEntries* palette,
                          std::vector<uint32_t>& tilesetPixels, std::vector<uint32_t>& map,
                          const Element& element) {
    const std::string file = element.file;
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kMapMissing);
    if (!bytes) {
        return {};
    }
    const std::string_view buffer = *bytes;
    // A copy: loading the tileset may select another format.
    const TemplateSet set = CurrentSet(KIND_MAP);
    ElementReading reading;
    reading.format = format;
    const ElementStorage& storage = element.storage;
    int64_t words = 0;
    size_t position = 0;
    {
        // The declaration's placeholders; the tileset's loader below starts a table of its own.
        PlaceholderScope scope(format);
        std::string type;
        // Set before the declaration is read, so they hold for a file that doesn't give them; -1
        // has every mask bit set.
        scope.variables.gfxMask = -1;
        scope.variables.tileBase = 0;
        PointPlaceholderText("type", &type);
        PointPlaceholderText("name", &reading.format.cName);
        PointPlaceholderText("link", &reading.link);
        position = ReadElementDeclaration(buffer, KIND_MAP, storage, words);
        if (position > buffer.size()) {
            return {};
        }
        reading.format.mapType = MapTypeFromFile(PlaceholderInteger("depth"), type);
        reading.format.tileWidth = scope.variables.tileX;
        reading.format.tileHeight = scope.variables.tileY;
        reading.format.displayMask = scope.variables.gfxMask;
        reading.format.tileBase = scope.variables.tileBase;
        reading.format.userTexts = CData.userTexts;
        reading.width = scope.variables.sizeX;
        reading.height = scope.variables.sizeY;
    }
    const int32_t width = reading.width, height = reading.height;
    const int32_t tileX = reading.format.tileWidth, tileY = reading.format.tileHeight;
    const int64_t cells = int64_t{width} * height;
    const int mapType = reading.format.mapType;
    // Valid tile sizes are at least 8 by 8, which keeps the divisor of the tile count below at 1
    // or more. The cell count is held against the file's size before the map is allocated from it.
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || width < 0 || height < 0 ||
        !DeclaredValuesFit(cells, EntryBytes(mapType), buffer.size(), storage)) {
        RefuseElementFile(file, kMapMissing);
        return {};
    }
    int tiles8 = 0;
    if (!reading.link.empty()) {
        const ElementReading tileset =
            LoadTileset(format, palette, tilesetPixels, reading.link, false);
        if (!tileset.read || tileset.tiles <= 0) {
            return {};
        }
        tiles8 = tileset.tiles;
        // The depth in a map file is the width of an entry, so the colour mode has to come from
        // the tileset.
        reading.format.colourMode = tileset.format.colourMode;
        reading.colours = tileset.colours;
        reading.paletteLink = tileset.link;
    }
    if (map.empty()) {
        map.assign(static_cast<size_t>(cells), 0);
    }
    // The tileset counts 8x8 tiles, the map tiles of its own size: 400 of them with 16x16 tiles
    // are 400 / (256 / 64) = 100.
    reading.tiles = tiles8 / (tileX * tileY / 64);

    const ValueFormat values = CompileValueFormat(MapValueFormat(set, mapType));
    if (!storage.Plain()) {
        std::optional<std::vector<uint32_t>> stored = ReadStoredValues(
            buffer, position, words, storage, static_cast<size_t>(cells), EntryBytes(mapType));
        if (!stored) {
            RefuseStoredData(file, storage);
            return {};
        }
        std::copy_n(stored->begin(), std::min(stored->size(), map.size()), map.begin());
    } else if (map.size() == static_cast<size_t>(cells)) {
        // The number of values read isn't used: a text that stops early still loads, and the cells
        // after the stop keep what `map` held, 0 if it was allocated here.
        ReadElementRows(position, buffer, set, values, map, static_cast<size_t>(width), true);
    } else {
        // A map of another size takes the leading cells in file order, not row by row: of 1024
        // cells a map of 600 gets the first 600, and in a map of 2048 the last 1024 stay as they
        // were.
        std::vector<uint32_t> read(static_cast<size_t>(cells));
        ReadElementRows(position, buffer, set, values, read, static_cast<size_t>(width), true);
        std::copy_n(read.begin(), std::min(read.size(), map.size()), map.begin());
    }
    reading.read = true;
    return reading;
}

namespace {
// What a map file declares, pointed at by the placeholders while it lives (in a placeholder
// scope).
struct MapDeclaration {
    std::string base, name, link, type;
    // Has to agree with EntryBytes: this one gives the size in the memory placeholder and the set
    // header, EntryBytes the width of stored data. The default serves the types that are neither 8
    // nor 32 bits.
    int64_t bytesPerCell = 2;

    MapDeclaration(PlaceholderScope& scope, const ElementFormat& format, const Element& element,
                   const Element* tilesetElement, int width, int height)
        : base(element.base),
          name(CNameFor(element, format)),
          link(tilesetElement ? tilesetElement->file : "") {
        const int mapType = format.mapType;
        scope.variables.sizeX = width;
        scope.variables.sizeY = height;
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
        SetPlaceholderValue("memory", int64_t{width} * height * bytesPerCell);
        WarnIfNotCIdentifier(format, name, element.file);
    }
    // The placeholders hold the addresses of this object's strings, so a copy would leave them
    // pointing into the first object.
    MapDeclaration(const MapDeclaration&) = delete;
    MapDeclaration& operator=(const MapDeclaration&) = delete;
};

// The map file's text: with `pending`, the rows are left to FinishElementText when they need
// nothing of this thread's engine; otherwise the text is complete.
PendingElementText MapText(const ElementFormat& format, const Element& element,
                           const Element* tilesetElement, std::span<const uint32_t> map, int width,
                           int height, bool pending) {
    const int mapType = format.mapType;
    const TemplateSet& set = CurrentSet(KIND_MAP);
    PlaceholderScope scope(format);
    const MapDeclaration declaration(scope, format, element, tilesetElement, width, height);

    std::span<const uint32_t> cells = map.first(size_t(width) * size_t(height));
    // A conversion's header declares the map as this file does.
    if (!pending) {
        AddSetHeaderEntries(KIND_MAP, element, int64_t(cells.size()) * declaration.bytesPerCell,
                            false);
    }
    PendingElementText text;
    text.out.Reserve(1024 + cells.size() * 8);
    WriteTemplate(set.declaration, text.out);
    text.format = CompileValueFormat(MapValueFormat(set, mapType));
    text.set = set;
    text.rowLength = static_cast<size_t>(width);
    if (pending && FinishesWithoutEngine(text)) {
        // The cells are copied because the rows are written after this call, when the caller's
        // span may be gone.
        text.values.assign(cells.begin(), cells.end());
    } else {
        // Asked for complete, or the rest needs the placeholders above or may show a box:
        // written here, from the cells themselves.
        FinishElementText(text, cells);
    }
    return text;
}

// The signs come first, as a negative size cast to size_t would be huge. A zero width or height
// needs no cells and passes.
bool HoldsCells(std::span<const uint32_t> map, int width, int height) {
    return width >= 0 && height >= 0 && map.size() >= size_t(width) * size_t(height);
}
}  // namespace

// Stored data goes out whole through WriteElementData, plain text through MapText, which adds the
// header entries even when the element writes no files; the save then returns true.
bool GbaSaveMap(const ElementFormat& format, const Element& element, const Element* tilesetElement,
                std::span<const uint32_t> map, int width, int height) {
    if (!HoldsCells(map, width, height)) {
        return false;
    }
    if (!element.storage.Plain()) {
        PlaceholderScope scope(format);
        const MapDeclaration declaration(scope, format, element, tilesetElement, width, height);
        const ValueFormat values =
            CompileValueFormat(MapValueFormat(CurrentSet(KIND_MAP), format.mapType));
        return WriteElementData(
            element, {KIND_MAP, map.first(size_t(width) * size_t(height)),
                      EntryBytes(format.mapType), &values, static_cast<size_t>(width), true});
    }
    const PendingElementText text =
        MapText(format, element, tilesetElement, map, width, height, false);
    return !ElementWritesFiles() || SaveElementText(element.file, text.out);
}

// Hands StoredElementBytes the same declaration and cells that GbaSaveMap hands WriteElementData.
// Returns nothing when the map holds too few cells for its size.
std::optional<std::string> StoredMapBytes(const ElementFormat& format, const Element& element,
                                          const Element* tilesetElement,
                                          std::span<const uint32_t> map, int width, int height) {
    if (!HoldsCells(map, width, height)) {
        return std::nullopt;
    }
    // A copy written in the background: no box about the C name.
    ElementFormat quiet = format;
    quiet.cNameChecked = true;
    PlaceholderScope scope(quiet);
    const MapDeclaration declaration(scope, quiet, element, tilesetElement, width, height);
    const ValueFormat values =
        CompileValueFormat(MapValueFormat(CurrentSet(KIND_MAP), quiet.mapType));
    return StoredElementBytes(
        element, {KIND_MAP, map.first(size_t(width) * size_t(height)), EntryBytes(quiet.mapType),
                  &values, static_cast<size_t>(width), true});
}

PendingElementText PrepareMapText(const ElementFormat& format, const Element& element,
                                  const Element* tilesetElement, std::span<const uint32_t> map,
                                  int width, int height) {
    return MapText(format, element, tilesetElement, map, width, height, true);
}
