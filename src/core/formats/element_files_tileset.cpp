// Tileset files: 64 values per 8x8 tile (32 in the 4-bit mode, two pixels per value, the left
// pixel in the low nibble), written with the value format of the mode's width.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/gba_platform.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
// Loads and saves tilesets, treating a tile of any allowed size as a group of 8x8 tiles, the unit
// in which values are counted, read and unpacked. A load checks the declared size in steps, each
// needed before the next calculation, then loads the palette and reads the values. A count that is
// too large has a refusal of its own. A save sets the placeholders, packs the pixels and hands the
// values to WriteElementData while the placeholder scope is alive.
const char kTilesetMissing[] = "The specified tileset file doesn't exist";
const char kTooManyTiles[] =
    "The tiles count is greater than available memory. The format is probably wrong...";

// A file value: a byte (two 4-bit pixels, or an 8-bit one), a 15-bit colour, a 32-bit pixel.
int TileValueBytes(int mode) {
    return mode == GBA_MODE_32BIT ? 4 : mode == GBA_MODE_15BIT ? 2 : 1;
}

// Swapping with an empty vector gives the memory back, which clear() need not do. `tooManyTiles`
// lets the caller tell this refusal from the others.
ElementReading RefuseTooManyTiles(const std::string& file, std::vector<uint32_t>& pixels) {
    RefuseElementFile(file, kTooManyTiles);
    std::vector<uint32_t>().swap(pixels);
    ElementReading reading;
    reading.tooManyTiles = true;
    return reading;
}
}  // namespace

// The mode and tile size come from the file, not from `format`. An empty `pixels` is sized to hold
// all the tiles; a sized one limits how many are kept.
ElementReading GbaLoadTileset(const ElementFormat& format, PaletteEntries* palette,
                              std::vector<uint32_t>& pixels, const std::string& file,
                              bool rawColours) {
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kTilesetMissing);
    if (!bytes) {
        return {};
    }
    const std::string_view buffer = *bytes;
    const TemplateSet& set = CurrentSet(KIND_TILESET);
    PlaceholderScope scope(format);
    ElementReading reading;
    std::string bits;
    PointPlaceholderText("bits", &bits);
    PointPlaceholderText("link", &reading.link);
    const ElementStorage storage = StorageOfFile(file, TYPE_TILESET);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_TILESET, storage, words);
    if (position > buffer.size()) {
        return {};
    }
    const int32_t tileX = scope.variables.tileX, tileY = scope.variables.tileY;
    const int64_t size = PlaceholderInteger("size");
    const int fileMode = ModeFromDepth(PlaceholderInteger("depth"));
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || size < 0 || !ValidColourMode(fileMode)) {
        RefuseElementFile(file, kTilesetMissing);
        return {};
    }
    // A tile holds at least one 8x8 tile: a size above the limit is refused before the
    // multiplication, which could overflow for a size read from the file.
    if (size > LOADED_TILES_MAX) {
        return RefuseTooManyTiles(file, pixels);
    }
    // 100 tiles of 16x16 are 2 * 2 * 100 = 400 tiles of 8x8; in the 4-bit mode, at 32 values each,
    // that makes 12800 values.
    const int64_t tiles8 = int64_t{tileX / 8} * (tileY / 8) * size;
    const int64_t valuesPerTile = static_cast<int64_t>(TileValueCount(fileMode));
    const int valueBytes = TileValueBytes(fileMode);
    // The limit is tested again because larger tiles multiply the count: a size just at the limit
    // passes the first test, but with 16x16 tiles it is four times too large here.
    if (tiles8 > LOADED_TILES_MAX ||
        !DeclaredValuesFit(tiles8 * valuesPerTile, valueBytes, buffer.size(), storage)) {
        return RefuseTooManyTiles(file, pixels);
    }

    reading.format = format;
    reading.format.colourMode = fileMode;
    reading.format.tileWidth = tileX;
    reading.format.tileHeight = tileY;
    reading.format.userTexts = CData.userTexts;
    const ColourMode& colourMode = CurrentPlatform().modes[fileMode];
    // Unlike a bitmap, a tileset passes an empty link on as well, so the palette loader decides
    // whether the load goes on. A failure returns before `pixels` is sized.
    if (palette && colourMode.paletteKind != PALETTE_DIRECT) {
        const ElementReading colours =
            LoadPaletteScaled(reading.format, *palette, reading.link, false);
        if (!colours.read) {
            return {};
        }
        reading.colours = colours.colours;
    }
    if (pixels.empty()) {
        pixels.assign(static_cast<size_t>(tiles8) * 64, 0);
    }
    // 640 pixels from the caller hold 10 tiles, so 10 are kept of a file of 400. The values of all
    // 400 are still read; the span given to the unpacker stops after the tenth.
    const size_t tilesKept = std::min<size_t>(static_cast<size_t>(tiles8), pixels.size() / 64);

    std::vector<uint32_t> values(static_cast<size_t>(tiles8 * valuesPerTile));
    size_t read = values.size();
    if (storage.Plain()) {
        // Each 8x8 tile is one row to the reader, as it is in the save.
        read = ReadElementRows(position, buffer, set,
                               CompileValueFormat(ValueFormatForMode(set, fileMode)), values,
                               static_cast<size_t>(valuesPerTile), true);
    } else if (std::optional<std::vector<uint32_t>> stored =
                   ReadStoredValues(buffer, position, words, storage, values.size(), valueBytes)) {
        values = std::move(*stored);
    } else {
        RefuseStoredData(file, storage);
        return {};
    }
    // Values missing at the end repeat the last one read.
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(read), values.end(),
              read ? values[read - 1] : 0);
    UnpackTilesetValues(fileMode, values, std::span(pixels).first(tilesKept * 64), rawColours);
    reading.read = true;
    // Counts the 8x8 tiles kept, not the tiles the file declares.
    reading.tiles = static_cast<int32_t>(tilesKept);
    return reading;
}

