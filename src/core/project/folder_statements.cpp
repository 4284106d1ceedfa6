// The script statements of the default folders: the `folders` object with one text per element
// type, and the `deffolder` array that addresses the same slots by number.
#include "project/elements.h"
#include "script/script_identifiers.h"

namespace {
// Accented keywords are accepted in Windows-1252 and in UTF-8, as people type them on Linux.
const char kDossierDef1252[] =
    "dossierd\xE9"
    "f";
const char kDossierDefUtf8[] =
    "dossierd\xC3\xA9"
    "f";

std::string* Slots() {  // Elements is constant-initialised: its slots exist before any file loads
    return Elements.DefFolder.data();
}

// Slot t is the default folder of element type t; deffolder[n] addresses slot n - 1.
ScriptArray defFolder{kDefFolderSlots, PROP_STRING, Slots()};

ScriptObject folders{"folders",
                     {
                         StringProperty("cartes", &Slots()[TYPE_CARTE]),
                         StringProperty("mosaiques", &Slots()[TYPE_MOSAIQUE]),
                         StringProperty("bitmaps", &Slots()[TYPE_BITMAP]),
                         StringProperty("palettes", &Slots()[TYPE_PALETTE]),
                         StringProperty("listes", &Slots()[TYPE_LISTE]),
                         ArrayProperty("dossier", &defFolder),
                         StringProperty("maps", &Slots()[TYPE_CARTE]),
                         StringProperty("tilesets", &Slots()[TYPE_MOSAIQUE]),
                         StringProperty("lists", &Slots()[TYPE_LISTE]),
                         ArrayProperty("folder", &defFolder),
                     }};

const ScriptRegistration kFolderStatements({
    ObjectProperty("dossiers", &folders),
    ArrayProperty(kDossierDef1252, &defFolder),
    ArrayProperty(kDossierDefUtf8, &defFolder),
    ObjectProperty("folders", &folders),
    ArrayProperty("deffolder", &defFolder),
});
}  // namespace
