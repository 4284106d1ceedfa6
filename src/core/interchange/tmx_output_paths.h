// The names of the files an export or import writes beside the TMX file, and the check that
// none of them is a file the project already holds for another purpose.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TmxExportSource;

struct TilesetFileNames {
    std::string tsx;  // file names, in the TMX file's folder
    std::string image;
};

// STEM.tsx and STEM.tiles.png for a single tileset; STEM-NAME.tsx and STEM-NAME.tiles.png for
// several (NAME the tileset element's name, or its file's; made unique).
std::vector<TilesetFileNames> ExportTilesetNames(const TmxExportSource& source,
                                                 const std::string& tmxPath);

// The file name without folders and without everything from its first ".".
std::string StemOfPath(const std::string& path);
// The tileset's name a TSX file name gives when no element names it.
std::string ElementNameOfTsx(const std::string& tsxName);
// Characters that a file name of the project should not hold (other than letters, digits, "_"
// and "-") become "_".
std::string FileNamePart(const std::string& text);

struct Element;
// What path is to the project ("the data file of the map hero", "the source of the tileset
// hero"), when it is an element's data file or source file; nothing otherwise. The record of
// `self`'s type and name, when given, does not count: it is the one being written.
std::optional<std::string> ElementUsingFile(const std::string& path, const Element* self = nullptr);
// Whether two paths (relative to the project folder or absolute) name the same file.
bool SameFile(const std::string& a, const std::string& b);
