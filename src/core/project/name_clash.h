// Renames onto a name that another record already has are refused, and the person is told,
// instead of the record silently getting another name ("stop3" becoming "stop6") or two folders
// sharing one name (which would merge their contents).
#pragma once

#include <string>

#include "base/element.h"

// True, after saying so ("Error"), when a record other than `index` of that type (type bits)
// is named `name`.
bool RefuseTakenElementName(int index, ElementType type, const std::string& name);
// True, after the folder name clash message, when a folder record other than `index` is named
// `name`.
bool RefuseTakenFolderName(int index, const std::string& name);
