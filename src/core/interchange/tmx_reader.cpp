/*
 * Reads TMX and TSX text into the map structures, refusing sizes beyond the limits on the way.
 * ReadTmx parses the XML, then takes the map size, properties, tilesets and layers in turn, with
 * LayerWalk gathering the layers while groups are walked recursively. Tile layers first arrive as
 * chunks; once the covered area is known they are laid into full grids, and objects are shifted by
 * the same origin. The first failure sets the error text and ends the read without a result.
 */
#include "interchange/tmx_reader.h"

#include <algorithm>
#include <limits>

#include "interchange/tmx_layer_reader.h"
#include "interchange/tmx_limits.h"
#include "interchange/tmx_tileset_reader.h"
#include "interchange/tmx_xml_values.h"

namespace {
// what is the word for the file in the messages. The size is tested before parsing, because the
// XML tree takes memory of its own on top of the bytes.
std::optional<pugi::xml_document> ParseXml(std::string_view bytes, const char* what,
                                           std::string& error) {
    if (bytes.size() > kTmxMaxFileBytes) {
        error = std::string("the ") + what + " file is larger than " +
                std::to_string(kTmxMaxFileBytes >> 20) + " MiB";
        return std::nullopt;
    }
    pugi::xml_document document;
    // No entity of the document type is expanded: pugixml knows only the predefined ones.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!parsed) {
        error = std::string("the ") + what + " file is no valid XML (" + parsed.description() +
                " at byte " + std::to_string(parsed.offset) + ")";
        return std::nullopt;
    }
    return document;
}

// Appends one tileset to the map, either from the TSX file its source attribute names or from the
// element itself.
bool ReadMapTileset(const pugi::xml_node& node, const std::string& folder,
                    const TmxFileReader& readFile, TmxMap& map, std::string& error) {
    if (map.tilesets.size() == kTmxMaxTilesets) {
        error = "the map has more than " + std::to_string(kTmxMaxTilesets) + " tilesets";
        return false;
    }
    std::optional<uint32_t> firstGid = UnsignedAttribute(node, "firstgid", 0);
    // A missing firstgid reads as 0 and is refused, as 0 stands for an empty cell. The upper bound
    // keeps the number clear of the bits that a cell's gid uses as flags.
    if (!firstGid || *firstGid < 1 || *firstGid > ~kGidFlagBits) {
        error = "a tileset of the map has no valid firstgid";
        return false;
    }
    std::optional<TmxTileset> tileset;
    const std::string source = node.attribute("source").value();
    if (!source.empty()) {
        const std::string path = ResolveTmxPath(folder, source);
        // An empty readFile gives no bytes, so a map with external tilesets fails with a message
        // instead of calling an empty function.
        std::optional<std::string> bytes = readFile ? readFile(path) : std::nullopt;
        if (!bytes) {
            error = "the tileset file " + path + " cannot be read";
            return false;
        }
        std::string why;
        // Paths inside a TSX file are relative to that file, not to the map, so its own folder is
        // handed on. With the map in "maps" and the source "../tiles/a.tsx" that folder is
        // "maps/../tiles".
        tileset = ReadTsx(*bytes, FolderOfPath(path), why);
        if (!tileset) {
            error = "the tileset file " + path + ": " + why;
            return false;
        }
        // Keeps the path as the map wrote it, not the resolved one.
        tileset->source = source;
    } else {
        tileset = ReadTilesetElement(node, folder, error);
        if (!tileset) {
            return false;
        }
    }
    // Set for both kinds of tileset, since firstgid belongs to the map's element and ReadTsx does
    // not fill it.
    tileset->firstGid = *firstGid;
    map.tilesets.push_back(std::move(*tileset));
    return true;
}

// What the recursive walk shares. width, height and infinite must be set before it starts;
// decodedCells is one running total handed to each ReadTileLayer call, so it counts across layers
// and not for each alone.
struct LayerWalk {
    int32_t width = 0, height = 0;
    bool infinite = false;
    int64_t decodedCells = 0;
    std::vector<TmxReadLayer> tileLayers;
    std::vector<TmxObjectLayer> objectLayers;
};

