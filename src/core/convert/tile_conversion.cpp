#include "convert/tile_conversion.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/host.h"
#include "base/settings.h"
#include "base/write_group.h"
#include "convert/bank_colour_order.h"
#include "convert/bank_dither.h"
#include "convert/bank_fit.h"
#include "convert/colour_tables.h"
#include "convert/conversion_request_check.h"
#include "convert/fit_report_text.h"
#include "convert/image_limits.h"
#include "convert/map_tile_limit.h"
#include "convert/multi_palette.h"
#include "convert/palette_fit.h"
#include "convert/palette_reduction/source_palette.h"
#include "convert/palette_reduction/source_pixels.h"
#include "convert/set_header_output.h"
#include "convert/tile_conversion_banks.h"
#include "convert/tile_conversion_palette.h"
#include "convert/tile_conversion_tiles.h"
#include "convert/tile_merge.h"
#include "convert/tile_mirror.h"
#include "convert/tile_placement.h"
#include "formats/element_files.h"
#include "formats/platform.h"

namespace {
ConversionFailure TooManyTiles() {
    ShowMessageBox("Tiles converter", "Unable to convert because there are too many tiles.",
                   MsgButtons::Ok, MsgIcon::Error);
    return ConversionFailure::Reported;
}

int MapEntryBits(int mapType) {
    return mapType == MAP_TYPE_8 ? 8 : mapType == MAP_TYPE_32 ? 32 : 16;
}

int RoundUp(int value, int step) {
    // Meant for values of 0 or more and a positive step: 17 with step 8 gives 24, while 16 stays
    // 16.
    return (value + step - 1) / step * step;
}

int64_t RoundUp64(int64_t value, int64_t step) {
    return (value + step - 1) / step * step;
}

// The tiles of an existing tileset, appended to the buffer in the conversion's tile size (the
// tile size the file declares only says how its 8x8 blocks group). False when the file could not
// be read.
bool LoadExistingTiles(const Element& tileset, const ConversionRequest& request,
                       TileBuffer& tiles) {
    const ColourMode& mode = ModeOf(request);
    // Direct 15-bit colours are read as the file's values and unpacked to the converted
    // colours (5-bit channels) that new tiles hold.
    bool fifteenBit = mode.paletteKind == PALETTE_DIRECT && mode.channels.redBits == 5;
    std::vector<uint32_t> pixels;
    // The loader reports the file's format; the conversion keeps its own.
    const ElementReading reading =
        LoadTileset(ConversionFormat(request), nullptr, pixels, tileset.file, fifteenBit);
    const int blocks = reading.tiles;
    if (!reading.read || blocks <= 0) {
        return false;
    }
    if (fifteenBit) {
        for (uint32_t& value : pixels) {
            value = UnpackColour15(value);
        }
    }
    int count = std::min(blocks, static_cast<int>(pixels.size() / 64)) / tiles.blocksPerTile();
    tiles.AppendTiles(pixels.data(), count);
    return true;
}

// A map that names tiles past what its entries hold is refused here, before anything is
// written; `highest` is its highest tile number.
bool MapHoldsItsTiles(const ConversionRequest& request, uint32_t highest) {
    std::string refusal = MapTileLimitRefusal(request, static_cast<int>(highest) + 1);
    if (refusal.empty()) {
        return true;
    }
    ShowMessageBox("Error", refusal, MsgButtons::Ok, MsgIcon::Error);
    return false;
}

struct TileRun {
    explicit TileRun(const ConversionRequest& request)
        : request(request),
          records(RecordsOf(request)),
          colours(request.colours),
          platform(CurrentPlatform()),
          mode(ModeOf(request)),
          tileWidth(request.tileWidth),
          tileHeight(request.tileHeight) {}

