// The tileset a map file names, read without loading the map: for finding which maps of a
// project use a tileset.
#pragma once

#include <optional>
#include <string>

// The %link% of the map file's declaration (the tileset's file name as the map writer wrote
// it), read through the format its extension selects. Says nothing and leaves the engine as it
// was (the current format, the placeholders, the tile size settings): a file that cannot be read
// or whose declaration does not match gives nothing.
std::optional<std::string> ReadMapLink(const std::string& mapFile);
