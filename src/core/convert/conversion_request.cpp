/*
 * Builds conversion requests from the current settings and answers questions about a filled one.
 * NewConversionRequest copies the settings into the request; the caller then adds the files, sizes
 * and its own choices. The query functions combine those fields with the current platform's modes
 * and map layouts, which are looked up at each call and not stored in the request. RecordsOf and
 * MapRecordsOf turn the finished request into element records for the files to be written.
 */
#include "convert/conversion_request.h"

#include <algorithm>

#include "base/paths.h"
#include "base/settings.h"
#include "convert/image_limits.h"

ConversionMethod MethodOfSetting(int code) {
    switch (code) {
        case 1:
            return ConversionMethod::Dithered;
        case 2:
            return ConversionMethod::Optimal;
        case 3:
            return ConversionMethod::Best;
        default:
            return ConversionMethod::Normal;
    }
}

TileOptions DefaultTileOptions() {
    TileOptions options;
    options.mirrorTiles = Settings.convert.flip != 0;
    return options;
}

GameReadyRequest DefaultGameReady() {
    GameReadyRequest gameReady;
    gameReady.header = Settings.convert.header != 0;
    gameReady.binary = Settings.convert.binary != 0;
    return gameReady;
}

std::string FileAsWritten(const std::string& file, const GameReadyRequest& gameReady) {
    // The match is case-sensitive and looks at the end only: "hero.til.c" loses two characters and
    // becomes "hero.til.bin", while "hero.C" or a name already ending in ".bin" comes back
    // unchanged.
    if (!gameReady.binary || !file.ends_with(".c")) {
        return file;
    }
    return file.substr(0, file.size() - 2) + ".bin";
}

ConversionSettings ConversionSettingsNow() {
    const ConvertSettings& convert = Settings.convert;
    ConversionSettings settings;
    settings.maskColour = convert.maskColor;
    settings.zeroColour = convert.zerocolor;
    settings.effects = ColourEffectsOfSettings();
    settings.reduction.fillPalettes = convert.useMaxColors != 0;
    settings.reduction.maxPrecision = convert.maxPrecision;
    settings.reduction.askQuestions = Settings.messages != 0;
    settings.colorization = convert.colorization;
    settings.fastBankReduction = convert.fastPalReduction != 0;
    settings.refineBanks = convert.palReducPost != 0;
    settings.userTileWidth = convert.tilex;
    settings.userTileHeight = convert.tiley;
    settings.limits = ConversionLimits();
    return settings;
}

ConversionRequest NewConversionRequest(ConversionKind kind) {
    // Fields not set below keep the struct's initial values, such as 256 colours and 8x8 tiles.
    // The file names stay empty for the caller to fill.
    ConversionRequest request;
    request.kind = kind;
    request.colourMode = Platforms.currentMode;
    request.method = MethodOfSetting(Settings.convert.mode);
    request.dither = DitherOfSettings();
    request.options = DefaultTileOptions();
    request.firstTileEmpty = Settings.convert.firsttileempty != 0;
    request.gameReady = DefaultGameReady();
    request.settings = ConversionSettingsNow();
    return request;
}

bool KnownColourMode(const ConversionRequest& request) {
    // Must hold before ModeOf, Paletted or SpreadOverBanks is called. ModeOf indexes without a
    // check, and its cast would turn -1 into a huge index.
    return request.colourMode >= 0 &&
           request.colourMode < static_cast<int>(CurrentPlatform().modes.size());
}

const ColourMode& ModeOf(const ConversionRequest& request) {
    return CurrentPlatform().modes[static_cast<size_t>(request.colourMode)];
}

bool Paletted(const ConversionRequest& request) {
    return ModeOf(request).paletteKind != PALETTE_DIRECT;
}

bool SpreadOverBanks(const ConversionRequest& request) {
    const ColourMode& mode = ModeOf(request);
    // With 16 colours per bank, a request for 16 stays in one bank and 17 is spread. Modes that
    // are not banked give false whatever the count.
    return mode.paletteKind == PALETTE_BANKED && request.colours > mode.coloursPerBank;
}

bool WritesMap(const ConversionRequest& request) {
    return request.kind == ConversionKind::Tileset && request.options.makeMap;
}

bool IsImageSet(const ConversionRequest& request) {
    return !request.set.images.empty();
}

const MapEntryLayout& MapLayoutOf(const ConversionRequest& request) {
    // The clamp keeps the index inside the layouts: a type above MAP_TYPE_32 takes that layout and
    // one below MAP_TYPE_8 takes the first.
    return CurrentPlatform().mapLayouts[std::clamp(request.mapType, MAP_TYPE_8, MAP_TYPE_32)];
}

Element NewElementRecord(ElementType type, const std::string& file, const std::string& source) {
    Element record;
    record.flags = type;
    record.file = file;
    record.base = source;
    record.name = ElementNameFromPath(file);
    return record;
}

ConversionRecords RecordsOf(const ConversionRequest& request) {
    const ElementType target = request.kind == ConversionKind::Tileset ? TYPE_TILESET : TYPE_BITMAP;
    // Filled by position, so the order must match the struct: target, palette, map. The map record
    // is made even when no map is written; MapRecordsOf is what leaves it out.
    ConversionRecords records = {
        NewElementRecord(target, request.targetFile, request.sourceFile),
        NewElementRecord(TYPE_PALETTE, request.paletteFile, request.sourceFile),
        NewElementRecord(TYPE_MAP, request.mapFile, request.sourceFile)};
    const GameReadyRequest& gameReady = request.gameReady;
    // An existing tileset keeps the storage found for its file, whatever the request's compression
    // or binary choice says. The palette below follows the same rule, while the map has no
    // existing case and takes the request's.
    records.target.storage =
        request.useExistingTileset
            ? StorageOfFile(request.targetFile, target)
            : gameReady.StorageOf(target == TYPE_BITMAP ? KIND_BITMAP : KIND_TILESET);
    records.palette.storage = request.useExistingPalette
                                  ? StorageOfFile(request.paletteFile, TYPE_PALETTE)
                                  : gameReady.StorageOf(KIND_PALETTE);
    records.map.storage = gameReady.StorageOf(KIND_MAP);
    return records;
}

std::vector<Element> MapRecordsOf(const ConversionRequest& request) {
    std::vector<Element> maps;
    if (!WritesMap(request)) {
        return maps;
    }
    // An image set skips the record of request.mapFile, since each part brings its own. Until the
    // run has filled the parts, a set therefore gives an empty list even though it writes maps.
    if (!IsImageSet(request)) {
        maps.push_back(RecordsOf(request).map);
    }
    for (const MapPart& part : request.parts) {
        maps.push_back(part.map);
    }
    return maps;
}
