// Reading TMX maps and TSX tilesets of the Tiled map editor. Both are outside input: every size
// is checked against tmx_limits.h before anything is allocated, compressed layers are inflated
// into buffers of the layer's size only, and external files are only read, through the reader
// the caller gives (paths resolved against the folder of the file that names them).
//
// What the reader takes: orthogonal maps; tile layers (also inside group layers, whose
// visibility, parallax and offset they inherit) in CSV, in XML <tile> elements, in base64
// plain, zlib or gzip; infinite maps, whose chunks are laid into one map covering them all
// (objects moved with them); tilesets embedded or in TSX files; object layers. What it refuses,
// with a message in `error`: another orientation, zstd or unknown compression, sizes past the
// limits, gids of tilesets that do not exist are left for the importer to name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interchange/tmx_document.h"

// The bytes of the file at path (as resolved), or nothing when it cannot be read.
using TmxFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// `folder` is the folder of the map file ("" for the current folder), against which the TSX
// and image paths are resolved.
std::optional<TmxMap> ReadTmx(std::string_view bytes, const std::string& folder,
                              const TmxFileReader& readFile, std::string& error);
std::optional<TmxTileset> ReadTsx(std::string_view bytes, const std::string& folder,
                                  std::string& error);

// A path written in a TMX or TSX file, taken relative to `folder` unless it is absolute.
std::string ResolveTmxPath(const std::string& folder, const std::string& path);
// The folder part of a path ("" when it has none).
std::string FolderOfPath(const std::string& path);
