// Parameter models and list files for the tests of object lists.
#pragma once

#include <cstdint>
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

// An object of a list: its position in pixels and its block.
struct PlacedObject {
    int32_t x, y, type;
};

// Writes the list "enemies" (enemies.lst.c: room for 8 objects of 16 x 16 pixels, their blocks
// from the tileset in `tilesetFile`) holding `objects`, and appends it to the project. Its index
// in the project, or -1 after a test failure.
int AddEnemiesList(const std::string& tilesetFile, const std::vector<PlacedObject>& objects);
