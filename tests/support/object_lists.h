// Parameter models and list files for the tests of object lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/models.h"
#include "formats/object_list.h"

struct Element;

// Appends a model named `name` with `params` (through AddParam) to the model table and makes it
// current. Returns its index.
int AddCurrentModel(const std::string& name, const std::vector<ModelParam>& params);

// The list file of `element` read back through the platform's list loader; nothing when it
// does not load.
std::optional<ObjectList> ReadListFile(const Element& element);
