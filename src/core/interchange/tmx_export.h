// Writing a TMX map, its TSX tilesets and their PNG images from a TmxExportSource.
//
// Each tile layer's entries become gids: the console's mirror bits become the format's
// horizontal and vertical flip flags, and the rest of the entry (tile number and palette bank)
// names a tile of the layer's TSX tileset. A TSX tile is one (tile number, bank) pair: the
// tileset image holds each pair the layers use, and every other tile of the project tileset
// once (in bank 0), in the order of tile number then bank, 16 tiles a row, drawn as the console
// shows them (colour 0 transparent). Each TSX tile carries its pair as the integer properties
// "tile" and "bank", and the tileset names its project tileset in the property "tileset", so a
// map imported back gets the same entries even where identical tiles were kept apart. Object
// layers hold one rectangle object per record (its x and y, the list's tile size, its type as
// the object's type) with the parameters of the list's model as typed properties ("int" for an
// Integer parameter, "string" for a Raw one, by their full names).
//
// Files, beside the TMX: with one tileset STEM.tsx and STEM.tiles.png, with several
// STEM-NAME.tsx and STEM-NAME.tiles.png (NAME the tileset element's).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interchange/tmx_document.h"
#include "interchange/tmx_export_source.h"

struct TmxExportFile {
    std::string path;
    std::string bytes;
};

// The document and files of an export, the TMX first; nothing with `error` saying why (layers of
// different tile sizes, nothing to export, an image that could not be encoded).
std::optional<std::vector<TmxExportFile>> BuildTmxExport(const TmxExportSource& source,
                                                         const std::string& tmxPath,
                                                         std::string& error);

// Builds and writes the files together (all or none); a file that is the data file or the source
// image of a project element is never replaced. Says what went wrong in a box; false then.
bool WriteTmxExport(const TmxExportSource& source, const std::string& tmxPath);

// The TMX path as the person gave it, with ".tmx" added when it has no extension.
std::string TmxPathOf(const std::string& path);
