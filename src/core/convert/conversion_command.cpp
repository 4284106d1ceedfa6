#include "convert/conversion_command.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/app_state.h"
#include "base/file_io.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/alternatives_text.h"
#include "convert/colour_tables.h"
#include "convert/conversion_c_names.h"
#include "convert/conversion_command_state.h"
#include "convert/image_loading.h"
#include "convert/set_ownership.h"
#include "convert/tile_conversion.h"
#include "convert/work_bitmap.h"
#include "formats/c_identifier.h"
#include "formats/element_files.h"
#include "formats/game_ready_request.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "script/script_state.h"
#include "script/script_tables.h"

namespace {
// A reason for a stop that the conversion itself leaves silent, said in batch mode only (where
// nobody would otherwise know why the program failed).
void SayWhyInBatch(const std::string& text) {
    if (App.batchMode) {
        ShowMessageBox("Error", text, MsgButtons::Ok, MsgIcon::Error);
    }
}

const ScriptProperty* FindHandlerIn(const std::vector<ScriptProperty>& table,
                                    const std::string& name) {
    for (const ScriptProperty& entry : table) {
        if (entry.name == name && entry.kind == PROP_HANDLER &&
            std::holds_alternative<ScriptHandler>(entry.target)) {
            return &entry;
        }
    }
    return nullptr;
}

// What batch mode says for a failure the conversion left without a message; empty when it
// showed one.
std::string FailureReason(ConversionFailure failure, const ConversionCommand& command) {
    switch (failure) {
        case ConversionFailure::NoMemory:
            return "Conversion stopped: not enough memory to convert " + command.sourceFile + ".";
        case ConversionFailure::Cancelled:
            return "Conversion stopped: cancelled.";
        case ConversionFailure::NoPalette:
            return "Conversion stopped: no palette can be built for " +
                   std::to_string(command.colours) + " colours.";
        default:
            return {};
    }
}

// The colour count must fit the mode's palette, when it has one.
bool ColoursFit(const ConversionCommand& command) {
    const ColourMode& mode = CurrentColourMode();
    if (mode.paletteKind == PALETTE_DIRECT) {
        return true;
    }
    if (command.colours >= 1 && command.colours <= mode.maxColours) {
        return true;
    }
    SayWhyInBatch("Conversion stopped: " + std::to_string(command.colours) +
                  " colours is not between 1 and " + std::to_string(mode.maxColours) +
                  " for the colour mode \"" + mode.longName + "\".");
    return false;
}

// "hero.bmp, hero.png, hero.jpg, hero.gif or hero.tif": every name src= looked for.
std::string TriedSourceFiles(const ConversionCommand& command) {
    const std::vector<std::string>& extensions = ConversionImageExtensions();
    std::string base =
        command.sourceFile.substr(0, command.sourceFile.size() - extensions[0].size());
    std::vector<std::string> files;
    for (const std::string& extension : extensions) {
        files.push_back(base + extension);
    }
    return Alternatives(files);
}

bool LoadSource(const ConversionCommand& command, ConversionParameters& parameters) {
    BuildColourTables();
    int32_t width = 0, height = 0;
    if (!LoadImageFile(PreviewBitmap, ResolvePath(command.sourceFile), width, height)) {
        SayWhyInBatch(command.sourceExtensionGuessed
                          ? "Conversion stopped: no image file " + TriedSourceFiles(command) + "."
                          : "Conversion stopped: unable to load the image file \"" +
                                command.sourceFile + "\".");
        return false;
    }
    parameters.sourceWidth = width;
    parameters.sourceHeight = height;
    return true;
}

struct Existing {
    int palette = -1;
    int tileset = -1;
};

// A destination that no token named: the writers could not create it.
bool DestinationsNamed(const ConversionCommand& command, bool withMap, bool existingTarget) {
    bool paletted = CurrentColourMode().paletteKind != PALETTE_DIRECT;
    bool missing = (command.destinationFile.empty() && !existingTarget) ||
                   (paletted && command.paletteFile.empty() && command.existingPalette.empty()) ||
                   (withMap && command.mapFile.empty());
    if (!missing) {
        return true;
    }
    ShowMessageBox("Error",
                   "The conversion has no destination file: give the conversion kind (tset or "
                   "bmp) before src=, or give dst=.",
                   MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// A value the command cannot honour: refused before anything is written.
bool Refuse(const std::string& text) {
    ShowMessageBox("Error", "Unable to convert: " + text, MsgButtons::Ok, MsgIcon::Error);
    return false;
}

std::string ColourModeNames() {
    std::vector<std::string> names;
    for (const ColourMode& mode : CurrentPlatform().modes) {
        names.push_back(mode.shortName);
    }
    return Alternatives(names);
}

const char* MapTypeLabel(int mapType) {
    switch (mapType) {
        case MAP_TYPE_8:
            return "8-bit";
        case MAP_TYPE_32:
            return "32-bit";
        default:
            return "16-bit";
    }
}

// Tiles of several palette banks need a map entry with a bank field, else every tile would be
// drawn with bank 0.
bool MapHoldsBanks(const ConversionCommand& command) {
    const ColourMode& mode = CurrentColourMode();
    bool banks = mode.paletteKind == PALETTE_BANKED && command.colours > mode.coloursPerBank;
    // +share says the same with its own reason when the conversion starts.
    if (!banks || command.makeMap == 0 || command.shareBankTiles != 0) {
        return true;
    }
    const MapEntryLayout& layout =
        CurrentPlatform().mapLayouts[std::clamp(command.mapType, MAP_TYPE_8, MAP_TYPE_32)];
    if (layout.paletteMask != 0 && layout.paletteShift < 32) {
        return true;
    }
    std::string entries = std::string(MapTypeLabel(command.mapType)) + " map entries";
    if (command.mapType == MAP_TYPE_16) {
        entries += " with palettemask=0";
    }
    // The command's own palettemask= is not kept either: the project stays as it was.
    GBA = command.gbaOptionsBefore;
    ApplyMasks();
    PreparePlatformWrite();
    return Refuse(
        std::to_string(command.colours) + " colours need " +
        std::to_string((command.colours + mode.coloursPerBank - 1) / mode.coloursPerBank) +
        " palette banks, and " + entries +
        " have no bank bits; give mapmode=16 with palettemask=1, col=" +
        std::to_string(mode.coloursPerBank) + " or fewer, or -gmap.");
}

Element Record(ElementType type, const std::string& file, const std::string& source) {
    Element record;
    record.flags = type;
    record.file = file;
    record.base = source;
    record.name = ElementNameFromPath(file);
    return record;
}

// +bin writes BASE.til.bin instead of BASE.til.c (and so on for every file the command names).
std::string WrittenFile(const std::string& file, const GameReadyRequest& request) {
    if (!request.binary || !file.ends_with(".c")) {
        return file;
    }
    return file.substr(0, file.size() - 2) + ".bin";
}

void FillJob(ConversionJob& job, const ConversionCommand& command, const Existing& existing,
             ElementType targetType) {
    const std::string& source = command.sourceFile;
    const GameReadyRequest& request = command.gameReady;
    std::string targetFile = existing.tileset >= 0 ? Project[existing.tileset].file
                                                   : WrittenFile(command.destinationFile, request);
    std::string paletteFile = existing.palette >= 0 ? Project[existing.palette].file
                                                    : WrittenFile(command.paletteFile, request);
    job.target() = Record(targetType, targetFile, source);
    job.palette() = Record(TYPE_PALETTE, paletteFile, source);
    job.map() = Record(TYPE_CARTE, WrittenFile(command.mapFile, request), source);
    // An existing tileset or palette keeps the storage its record says; the new files take the
    // command's.
    job.target().storage =
        existing.tileset >= 0
            ? Project[existing.tileset].storage
            : request.StorageOf(targetType == TYPE_BITMAP ? KIND_BITMAP : KIND_TILESET);
    job.palette().storage =
        existing.palette >= 0 ? Project[existing.palette].storage : request.StorageOf(KIND_PALETTE);
    job.map().storage = request.StorageOf(KIND_MAP);
    job.gameReady = request;
    ConversionParameters& parameters = job.parameters;
    parameters.useExistingPalette = existing.palette >= 0;
    parameters.sharePalette = command.sharePalette != 0;
    parameters.useExistingTileset = existing.tileset >= 0;
    parameters.reuseTiles = command.reuseTiles != 0;
    job.cNames = {command.nameTileset, command.nameBitmap, command.namePalette, command.nameMap};
}

// Two files of one kind declaring the same symbol break the program's link: a new element
// whose name clashes gets a numbered name, but its file already holds the first one's symbol.
void WarnOfSharedCName(const Element& record, const ConversionCNames& names) {
    std::string cName = WrittenCName(record, names);
    for (int i = 0; i < Project.count(); ++i) {
        const Element& other = Project[i];
        if (other.Type() == record.Type() && CIdentifierFrom(other.name) == cName &&
            other.file != record.file) {
            ShowMessageBox("Warning",
                           "The C name " + cName + " written in " + record.file +
                               " is already used by the element " + other.name + " (" + other.file +
                               "): both files declare it, so the program will not link; "
                               "give name= to tell them apart.",
                           MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }
}

// The elements a conversion adds (its target, the palette in modes with one, the map when one is
// made), with room for them in the table. Made before the conversion replaces its files, so that
// listing files already written asks for no memory that could run out.
std::vector<Element> ElementsToWrite(ConversionJob& job, bool withMap) {
    std::vector<Element> written = {job.target()};
    if (CurrentColourMode().paletteKind != PALETTE_DIRECT) {
        written.push_back(job.palette());
    }
    if (withMap) {
        written.push_back(job.map());
    }
    Project.records.reserve(Project.records.size() + written.size());
    return written;
}

// Said before the files are written: a clash of C names, and what derived C names became.
std::vector<std::string> WarnAndNoteCNames(const std::vector<Element>& toWrite,
                                           const ConversionCNames& names) {
    for (const Element& record : toWrite) {
        WarnOfSharedCName(record, names);
    }
    return CNameNotices(toWrite, names);
}

// The records take the storage the conversion wrote (a binary file's facts are known once it is
// written), also where the table already held the record.
void AddWrittenElements(std::vector<Element>& written, ConversionJob& job,
                        const std::vector<std::string>& notices) {
    for (Element& record : written) {
        for (const Element& made : job.records) {
            if (made.Type() == record.Type() && made.file == record.file) {
                record.storage = made.storage;
            }
        }
        const ElementStorage storage = record.storage;
        const int index = AddElement(std::move(record));
        Project[index].storage = storage;
    }
    SayCNameNotices(notices);
}

// A file of another element's set is only replaced when sharing was asked for (upal=, util=):
// otherwise the command is refused before anything is written.
bool KeepsOtherSets(const ConversionJob& job) {
    std::vector<ForeignSetFile> foreign = FilesOfOtherSets(job);
    for (const ForeignSetFile& file : foreign) {
        Refuse(CommandRefusalText(file));
    }
    return foreign.empty();
}

bool ReportConversionFailure(ConversionFailure failure, const ConversionCommand& command) {
    std::string reason = FailureReason(failure, command);
    if (!reason.empty()) {
        SayWhyInBatch(reason);
    }
    return false;
}

bool RunTileset(ConversionCommand& command, const Existing& existing) {
    if (!ColoursFit(command)) {
        return false;
    }
    int mapWidth = 0, mapHeight = 0;
    if (command.mapSizeGiven) {
        ParseDimensions(command.mapSizeText, 0, mapWidth, mapHeight);
        if (mapWidth < 0 || mapHeight < 0) {
            DebugBox("Negative map dimensions");
            return false;
        }
    }
    int tileWidth = 8, tileHeight = 8;
    if (command.tileSizeGiven) {
        ParseDimensions(command.tileSizeText, 8, tileWidth, tileHeight);
    }
    // The converter holds tiles of 8 to 64 pixels a side in multiples of 8.
    auto fits = [](int size) {
        return size >= TILE_SIZE_MIN && size <= TILE_SIZE_MAX && size % 8 == 0;
    };
    if (!fits(tileWidth) || !fits(tileHeight)) {
        DebugBox(kTileSizeRefusal);
        return false;
    }
    if (command.mapTypeGiven) {
        command.mapType = MapTypeFromText(command.mapTypeText, command.mapType);
    }
    ConversionJob job;
    ConversionParameters& parameters = job.parameters;
    if (!MapHoldsBanks(command) ||
        !DestinationsNamed(command, command.makeMap != 0, existing.tileset >= 0) ||
        !LoadSource(command, parameters)) {
        return false;
    }
    // The command's tile size becomes the user's setting, as a conversion in the window does.
    Settings.convert.tilex = tileWidth;
    Settings.convert.tiley = tileHeight;
    parameters.tileWidth = tileWidth;
    parameters.tileHeight = tileHeight;
    parameters.destWidth = mapWidth;
    parameters.destHeight = mapHeight;
    parameters.makeMap = command.makeMap != 0;
    parameters.optimizeTiles = command.optimizeTiles != 0;
    parameters.mirrorTiles = command.mirrorTiles != 0;
    parameters.shareBankTiles = command.shareBankTiles != 0;
    parameters.mapType = command.mapType;
    FillJob(job, command, existing, TYPE_MOSAIQUE);
    if (!KeepsOtherSets(job)) {
        return false;
    }
    std::vector<Element> written = ElementsToWrite(job, parameters.makeMap);
    const std::vector<std::string> notices = WarnAndNoteCNames(written, job.cNames);
    if (ConversionFailure failure = ConvertTiles(job, command.colours);
        failure != ConversionFailure::None) {
        return ReportConversionFailure(failure, command);
    }
    AddWrittenElements(written, job, notices);
    return true;
}

bool RunBitmap(ConversionCommand& command, const Existing& existing) {
    ConversionJob job;
    if (!ColoursFit(command) || !DestinationsNamed(command, false, false) ||
        !LoadSource(command, job.parameters)) {
        return false;
    }
    FillJob(job, command, Existing{existing.palette, -1}, TYPE_BITMAP);
    if (!KeepsOtherSets(job)) {
        return false;
    }
    std::vector<Element> written = ElementsToWrite(job, false);
    const std::vector<std::string> notices = WarnAndNoteCNames(written, job.cNames);
    if (ConversionFailure failure = ConvertBitmap(job, command.colours);
        failure != ConversionFailure::None) {
        return ReportConversionFailure(failure, command);
    }
    AddWrittenElements(written, job, notices);
    return true;
}

bool IsConversionKind(int kind) {
    return kind == CONVERSION_TILESET || kind == CONVERSION_BITMAP;
}

// Every token name the command does not know, each shown in its box. A command with one writes
// nothing: converting without the user's intent would leave files newer than their image.
bool AllTokensKnown(const std::string& text, ConversionCommand& command) {
    bool known = true;
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        if ((token.name.empty() && !token.hasValue) ||
            FindConversionHandler(RegisteredIdentifiers(), token.name)) {
            continue;
        }
        if (!ApplyBuiltInConversionToken(command, token)) {
            DebugBox("Unrecognized convertion identifier: " + token.name);
            known = false;
        }
    }
    return known;
}

// Values that name nothing the command can do: refused before any handler or write runs.
bool ValuesHonoured(const ConversionCommand& command) {
    if (command.mapTypeGiven && !KnownMapTypeText(command.mapTypeText)) {
        return Refuse("mapmode=" + command.mapTypeText +
                      " is not a map layout; mapmode takes 8, 16 or 32.");
    }
    if (command.mapSizeGiven && !IsSizeText(command.mapSizeText)) {
        return Refuse("mdim=" + command.mapSizeText +
                      " is not a size; mdim takes N or NxM in pixels, such as mdim=256x256.");
    }
    if (command.tileSizeGiven && !IsSizeText(command.tileSizeText)) {
        return Refuse("tdim=" + command.tileSizeText +
                      " is not a tile size; tdim takes N or NxM, such as tdim=16x16 (tdim=16 is "
                      "16x8).");
    }
    if (!command.unknownCompressionToken.empty()) {
        return Refuse(command.unknownCompressionToken +
                      " is not a compression; comp= (comptil=, compmap=, compbmp=, comppal=) "
                      "takes lz77, rle, huff4, huff8 or none.");
    }
    if (!command.colourModeName.empty() && !KnownColourModeName(command.colourModeName)) {
        return Refuse("cmode=" + command.colourModeName + " is not a colour mode; cmode takes " +
                      ColourModeNames() + ".");
    }
    // A C name given by name=, nametil=, namebmp=, namepal= or namemap= is written as given.
    for (const std::string* name :
         {&command.nameTileset, &command.nameBitmap, &command.namePalette, &command.nameMap}) {
        if (!name->empty() && !IsCIdentifier(*name)) {
            return Refuse(NotACIdentifierText(*name));
        }
    }
    return true;
}

bool Run(const std::string& text) {
    ConversionCommand checked = NewConversionCommand();
    if (!AllTokensKnown(text, checked)) {
        return !IsConversionKind(checked.kind);
    }
    if (IsConversionKind(checked.kind) && !ValuesHonoured(checked)) {
        return false;
    }
    ConversionCommand command = NewConversionCommand();
    command.gbaOptionsBefore = GBA;
    PreparePlatformWrite();
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        if (token.name.empty() && !token.hasValue) {
            continue;  // a lone prefix
        }
        if (ScriptHandler handler = FindConversionHandler(RegisteredIdentifiers(), token.name)) {
            std::string value = token.value;
            // Only a stop that this handler asks for ends the command: a finished script (the
            // project file's sections end with "End") leaves its stop code behind.
            ScriptState.stopCode = 0;
            handler(value.c_str());
            if (ScriptState.stopCode != 0) {
                SayWhyInBatch("Conversion stopped by the statement " + token.name + ".");
                return !IsConversionKind(command.kind);
            }
            continue;
        }
        // AllTokensKnown found every other name in the table.
        ApplyBuiltInConversionToken(command, token);
    }

    Existing existing;
    if (!command.existingPalette.empty()) {
        existing.palette = TrouveElement(TYPE_PALETTE, command.existingPalette);
        if (existing.palette < 0) {
            DebugBox("Internal error: TrouveElement(TYPE_PALETTE,chneUPal)");
            return !IsConversionKind(command.kind);
        }
    }
    if (!command.existingTileset.empty()) {
        existing.tileset = TrouveElement(TYPE_MOSAIQUE, command.existingTileset);
        if (existing.tileset < 0) {
            DebugBox("Internal error: TrouveElement(TYPE_MOSAIQUE,chneUTil)");
            return !IsConversionKind(command.kind);
        }
    }
    if (!command.colourModeName.empty()) {
        command.colourMode = ColourModeByShortName(command.colourModeName);
        command.colours = CurrentPlatform().modes[command.colourMode].paletteEntries;
        NoteReplacedColourCount(command, "cmode=" + command.colourModeName);
    }
    PreparePlatformWrite();
    if (!IsConversionKind(command.kind)) {
        return true;
    }

    for (const std::string& warning : command.warnings) {
        ShowMessageBox("Warning", warning, MsgButtons::Ok, MsgIcon::Warning);
    }
    Platforms.currentMode = command.colourMode;
    return command.kind == CONVERSION_TILESET ? RunTileset(command, existing)
                                              : RunBitmap(command, existing);
}

void ConvStatement(const char* arguments) {
    RunConversionCommand(arguments);
}

const ScriptRegistration kConvStatement({HandlerProperty("conv", ConvStatement)});
}  // namespace

ScriptHandler FindConversionHandler(const std::vector<ScriptProperty>& registered,
                                    const std::string& name) {
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) {
        if (it->kind == PROP_HANDLER) {
            if (it->name == name && std::holds_alternative<ScriptHandler>(it->target)) {
                return std::get<ScriptHandler>(it->target);
            }
        } else if (it->kind == PROP_OBJECT) {
            ScriptObject* const* object = std::get_if<ScriptObject*>(&it->target);
            if (object != nullptr && *object != nullptr) {
                if (const ScriptProperty* entry = FindHandlerIn((*object)->entries, name)) {
                    return std::get<ScriptHandler>(entry->target);
                }
            }
        }
    }
    return nullptr;
}

bool RunConversionCommand(const std::string& command) {
    bool done = false;
    try {
        done = Run(command);
    } catch (const std::bad_alloc&) {
        SayWhyInBatch("Conversion stopped: not enough memory.");
        done = false;
    }
    if (!done) {
        App.commandFailed = true;
    }
    return done;
}
