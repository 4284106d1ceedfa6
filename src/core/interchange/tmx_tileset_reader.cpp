/*
 * Builds a tileset from its XML element: the sizes first, then properties, image and tiles, and
 * last the tile count and columns, which are worked out from what came before. The name is set
 * before anything else because the error messages quote it. The first bad value ends the reading
 * and no tileset is returned. The image file itself is not opened; its size is taken from the
 * attributes.
 */
#include "interchange/tmx_tileset_reader.h"

#include <algorithm>

#include "interchange/tmx_limits.h"
#include "interchange/tmx_reader.h"
#include "interchange/tmx_xml_values.h"

namespace {
bool ReadImage(const pugi::xml_node& image, const std::string& folder, TmxTileset& tileset,
               std::string& error) {
    tileset.imageSource = image.attribute("source").value();
    if (tileset.imageSource.empty()) {
        error = "the image of the tileset \"" + tileset.name + "\" names no file";
        return false;
    }
    tileset.imagePath = ResolveTmxPath(folder, tileset.imageSource);
    std::optional<int32_t> width = IntAttribute(image, "width", 0);
    std::optional<int32_t> height = IntAttribute(image, "height", 0);
    // A size of 0 passes; such an image cannot limit the tile count later.
    if (!width || !height || *width < 0 || *height < 0) {
        error = "the image of the tileset \"" + tileset.name + "\" has no valid size";
        return false;
    }
    tileset.imageWidth = *width;
    tileset.imageHeight = *height;
    // Without the attribute the tileset gets no transparent colour here, but one that cannot be
    // parsed fails the whole tileset instead of being ignored.
    if (const pugi::xml_attribute trans = image.attribute("trans")) {
        tileset.transparentColour = ParseColourText(trans.value());
        if (!tileset.transparentColour) {
            error = "the transparent colour of the tileset \"" + tileset.name + "\" is no colour";
            return false;
        }
    }
    return true;
}

// Tiles whose image holds them: columns and rows of whole tiles inside the margin.
int64_t TilesInImage(const TmxTileset& tileset, int64_t& columns) {
    // Both steps are at least 1, because the caller checks the tile size and spacing first; the
    // divisions below rely on that. The product of columns and rows stays below 2^62 even for the
    // largest 32-bit image sizes, so it cannot overflow.
    const int64_t stepX = int64_t(tileset.tileWidth) + tileset.spacing;
    const int64_t stepY = int64_t(tileset.tileHeight) + tileset.spacing;
    columns = std::max<int64_t>(
        0, (tileset.imageWidth - 2 * int64_t(tileset.margin) + tileset.spacing) / stepX);
    const int64_t rows = std::max<int64_t>(
        0, (tileset.imageHeight - 2 * int64_t(tileset.margin) + tileset.spacing) / stepY);
    return columns * rows;
}

// Keeps only the tiles that have properties, in rising id order with one entry for each id,
// whatever their order in the element.
bool ReadTiles(const pugi::xml_node& node, TmxTileset& tileset, std::string& error) {
    for (const pugi::xml_node& tile : node.children("tile")) {
        std::optional<int32_t> id = IntAttribute(tile, "id", -1);
        if (!id || *id < 0 || *id >= kTmxMaxTileCount) {
            error = "a tile of the tileset \"" + tileset.name + "\" has no valid id";
            return false;
        }
        // One tile with an image of its own marks the whole tileset as a collection, which
        // LoadTilesetImage refuses.
        if (tile.child("image")) {
            tileset.collection = true;
        }
        std::optional<TmxProperties> properties = ReadProperties(tile, error);
        if (!properties) {
            return false;
        }
        if (!properties->empty()) {
            // Checked before repeated ids are merged, so repeats count towards the limit and
            // cannot grow the list past it.
            if (tileset.tiles.size() >= size_t(kTmxMaxTileCount)) {
                error = "the tileset \"" + tileset.name + "\" has too many tiles";
                return false;
            }
            tileset.tiles.push_back(TmxTile{*id, std::move(*properties)});
        }
    }
    // The sort must be stable: equal ids stay in file order, and the merge below lets the later
    // one win. Ids 5, 2, 5 become 2, 5, 5, and the second 5 replaces the first.
    std::stable_sort(tileset.tiles.begin(), tileset.tiles.end(),
                     [](const TmxTile& a, const TmxTile& b) { return a.id < b.id; });
    // A tile given twice keeps its last properties, as the editor reads it.
    std::vector<TmxTile> unique;
    for (TmxTile& tile : tileset.tiles) {
        if (!unique.empty() && unique.back().id == tile.id) {
            unique.back() = std::move(tile);
        } else {
            unique.push_back(std::move(tile));
        }
    }
    tileset.tiles = std::move(unique);
    return true;
}
}  // namespace

