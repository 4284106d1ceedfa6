// Builds the element table entries the element file tests load and save.
#pragma once

#include <string>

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