bool GbaSaveTileset(const ElementFormat& format, const Element& element,
                    const Element* paletteElement, std::span<const uint32_t> pixels,
                    int tileCount) {
    const int tileWidth = format.tileWidth, tileHeight = format.tileHeight;
    // A tile side below 8 would give no 8x8 tiles in the division further down.
    if (!ValidColourMode(format.colourMode) || tileCount < 0 || tileWidth < 8 || tileHeight < 8) {
        return false;
    }
    const int mode = format.colourMode;
    const ColourMode& colourMode = CurrentPlatform().modes[size_t(mode)];
    const TemplateSet& set = CurrentSet(KIND_TILESET);
    PlaceholderScope scope(format);
    std::string base = element.base;
    std::string name = CNameFor(element, format);
    std::string link =
        colourMode.paletteKind != PALETTE_DIRECT && paletteElement ? paletteElement->file : "";
    std::string type = TypeForBits(colourMode.bits);
    int64_t memory = int64_t{tileCount} * tileWidth * tileHeight;
    if (mode == GBA_MODE_4BIT) {
        // Two 4-bit pixels share a byte: 10 tiles of 8x8 are 640 pixels in 320 bytes.
        memory /= 2;
    }
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("type", &type);
    SetPlaceholderValue("size", tileCount);
    SetPlaceholderValue("memory", memory);
    SetPlaceholderValue("depth", colourMode.bits);
    WarnIfNotCIdentifier(format, name, element.file);

    // Limited to the whole 8x8 tiles that `pixels` holds, so that packing isn't asked for more: 10
    // tiles of 16x16 call for 40, but 1920 pixels give 30.
    const size_t tiles8 = std::min<size_t>(
        static_cast<size_t>(tileCount) * size_t(tileWidth / 8) * size_t(tileHeight / 8),
        pixels.size() / 64);
    const std::vector<uint32_t> values = PackTilesetPixels(mode, pixels, tiles8);
    const ValueFormat valueFormat = CompileValueFormat(ValueFormatForMode(set, mode));
    return WriteElementData(element, {KIND_TILESET, values, TileValueBytes(mode), &valueFormat,
                                      TileValueCount(mode), true});
}
