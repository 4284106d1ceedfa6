/*
 * Builds the picture shown for an element: BuildElementPicture picks a reader by the element's
 * type, the reader fills local buffers, and the matching preview function draws them into the
 * shared PreviewBitmap. On the way, tilesets, maps and bitmaps change the current colour mode, and
 * tilesets and maps also the convert tile size, both of which stay changed afterwards. The
 * remaining functions offer the width lists and turn their text back into options.
 */
#include "preview/element_preview.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>

#include "base/element.h"
#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "formats/element_files.h"
#include "render/attribute_bits.h"

namespace {
// Both values are passed as long long, so a format has to use %lli for each. A format with a
// single placeholder ignores b, and a text over 95 characters is cut to fit the buffer.
std::string Facts(const char* format, int64_t a, int64_t b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long long>(a), static_cast<long long>(b));
    return text;
}

ElementPicture PalettePicture(const Element& element, uint32_t background,
                              const PreviewOptions& options) {
    PaletteEntries palette{};
    // Unlike the other kinds, showing a palette leaves the current colour mode and tile size
    // alone.
    const ElementReading reading =
        LoadPaletteScaled(CurrentElementFormat(), palette, element.file, false);
    if (!reading.read) {
        return {};
    }
    ElementPicture picture{PREVIEW_PALETTE, Facts("%lli colors", reading.colours), {}, 0};
    picture.shown = PreviewPalette(palette, reading.colours, options.paletteWidth, background);
    return picture;
}

// The element shown gives the window its colour mode, as loading it did before the loaders left
// the current mode alone.
void TakeLoadedColourMode(const ElementReading& reading) {
    Platforms.currentMode = reading.format.colourMode;
}

// Showing a tileset or map makes its tile size the current one, as loading it did before the
// loaders left the settings alone.
void TakeLoadedTileSize(const ElementReading& reading) {
    Settings.convert.tilex = reading.format.tileWidth;
    Settings.convert.tiley = reading.format.tileHeight;
}

// The palette is referred to, not copied, so the caller's array has to live until the drawing is
// done. The count is in tiles of the format's own size, and PreviewTileset and PreviewMap take it
// as the limit for tile numbers.
BlockSource TilesOf(const ElementReading& reading, const PaletteEntries& palette,
                    const std::vector<uint32_t>& tiles, int32_t count) {
    BlockSource source;
    source.blockWidth = static_cast<uint32_t>(reading.format.tileWidth);
    source.blockHeight = static_cast<uint32_t>(reading.format.tileHeight);
    source.blockCount = count;
    source.mapType = reading.format.mapType;
    source.colourMode = reading.format.colourMode;
    source.palette = palette;
    source.tiles = tiles;
    source.gbaBits = DrawsAttributeBits(reading.format.mapType);
    return source;
}

// The palette banks a tileset just read holds: several only in a banked colour mode.
int32_t LoadedBanks(const ElementReading& reading) {
    // Meant for readings that succeeded, since their colour mode indexes the platform's modes
    // directly.
    const ColourMode& mode = CurrentPlatform().modes[size_t(reading.format.colourMode)];
    if (mode.paletteKind != PALETTE_BANKED || mode.coloursPerBank <= 0) {
        return 0;
    }
    // Rounds up so that a partly filled bank counts: 40 colours in banks of 16 give 55 / 16 = 3
    // banks.
    return (reading.colours + mode.coloursPerBank - 1) / mode.coloursPerBank;
}

ElementPicture TilesetPicture(const Element& element, uint32_t background,
                              const PreviewOptions& options) {
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    const ElementReading reading =
        LoadTileset(CurrentElementFormat(), &palette, tiles, element.file, false);
    // The colour mode is taken from any successful read, even one that holds no tiles, whereas the
    // tile size below is taken only once there is something to show.
    if (reading.read) {
        TakeLoadedColourMode(reading);
    }
    // Number of 8 x 8 units, of 64 pixels each, in one tile: 4 for a tile of 16 x 16. A result of
    // 0 stops here, before the division below.
    const int32_t perTile = reading.format.tileWidth * reading.format.tileHeight / 64;
    if (!reading.read || reading.tiles <= 0 || perTile <= 0) {
        return {};
    }
    TakeLoadedTileSize(reading);
    // reading.tiles counts 8 x 8 units: 100 units with 4 to a tile give 25 tiles. Units left over
    // that do not fill a whole tile are dropped.
    int32_t count = reading.tiles / perTile;
    ElementPicture picture{PREVIEW_TILESET, Facts("%lli tiles", count), {}, 0};
    picture.banks = LoadedBanks(reading);
    std::vector<uint8_t> banks;
    // With at most one bank the list stays empty, and PreviewTileset then draws all tiles in bank
    // 0.
    if (picture.banks > 1) {
        const std::vector<uint8_t> ofMap = TileBanksOfProjectMap(
            element, count, reading.format.tileWidth, reading.format.tileHeight);
        // Records that a map supplied banks, whichever bank the options then choose to show.
        picture.banksFromMap = !ofMap.empty();
        banks = TileBanksShown(options.tilesetBank, ofMap, count, picture.banks);
    }
    picture.shown = PreviewTileset(TilesOf(reading, palette, tiles, count), options.tilesetWidth,
                                   background, banks);
    return picture;
}

