// The script vocabulary: every French and English name of the top level and of each object, with
// its kind and, for plain settings, the variable it stores into. Users' project files, companion
// scripts and scripts depend on each spelling.
#include <gtest/gtest.h>

#include <optional>

#include "base/settings.h"
#include "project/elements.h"
#include "script/script_identifiers.h"

namespace {
// One row of the vocabulary table: an object, its two spellings of one name, and what both must
// resolve to. Rows are filled by position, so the fields keep this order.
struct Name {
    const char* object;  // "" for the top level
    const char* french;
    const char* english;
    int32_t kind;
    // Leaving it monostate only skips the comparison with an expected target. The entry found must
    // still hold a real target of its own.
    ScriptTarget target;  // monostate: any target, as long as both names share it
};

// Looks a name up the way its row describes it, at the top level or inside an object. Gives null
// when either the object or the name is unknown, so callers check the result before reading it.
const ScriptProperty* Find(const char* object, const char* name) {
    if (*object == '\0') {
        return LookupIdentifier(nullptr, name);
    }
    const ScriptObject* holder = FindScriptObject(object);
    // A null holder must not reach LookupIdentifier, where null stands for the top level. If the
    // "system" object were missing, its "directory" would otherwise be found among the top-level
    // names, with the very target the row expects, and the loss would go unnoticed.
    return holder ? LookupIdentifier(holder, name) : nullptr;
}

// Accented keywords are accepted in Windows-1252 and in UTF-8.
const char kRepertoire1252[] = "r\xE9pertoire";
// In UTF-8 the accented letter takes two bytes, C3 A9, where Windows-1252 has the single byte E9.
// The escape ends by itself here, since the p after it is no hexadecimal digit.
const char kRepertoireUtf8[] = "r\xC3\xA9pertoire";
// The literal is split because a hexadecimal escape takes in every hexadecimal digit that follows.
// Written in one piece, the final f would join the escape and make it E9F, too large for a char.
// Adjacent literals are joined only after their escapes are read.
const char kDossierDef1252[] =
    "dossierd\xE9"
    "f";
// Split for the same reason: A9 followed directly by f would be read as A9F.
const char kDossierDefUtf8[] =
    "dossierd\xC3\xA9"
    "f";
}  // namespace

