#include "convert/conversion_command.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/app_state.h"
#include "base/host.h"
#include "convert/alternatives_text.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_run.h"
#include "convert/image_limits.h"
#include "convert/palette_reduction/dither_options.h"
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

// Takes the first match in table order, whereas FindConversionHandler takes the last one
// registered. Testing the variant as well as the kind lets the caller use std::get without it
// throwing.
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
std::string FailureReason(ConversionFailure failure, const ConversionRequest& request) {
    switch (failure) {
        case ConversionFailure::NoMemory:
            return "Conversion stopped: not enough memory to convert " + request.sourceFile + ".";
        case ConversionFailure::Cancelled:
            return "Conversion stopped: cancelled.";
        case ConversionFailure::NoPalette:
            return "Conversion stopped: no palette can be built for " +
                   std::to_string(request.colours) + " colours.";
        default:
            return {};
    }
}

// "hero.bmp, hero.png, hero.jpg, hero.gif or hero.tif": every name src= looked for.
std::string TriedSourceFiles(const std::string& sourceFile) {
    const std::vector<std::string>& extensions = ConversionImageExtensions();
    std::string base = sourceFile.substr(0, sourceFile.size() - extensions[0].size());
    std::vector<std::string> files;
    for (const std::string& extension : extensions) {
        files.push_back(base + extension);
    }
    return Alternatives(files);
}

// Project indexes of the elements named by upal= and util=, or -1 when the command names none.
// They are looked up after the last token and used before this command adds its own elements.
struct Existing {
    int palette = -1;
    int tileset = -1;
};

// upal= or util= naming no element of that kind: the project may simply not list it (it was
// never converted, or a run that could not save the project put its files back).
void SayMissingElement(const char* kind, const char* token, const std::string& name) {
    ShowMessageBox("Error",
                   std::string("Conversion stopped: the project has no ") + kind +
                       " element named " + name + " (" + token + "=" + name + ").",
                   MsgButtons::Ok, MsgIcon::Error);
}

// A value the command cannot honour: refused before anything is written.
bool Refuse(const std::string& text) {
    // Shown outside batch mode too, unlike SayWhyInBatch. The constant false lets a check end with
    // "return Refuse(...)".
    ShowMessageBox("Error", "Unable to convert: " + text, MsgButtons::Ok, MsgIcon::Error);
    return false;
}

// Lists the short names because those are what cmode= is compared with.
std::string ColourModeNames() {
    std::vector<std::string> names;
    for (const ColourMode& mode : CurrentPlatform().modes) {
        names.push_back(mode.shortName);
    }
    return Alternatives(names);
}

// The command's request: its tokens, and the files of the existing elements it named.
ConversionRequest RequestOf(const ConversionCommand& command, const Existing& existing) {
    const bool tileset = command.kind == CONVERSION_TILESET;
    ConversionRequest request =
        NewConversionRequest(tileset ? ConversionKind::Tileset : ConversionKind::Bitmap);
    request.sourceFile = command.sourceFile;
    request.colourMode = command.colourMode;
    request.colours = command.colours;
    if (command.mapSizeGiven) {
        ParseDimensions(command.mapSizeText, 0, request.destWidth, request.destHeight);
    }
    if (command.tileSizeGiven) {
        ParseDimensions(command.tileSizeText, 8, request.tileWidth, request.tileHeight);
    }
    request.mapType = command.mapTypeGiven ? MapTypeFromText(command.mapTypeText, command.mapType)
                                           : command.mapType;
    request.options = command.options;
    request.gameReady = command.gameReady;
    const GameReadyRequest& gameReady = request.gameReady;
    request.useExistingTileset = tileset && existing.tileset >= 0;
    request.targetFile = request.useExistingTileset
                             ? Project[existing.tileset].file
                             : FileAsWritten(command.destinationFile, gameReady);
    request.useExistingPalette = existing.palette >= 0;
    request.paletteFile = request.useExistingPalette
                              ? Project[existing.palette].file
                              : FileAsWritten(command.paletteFile, gameReady);
    request.mapFile = FileAsWritten(command.mapFile, gameReady);
    request.sharePalette = command.sharePalette != 0;
    request.reuseTiles = command.reuseTiles != 0;
    request.cNames = {command.nameTileset, command.nameBitmap, command.namePalette,
                      command.nameMap};
    request.exactColours = command.exactColours != 0;
    request.set =
        ImageSetSource{command.setNames, command.setImages, command.setGuessed, command.mapNamed};
    // dither= changes this request alone; convert.dither stays as it was.
    if (command.dither) {
        request.dither.method = *command.dither;
    }
    return request;
}