std::optional<TmxTileset> ReadTilesetElement(const pugi::xml_node& node, const std::string& folder,
                                             std::string& error) {
    TmxTileset tileset;
    tileset.name = node.attribute("name").value();
    const std::string label = "the tileset \"" + tileset.name + "\"";
    std::optional<int32_t> tileWidth = IntAttribute(node, "tilewidth", 0);
    std::optional<int32_t> tileHeight = IntAttribute(node, "tileheight", 0);
    std::optional<int32_t> spacing = IntAttribute(node, "spacing", 0);
    std::optional<int32_t> margin = IntAttribute(node, "margin", 0);
    // For the count and the columns, -1 stands for a value that is not given, so it passes the
    // checks below while lower numbers fail.
    std::optional<int32_t> count = IntAttribute(node, "tilecount", -1);
    std::optional<int32_t> columns = IntAttribute(node, "columns", -1);
    if (!tileWidth || !tileHeight || *tileWidth < 1 || *tileHeight < 1 ||
        *tileWidth > kTmxMaxTileSide || *tileHeight > kTmxMaxTileSide) {
        error = label + " has no valid tile size";
        return std::nullopt;
    }
    if (!spacing || !margin || *spacing < 0 || *margin < 0 || *spacing > kTmxMaxTileSide ||
        *margin > kTmxMaxTileSide || !count || *count < -1 || *count > kTmxMaxTileCount ||
        !columns || *columns < -1) {
        error = label + " has sizes that are no valid numbers";
        return std::nullopt;
    }
    tileset.tileWidth = *tileWidth;
    tileset.tileHeight = *tileHeight;
    tileset.spacing = *spacing;
    tileset.margin = *margin;
    std::optional<TmxProperties> properties = ReadProperties(node, error);
    if (!properties) {
        return std::nullopt;
    }
    tileset.properties = std::move(*properties);
    if (const pugi::xml_node image = node.child("image")) {
        if (!ReadImage(image, folder, tileset, error)) {
            return std::nullopt;
        }
    }
    if (!ReadTiles(node, tileset, error)) {
        return std::nullopt;
    }
    int64_t imageColumns = 0;
    const int64_t inImage = tileset.imageSource.empty() ? 0 : TilesInImage(tileset, imageColumns);
    // The count the file declares; older files leave it to the image.
    int64_t tiles = *count >= 0 ? *count : inImage;
    // The image caps the declared count when its size is known. A 64 x 32 image of 16 x 16 tiles
    // without margin or spacing holds 8: a declared 10 becomes 8, a declared 6 stays 6.
    if (!tileset.imageSource.empty() && tileset.imageWidth > 0 && tileset.imageHeight > 0) {
        tiles = std::min(tiles, inImage);
    }
    // The tiles of a collection do not lie in a shared image, so the cap above is undone.
    if (tileset.collection && *count >= 0) {
        tiles = *count;
    }
    tileset.tileCount = static_cast<int32_t>(std::clamp<int64_t>(tiles, 0, kTmxMaxTileCount));
    tileset.columns = *columns >= 0
                          ? *columns
                          : static_cast<int32_t>(std::min<int64_t>(imageColumns, kTmxMaxTileCount));
    // Columns found from the image win over declared ones, because tile positions follow the
    // image: 64 pixels of 16-pixel tiles without margin or spacing give 4 even where the element
    // says 3. The declared number stays only when the image yields no column.
    if (!tileset.imageSource.empty() && imageColumns > 0) {
        tileset.columns = static_cast<int32_t>(std::min<int64_t>(imageColumns, kTmxMaxTileCount));
    }
    return tileset;
}
