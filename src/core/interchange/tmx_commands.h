// The TMX exchange as the person reaches it: the script statements tmx.export and tmx.import
// (registered by tmx_statements.cpp), the element's popup menu, the editor's popup menu and the
// File menu of the desktop. Each says what went wrong in a box and returns false then.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Exports the named map elements (tile layers) and object list elements (object layers) into
// one TMX file; a name that is no map or list is refused.
bool ExportElementsAsTmx(const std::vector<std::string>& names, const std::string& tmxPath);

// The element's popup menu: asks for the TMX file (the save dialog, starting at the element's
// name), then exports the element and says so in a notice. False when cancelled or failed.
bool ExportElementWithDialog(int element);
// The editor's popup menu: the same with every open plane.
bool ExportEditorPlanesWithDialog();
// The File menu: the TMX file to import (the open dialog), relative to the project's folder
// where it lies inside it; nothing when cancelled. ImportTmx (tmx_import.h) then imports it.
std::optional<std::string> AskTmxToImport();
