// A map of the Tiled map editor as this program reads and writes it: an orthogonal TMX map with
// its tilesets (embedded or TSX files), tile layers and object layers. The readers fill it from
// outside files after checking every size; the exporters fill it from the project and the writer
// turns it into XML text.
//
// Tile layers hold global tile ids (gids) as the format stores them: 0 is an empty cell, the low
// 28 bits name a tile of the tileset whose first gid is the largest at or below them, and the
// top bits are the flip flags below. Cells run row by row from the top-left corner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr uint32_t kGidFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kGidFlipVertical = 0x40000000u;
inline constexpr uint32_t kGidFlipDiagonal = 0x20000000u;
// Used by hexagonal maps only (a turn by 120 degrees); any orthogonal cell with it is refused.
inline constexpr uint32_t kGidRotateHexagonal = 0x10000000u;
inline constexpr uint32_t kGidFlagBits =
    kGidFlipHorizontal | kGidFlipVertical | kGidFlipDiagonal | kGidRotateHexagonal;

// A custom property: its type is the format's word ("string", "int", "float", "bool", "color",
// "file", "object", "class"); the value is its text.
struct TmxProperty {
    std::string name;
    std::string type = "string";
    std::string value;
    bool operator==(const TmxProperty&) const = default;
};
using TmxProperties = std::vector<TmxProperty>;

// The property of that name, or null.
const TmxProperty* FindProperty(const TmxProperties& properties, const std::string& name);

// A tile of a tileset that carries something: its properties.
struct TmxTile {
    int32_t id = 0;
    TmxProperties properties;
    bool operator==(const TmxTile&) const = default;
};

struct TmxTileset {
    uint32_t firstGid = 1;
    // The TSX file named by the map (as written in it), empty for a tileset embedded in the map.
    std::string source;
    std::string name;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t tileCount = 0, columns = 0;
    int32_t spacing = 0, margin = 0;
    // The tileset image: the path as written, and resolved against the folder of the file that
    // names it (the TSX, or the map for an embedded tileset).
    std::string imageSource;
    std::string imagePath;
    int32_t imageWidth = 0, imageHeight = 0;
    // The colour that the image shows as transparent (0xRRGGBB), when it names one.
    std::optional<uint32_t> transparentColour;
    // Tiles with images of their own (an image collection) instead of one image for all.
    bool collection = false;
    TmxProperties properties;
    std::vector<TmxTile> tiles;  // in increasing id order
    bool operator==(const TmxTileset&) const = default;

    // The properties of tile `id`, or null when it carries none.
    const TmxProperties* TileProperties(int32_t id) const;
};

struct TmxTileLayer {
    int32_t id = 0;
    std::string name;
    bool visible = true;
    double opacity = 1.0;
    double parallaxX = 1.0, parallaxY = 1.0;
    double offsetX = 0.0, offsetY = 0.0;
    TmxProperties properties;
    std::vector<uint32_t> gids;  // the map's width x height cells
    bool operator==(const TmxTileLayer&) const = default;
};

struct TmxObject {
    int32_t id = 0;
    std::string name;
    std::string type;  // "type" (the class in later versions of the editor)
    double x = 0, y = 0, width = 0, height = 0;
    uint32_t gid = 0;  // a tile object's tile, 0 for a shape
    TmxProperties properties;
    bool operator==(const TmxObject&) const = default;
};

struct TmxObjectLayer {
    int32_t id = 0;
    std::string name;
    bool visible = true;
    double parallaxX = 1.0, parallaxY = 1.0;
    double offsetX = 0.0, offsetY = 0.0;
    TmxProperties properties;
    std::vector<TmxObject> objects;
    bool operator==(const TmxObjectLayer&) const = default;
};

struct TmxMap {
    int32_t width = 0, height = 0;  // cells
    int32_t tileWidth = 8, tileHeight = 8;
    TmxProperties properties;
    std::vector<TmxTileset> tilesets;  // in increasing firstGid order
    std::vector<TmxTileLayer> tileLayers;
    std::vector<TmxObjectLayer> objectLayers;
    bool operator==(const TmxMap&) const = default;
};

// The tileset that gid (flags removed) names and the tile's id in it; nothing for gid 0 or a gid
// below every tileset's first gid or past its tile count.
struct TmxTileRef {
    int tileset = -1;
    int32_t id = 0;
};
std::optional<TmxTileRef> ResolveGid(const TmxMap& map, uint32_t gid);