// How the command speaks: nothing is asked; a refusal is an error box, and a stop that the
// conversion leaves silent is said in batch mode.
class CommandCaller final : public ConversionCaller {
  public:
    explicit CommandCaller(const ConversionCommand& command) : command_(command) {}

    void Refused(const RequestRefusal& refusal) override {
        // The command's own options (palettemask=, mirrormask=, align=) are not kept either: the
        // project stays as it was.
        GBA = command_.gbaOptionsBefore;
        ApplyMasks();
        PreparePlatformWrite();
        if (refusal.problem == RequestProblem::ColourCount) {
            SayWhyInBatch("Conversion stopped: " + refusal.text);
        } else {
            SayRefusal(refusal);
        }
    }

    void Unloadable(const ConversionRequest& request, const DecodeReport& report) override {
        // An image refused for its size, or memory that ran out, is said in every mode.
        // Of several images, the one that could not be loaded is named (none: their combined
        // picture).
        const ImageSetSource& set = request.set;
        const bool oneOfSet = !set.images.empty() && set.failed >= 0;
        const std::string image =
            oneOfSet ? set.images[static_cast<size_t>(set.failed)] : request.sourceFile;
        const std::string refusal =
            PictureRefusalText((oneOfSet || set.images.empty() ? "image " : "images ") + image,
                               report, request.settings.limits);
        if (!refusal.empty()) {
            ShowMessageBox("Error", refusal, MsgButtons::Ok, MsgIcon::Error);
            return;
        }
        if (!set.images.empty() && !oneOfSet) {
            SayWhyInBatch("Conversion stopped: not enough memory to convert " + request.sourceFile +
                          ".");
            return;
        }
        const bool guessed = oneOfSet ? set.guessed[static_cast<size_t>(set.failed)] != 0
                                      : command_.sourceExtensionGuessed;
        SayWhyInBatch(guessed
                          ? "Conversion stopped: no image file " + TriedSourceFiles(image) + "."
                          : "Conversion stopped: unable to load the image file \"" + image + "\".");
    }

    // A file of another element's set is only replaced when sharing was asked for (upal=,
    // util=): otherwise the command is refused before anything is written.
    bool MayReplace(const std::vector<ForeignSetFile>& foreign) override {
        for (const ForeignSetFile& file : foreign) {
            Refuse(CommandRefusalText(file));
        }
        return false;
    }

    void Failed(const ConversionRequest& request, ConversionFailure failure) override {
        std::string reason = FailureReason(failure, request);
        if (!reason.empty()) {
            SayWhyInBatch(reason);
        }
    }

  private:
    const ConversionCommand& command_;
};

// The kinds set by b8 and b16 are not conversions, and neither is a command without a kind. Such a
// command can still run handlers, and Run reports it as done even when it stops early.
bool IsConversionKind(int kind) {
    return kind == CONVERSION_TILESET || kind == CONVERSION_BITMAP;
}