    const ConversionRequest& request;
    ConversionRecords records;  // their storage takes the facts of binary files
    int colours;
    const Platform& platform;
    const ColourMode& mode;
    int tileWidth, tileHeight;
    int destWidth = 0, destHeight = 0;
    bool paletted = false, multi = false, sourcePalettePath = false;
    std::vector<uint32_t> indexes;
    std::vector<uint32_t> palette;
    int paletteCount = 0;
    // The 16-colour bank that holds this run's colours when they were put after an unshared
    // existing palette; -1 when they start at bank 0.
    int newColoursBank = -1;
    // The banks of an existing palette, which the conversion keeps as they are.
    int fixedBanks = 0;
    ConversionResult result;

    ConversionFailure Run();
    ConversionFailure Reduce();
    ConversionFailure KeepExistingBanks(TileBuffer& tiles, int loadedTiles,
                                        const MultiPaletteOptions& options,
                                        std::vector<uint32_t>& mapValues,
                                        const ConvertedTiles& converted);
    ConvertedTiles Converted(const std::vector<uint32_t>& values, int firstTile, int tileCount,
                             std::span<const uint32_t> map, int mapWidth) const;
    void PutBankInMap(std::vector<uint32_t>& map, int loadedTiles) const;
    int Banks() const;  // the banks of the palette, the last one possibly in part
    ConversionFailure DitherBanks(TileBuffer& tiles, int loadedTiles, int matchStart,
                                  const MultiPaletteOptions& options, std::vector<uint32_t>& map,
                                  std::vector<uint8_t>& flips, std::vector<uint32_t>& mapValues);
    TileRemap ShareTiles(TileBuffer& tiles, int loadedTiles, int matchStart,
                         const MultiPaletteOptions& options,
                         const std::vector<uint32_t>& mapValues);
    const MapEntryLayout& Layout() const { return MapLayoutOf(request); }
};

// A text map entry chooses the 16-colour bank its tile is drawn with. The tiles of this run hold
// indexes within newColoursBank, so their entries must name it, or the console would draw them
// with the existing palette's colours. Tiles of an existing tileset keep their entries as they are.
void TileRun::PutBankInMap(std::vector<uint32_t>& map, int loadedTiles) const {
    const MapEntryLayout& layout = Layout();
    if (newColoursBank <= 0 || layout.paletteShift >= 32) {
        return;
    }
    const uint32_t field =
        (static_cast<uint32_t>(newColoursBank) << layout.paletteShift) & layout.paletteMask;
    for (uint32_t& entry : map) {
        if (static_cast<int>(entry) >= loadedTiles) {
            entry |= field;
        }
    }
}

ConversionFailure TileRun::Reduce() {
    ReductionJob reduction =
        ReductionJobFor(request.image, mode, indexes, palette, destWidth, destHeight);
    reduction.dither = request.dither;
    reduction.settings = request.settings.reduction;
    if (!paletted || multi) {
        if (!CopySourcePixels(reduction, true)) {
            return ConversionFailure::NoMemory;
        }
        paletteCount = colours;
        return ConversionFailure::None;
    }
    const bool shared = request.sharePalette;
    int first = 0, start = 0, limit = colours;
    if (request.useExistingPalette) {
        int count = LoadExistingPalette(records.palette, ConversionFormat(request), palette);
        if (count <= 0) {
            return ConversionFailure::Unreadable;
        }
        first = count;
        start = shared ? 0 : count;
        if (mode.bankAligned && !shared) {
            // New colours take the next whole bank. In a mode whose colour 0 is transparent the
            // bank's first entry stays the transparent one, and pixels outside the image (the
            // fill index) land on it.
            int bank = RoundUp(count, 16);
            newColoursBank = bank / 16;
            first = bank + (mode.firstTransparent ? 1 : 0);
            limit = bank + 16;
            if (limit > platform.paletteSize) {
                ShowFitFailure("Every bank of " + records.palette.file +
                               " is taken, and its colours are not shared with this image: no "
                               "bank is left for them.");
                return ConversionFailure::Reported;
            }
        }
    }
    if (request.exactColours &&
        !PaletteKeepsEveryColour(reduction, PaletteRoom{shared && request.useExistingPalette
                                                            ? PaletteColours(palette, first)
                                                            : std::vector<uint32_t>{},
                                                        limit - std::max(first, 1)})) {
        return ConversionFailure::Reported;
    }
    if (SourcePaletteFits(reduction, first, limit)) {
        paletteCount = QuantizeWithSourcePalette(reduction, first, start, limit, shared);
        sourcePalettePath = true;
        return paletteCount > 0 ? ConversionFailure::None : ConversionFailure::NoMemory;
    }
    if (mode.firstTransparent) {
        DropFirstEntry(palette);
        first = std::max(first - 1, 0);
        start = std::max(start - 1, 0);
    }
    StandardParams params;
    params.firstFree = first;
    params.searchStart = start;
    params.limit = limit;
    params.paletteShared = shared;
    // The halftone palette keeps no colour of the image: +exact does without it.
    ReducedColours reduced =
        ReduceColours(reduction, request.method, StandardVariant::Tiles, params, limit - 1,
                      request.useExistingPalette || request.exactColours);
    paletteCount = reduced.count;
    return reduced.failure;
}

int TileRun::Banks() const {
    return (paletteCount + mode.coloursPerBank - 1) / mode.coloursPerBank;
}

// The picture dithered onto the banks chosen, the tiles cut again from it.
ConversionFailure TileRun::DitherBanks(TileBuffer& tiles, int loadedTiles, int matchStart,
                                       const MultiPaletteOptions& options,
                                       std::vector<uint32_t>& map, std::vector<uint8_t>& flips,
                                       std::vector<uint32_t>& mapValues) {
    const bool emptyFirst = request.firstTileEmpty && !request.useExistingTileset;
    BankedPicture picture{&indexes,
                          destWidth,
                          destHeight,
                          mode.coloursPerBank,
                          options.paletteMask,
                          options.paletteShift};
    BankedTiles banked{&tiles,
                       emptyFirst ? 1 : loadedTiles,
                       matchStart,
                       request.options.mirrorTiles,
                       request.options.optimizeTiles,
                       &map,
                       &flips,
                       &mapValues};
    if (DitherOntoBanks(picture, banked, palette, Banks(), request.dither,
                        options.best ? fixedBanks : -1) != BankDitherOutcome::Done) {
        return TooManyTiles();
    }
    return ConversionFailure::None;
}

// +share: tiles of equal bank-relative pixels stored once, palette swaps too.
TileRemap TileRun::ShareTiles(TileBuffer& tiles, int loadedTiles, int matchStart,
                              const MultiPaletteOptions& options,
                              const std::vector<uint32_t>& mapValues) {
    BankOrderInput order{loadedTiles,         mode.coloursPerBank,         Banks(),
                         fixedBanks,          request.options.mirrorTiles, options.paletteMask,
                         options.paletteShift};
    return ShareBankTiles(tiles, matchStart, mapValues, palette, order);
}

// Several banks after an existing palette: what is in it stays where it is, so the images that
// use it keep their colours.
// `converted` holds the tiles' colours as they were cut, for the report of colours that do not fit.
ConversionFailure TileRun::KeepExistingBanks(TileBuffer& tiles, int loadedTiles,
                                             const MultiPaletteOptions& options,
                                             std::vector<uint32_t>& mapValues,
                                             const ConvertedTiles& converted) {
    std::vector<uint32_t> existing(palette.size(), 0);
    int count = LoadExistingPalette(records.palette, ConversionFormat(request), existing);
    if (count <= 0) {
        return ConversionFailure::Unreadable;
    }
    KeptBanksResult banks = ConvertAfterExistingBanks(
        tiles.values().data(), loadedTiles, tiles.count(), tileWidth, tileHeight, existing, count,
        request.sharePalette, platform.paletteSize, options);
    switch (banks.outcome) {
        case KeptBanksOutcome::Unreachable: {
            BankRoom room{
                &existing,      count, request.sharePalette, colours, platform.paletteSize,
                options.perBank};
            ShowFitFailure(BankFitReportText(converted, room));
            return ConversionFailure::Reported;
        }
        case KeptBanksOutcome::Cancelled:
            return ConversionFailure::Cancelled;
        case KeptBanksOutcome::NoPalette:
            return ConversionFailure::NoPalette;
        case KeptBanksOutcome::Done:
            break;
    }
    std::copy(banks.palette.begin(), banks.palette.end(), palette.begin());
    paletteCount = banks.colours;
    mapValues = std::move(banks.mapValues);
    fixedBanks = (count + mode.coloursPerBank - 1) / mode.coloursPerBank;
    return ConversionFailure::None;
}

ConvertedTiles TileRun::Converted(const std::vector<uint32_t>& values, int firstTile, int tileCount,
                                  std::span<const uint32_t> map, int mapWidth) const {
    return ConvertedTiles{values.data(), firstTile, tileCount,      tileWidth,          tileHeight,
                          map,           mapWidth,  &request.parts, records.target.base};
}

ConversionFailure TileRun::Run() {
    paletted = Paletted(request);
    multi = SpreadOverBanks(request);
    // A map size given with the command (mdim=) has the limits of a source image. A set's images
    // already take the map size each.
    const bool set = IsImageSet(request);
    const int64_t width = RoundUp64(
        request.destWidth > 0 && !set ? request.destWidth : request.image.width, tileWidth);
    const int64_t height = RoundUp64(
        request.destHeight > 0 && !set ? request.destHeight : request.image.height, tileHeight);
    if (width <= 0 || height <= 0) {
        return ConversionFailure::NoMemory;
    }
    const DecodeLimits& limits = request.settings.limits;
    const DecodeReport size{limits.Check(uint64_t(width), uint64_t(height)), uint64_t(width),
                            uint64_t(height)};
    if (size.failure != DecodeFailure::None) {
        ShowMessageBox("Error", PictureRefusalText("map", size, limits), MsgButtons::Ok,
                       MsgIcon::Error);
        return ConversionFailure::Reported;
    }
    destWidth = static_cast<int>(width);
    destHeight = static_cast<int>(height);
    indexes.assign(static_cast<size_t>(destWidth) * destHeight, 0);
    palette.assign(static_cast<size_t>(platform.paletteSize) + 100, 0);

    if (ConversionFailure failure = Reduce(); failure != ConversionFailure::None) {
        return failure;
    }
    result.width = destWidth;
    result.height = destHeight;

    // Tiles before the image.
    TileBuffer tiles(tileWidth, tileHeight);
    int matchStart = 0;
    if (request.useExistingTileset) {
        if (!LoadExistingTiles(records.target, request, tiles)) {
            return ConversionFailure::Unreadable;
        }
        matchStart = request.reuseTiles ? 0 : tiles.count();
    } else if (request.firstTileEmpty) {
        tiles.AppendZeroTile();
    }
    const int loadedTiles = request.useExistingTileset ? tiles.count() : 0;
    const bool mirrored = request.options.mirrorTiles;
    TilePlacer placer(tiles, matchStart, mirrored, request.options.optimizeTiles);

    if (paletted && !multi && mode.firstTransparent && !sourcePalettePath) {
        InsertZeroColour(palette, request.settings.zeroColour);
        ++paletteCount;
    }

    // Every tile position, rows of tiles top to bottom, left to right.
    const int mapWidth = destWidth / tileWidth, mapHeight = destHeight / tileHeight;
    std::vector<uint32_t> map(static_cast<size_t>(mapWidth) * mapHeight);
    std::vector<uint32_t> cut(static_cast<size_t>(tileWidth) * tileHeight);
    // The mirror flips of each map cell (+flip), put into the entries once they are final.
    std::vector<uint8_t> flips(map.size(), FLIP_NONE);
    const std::vector<int> cutColumns = CutColumnsPerRow(request.parts, mapWidth, mapHeight);
    for (int ty = 0; ty < mapHeight; ++ty) {
        for (int tx = 0; tx < cutColumns[static_cast<size_t>(ty)]; ++tx) {
            const size_t cell = static_cast<size_t>(ty) * mapWidth + tx;
            CutTile(indexes.data(), destWidth, tx * tileWidth, ty * tileHeight, tileWidth,
                    tileHeight, cut.data());
            const MirrorMatch match = placer.Place(cut.data());
            if (match.number < 0) {
                return TooManyTiles();
            }
            flips[cell] = static_cast<uint8_t>(match.flip);
            map[cell] = static_cast<uint32_t>(match.number);
        }
    }
    // Dithering onto the banks needs the picture once the banks are known.
    const bool ditherBanks =
        multi && request.dither.Active() && request.method != ConversionMethod::Dithered;
    if (!ditherBanks) {
        indexes = std::vector<uint32_t>();
    }
    // The numbers are final here, unless the banks' dithering cuts the tiles again or +share
    // merges the banks' tiles further below.
    const bool sharedNumbers = multi && request.options.shareBankTiles;
    if (!sharedNumbers && !ditherBanks &&
        !MapHoldsItsTiles(request, *std::max_element(map.begin(), map.end()))) {
        return ConversionFailure::Reported;
    }
    PutBankInMap(map, loadedTiles);

    if (multi) {
        MultiPaletteOptions options;
        options.colours = colours;
        options.perBank = mode.coloursPerBank;
        options.colorization = request.settings.colorization;
        options.fast = request.settings.fastBankReduction;
        options.postProcess = request.settings.refineBanks;
        const MapEntryLayout& layout = Layout();
        options.paletteMask = layout.paletteShift < 32 ? layout.paletteMask : 0;
        options.paletteShift = static_cast<int>(layout.paletteShift);
        options.dither = request.method == ConversionMethod::Dithered;
        options.best = request.method == ConversionMethod::Best;
        if (request.exactColours) {
            if (ConversionFailure failure = BanksKeepEveryColour(
                    Converted(tiles.values(), loadedTiles, tiles.count(), map, mapWidth),
                    request.useExistingPalette ? &records.palette : nullptr,
                    ConversionFormat(request),
                    BankRoom{nullptr, 0, request.sharePalette, colours, platform.paletteSize,
                             options.perBank});
                failure != ConversionFailure::None) {
                return failure;
            }
            // The colour sets pack without loss, and the best method's packing keeps them so.
            options.best = true;
            options.dither = false;
        }
        std::vector<uint32_t> mapValues;
        if (!request.useExistingPalette) {
            MultiPaletteResult banks = ConvertMultiPalette(
                tiles.values().data(), loadedTiles, tiles.count(), tileWidth, tileHeight, options);
            if (banks.cancelled) {
                return ConversionFailure::Cancelled;
            }
            if (banks.colours <= 0) {
                return ConversionFailure::NoPalette;
            }
            std::copy(banks.palette.begin(), banks.palette.end(), palette.begin());
            paletteCount = banks.colours;
            mapValues = std::move(banks.mapValues);
        } else {
            const std::vector<uint32_t> asCut = tiles.values();
            if (ConversionFailure failure =
                    KeepExistingBanks(tiles, loadedTiles, options, mapValues,
                                      Converted(asCut, loadedTiles, tiles.count(), map, mapWidth));
                failure != ConversionFailure::None) {
                return failure;
            }
        }
        if (ditherBanks) {
            if (ConversionFailure failure =
                    DitherBanks(tiles, loadedTiles, matchStart, options, map, flips, mapValues);
                failure != ConversionFailure::None) {
                return failure;
            }
            indexes = std::vector<uint32_t>();
            if (!sharedNumbers &&
                !MapHoldsItsTiles(request, *std::max_element(map.begin(), map.end()))) {
                return ConversionFailure::Reported;
            }
        }
        TileRemap shared;
        if (request.options.shareBankTiles) {
            shared = ShareTiles(tiles, loadedTiles, matchStart, options, mapValues);
        }
        uint32_t highest = 0;
        for (size_t cell = 0; cell < map.size(); ++cell) {
            const uint32_t tile = map[cell];
            map[cell] = mapValues[tile];
            if (request.options.shareBankTiles) {
                const uint32_t number = static_cast<uint32_t>(shared.number[tile]);
                highest = std::max(highest, number);
                map[cell] = (map[cell] & options.paletteMask) | number;
                flips[cell] ^= shared.flip[tile];
            }
        }
        if (sharedNumbers && !MapHoldsItsTiles(request, highest)) {
            return ConversionFailure::Reported;
        }
    }
    if (mirrored) {
        for (size_t cell = 0; cell < map.size(); ++cell) {
            map[cell] |= FlipBits(Layout(), flips[cell]);
        }
    }
    if (request.mapType == MAP_TYPE_8) {
        for (uint32_t& entry : map) {
            entry &= 0xFF;
        }
    }

    // The files in the order they are written, each C name said about before the first.
    const ElementFormat format = ConversionFormat(request);
    const bool withMap = request.options.makeMap;
    // A set's maps, one for each image, take the C names their images give.
    std::vector<ElementFormat> partFormats;
    for (size_t i = 0; withMap && i < request.parts.size(); ++i) {
        partFormats.push_back(FormatToWrite(request.parts[i].map, "", format));
    }
    const bool oneMap = withMap && request.parts.empty();
    NoteSetFacts(records, {.bits = mode.bits,
                           .tileWidth = tileWidth,
                           .tileHeight = tileHeight,
                           .tiles = tiles.count(),
                           .mapWidth = mapWidth,
                           .mapHeight = mapHeight,
                           .mapBits = MapEntryBits(request.mapType),
                           .paletteEntries = paletted ? paletteCount : 0});
    const ElementFormat mapFormat =
        oneMap ? FormatToWrite(records.map, request.cNames.map, format) : format;
    const ElementFormat tilesetFormat =
        FormatToWrite(records.target, request.cNames.tileset, format);
    const ElementFormat paletteFormat =
        paletted ? FormatToWrite(records.palette, request.cNames.palette, format) : format;
    if (oneMap && !SaveMap(mapFormat, records.map, &records.target, map, mapWidth, mapHeight)) {
        return ConversionFailure::Reported;
    }
    if (withMap && !request.parts.empty() &&
        !WriteMapParts(request.parts, partFormats, records.target, map, mapWidth)) {
        return ConversionFailure::Reported;
    }
    if (!SaveTileset(tilesetFormat, records.target, &records.palette, tiles.values(),
                     tiles.count())) {
        return ConversionFailure::Reported;
    }
    if (paletted && !SavePalette(paletteFormat, records.palette,
                                 std::span<const uint32_t>(palette.data(), paletteCount))) {
        return ConversionFailure::Reported;
    }
    result.tiles = tiles.count();
    result.colours = paletted ? paletteCount : 0;
    return ConversionFailure::None;
}
}  // namespace

ConversionResult ConvertTiles(const ConversionRequest& request) {
    try {
        if (request.kind != ConversionKind::Tileset || CheckConversionRequest(request)) {
            return {ConversionFailure::Refused};
        }
        BuildColourTablesFor(ModeOf(request).channels, request.settings.effects);
        // The tileset, map and palette (and their header) replace the old ones together or not
        // at all.
        WriteGroup files;
        ConversionHeader header(request);
        TileRun run(request);
        run.result.failure = run.Run();
        if (run.result.failure == ConversionFailure::None &&
            !(header.Write(run.records) && files.Commit())) {
            run.result.failure = ConversionFailure::Reported;
        }
        run.result.records = run.records;
        return run.result;
    } catch (const std::bad_alloc&) {
        return {ConversionFailure::NoMemory};
    }
}
