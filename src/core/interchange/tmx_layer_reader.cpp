/*
 * Turns the layer elements of a map into TmxReadLayer and TmxObjectLayer values. Both readers
 * first combine the layer's attributes with those handed down from its groups, then fill the
 * shared fields, then read their own content: cells for a tile layer, objects for an object layer.
 * Cells pass from ReadTileLayer, for an infinite map through ReadChunk, to ReadCells, which picks
 * the decoder by encoding, and CountCells has to approve their number before that. A failure gives
 * up the whole layer and leaves its reason in error, which callers should pass in empty.
 */
#include "interchange/tmx_layer_reader.h"

#include <cstring>

#include "interchange/tmx_layer_data.h"
#include "interchange/tmx_limits.h"
#include "interchange/tmx_xml_values.h"

namespace {
// For messages only; a layer without a name shows up as empty quotes, since pugixml gives an empty
// string for a missing attribute.
std::string LayerLabel(const pugi::xml_node& node) {
    return "the layer \"" + std::string(node.attribute("name").value()) + "\"";
}

// A missing attribute counts as uncompressed. compression is set only on success, and zstd has its
// own message because the user can cure it by saving the map in another format.
bool ReadCompression(const pugi::xml_node& data, const std::string& label,
                     LayerCompression& compression, std::string& error) {
    const std::string name = data.attribute("compression").value();
    if (name.empty()) {
        compression = LayerCompression::None;
    } else if (name == "zlib") {
        compression = LayerCompression::Zlib;
    } else if (name == "gzip") {
        compression = LayerCompression::Gzip;
    } else if (name == "zstd") {
        error = label +
                " is compressed with zstd, which this program does not read: in the map "
                "editor, choose the layer format CSV or Base64 (zlib or gzip compressed) in the "
                "map's properties and save it again";
        return false;
    } else {
        error = label + " uses the unknown compression \"" + name + "\"";
        return false;
    }
    return true;
}

// The gids of the <tile> children of node.
std::optional<std::vector<uint32_t>> XmlTileGids(const pugi::xml_node& node, size_t count,
                                                 const std::string& label, std::string& error) {
    std::vector<uint32_t> gids;
    gids.reserve(count);
    for (const pugi::xml_node& tile : node.children("tile")) {
        // Tested before the tile is read, so the vector never grows past the count reserved for
        // it. With count 4, the fifth <tile> ends the reading.
        if (gids.size() == count) {
            error = label + " holds more tiles than it has cells";
            return std::nullopt;
        }
        std::optional<uint32_t> gid = UnsignedAttribute(tile, "gid", 0);
        if (!gid) {
            error = label + " holds a tile whose gid is no number";
            return std::nullopt;
        }
        gids.push_back(*gid);
    }
    if (gids.size() != count) {
        error = label + " holds fewer tiles than it has cells";
        return std::nullopt;
    }
    return gids;
}

// The cells of one data block (the layer's <data>, or one <chunk> of it).
std::optional<std::vector<uint32_t>> ReadCells(const pugi::xml_node& block,
                                               const std::string& encoding,
                                               LayerCompression compression, size_t count,
                                               const std::string& label, std::string& error) {
    // Without an encoding the cells are <tile> elements, not text, so there is no byte stream that
    // a compression could apply to.
    if (encoding.empty()) {
        if (compression != LayerCompression::None) {
            error = label + " is compressed without an encoding";
            return std::nullopt;
        }
        return XmlTileGids(block, count, label, error);
    }
    const std::string text = block.text().get();
    if (encoding == "csv") {
        std::string why;
        std::optional<std::vector<uint32_t>> gids = ParseCsvGids(text, count, why);
        if (!gids) {
            error = "the CSV data of " + label + " is damaged: " + why;
        }
        return gids;
    }
    if (encoding != "base64") {
        error = label + " uses the unknown encoding \"" + encoding + "\"";
        return std::nullopt;
    }
    // A gid takes 4 bytes, so a layer of 10 x 10 cells must give exactly 400 bytes, compressed or
    // not. bytes becomes empty if either step fails.
    std::optional<std::string> bytes = DecodeBase64(text);
    if (bytes) {
        bytes = InflateExactly(*bytes, compression, count * 4);
    }
    // One message covers bad base64 digits, a damaged stream and a wrong length, since all three
    // end here as missing gids.
    std::optional<std::vector<uint32_t>> gids = bytes ? GidsFromBytes(*bytes, count) : std::nullopt;
    if (!gids) {
        error = "the base64 data of " + label + " is damaged or does not hold " +
                std::to_string(count) + " cells";
    }
    return gids;
}

// Adds to the running total shared by the layers of a map, then tests both this block and the
// total. It must run before the cells are decoded, because their count sets how much memory the
// decoders reserve.
bool CountCells(int64_t cells, int64_t& decodedCells, const std::string& label,
                std::string& error) {
    decodedCells += cells;
    if (cells > kTmxMaxCells || decodedCells > kTmxMaxDecodedCells) {
        error = label + " holds more cells than this program reads (" +
                std::to_string(kTmxMaxCells) + " a layer)";
        return false;
    }
    return true;
}

// Reads one chunk in a fixed order: position and size are checked, then the cells are counted, and
// only then is the data decoded. The encoding and compression come from the enclosing <data>.
std::optional<TmxChunk> ReadChunk(const pugi::xml_node& chunk, const std::string& encoding,
                                  LayerCompression compression, int64_t& decodedCells,
                                  const std::string& label, std::string& error) {
    std::optional<int32_t> x = IntAttribute(chunk, "x", 0), y = IntAttribute(chunk, "y", 0);
    std::optional<int32_t> width = IntAttribute(chunk, "width", 0);
    std::optional<int32_t> height = IntAttribute(chunk, "height", 0);
    // Negative positions are accepted, as an infinite map also extends left and up from its
    // origin. The sides must be at least 1, so the cell count below is positive.
    if (!x || !y || !width || !height || *width < 1 || *height < 1 || *width > kTmxMaxSide ||
        *height > kTmxMaxSide || *x < -kTmxMaxSide * 256 || *x > kTmxMaxSide * 256 ||
        *y < -kTmxMaxSide * 256 || *y > kTmxMaxSide * 256) {
        error = "a chunk of " + label + " has no valid position or size";
        return std::nullopt;
    }
    // Widened before multiplying, so the product is not computed in 32 bits.
    const int64_t cells = int64_t(*width) * *height;
    if (!CountCells(cells, decodedCells, label, error)) {
        return std::nullopt;
    }
    std::optional<std::vector<uint32_t>> gids =
        ReadCells(chunk, encoding, compression, static_cast<size_t>(cells), label, error);
    if (!gids) {
        return std::nullopt;
    }
    return TmxChunk{*x, *y, *width, *height, std::move(*gids)};
}

// What tile and object layers share: the id and name, what the layer and its groups combine to
// (visibility, parallax, offset), and the custom properties.
template <class Layer>
bool ReadLayerCommon(const pugi::xml_node& node, int32_t id, const TmxInherited& combined,
                     Layer& layer, std::string& error) {
    // combined must already be filled by ReadLayerAttributes; the node's own visibility, parallax
    // and offset are not read again here.
    layer.id = id;
    layer.name = node.attribute("name").value();
    layer.visible = combined.visible;
    layer.parallaxX = combined.parallaxX;
    layer.parallaxY = combined.parallaxY;
    layer.offsetX = combined.offsetX;
    layer.offsetY = combined.offsetY;
    // The callers add no message of their own when this fails, so the text in error is the one
    // ReadProperties leaves.
    std::optional<TmxProperties> properties = ReadProperties(node, error);
    if (!properties) {
        return false;
    }
    layer.properties = std::move(*properties);
    return true;
}
}  // namespace

