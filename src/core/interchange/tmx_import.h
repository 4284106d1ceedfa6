// Importing a TMX map of the Tiled map editor into the project: each tile layer becomes a map
// element and each object layer an object list, beside the TMX file.
//
// Names: a map with one tile layer gives the map STEM (STEM the TMX file's name without its
// extension), several give STEM-LAYER; object layers likewise give lists. A map or list of that
// name already in the project is replaced in its own file (so a map exported and imported again
// stays where it was); otherwise the files are FOLDER/NAME.map.c and FOLDER/NAME.lst.c.
//
// The cells point into one project tileset per map (tmx_tile_entries.h says where it comes from:
// the tileset the TSX names, an existing one given by util=, or the map's tiles converted with
// the conversion tokens into FOLDER/STEM.til.c and FOLDER/STEM.pal.c). gid 0 becomes entry 0,
// whose tile is empty when the tileset is converted. The lists are drawn with that tileset.
//
// Everything the file holds is checked before anything is written, and the maps and lists are
// written together; a converted tileset is written by the conversion, before them.
#pragma once

#include <string>

// `options` holds the conversion tokens (tmx_import_options.h). False after a box saying why.
bool ImportTmx(const std::string& path, const std::string& options);
