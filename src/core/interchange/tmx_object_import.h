// Object layers of a TMX map as object lists: one record per object at its position (a tile
// object, which the editor places by its bottom-left corner, by its top-left one), its type the
// object's type (a whole number; empty is 0), and each custom property stored into the
// parameter of that name (full or display name) of a parameter model. The model is the one the
// layer names in its "model" property, else the current model, else the first that has every
// property the objects carry; parameters an object does not carry take their defaults.
#pragma once

#include <optional>
#include <string>

#include "formats/object_list.h"
#include "interchange/tmx_document.h"

// The list (records, count, model, the format's record type), or nothing with `error` naming
// the object and the property that no model has, or the value that does not fit. The list's
// tile size is the format its file is written in.
std::optional<ObjectList> ObjectListOfLayer(const TmxObjectLayer& layer, std::string& error);