bool ReadLayerAttributes(const pugi::xml_node& node, const TmxInherited& inherited,
                         TmxInherited& combined, std::string& error) {
    std::optional<bool> visible = BoolAttribute(node, "visible", true);
    std::optional<double> parallaxX = RealAttribute(node, "parallaxx", 1.0);
    std::optional<double> parallaxY = RealAttribute(node, "parallaxy", 1.0);
    std::optional<double> offsetX = RealAttribute(node, "offsetx", 0.0);
    std::optional<double> offsetY = RealAttribute(node, "offsety", 0.0);
    if (!visible || !parallaxX || !parallaxY || !offsetX || !offsetY) {
        error = LayerLabel(node) + " has an attribute that is no valid number";
        return false;
    }
    combined.visible = inherited.visible && *visible;
    combined.parallaxX = inherited.parallaxX * *parallaxX;
    combined.parallaxY = inherited.parallaxY * *parallaxY;
    combined.offsetX = inherited.offsetX + *offsetX;
    combined.offsetY = inherited.offsetY + *offsetY;
    return true;
}

std::optional<TmxReadLayer> ReadTileLayer(const pugi::xml_node& node, const TmxInherited& inherited,
                                          int32_t width, int32_t height, bool infinite,
                                          int64_t& decodedCells, std::string& error) {
    const std::string label = LayerLabel(node);
    TmxReadLayer read;
    TmxTileLayer& layer = read.layer;
    TmxInherited combined;
    std::optional<int32_t> id = IntAttribute(node, "id", 0);
    std::optional<double> opacity = RealAttribute(node, "opacity", 1.0);
    // A bad id or opacity stops the test before ReadLayerAttributes runs, so error is still empty
    // and is filled here. If ReadLayerAttributes fails, its own message is kept.
    if (!id || !opacity || !ReadLayerAttributes(node, inherited, combined, error)) {
        if (error.empty()) {
            error = label + " has an attribute that is no valid number";
        }
        return std::nullopt;
    }
    // Opacity is the layer's own value: TmxInherited carries none, so nothing from the groups is
    // mixed in.
    layer.opacity = *opacity;
    if (!ReadLayerCommon(node, *id, combined, layer, error)) {
        return std::nullopt;
    }
    const pugi::xml_node data = node.child("data");
    if (!data) {
        error = label + " has no data";
        return std::nullopt;
    }
    // Both attributes are read once from <data> and apply to each chunk inside it.
    const std::string encoding = data.attribute("encoding").value();
    LayerCompression compression = LayerCompression::None;
    if (!ReadCompression(data, label, compression, error)) {
        return std::nullopt;
    }
    // width and height are not used for an infinite map, since each chunk brings its own. The
    // cells are counted chunk by chunk, and a layer without chunks is returned with an empty list,
    // not as an error.
    if (infinite) {
        for (const pugi::xml_node& chunk : data.children("chunk")) {
            std::optional<TmxChunk> read_chunk =
                ReadChunk(chunk, encoding, compression, decodedCells, label, error);
            if (!read_chunk) {
                return std::nullopt;
            }
            read.chunks.push_back(std::move(*read_chunk));
        }
        return read;
    }
    const int64_t cells = int64_t(width) * height;
    if (!CountCells(cells, decodedCells, label, error)) {
        return std::nullopt;
    }
    std::optional<std::vector<uint32_t>> gids =
        ReadCells(data, encoding, compression, static_cast<size_t>(cells), label, error);
    if (!gids) {
        return std::nullopt;
    }
    // A finite layer becomes a single chunk at 0,0 with the size of the map, so the caller can
    // treat both kinds of map alike.
    read.chunks.push_back(TmxChunk{0, 0, width, height, std::move(*gids)});
    return read;
}

