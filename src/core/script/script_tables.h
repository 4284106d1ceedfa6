// The fixed top-level identifier table (commands and objects of the language itself). Lookup
// goes through LookupIdentifier (script_identifiers.h); this is its first half.
#pragma once

#include <vector>

#include "script/script_identifiers.h"

const std::vector<ScriptProperty>& TopLevelTable();
