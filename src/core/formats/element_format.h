// The format of an element file: everything besides the data that decides the bytes an element
// writer writes, and what a loader assumes where a file declares nothing. Every element handler
// takes one, so no setting or other global reaches into a file through it: the placeholders a
// template names (%tilex%, %name%, %user[n]%, %gfxmask%...) show the format being written. A
// loader gives back the format its file declares (element_reading.h), which the map editor keeps
// with each plane and hands back to the writer when it saves the plane.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Map types: the layout of a map's entries (an index into Platform::mapLayouts).
constexpr int MAP_TYPE_8 = 0;   // 8-bit entries (C type "char"), rotation maps
constexpr int MAP_TYPE_16 = 1;  // 16-bit text entries ("short")
constexpr int MAP_TYPE_32 = 2;  // 32-bit entries ("long")

// The user texts of a C file (%user[1]% to %user[8]%).
using UserTextBlock = std::array<std::string, 8>;

struct ElementFormat {
    int32_t colourMode = 0;         // index into the current platform's colour modes
    int32_t mapType = MAP_TYPE_16;  // a map's entry layout (MAP_TYPE_*)
    // The tile size (%tilex%, %tiley%) of a tileset, map or list, in pixels.
    int32_t tileWidth = 8, tileHeight = 8;
    // The C name (%name%); empty: the element's name made a C identifier (c_identifier.h).
    std::string cName;
    // The C name was already said about (or is not to be): the writer gives no warning for it.
    bool cNameChecked = false;
    // The texts %user[1]% to %user[8]% write; none: the current output format's.
    std::optional<UserTextBlock> userTexts;
    // A map's display tile mask (%gfxmask%) and reference tile number (%tilebase%).
    int32_t displayMask = -1;
    int32_t tileBase = 0;
};

// The format of the current colour mode and of the user's tile size (convert.tilex,
// convert.tiley): what a file is read in when the caller has no format of its own, and what
// a writer writes that has only the current settings to go by.
ElementFormat CurrentElementFormat();