// Every token name the command does not know, each shown in its box. A command with one writes
// nothing: converting without the user's intent would leave files newer than their image.
bool AllTokensKnown(const std::string& text, ConversionCommand& command) {
    // The loop goes on after an unknown name, so one run shows them all. Handlers are looked up
    // here but not run; built-in tokens are applied to the trial command, which is how Run learns
    // the kind.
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
    // src=a,b,c makes one tileset and palette for several images, each with a map of its own.
    if (std::optional<RequestRefusal> set = CheckImageSet(RequestOf(command, Existing{}))) {
        SayRefusal(*set);
        return false;
    }
    if (command.mapTypeGiven && !KnownMapTypeText(command.mapTypeText)) {
        return Refuse("mapmode=" + command.mapTypeText +
                      " is not a map layout; mapmode takes 8, 16 or 32.");
    }
    if (command.ditherGiven && !DitherMethodNamed(command.ditherText)) {
        return Refuse("dither=" + command.ditherText +
                      " is not a dithering; dither takes none, floyd, ord4 or ord8.");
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
    // Before any handler runs, so that a refused command changes no option.
    if (std::optional<RequestRefusal> names = CheckCNames(
            {command.nameTileset, command.nameBitmap, command.namePalette, command.nameMap})) {
        SayRefusal(*names);
        return false;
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
        existing.palette = FindElement(TYPE_PALETTE, command.existingPalette);
        if (existing.palette < 0) {
            SayMissingElement("palette", "upal", command.existingPalette);
            return !IsConversionKind(command.kind);
        }
    }
    if (!command.existingTileset.empty()) {
        existing.tileset = FindElement(TYPE_TILESET, command.existingTileset);
        if (existing.tileset < 0) {
            SayMissingElement("tileset", "util", command.existingTileset);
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
    ConversionRequest request = RequestOf(command, existing);
    CommandCaller caller(command);
    return ConvertAndAddElements(request, caller);
}

// The result is dropped here; a failure shows in App.commandFailed.
void ConvStatement(const char* arguments) {
    RunConversionCommand(arguments);
}

// A file-scope object, so the statement is registered during static initialisation.
const ScriptRegistration kConvStatement({HandlerProperty("conv", ConvStatement)});
}  // namespace

// Walks backwards, so a later registration hides an earlier one of the same name. Plain handlers
// and objects compete by position alone. An object that holds no such handler is passed over and
// the search goes on.
ScriptHandler FindConversionHandler(const std::vector<ScriptProperty>& registered,
                                    const std::string& name) {
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) {
        if (it->kind == PROP_HANDLER) {
            if (it->name == name && std::holds_alternative<ScriptHandler>(it->target)) {
                return std::get<ScriptHandler>(it->target);
            }
        } else if (it->kind == PROP_OBJECT) {
            // get_if gives null when the target holds another type, and the stored object pointer
            // can itself be null, so both are tested before the entries are read.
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

namespace {
// A statement of the conversion settings (convert.) or of the GBA options (gba.).
bool IsSettingsStatement(ScriptHandler handler) {
    for (const char* objectName : {"convert", "gba"}) {
        const ScriptObject* object = FindScriptObject(objectName);
        if (object == nullptr) {
            continue;
        }
        for (const ScriptProperty& entry : object->entries) {
            const ScriptHandler* target = std::get_if<ScriptHandler>(&entry.target);
            if (entry.kind == PROP_HANDLER && target != nullptr && *target == handler) {
                return true;
            }
        }
    }
    return false;
}
}  // namespace

bool ConversionCommandIsRepeatable(const std::string& text) {
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        ScriptHandler handler = FindConversionHandler(RegisteredIdentifiers(), token.name);
        if (handler != nullptr && !IsSettingsStatement(handler)) {
            return false;
        }
    }
    return true;
}

bool RunConversionCommand(const std::string& command) {
    bool done = false;
    // Running out of memory becomes a failed command; other exceptions pass on to the caller.
    try {
        done = Run(command);
    } catch (const std::bad_alloc&) {
        SayWhyInBatch("Conversion stopped: not enough memory.");
        done = false;
    }
    if (!done) {
        // Set here but not cleared on success, so a good command after a failed one does not hide
        // the failure.
        App.commandFailed = true;
    }
    return done;
}