// Flattens the groups: layers are appended in document order, tile and object layers to separate
// lists, so their order relative to each other is not kept. Returns false with error set at the
// first layer that fails.
bool WalkLayers(const pugi::xml_node& parent, const TmxInherited& inherited, int depth,
                LayerWalk& walk, std::string& error) {
    for (const pugi::xml_node& node : parent.children()) {
        const std::string kind = node.name();
        if (kind != "layer" && kind != "objectgroup" && kind != "group") {
            continue;
        }
        // Tile and object layers count together, and the test runs before the next one is read.
        // Groups are not counted themselves, but one that follows the last allowed layer is
        // refused too.
        if (walk.tileLayers.size() + walk.objectLayers.size() >= kTmxMaxLayers) {
            error = "the map has more than " + std::to_string(kTmxMaxLayers) + " layers";
            return false;
        }
        if (kind == "layer") {
            std::optional<TmxReadLayer> layer = ReadTileLayer(
                node, inherited, walk.width, walk.height, walk.infinite, walk.decodedCells, error);
            if (!layer) {
                return false;
            }
            walk.tileLayers.push_back(std::move(*layer));
        } else if (kind == "objectgroup") {
            std::optional<TmxObjectLayer> layer = ReadObjectLayer(node, inherited, error);
            if (!layer) {
                return false;
            }
            walk.objectLayers.push_back(std::move(*layer));
        } else {
            TmxInherited combined;
            // The map's own children have depth 0, so 16 nested groups are read and a seventeenth
            // is refused. This also bounds the recursion.
            if (depth >= kTmxMaxGroupDepth) {
                error = "the map nests groups of layers more than " +
                        std::to_string(kTmxMaxGroupDepth) + " deep";
                return false;
            }
            // combined joins the group's attributes with those it inherited and is passed down, so
            // nested groups add up. The siblings that follow still use inherited.
            if (!ReadLayerAttributes(node, inherited, combined, error) ||
                !WalkLayers(node, combined, depth + 1, walk, error)) {
                return false;
            }
        }
    }
    return true;
}

// The area every chunk of every layer covers, in cells; the map's own size for a finite map.
bool CoveredArea(const LayerWalk& walk, int64_t& left, int64_t& top, int64_t& width,
                 int64_t& height, std::string& error) {
    // The extremes start inverted so that the first chunk replaces them; if right is still below
    // left afterwards, there was no chunk. 64-bit values keep a chunk near the int32_t limit from
    // overflowing when its width is added.
    int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
    left = top = std::numeric_limits<int64_t>::max();
    for (const TmxReadLayer& layer : walk.tileLayers) {
        for (const TmxChunk& chunk : layer.chunks) {
            left = std::min<int64_t>(left, chunk.x);
            top = std::min<int64_t>(top, chunk.y);
            right = std::max<int64_t>(right, int64_t(chunk.x) + chunk.width);
            bottom = std::max<int64_t>(bottom, int64_t(chunk.y) + chunk.height);
        }
    }
    if (right < left) {
        left = top = 0;
        width = height = 1;  // an infinite map with nothing drawn: one empty cell
        return true;
    }
    // Chunks 16 cells wide at x -16 and x 16 give left -16 and right 32, so the width is 48, with
    // the gap between them included.
    width = right - left;
    height = bottom - top;
    // The sides are tested first, so the product is only formed from values up to 65536 and cannot
    // overflow.
    if (width > kTmxMaxSide || height > kTmxMaxSide || width * height > kTmxMaxCells) {
        error = "the chunks of the infinite map cover " + std::to_string(width) + " x " +
                std::to_string(height) + " cells, more than this program reads";
        return false;
    }
    return true;
}

// Builds the full grid of one layer, with (left, top) as its first cell. Cells that no chunk
// covers stay 0, which is empty. The layer is moved out of read, so read.layer must not be used
// afterwards.
TmxTileLayer LayChunks(TmxReadLayer& read, int64_t left, int64_t top, int32_t width,
                       int32_t height) {
    TmxTileLayer layer = std::move(read.layer);
    layer.gids.assign(static_cast<size_t>(width) * height, 0);
    for (const TmxChunk& chunk : read.chunks) {
        for (int32_t row = 0; row < chunk.height; ++row) {
            const int64_t y = chunk.y + row - top;
            for (int32_t column = 0; column < chunk.width; ++column) {
                const int64_t x = chunk.x + column - left;
                // Cells outside the grid are dropped, so a chunk reaching past the map cannot
                // write outside gids. With left -16, column 3 of a chunk at x -16 lands in x 3.
                // Where chunks overlap the later one wins, even with empty cells.
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    layer.gids[static_cast<size_t>(y * width + x)] =
                        chunk.gids[static_cast<size_t>(row) * chunk.width + column];
                }
            }
        }
    }
    return layer;
}

