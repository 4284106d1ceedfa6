// The fixed identifier tables: the top-level commands and objects, and the properties of each
// object that are plain settings. Statements of other subsystems (colour effects, conversions,
// formats, models, platforms, the default folders, the map editor's planes, bits and specimen
// windows, the element form's controls) are registered by those subsystems into these same objects.
#include "script/script_tables.h"

#include "base/settings.h"
#include "base/text_values.h"
#include "script/script_commands.h"

namespace {
// Accented keywords are accepted in Windows-1252 and in UTF-8, as people type them on Linux.
const char kRepertoire1252[] = "r\xE9pertoire";
// A hex escape runs on for as long as hex digits follow, so both spellings rely on the next
// letter, p, not being one. An escape placed before a letter from a to f would swallow that
// letter.
const char kRepertoireUtf8[] = "r\xC3\xA9pertoire";

// Raises small limits to 3: arguments that parse as 2, 0 or -5 store 3, while 3 and 500 are stored
// as given. There is no upper bound here.
void MaxObjects(const char* arguments) {
    int32_t value = ParseValue(arguments);
    Settings.system.maxObjects = value < 3 ? 3 : value;
}

// The text goes to ParseMemorySize instead of ParseValue, since it is read as a memory size rather
// than a plain number. The result is stored with no range check here, unlike maxobjects.
void MaxMemory(const char* arguments) {
    Settings.system.MaxMemory = ParseMemorySize(arguments);
}

// Any value sets it on or off: once set, the start-up rule per map type no longer applies.
void SystemEmulGba(const char* arguments) {
    // The number is reduced to exactly 0 or 1, so that 2 or -1 stores 1.
    Settings.system.emulGBA = ParseValue(arguments) != 0 ? 1 : 0;
}

// Unpacks one number into three bytes, the lowest byte first: 16744448 is 0xFF8000 and gives
// Rgb8{0, 128, 255}. Bits above the 24th are dropped. The cast to unsigned comes first so that the
// shifts work on plain bits even when the parsed number is negative.
void EditorGridColor(const char* arguments) {
    uint32_t colour = static_cast<uint32_t>(ParseValue(arguments));
    Settings.editor.GridColor =
        Rgb8{static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
             static_cast<uint8_t>((colour >> 16) & 0xFF)};
}

// A zoom of zero, a negative one or one that is not a number fails the comparison, and the zoom
// set before stays in force.
void EditorZoom(const char* arguments) {
    double zoom = ParseReal(arguments);
    if (zoom > 0) {
        Settings.editor.Zoom = zoom;
    }
}

// The objects and the top-level list live together because topLevel holds pointers to its sibling
// members. A copied or moved Tables would still point into the old one, so the single instance in
// TheTables has to stay where it is. The objects specimen and list get no entries here; theirs
// come from other subsystems.
struct Tables {
    ScriptObject maps{"maps", {}};
    ScriptObject modehexa{"modehexa", {}};
    ScriptObject system{"system", {}};
    ScriptObject convert{"convert", {}};
    ScriptObject editor{"editor", {}};
    ScriptObject specimen{"specimen", {}};
    ScriptObject bits{"bits", {}};
    ScriptObject list{"list", {}};
    std::vector<ScriptProperty> topLevel;

