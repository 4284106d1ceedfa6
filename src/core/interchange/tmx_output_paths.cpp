/*
 * Makes the names of the files written beside a TMX file and tells whether a path already belongs
 * to a project element. Names are built from the TMX file's stem and, with several tilesets, a
 * cleaned and unique part for each one. The ownership check compares normalised paths, so
 * different spellings of one file are recognised.
 */
#include "interchange/tmx_output_paths.h"

#include <filesystem>
#include <set>

#include "base/file_io.h"
#include "interchange/tmx_export_source.h"
#include "project/elements.h"

namespace {
// weakly_canonical resolves links and dots in the part of the path that exists and accepts a
// missing rest, so a file still to be written can be compared too. If the file system reports an
// error, the path is only tidied as text.
std::filesystem::path Normalised(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(ResolvePath(path), error);
    if (error) {
        return std::filesystem::path(path).lexically_normal();
    }
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

std::string TypeWord(ElementType type) {
    const char* word = TypeNameEnglish(type);
    return word != nullptr && *word != '\0' ? word : "element";
}
}  // namespace

// "maps/hero.v2.tmx" gives "hero", and a name that starts with a dot gives an empty stem. Only "/"
// separates folders here.
std::string StemOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

std::string ElementNameOfTsx(const std::string& tsxName) {
    return StemOfPath(tsxName);
}

std::string FileNamePart(const std::string& text) {
    std::string part;
    for (unsigned char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-';
        // Works byte by byte, so a character of several bytes becomes several underscores. "forest
        // 1.a" gives "forest_1_a".
        part.push_back(kept ? char(c) : '_');
    }
    return part.empty() ? "_" : part;
}

// The names come in the order of source.tilesets, so the two lists can be walked together by
// index.
std::vector<TilesetFileNames> ExportTilesetNames(const TmxExportSource& source,
                                                 const std::string& tmxPath) {
    const std::string stem = StemOfPath(tmxPath);
    std::vector<TilesetFileNames> names;
    if (source.tilesets.size() == 1) {
        names.push_back({stem + ".tsx", stem + ".tiles.png"});
        return names;
    }
    std::set<std::string> taken;
    for (const ProjectTileset& tileset : source.tilesets) {
        std::string part = FileNamePart(tileset.elementName.empty() ? StemOfPath(tileset.file)
                                                                    : tileset.elementName);
        std::string base = stem + "-" + part;
        // Two tilesets called "hero" exported to town.tmx give "town-hero" and "town-hero-2". The
        // loop goes on until the name is free, as a tileset may itself be called "hero-2".
        for (int n = 2; taken.contains(base); ++n) {
            base = stem + "-" + part + "-" + std::to_string(n);
        }
        taken.insert(base);
        names.push_back({base + ".tsx", base + ".tiles.png"});
    }
    return names;
}

// An empty path names no file, so elements without a source do not match each other or an empty
// argument.
bool SameFile(const std::string& a, const std::string& b) {
    return !a.empty() && !b.empty() && Normalised(a) == Normalised(b);
}

std::optional<std::string> ElementUsingFile(const std::string& path, const Element* self) {
    for (int i = 0; i < Project.count(); ++i) {
        const Element& record = Project[i];
        // self is matched by type and name and not by address, so a copy of the record works as
        // well.
        if (record.IsFolder() ||
            (self != nullptr && record.Type() == self->Type() && record.name == self->name)) {
            continue;
        }
        if (SameFile(record.file, path)) {
            return "the data file of the " + TypeWord(record.Type()) + " " + record.name;
        }
        if (SameFile(record.base, path)) {
            return "the source of the " + TypeWord(record.Type()) + " " + record.name;
        }
    }
    return std::nullopt;
}