// Reads the objects in file order. One bad object or property refuses the whole layer, so the
// caller does not get a list with gaps.
std::optional<TmxObjectLayer> ReadObjectLayer(const pugi::xml_node& node,
                                              const TmxInherited& inherited, std::string& error) {
    const std::string label =
        "the object layer \"" + std::string(node.attribute("name").value()) + "\"";
    TmxObjectLayer layer;
    TmxInherited combined;
    std::optional<int32_t> id = IntAttribute(node, "id", 0);
    if (!id || !ReadLayerAttributes(node, inherited, combined, error)) {
        if (error.empty()) {
            error = label + " has an attribute that is no valid number";
        }
        return std::nullopt;
    }
    if (!ReadLayerCommon(node, *id, combined, layer, error)) {
        return std::nullopt;
    }
    for (const pugi::xml_node& object : node.children("object")) {
        // Tested before the next object is read: exactly kTmxMaxObjects objects are accepted, and
        // one more is an error.
        if (layer.objects.size() == kTmxMaxObjects) {
            error = label + " holds more than " + std::to_string(kTmxMaxObjects) + " objects";
            return std::nullopt;
        }
        TmxObject read;
        std::optional<int32_t> objectId = IntAttribute(object, "id", 0);
        std::optional<double> x = RealAttribute(object, "x", 0), y = RealAttribute(object, "y", 0);
        std::optional<double> width = RealAttribute(object, "width", 0);
        std::optional<double> height = RealAttribute(object, "height", 0);
        std::optional<uint32_t> gid = UnsignedAttribute(object, "gid", 0);
        // Checked together before any value is dereferenced below.
        if (!objectId || !x || !y || !width || !height || !gid) {
            error = "an object of " + label + " has an attribute that is no valid number";
            return std::nullopt;
        }
        read.id = *objectId;
        read.name = object.attribute("name").value();
        // Later versions of the editor call the type the object's class.
        read.type = object.attribute(object.attribute("type") ? "type" : "class").value();
        read.x = *x;
        read.y = *y;
        read.width = *width;
        read.height = *height;
        read.gid = *gid;
        std::optional<TmxProperties> objectProperties = ReadProperties(object, error);
        if (!objectProperties) {
            return std::nullopt;
        }
        read.properties = std::move(*objectProperties);
        layer.objects.push_back(std::move(read));
    }
    return layer;
}