// Walks one table of expected entries and looks each name up twice, once per language. Targets are
// compared as variants of pointers, so a setting passes only if the name leads to that very
// variable, whatever value it holds at the time. A name added to the vocabulary needs a row here
// to be covered, and an accented one needs a row per encoding.
TEST(ScriptTables, EveryNameReachesItsTargetInBothLanguages) {
    SettingsValues& s = Settings;
    // First of the default folder strings. The "folders" rows take the address of the element
    // indexed by each TYPE_ constant, so a name wired to another type's folder fails.
    std::string* slots = Elements.DefFolder.data();
    // Default construction picks the variant's first alternative, the monostate that marks a row
    // with no expected target.
    const ScriptTarget any;
    // Built inside the test because the rows hold addresses and FindScriptObject results obtained
    // at run time. A row with an accented French name appears once per encoding, with the same
    // English name each time.
    const Name names[] = {
        {"", "msgbox", "msgbox", PROP_HANDLER, any},
        {"", "visible", "visible", PROP_HANDLER, any},
        {"", "quitte", "quit", PROP_HANDLER, any},
        {"", "fin", "end", PROP_HANDLER, any},
        {"", "exec", "exec", PROP_HANDLER, any},
        {"", "goto", "goto", PROP_HANDLER, any},
        {"", "messages", "messages", PROP_INT, &s.messages},
        {"", kRepertoire1252, "directory", PROP_STRING, &s.project.Directory},
        {"", kRepertoireUtf8, "directory", PROP_STRING, &s.project.Directory},
        {"", "script", "script", PROP_STRING, &s.project.Script},
        {"", "aideperso", "userhelp", PROP_STRING, &s.project.UserHelp},
        {"", "retour", "return", PROP_HANDLER, any},
        {"", "dossiers", "folders", PROP_OBJECT, FindScriptObject("folders")},
        {"", kDossierDef1252, "deffolder", PROP_ARRAY, any},
        {"", kDossierDefUtf8, "deffolder", PROP_ARRAY, any},
        {"", "effets", "effects", PROP_HANDLER, any},
        {"", "defformat", "definefmt", PROP_HANDLER, any},
        {"", "defmodele", "definemodel", PROP_HANDLER, any},
        {"", "format", "format", PROP_HANDLER, any},
        {"", "modele", "model", PROP_HANDLER, any},
        {"", "selformat", "setformat", PROP_HANDLER, any},
        {"", "selmodele", "setmodel", PROP_HANDLER, any},
        {"", "faire", "do", PROP_HANDLER, any},
        {"", "inclure", "include", PROP_HANDLER, any},
        {"", "plateforme", "platform", PROP_HANDLER, any},
        {"", "fonds", "maps", PROP_OBJECT, FindScriptObject("maps")},
        {"", "modehexa", "modehexa", PROP_OBJECT, FindScriptObject("modehexa")},
        {"", "system", "system", PROP_OBJECT, FindScriptObject("system")},
        {"", "convert", "convert", PROP_OBJECT, FindScriptObject("convert")},
        {"", "editeur", "editor", PROP_OBJECT, FindScriptObject("editor")},
        {"", "specimen", "specimen", PROP_OBJECT, FindScriptObject("specimen")},
        {"", "bits", "bits", PROP_OBJECT, FindScriptObject("bits")},
        {"", "liste", "list", PROP_OBJECT, FindScriptObject("list")},
        {"", "gba", "gba", PROP_OBJECT, FindScriptObject("gba")},

        {"maps", "alphapremplan", "alphaforeground", PROP_INT, &s.maps.AlphaForeground},
        {"maps", "proprepalette", "multipalettes", PROP_INT, &s.maps.multipalettes},
        {"maps", "transparence", "transparency", PROP_INT, &s.maps.Transparency},
        {"maps", "alphahex", "alphahex", PROP_INT, &s.maps.AlphaHex},
        {"maps", "alphagfx", "alphagfx", PROP_INT, &s.maps.AlphaGfx},

        // Switching hex mode changes the active plane's cells, so a handler does it.
        {"modehexa", "actif", "enabled", PROP_HANDLER, any},
        {"modehexa", "comblezeros", "fillzeros", PROP_INT, &s.modehexa.FillZeros},
        {"modehexa", "fondactif", "activemap", PROP_INT, &s.modehexa.ActiveMap},

        {"system", kRepertoire1252, "directory", PROP_STRING, &s.project.Directory},
        {"system", kRepertoireUtf8, "directory", PROP_STRING, &s.project.Directory},
        {"system", "objetsmax", "maxobjects", PROP_HANDLER, any},
        {"system", "sauverparamsmaps", "savemapsparams", PROP_INT, &s.system.saveMapsParams},
        {"system", "sauverparamsmapsauto", "savemapsparamsauto", PROP_INT,
         &s.system.saveMapsParamsAuto},
        {"system", "memoiremax", "maxmemory", PROP_HANDLER, any},
        {"system", "selectionformatauto", "autoformatselection", PROP_INT,
         &s.system.autoFormatSelection},
        {"system", "emulgba", "emulgba", PROP_HANDLER, any},

        {"convert", "couleurmasque", "maskcolor", PROP_HANDLER, any},
        {"convert", "couleurzero", "zerocolor", PROP_HANDLER, any},
        {"convert", "utilmaxcoul", "usemaxcolors", PROP_INT, &s.convert.useMaxColors},
        {"convert", "luminosite", "lighting", PROP_HANDLER, any},
        {"convert", "nuances", "shades", PROP_HANDLER, any},
        {"convert", "nuancesavant", "shadesbefore", PROP_HANDLER, any},
        {"convert", "mode", "quantization", PROP_HANDLER, any},
        {"convert", "tronquer", "truncate", PROP_HANDLER, any},
        {"convert", "precisionmax", "maxprecision", PROP_INT, &s.convert.maxPrecision},
        {"convert", "colorisation", "colorization", PROP_INT, &s.convert.colorization},
        {"convert", "premtilevide", "firsttileempty", PROP_INT, &s.convert.firsttileempty},
        {"convert", "reducpalrapide", "fastpalreduction", PROP_INT, &s.convert.fastPalReduction},
        {"convert", "reducpalpost", "palreducpost", PROP_INT, &s.convert.palReducPost},
        {"convert", "tilex", "tilex", PROP_INT, &s.convert.tilex},
        {"convert", "tiley", "tiley", PROP_INT, &s.convert.tiley},

        {"editor", "popupinfos", "popupinfos", PROP_INT, &s.editor.popupinfos},
        {"editor", "tempspopup", "popuptime", PROP_INT, &s.editor.popuptime},
        {"editor", "blocinvisible", "invisibleblock", PROP_INT, &s.editor.invisibleblock},
        {"editor", "zoomprecis", "precisezoom", PROP_INT, &s.editor.PreciseZoom},
        {"editor", "grille", "grid", PROP_INT, &s.editor.Grid},
        // The grid colour is kept as three bytes, so a handler stores the ParseValue colour.
        {"editor", "couleurgrille", "gridcolor", PROP_HANDLER, any},
        {"editor", "alphagrille", "alphagrid", PROP_INT, &s.editor.AlphaGrid},
        {"editor", "masquezero", "zeromask", PROP_INT, &s.editor.zeromask},
        {"editor", "timing", "timing", PROP_INT, &s.editor.Timing},
        {"editor", "zoom", "zoom", PROP_HANDLER, any},

        {"folders", "cartes", "maps", PROP_STRING, &slots[TYPE_MAP]},
        {"folders", "mosaiques", "tilesets", PROP_STRING, &slots[TYPE_TILESET]},
        {"folders", "bitmaps", "bitmaps", PROP_STRING, &slots[TYPE_BITMAP]},
        {"folders", "palettes", "palettes", PROP_STRING, &slots[TYPE_PALETTE]},
        {"folders", "listes", "lists", PROP_STRING, &slots[TYPE_LIST]},
        {"folders", "dossier", "folder", PROP_ARRAY, any},

        {"bits", "masquezero", "zeromask", PROP_INT, &s.bits.zeromask},
        {"bits", "affiche", "show", PROP_HANDLER, any},
        {"bits", "textebit", "bittext", PROP_HANDLER, any},
        {"bits", "bitactif", "bitenabled", PROP_HANDLER, any},
        {"bits", "deplace", "move", PROP_HANDLER, any},
        {"specimen", "affiche", "show", PROP_HANDLER, any},
        {"specimen", "ajoutemap", "addmap", PROP_HANDLER, any},
        {"specimen", "deplace", "move", PROP_HANDLER, any},

        {"list", "reinitparams", "resetparams", PROP_HANDLER, any},
        {"list", "ajparam", "addparam", PROP_HANDLER, any},

        {"gba", "palettemask", "palettemask", PROP_HANDLER, any},
        {"gba", "mirrormask", "mirrormask", PROP_HANDLER, any},
        {"gba", "align", "align", PROP_HANDLER, any},
    };
    for (const Name& n : names) {
        // Names the row in a failure message, for example "maps transparence/transparency".
        // Top-level rows start with the space, their object being empty.
        const std::string where = std::string(n.object) + " " + n.french + "/" + n.english;
        const ScriptProperty* french = Find(n.object, n.french);
        const ScriptProperty* english = Find(n.object, n.english);
        // Both pointers are read just below, so a missing name ends the whole test here and later
        // rows go unchecked. The EXPECT checks further down let the loop go on.
        ASSERT_NE(french, nullptr) << where;
        ASSERT_NE(english, nullptr) << where;
        EXPECT_EQ(french->kind, n.kind) << where;
        EXPECT_EQ(english->kind, n.kind) << where;
        // Two entries without a target would compare equal on the next line, so an empty one is
        // ruled out first. This matters most for rows that expect no particular target.
        EXPECT_FALSE(std::holds_alternative<std::monostate>(french->target)) << where;
        // Variants are equal when they hold the same alternative and the same value: the same
        // variable, object or other target, not merely the same kind.
        EXPECT_EQ(french->target, english->target) << where;
        if (!std::holds_alternative<std::monostate>(n.target)) {
            // Checking the French entry is enough, as the line above already compares it with the
            // English one.
            EXPECT_EQ(french->target, n.target) << where;
        }
    }

    // Several names share one target across objects.
    EXPECT_EQ(Find("", "effects")->target, Find("convert", "lighting")->target);
    // The results are read without a null check: each of these names has a row above, and a
    // missing one would already have ended the test.
    EXPECT_EQ(Find("", "deffolder")->target, Find("folders", "folder")->target);
    EXPECT_EQ(Find("system", "directory")->target, Find("", "directory")->target);
}
