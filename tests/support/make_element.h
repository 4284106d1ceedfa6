// Builds the element table entries the element file tests load and save.
#pragma once

#include <string>

#include "formats/element_format.h"
#include "project/elements.h"

inline Element MakeElement(ElementType type, const std::string& name, const std::string& file,
                           const std::string& base = "") {
    Element e;
    e.name = name;
    e.file = file;
    e.base = base;
    e.flags = type;
    return e;
}

// The element format of a colour mode, with the tile size and map type given.
inline ElementFormat FormatOf(int colourMode, int tileWidth = 8, int tileHeight = 8,
                              int mapType = MAP_TYPE_16) {
    ElementFormat format;
    format.colourMode = colourMode;
    format.tileWidth = tileWidth;
    format.tileHeight = tileHeight;
    format.mapType = mapType;
    return format;
}