// Reads the size attributes and leaves map unchanged on failure. A missing orientation is taken as
// orthogonal, and a missing tile size reads as 0 and is refused.
bool ReadMapSize(const pugi::xml_node& root, TmxMap& map, bool& infinite, std::string& error) {
    const std::string orientation = root.attribute("orientation").value();
    if (!orientation.empty() && orientation != "orthogonal") {
        error = "the map is " + orientation + "; only orthogonal maps are read";
        return false;
    }
    std::optional<int32_t> width = IntAttribute(root, "width", 0);
    std::optional<int32_t> height = IntAttribute(root, "height", 0);
    std::optional<int32_t> tileWidth = IntAttribute(root, "tilewidth", 0);
    std::optional<int32_t> tileHeight = IntAttribute(root, "tileheight", 0);
    std::optional<bool> isInfinite = BoolAttribute(root, "infinite", false);
    if (!width || !height || !tileWidth || !tileHeight || !isInfinite || *tileWidth < 1 ||
        *tileHeight < 1 || *tileWidth > kTmxMaxTileSide || *tileHeight > kTmxMaxTileSide) {
        error = "the map has no valid size or tile size";
        return false;
    }
    infinite = *isInfinite;
    // The declared size of an infinite map is not tested here, because the area of its chunks
    // replaces it later and CoveredArea applies the limits to that.
    if (!infinite && (*width < 1 || *height < 1 || *width > kTmxMaxSide || *height > kTmxMaxSide ||
                      int64_t(*width) * *height > kTmxMaxCells)) {
        error = "the map's size " + std::to_string(*width) + " x " + std::to_string(*height) +
                " is not between 1 x 1 and " + std::to_string(kTmxMaxCells) + " cells";
        return false;
    }
    map.width = *width;
    map.height = *height;
    map.tileWidth = *tileWidth;
    map.tileHeight = *tileHeight;
    return true;
}
}  // namespace

// "maps/town.tmx" gives "maps"; a bare file name gives an empty folder, which ResolveTmxPath takes
// as nothing to prepend.
std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Backslashes become "/" first, so that paths written on Windows work and the test for a leading
// "/" sees them. Steps such as ".." are kept as written.
std::string ResolveTmxPath(const std::string& folder, const std::string& path) {
    std::string written = path;
    std::replace(written.begin(), written.end(), '\\', '/');
    if (written.starts_with('/') || folder.empty()) {
        return written;
    }
    return folder + "/" + written;
}

// folder is the TSX file's own folder. The tileset comes back without its firstGid, which only a
// map can give.
std::optional<TmxTileset> ReadTsx(std::string_view bytes, const std::string& folder,
                                  std::string& error) {
    std::optional<pugi::xml_document> document = ParseXml(bytes, "tileset", error);
    if (!document) {
        return std::nullopt;
    }
    // A node is only a handle into document, so document has to live until the element has been
    // read.
    const pugi::xml_node root = document->child("tileset");
    if (!root) {
        error = "the file holds no <tileset>";
        return std::nullopt;
    }
    return ReadTilesetElement(root, folder, error);
}

std::optional<TmxMap> ReadTmx(std::string_view bytes, const std::string& folder,
                              const TmxFileReader& readFile, std::string& error) {
    std::optional<pugi::xml_document> document = ParseXml(bytes, "map", error);
    if (!document) {
        return std::nullopt;
    }
    const pugi::xml_node root = document->child("map");
    if (!root) {
        error = "the file holds no <map>";
        return std::nullopt;
    }
    TmxMap map;
    LayerWalk walk;
    // Comes first because the layer walk needs the map's size and whether it is infinite.
    if (!ReadMapSize(root, map, walk.infinite, error)) {
        return std::nullopt;
    }
    std::optional<TmxProperties> properties = ReadProperties(root, error);
    if (!properties) {
        return std::nullopt;
    }
    map.properties = std::move(*properties);
    for (const pugi::xml_node& tileset : root.children("tileset")) {
        if (!ReadMapTileset(tileset, folder, readFile, map, error)) {
            return std::nullopt;
        }
    }
    // A map may list its tilesets in any order. They are sorted before anything refers to them by
    // index, and equal firstGid values keep the file's order.
    std::stable_sort(
        map.tilesets.begin(), map.tilesets.end(),
        [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
    walk.width = map.width;
    walk.height = map.height;
    if (!WalkLayers(root, TmxInherited{}, 0, walk, error)) {
        return std::nullopt;
    }
    // A finite map keeps origin 0 and its declared size. For an infinite one CoveredArea replaces
    // these four values, and only then can the grids be made.
    int64_t left = 0, top = 0, width = map.width, height = map.height;
    if (walk.infinite && !CoveredArea(walk, left, top, width, height, error)) {
        return std::nullopt;
    }
    map.width = static_cast<int32_t>(width);
    map.height = static_cast<int32_t>(height);
    for (TmxReadLayer& layer : walk.tileLayers) {
        // All layers are laid with the same origin and size, so one cell index means the same
        // place in each of them.
        map.tileLayers.push_back(LayChunks(layer, left, top, map.width, map.height));
    }
    // Objects of an infinite map are placed from its origin, which the laid chunks moved.
    for (TmxObjectLayer& layer : walk.objectLayers) {
        for (TmxObject& object : layer.objects) {
            // left and top are in cells and objects in pixels, so the tile size converts them:
            // with left -16 and tiles 16 wide, x grows by 256. On a finite map the shift is 0.
            object.x -= double(left) * map.tileWidth;
            object.y -= double(top) * map.tileHeight;
        }
        map.objectLayers.push_back(std::move(layer));
    }
    return map;
}