    Tables();
};

// Fills the lists with the addresses of fields in Settings, not with their present values, so a
// statement acts on the live settings. The fields must therefore keep their place in memory for as
// long as the tables are used.
Tables::Tables() {
    SettingsValues& s = Settings;

    // A setting with two names appears twice with the same field: proprepalette and multipalettes
    // both reach multipalettes. A new setting needs a line for each name. Names shared by both
    // languages, such as alphahex, are listed once.
    maps.entries = {
        IntProperty("alphapremplan", &s.maps.AlphaForeground),
        IntProperty("proprepalette", &s.maps.multipalettes),
        IntProperty("transparence", &s.maps.Transparency),
        IntProperty("alphahex", &s.maps.AlphaHex),
        IntProperty("alphagfx", &s.maps.AlphaGfx),
        IntProperty("alphaforeground", &s.maps.AlphaForeground),
        IntProperty("multipalettes", &s.maps.multipalettes),
        IntProperty("transparency", &s.maps.Transparency),
    };

    // ModeHexa.Enabled ("actif", "enabled") switches the editor's view as Ctrl+H does: the map
    // editor registers it.
    modehexa.entries = {
        IntProperty("comblezeros", &s.modehexa.FillZeros),
        IntProperty("fondactif", &s.modehexa.ActiveMap),
        IntProperty("fillzeros", &s.modehexa.FillZeros),
        IntProperty("activemap", &s.modehexa.ActiveMap),
    };

    // The project directory is the same field that the top-level names reach, so system.directory
    // and directory change one value. Settings whose argument needs a limit or a conversion of its
    // own go through a handler instead of a plain field.
    system.entries = {
        StringProperty(kRepertoire1252, &s.project.Directory),
        StringProperty(kRepertoireUtf8, &s.project.Directory),
        HandlerProperty("objetsmax", MaxObjects),
        IntProperty("sauverparamsmaps", &s.system.saveMapsParams),
        IntProperty("sauverparamsmapsauto", &s.system.saveMapsParamsAuto),
        HandlerProperty("memoiremax", MaxMemory),
        IntProperty("selectionformatauto", &s.system.autoFormatSelection),
        HandlerProperty("emulgba", SystemEmulGba),
        StringProperty("directory", &s.project.Directory),
        HandlerProperty("maxobjects", MaxObjects),
        IntProperty("savemapsparams", &s.system.saveMapsParams),
        IntProperty("savemapsparamsauto", &s.system.saveMapsParamsAuto),
        HandlerProperty("maxmemory", MaxMemory),
        IntProperty("autoformatselection", &s.system.autoFormatSelection),
    };

    convert.entries = {
        IntProperty("utilmaxcoul", &s.convert.useMaxColors),
        IntProperty("precisionmax", &s.convert.maxPrecision),
        IntProperty("colorisation", &s.convert.colorization),
        IntProperty("premtilevide", &s.convert.firsttileempty),
        IntProperty("reducpalrapide", &s.convert.fastPalReduction),
        IntProperty("reducpalpost", &s.convert.palReducPost),
        IntProperty("tilex", &s.convert.tilex),
        IntProperty("tiley", &s.convert.tiley),
        IntProperty("miroir", &s.convert.flip),
        IntProperty("entete", &s.convert.header),
        IntProperty("binaire", &s.convert.binary),
        IntProperty("usemaxcolors", &s.convert.useMaxColors),
        IntProperty("maxprecision", &s.convert.maxPrecision),
        IntProperty("colorization", &s.convert.colorization),
        IntProperty("firsttileempty", &s.convert.firsttileempty),
        IntProperty("fastpalreduction", &s.convert.fastPalReduction),
        IntProperty("palreducpost", &s.convert.palReducPost),
        IntProperty("flip", &s.convert.flip),
        IntProperty("header", &s.convert.header),
        IntProperty("binary", &s.convert.binary),
    };

    // The grid colour and the zoom have handlers because one number must be split into three bytes
    // and the other must be refused when it is not positive.
    editor.entries = {
        IntProperty("popupinfos", &s.editor.popupinfos),
        IntProperty("tempspopup", &s.editor.popuptime),
        IntProperty("blocinvisible", &s.editor.invisibleblock),
        IntProperty("zoomprecis", &s.editor.PreciseZoom),
        IntProperty("grille", &s.editor.Grid),
        HandlerProperty("couleurgrille", EditorGridColor),
        IntProperty("alphagrille", &s.editor.AlphaGrid),
        IntProperty("masquezero", &s.editor.zeromask),
        IntProperty("timing", &s.editor.Timing),
        HandlerProperty("zoom", EditorZoom),
        IntProperty("popuptime", &s.editor.popuptime),
        IntProperty("invisibleblock", &s.editor.invisibleblock),
        IntProperty("precisezoom", &s.editor.PreciseZoom),
        IntProperty("grid", &s.editor.Grid),
        HandlerProperty("gridcolor", EditorGridColor),
        IntProperty("alphagrid", &s.editor.AlphaGrid),
        IntProperty("zeromask", &s.editor.zeromask),
    };

    // These names also exist in the editor object but reach another field there: bits.zeromask
    // leaves editor.zeromask unchanged.
    bits.entries = {
        IntProperty("masquezero", &s.bits.zeromask),
        IntProperty("zeromask", &s.bits.zeromask),
    };

    // The two names of an object, such as fonds and maps, point to the same ScriptObject, so an
    // entry added to it later is found under both. Names spelled alike in both languages, such as
    // msgbox or system, stand in the first half and are not repeated in the second.
    topLevel = {
        // French names.
        HandlerProperty("msgbox", CommandMsgBox),
        HandlerProperty("visible", CommandVisible),
        HandlerProperty("quitte", CommandQuit),
        HandlerProperty("fin", CommandEnd),
        HandlerProperty("exec", CommandExec),
        HandlerProperty("goto", CommandGoto),
        IntProperty("messages", &s.messages),
        StringProperty(kRepertoire1252, &s.project.Directory),
        StringProperty(kRepertoireUtf8, &s.project.Directory),
        StringProperty("script", &s.project.Script),
        StringProperty("aideperso", &s.project.UserHelp),
        HandlerProperty("retour", CommandReturn),
        HandlerProperty("format", CommandFormat),
        HandlerProperty("modele", CommandModel),
        HandlerProperty("faire", CommandDo),
        HandlerProperty("inclure", CommandInclude),
        ObjectProperty("fonds", &maps),
        ObjectProperty("modehexa", &modehexa),
        ObjectProperty("system", &system),
        ObjectProperty("convert", &convert),
        ObjectProperty("editeur", &editor),
        ObjectProperty("specimen", &specimen),
        ObjectProperty("bits", &bits),
        ObjectProperty("liste", &list),
        // English names.
        HandlerProperty("quit", CommandQuit),
        HandlerProperty("end", CommandEnd),
        StringProperty("directory", &s.project.Directory),
        StringProperty("userhelp", &s.project.UserHelp),
        HandlerProperty("return", CommandReturn),
        HandlerProperty("model", CommandModel),
        HandlerProperty("do", CommandDo),
        HandlerProperty("include", CommandInclude),
        ObjectProperty("maps", &maps),
        ObjectProperty("editor", &editor),
        ObjectProperty("list", &list),
    };
}

// The tables are built on the first call, and the language makes that happen once even if threads
// meet here. Callers therefore do not depend on the order in which the static objects of different
// source files are set up.
Tables& TheTables() {
    static Tables tables;
    return tables;
}
}  // namespace

const std::vector<ScriptProperty>& TopLevelTable() {
    return TheTables().topLevel;
}
