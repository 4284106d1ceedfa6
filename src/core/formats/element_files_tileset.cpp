// Tileset files: 64 values per 8x8 tile (32 in the 4-bit mode, two pixels per value, the left
// pixel in the low nibble), written with the element format of the mode's width.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "base/settings.h"
#include "formats/element_data.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/gba_platform.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
const char kTilesetMissing[] = "The specified tileset file doesn't exist";
const char kTooManyTiles[] =
    "The tiles count is greater than available memory. The format is probably wrong...";

// A file value: a byte (two 4-bit pixels, or an 8-bit one), a 15-bit colour, a 32-bit pixel.
int TileValueBytes(int mode) {
    return mode == GBA_MODE_32BIT ? 4 : mode == GBA_MODE_15BIT ? 2 : 1;
}

int RefuseTooManyTiles(const std::string& file, std::vector<uint32_t>& pixels) {
    RefuseElementFile(file, kTooManyTiles);
    std::vector<uint32_t>().swap(pixels);
    ElementFiles.tileCount = 0;
    return -1;
}
}  // namespace

int GbaLoadTileset(int /*code*/, int& mode, PaletteEntries* palette, std::vector<uint32_t>& pixels,
                   const std::string& file, bool rawColours) {
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kTilesetMissing);
    if (!bytes) {
        return 0;
    }
    const std::string_view buffer = *bytes;
    const TemplateSet& set = CurrentSet(KIND_TILESET);
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string bits, link;
    int32_t tileX = Settings.convert.tilex, tileY = Settings.convert.tiley;
    PointPlaceholderText("bits", &bits);
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    const ElementStorage storage = StorageOfFile(file, TYPE_MOSAIQUE);
    int64_t words = 0;
    size_t position = ReadElementDeclaration(buffer, KIND_TILESET, storage, words);
    if (position > buffer.size()) {
        return 0;
    }
    const int64_t size = PlaceholderInteger("size");
    const int fileMode = ModeFromDepth(PlaceholderInteger("depth"));
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || size < 0 || !ValidColourMode(fileMode)) {
        RefuseElementFile(file, kTilesetMissing);
        return 0;
    }
    // A tile holds at least one 8x8 tile: a size above the limit is refused before the
    // multiplication, which could overflow for a size read from the file.
    if (size > LOADED_TILES_MAX) {
        return RefuseTooManyTiles(file, pixels);
    }
    const int64_t tiles8 = int64_t{tileX / 8} * (tileY / 8) * size;
    const int64_t valuesPerTile = fileMode == GBA_MODE_4BIT ? 32 : 64;
    const int valueBytes = TileValueBytes(fileMode);
    if (tiles8 > LOADED_TILES_MAX ||
        !DeclaredValuesFit(tiles8 * valuesPerTile, valueBytes, buffer.size(), storage)) {
        return RefuseTooManyTiles(file, pixels);
    }

    mode = fileMode;
    ElementFiles.tileWidth = tileX;
    ElementFiles.tileHeight = tileY;
    ElementFiles.linkName = link;
    const ColourMode& colourMode = CurrentPlatform().modes[fileMode];
    if (palette && colourMode.paletteKind != PALETTE_DIRECT) {
        if (LoadPaletteScaled(*palette, link, false, false) == 0) {
            return 0;
        }
    }
    if (pixels.empty()) {
        pixels.assign(static_cast<size_t>(tiles8) * 64, 0);
        ElementFiles.allocatedBytes += tiles8 * 64 * 4;
    }
    const size_t tilesKept = std::min<size_t>(static_cast<size_t>(tiles8), pixels.size() / 64);

    std::vector<uint32_t> values(static_cast<size_t>(tiles8 * valuesPerTile));
    size_t read = values.size();
    if (storage.Plain()) {
        read = ReadElementRows(position, buffer, set,
                               CompileElementFormat(ElementFormatForMode(set, fileMode)), values,
                               static_cast<size_t>(valuesPerTile), true);
    } else if (std::optional<std::vector<uint32_t>> stored =
                   ReadStoredValues(buffer, position, words, storage, values.size(), valueBytes)) {
        values = std::move(*stored);
    } else {
        RefuseStoredData(file, storage);
        return 0;
    }
    // Values missing at the end repeat the last one read.
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(read), values.end(),
              read ? values[read - 1] : 0);

    const size_t pixelCount = tilesKept * 64;
    if (fileMode == GBA_MODE_4BIT) {
        for (size_t k = 0; k * 2 < pixelCount; ++k) {
            pixels[2 * k] = values[k] & 15;
            pixels[2 * k + 1] = (values[k] >> 4) & 15;
        }
    } else if (fileMode == GBA_MODE_15BIT && !rawColours) {
        for (size_t k = 0; k < pixelCount; ++k) {
            pixels[k] = Colour15To32(values[k]);
        }
    } else {
        std::copy_n(values.begin(), pixelCount, pixels.begin());
    }
    ElementFiles.tileCount = static_cast<int>(tilesKept);
    return static_cast<int>(tilesKept);
}

int GbaSaveTileset(int code, int& mode, const Element& element, const Element* paletteElement,
                   std::span<const uint32_t> pixels, int tileCount, int tileWidth, int tileHeight) {
    if (!ValidColourMode(mode) || tileCount < 0 || tileWidth < 8 || tileHeight < 8) {
        return 0;
    }
    const ColourMode& colourMode = CurrentPlatform().modes[mode];
    const TemplateSet& set = CurrentSet(KIND_TILESET);
    PlaceholderScope scope;
    if (code != 1) {
        PrepareUserTexts();
    }
    std::string base = element.base;
    std::string name = CNameFor(element, ElementFiles.cNameTileset);
    std::string link =
        colourMode.paletteKind != PALETTE_DIRECT && paletteElement ? paletteElement->file : "";
    std::string type = TypeForBits(colourMode.bits);
    int32_t tileX = tileWidth, tileY = tileHeight;
    int64_t memory = int64_t{tileCount} * tileWidth * tileHeight;
    if (mode == GBA_MODE_4BIT) {
        memory /= 2;
    }
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("type", &type);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    SetPlaceholderValue("size", tileCount);
    SetPlaceholderValue("memory", memory);
    SetPlaceholderValue("depth", colourMode.bits);
    WarnIfNotCIdentifier(name, element.file);

    const size_t tiles8 = std::min<size_t>(
        static_cast<size_t>(tileCount) * size_t(tileWidth / 8) * size_t(tileHeight / 8),
        pixels.size() / 64);
    const size_t valuesPerTile = mode == GBA_MODE_4BIT ? 32 : 64;
    std::vector<uint32_t> values(tiles8 * valuesPerTile);
    if (mode == GBA_MODE_4BIT) {
        for (size_t k = 0; k < values.size(); ++k) {
            values[k] = ((pixels[2 * k + 1] & 15) << 4) | (pixels[2 * k] & 15);
        }
    } else if (mode == GBA_MODE_15BIT) {
        for (size_t k = 0; k < values.size(); ++k) {
            values[k] = PackColour15(pixels[k]);
        }
    } else {
        std::copy_n(pixels.begin(), values.size(), values.begin());
    }

    const ElementFormat format = CompileElementFormat(ElementFormatForMode(set, mode));
    return WriteElementData(
               element, {KIND_TILESET, values, TileValueBytes(mode), &format, valuesPerTile, true})
               ? 1
               : 0;
}
