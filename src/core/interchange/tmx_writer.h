// The XML text of a TMX map and of a TSX tileset, in the form the map editor itself writes
// (version 1.8 of the format): tile layers in CSV, tilesets with a source in their own TSX
// files, custom properties with their types. Texts are given as the engine holds them
// (Windows-1252) and written as UTF-8.
#pragma once

#include <string>

#include "interchange/tmx_document.h"

// Tilesets with a `source` are written as references to their TSX files; the others embedded.
std::string WriteTmxText(const TmxMap& map);
std::string WriteTsxText(const TmxTileset& tileset);