ElementPicture MapPicture(const Element& element, uint32_t background) {
    PaletteEntries palette{};
    std::vector<uint32_t> tiles, map;
    // The map reader gets the whole element, where the other readers get only its file.
    const ElementReading reading = LoadMap(CurrentElementFormat(), &palette, tiles, map, element);
    if (!reading.read) {
        return {};
    }
    TakeLoadedColourMode(reading);
    TakeLoadedTileSize(reading);
    const int32_t width = reading.width, height = reading.height;
    ElementPicture picture{PREVIEW_MAP, Facts("Size: %llix%lli blocks", width, height), {}, 0};
    picture.shown =
        PreviewMap(map, width, height, TilesOf(reading, palette, tiles, reading.tiles), background);
    return picture;
}

ElementPicture BitmapPicture(const Element& element, uint32_t background) {
    PaletteEntries palette{};
    std::vector<uint32_t> pixels;
    const ElementReading reading =
        LoadBitmap(CurrentElementFormat(), &palette, pixels, element.file, false);
    if (!reading.read) {
        return {};
    }
    // Only the colour mode is taken over, since a bitmap has no tile size to pass on.
    TakeLoadedColourMode(reading);
    const int32_t width = reading.width, height = reading.height;
    ElementPicture picture{PREVIEW_BITMAP, Facts("Size: %llix%lli", width, height), {}, 0};
    picture.shown =
        PreviewBitmapElement(pixels, palette, width, height, reading.format.colourMode, background);
    return picture;
}

ElementPicture Picture(const Element& element, uint32_t background, const PreviewOptions& options) {
    if (element.IsFolder()) {
        return {};
    }
    switch (element.Type()) {
        case TYPE_PALETTE:
            return PalettePicture(element, background, options);
        case TYPE_TILESET:
            return TilesetPicture(element, background, options);
        case TYPE_MAP:
            return MapPicture(element, background);
        case TYPE_BITMAP:
            return BitmapPicture(element, background);
        default:
            return {};
    }
}

// The leading decimal number of a text, when it is one that fits.
std::optional<int64_t> LeadingNumber(const std::string& text) {
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // An end still at the start means no number was found. Text after the number is accepted, so
    // "256 pixels" gives 256. Values beyond 32 bits are refused, which lets the callers narrow the
    // result without loss.
    if (end == text.c_str() || errno == ERANGE || value > INT32_MAX || value < INT32_MIN) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

ElementPicture BuildElementPicture(const Element& element, uint32_t background,
                                   const PreviewOptions& options) {
    ElementPicture picture;
    try {
        picture = Picture(element, background, options);
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading or drawing gives the same empty picture as a failed
        // read.
        picture = ElementPicture{};
    }
    // The kind is set before drawing, so a picture that came back as 0 x 0 still claims to exist
    // until this resets it. Its facts line is kept.
    if (picture.kind != PREVIEW_NONE && picture.shown == ShownSize{}) {
        picture.kind = PREVIEW_NONE;  // the picture got no storage
    }
    // Copied for every outcome. When nothing was drawn it is merely what the bitmap holds at the
    // moment, so test kind before relying on it.
    picture.shortfall = PreviewBitmap.memoryNeeded;
    return picture;
}

std::vector<std::string> TilesetWidthChoices() {
    return {"256", "512", "1024", "2048", "4096"};
}

std::vector<std::string> PaletteWidthChoices() {
    return {"4", "16", "256"};
}

// On false the options keep their former width. The minimum of 8 agrees with PreviewTileset, which
// draws no tiles narrower than that.
bool ApplyTilesetWidthText(PreviewOptions& options, const std::string& text) {
    std::optional<int64_t> width = LeadingNumber(text);
    if (!width || *width < 8) {
        return false;
    }
    options.tilesetWidth = static_cast<int32_t>(*width);
    return true;
}

bool ApplyPaletteWidthText(PreviewOptions& options, const std::string& text) {
    std::optional<int64_t> width = LeadingNumber(text);
    if (!width || *width <= 0) {
        return false;
    }
    options.paletteWidth = static_cast<int32_t>(*width);
    return true;
}
