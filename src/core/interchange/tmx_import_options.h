// The options of a TMX import: the conversion command's tokens that apply when the map's tiles
// are converted into a new tileset ("+16c col=64 +flip"), util=NAME to take the tiles from the
// existing tileset NAME instead (each tile image matched to one of its tiles), and mapmode= for
// the layout of the written maps. The tokens that name the conversion's own files and sizes are
// the import's to choose (src=, dst=, map=...): they are refused.
#pragma once

#include <optional>
#include <string>

struct TmxImportOptions {
    std::string conversionTokens;  // passed on to the conversion, in their order
    std::string existingTileset;   // util=NAME
    std::optional<int> mapType;    // mapmode= (MAP_TYPE_*)
    bool mirrorBitsOff = false;    // mirrormask=0 was given
    bool converts = false;         // a token other than util= and mapmode= was given
};

// The options, or nothing with `error` naming the token that cannot be used.
std::optional<TmxImportOptions> ReadTmxImportOptions(const std::string& text, std::string& error);
