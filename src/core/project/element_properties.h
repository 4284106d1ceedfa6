// The rules of the "Element properties" dialog: what it shows for a record and what its OK does
// to the record and to the record's data file. The dialog itself only shows these texts and
// hands the edited ones back.
#pragma once

#include <string>
#include <vector>

// The dialog's fields. Folder and type are indices into the lists ElementPropertyFolders and
// ElementPropertyTypes give.
struct ElementPropertyFields {
    std::string file;
    std::string base;
    std::string name;
    int folder = 0;  // 0 "(None)", then the folder records in table order
    int type = 0;
};

// "(None)" followed by the names of the folder records in table order.
std::vector<std::string> ElementPropertyFolders();
// "map", "tileset", "bitmap", "bad", "palette", "list" (types 1, 3, 4, 5, 6, 7).
const std::vector<std::string>& ElementPropertyTypes();

// The fields for record `index`: its texts, its folder (or "(None)" when it lies in no folder
// record) and its type (types 0 and 2, which the list does not hold, show "map" and "tileset").
ElementPropertyFields OpenElementProperties(int index);
// "Properties of %s" with the record's name.
std::string ElementPropertiesCaption(int index);

// The "+" button's question; true when the person confirmed that the type may be changed.
bool ConfirmTypeChange();

// The save dialog's filter for the data file: every built-in element extension.
std::string ElementFileFilterPatterns();

enum class PropertiesOk {
    Applied,  // the changes are in the record; the dialog closes with 1
    Stay,     // Cancel in the delete question, or a file operation failed: nothing applied
};

// OK: a name (cut to 30 characters) that another element of the record's (new) type has is
// refused, saying so, and nothing is applied. Then a new data file name renames the old file
// (copies it when another record uses it) when no file has the new name, and the files of the
// elements that link to the renamed file are rewritten to name its new name (all of them, or
// nothing is applied); else the old file is offered to the trash. Then the base, the name, the
// folder and the type; a record whose name, folder or type changed gets a new tree item under
// its new parent and keeps its place in the table. A rename, copy or trash move that fails is
// reported ("Unable to ...", titled "Error") and nothing is applied.
PropertiesOk ApplyElementProperties(int index, const ElementPropertyFields& fields);
