/*
 * Turns a map or a tileset held in memory into XML text; writing it to a file is left to the
 * caller. Both entry points start a document with its declaration and root, hang elements on it
 * through the small helpers, and serialise the tree at the end. The tileset content is written by
 * one function for the TSX file and for the embedded form, so the two stay alike. Attributes that
 * hold their default value are mostly left out.
 */
#include "interchange/tmx_writer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "base/text_encoding.h"

namespace {
constexpr const char* kFormatVersion = "1.8";

// Numbers as the editor writes them: whole numbers without a fraction.
std::string NumberText(double value) {
    char text[64];
    // Ten significant digits are enough for any unsigned 32-bit number, so a gid with its top flip
    // bits set prints in full, as 4294967295 does, and not with an exponent. A value of 16.0
    // prints as 16 and 0.5 as 0.5.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Text from the data goes through here because the document is declared and saved as UTF-8. The
// node is a light handle, so passing it by value still changes the document, and pugixml copies
// the string, so the temporary may end with the statement.
void SetText(pugi::xml_node node, const char* name, const std::string& engineText) {
    node.append_attribute(name) = EngineTextToUtf8(engineText).c_str();
}

void SetNumber(pugi::xml_node node, const char* name, double value) {
    node.append_attribute(name) = NumberText(value).c_str();
}

// Without properties no list element is written at all, so callers need not test for it.
void WriteProperties(pugi::xml_node node, const TmxProperties& properties) {
    if (properties.empty()) {
        return;
    }
    pugi::xml_node list = node.append_child("properties");
    for (const TmxProperty& property : properties) {
        pugi::xml_node item = list.append_child("property");
        SetText(item, "name", property.name);
        // In TMX a property without a type is a string, so that type is left out.
        if (property.type != "string") {
            SetText(item, "type", property.type);
        }
        SetText(item, "value", property.value);
    }
}

// Writes neither firstgid nor source, which belong to the map's reference to the tileset and not
// to its content.
void WriteTilesetContent(pugi::xml_node node, const TmxTileset& tileset) {
    SetText(node, "name", tileset.name);
    SetNumber(node, "tilewidth", tileset.tileWidth);
    SetNumber(node, "tileheight", tileset.tileHeight);
    // ReadTilesetElement asks for spacing and margin with 0 as the fallback, so leaving out a zero
    // loses nothing.
    if (tileset.spacing != 0) {
        SetNumber(node, "spacing", tileset.spacing);
    }
    if (tileset.margin != 0) {
        SetNumber(node, "margin", tileset.margin);
    }
    SetNumber(node, "tilecount", tileset.tileCount);
    SetNumber(node, "columns", tileset.columns);
    WriteProperties(node, tileset.properties);
    pugi::xml_node image = node.append_child("image");
    SetText(image, "source", tileset.imageSource);
    SetNumber(image, "width", tileset.imageWidth);
    SetNumber(image, "height", tileset.imageHeight);
    for (const TmxTile& tile : tileset.tiles) {
        pugi::xml_node item = node.append_child("tile");
        SetNumber(item, "id", tile.id);
        WriteProperties(item, tile.properties);
    }
}

// The cells row by row, each row on its own line with a comma after every value but the last.
std::string CsvText(const TmxTileLayer& layer, int32_t width) {
    std::ostringstream text;
    text << '\n';
    // The line break follows the comma, so a width of 2 with gids 1 to 4 gives the lines "1,2,"
    // and "3,4". The width must not be 0 when there are cells, since it divides the index.
    for (size_t i = 0; i < layer.gids.size(); ++i) {
        text << layer.gids[i];
        if (i + 1 < layer.gids.size()) {
            text << ',';
        }
        if ((i + 1) % static_cast<size_t>(width) == 0) {
            text << '\n';
        }
    }
    return text.str();
}

// Shared by tile and object layers. Visible, no offset and a parallax of 1 are the format's
// defaults and are not written.
void WriteLayerPlacement(pugi::xml_node node, bool visible, double parallaxX, double parallaxY,
                         double offsetX, double offsetY) {
    if (!visible) {
        SetNumber(node, "visible", 0);
    }
    // The two axes are written as a pair: an offset of 8 across and 0 down gives both offsetx 8
    // and offsety 0.
    if (offsetX != 0 || offsetY != 0) {
        SetNumber(node, "offsetx", offsetX);
        SetNumber(node, "offsety", offsetY);
    }
    if (parallaxX != 1 || parallaxY != 1) {
        SetNumber(node, "parallaxx", parallaxX);
        SetNumber(node, "parallaxy", parallaxY);
    }
}

// Layers take the width and height of the map, so the gids must be laid out in rows of the map's
// width.
void WriteTileLayer(pugi::xml_node map, const TmxTileLayer& layer, int32_t width, int32_t height) {
    pugi::xml_node node = map.append_child("layer");
    SetNumber(node, "id", layer.id);
    SetText(node, "name", layer.name);
    SetNumber(node, "width", width);
    SetNumber(node, "height", height);
    WriteLayerPlacement(node, layer.visible, layer.parallaxX, layer.parallaxY, layer.offsetX,
                        layer.offsetY);
    WriteProperties(node, layer.properties);
    pugi::xml_node data = node.append_child("data");
    data.append_attribute("encoding") = "csv";
    data.append_child(pugi::node_pcdata).set_value(CsvText(layer, width).c_str());
}

void WriteObjectLayer(pugi::xml_node map, const TmxObjectLayer& layer) {
    pugi::xml_node node = map.append_child("objectgroup");
    SetNumber(node, "id", layer.id);
    SetText(node, "name", layer.name);
    WriteLayerPlacement(node, layer.visible, layer.parallaxX, layer.parallaxY, layer.offsetX,
                        layer.offsetY);
    WriteProperties(node, layer.properties);
    for (const TmxObject& object : layer.objects) {
        pugi::xml_node item = node.append_child("object");
        SetNumber(item, "id", object.id);
        if (!object.name.empty()) {
            SetText(item, "name", object.name);
        }
        if (!object.type.empty()) {
            SetText(item, "type", object.type);
        }
        // Gid 0 means no tile, so an object without a picture gets no gid attribute.
        if (object.gid != 0) {
            SetNumber(item, "gid", object.gid);
        }
        SetNumber(item, "x", object.x);
        SetNumber(item, "y", object.y);
        // An object without any size, such as a point, gets neither attribute; one non-zero side
        // is enough to write both.
        if (object.width != 0 || object.height != 0) {
            SetNumber(item, "width", object.width);
            SetNumber(item, "height", object.height);
        }
        WriteProperties(item, object.properties);
    }
}

// One above the highest id in use across all object layers, and at least 1: ids 3 and 7 give 8, a
// map without objects gives 1. The editor hands out new ids from this number, so a lower one could
// repeat an id.
int32_t NextObjectId(const TmxMap& map) {
    int32_t next = 1;
    for (const TmxObjectLayer& layer : map.objectLayers) {
        for (const TmxObject& object : layer.objects) {
            next = std::max(next, object.id + 1);
        }
    }
    return next;
}

// Tile and object layers share one sequence of ids, so both lists are searched.
int32_t NextLayerId(const TmxMap& map) {
    int32_t next = 1;
    for (const TmxTileLayer& layer : map.tileLayers) {
        next = std::max(next, layer.id + 1);
    }
    for (const TmxObjectLayer& layer : map.objectLayers) {
        next = std::max(next, layer.id + 1);
    }
    return next;
}

std::string DocumentText(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, " ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

pugi::xml_node StartDocument(pugi::xml_document& document, const char* root) {
    // The declaration is added by hand to name the encoding; pugixml would otherwise write its own
    // default one. It must be appended before the root, since nodes are saved in the order they
    // were added.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node node = document.append_child(root);
    node.append_attribute("version") = kFormatVersion;
    return node;
}
}  // namespace

std::string WriteTsxText(const TmxTileset& tileset) {
    pugi::xml_document document;
    WriteTilesetContent(StartDocument(document, "tileset"), tileset);
    return DocumentText(document);
}

std::string WriteTmxText(const TmxMap& map) {
    pugi::xml_document document;
    pugi::xml_node root = StartDocument(document, "map");
    root.append_attribute("orientation") = "orthogonal";
    root.append_attribute("renderorder") = "right-down";
    SetNumber(root, "width", map.width);
    SetNumber(root, "height", map.height);
    SetNumber(root, "tilewidth", map.tileWidth);
    SetNumber(root, "tileheight", map.tileHeight);
    root.append_attribute("infinite") = "0";
    SetNumber(root, "nextlayerid", NextLayerId(map));
    SetNumber(root, "nextobjectid", NextObjectId(map));
    WriteProperties(root, map.properties);
    for (const TmxTileset& tileset : map.tilesets) {
        pugi::xml_node node = root.append_child("tileset");
        // The firstgid is written for both forms, because it differs from map to map and a TSX
        // file cannot hold it. With a source, the map carries only this reference, and the content
        // has to come from the TSX file.
        SetNumber(node, "firstgid", tileset.firstGid);
        if (!tileset.source.empty()) {
            SetText(node, "source", tileset.source);
        } else {
            WriteTilesetContent(node, tileset);
        }
    }
    // TMX lists layers from the bottom up, so writing the tile layers first puts every object
    // layer above them.
    for (const TmxTileLayer& layer : map.tileLayers) {
        WriteTileLayer(root, layer, map.width, map.height);
    }
    for (const TmxObjectLayer& layer : map.objectLayers) {
        WriteObjectLayer(root, layer);
    }
    return DocumentText(document);
}
