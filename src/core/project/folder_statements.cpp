/*
 * Ties script identifiers to the default folder texts in Elements. One object names the slots by
 * element type and one array addresses the same slots by number; both point straight at the
 * storage, so there is no copy to keep in step. The object carries the array as a property too,
 * and both are registered under French and English names.
 */
#include "project/folder_statements.h"

#include "project/elements.h"
#include "script/script_identifiers.h"

namespace {
// Accented keywords are accepted in Windows-1252 and in UTF-8, as people type them on Linux.
const char kDossierDef1252[] =
    "dossierd\xE9"
    "f";
// The literal is split before "f" because f is a hex digit: written together, \xA9f would be read
// as one escape.
const char kDossierDefUtf8[] =
    "dossierd\xC3\xA9"
    "f";
}  // namespace

void RegisterFolderStatements() {
    // The static objects below keep this address from the first call on, so the texts must not
    // move in memory afterwards.
    std::string* slots = Elements.DefFolder.data();
    // Slot t is the default folder of element type t; deffolder[n] addresses slot n - 1.
    static ScriptArray defFolder{kDefFolderSlots, PROP_STRING, slots};
    // Pairs such as "cartes" and "maps" point at one slot, so a change through either name shows
    // in both.
    static ScriptObject folders{"folders",
                                {
                                    StringProperty("cartes", &slots[TYPE_MAP]),
                                    StringProperty("mosaiques", &slots[TYPE_TILESET]),
                                    StringProperty("bitmaps", &slots[TYPE_BITMAP]),
                                    StringProperty("palettes", &slots[TYPE_PALETTE]),
                                    StringProperty("listes", &slots[TYPE_LIST]),
                                    ArrayProperty("dossier", &defFolder),
                                    StringProperty("maps", &slots[TYPE_MAP]),
                                    StringProperty("tilesets", &slots[TYPE_TILESET]),
                                    StringProperty("lists", &slots[TYPE_LIST]),
                                    ArrayProperty("folder", &defFolder),
                                }};
    for (const ScriptProperty& entry : {
             ObjectProperty("dossiers", &folders),
             ArrayProperty(kDossierDef1252, &defFolder),
             ArrayProperty(kDossierDefUtf8, &defFolder),
             ObjectProperty("folders", &folders),
             ArrayProperty("deffolder", &defFolder),
         }) {
        RegisterIdentifier(entry);
    }
}
