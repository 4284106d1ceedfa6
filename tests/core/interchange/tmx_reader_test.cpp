/*
 * Feeds TMX text built in memory to ReadTmx and checks the map that comes out or the error that
 * names the refusal. The helpers in the unnamed namespace wrap layer data in a small map, encode
 * the same cells in several formats, and stand in for the file system with a table of paths. The
 * tests then cover layer formats, refusals, external tilesets, infinite maps, groups and limits.
 * Each successful read is asserted before the optional is used, since a refused map has no value
 * to look into.
 */
#include "interchange/tmx_reader.h"

#include <gtest/gtest.h>

#include <map>

#include "interchange/tmx_layer_data.h"

namespace {
// Six cells for the 3 x 2 map of MapText. Two of them carry a high bit, which TMX uses for
// mirroring, so a reader that strips or overflows those bits fails; the 0 is an empty cell.
const std::vector<uint32_t> kGids = {1, 2, 0x80000002u, 0, 0x40000001u, 3};

// The data goes into the layer as it stands, so a test can pass broken data or none. An empty
// tileset argument selects the embedded tileset of four tiles; a text given there replaces it
// entirely.
std::string MapText(const std::string& data, const std::string& attributes = "",
                    const std::string& tileset = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"3\" "
           "height=\"2\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\" " +
           attributes + ">\n" +
           (tileset.empty() ? " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" "
                              "tileheight=\"8\" tilecount=\"4\" columns=\"4\">\n"
                              "  <image source=\"t.png\" width=\"32\" height=\"8\"/>\n"
                              " </tileset>\n"
                            : tileset) +
           " <layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\">\n" + data +
           "\n </layer>\n</map>\n";
}

// The stream's real compression and the name written in the attribute are separate, so a test can
// label a stream wrongly. An empty name leaves the attribute out, which is how TMX marks
// uncompressed data.
std::string Base64Data(LayerCompression compression, const char* name) {
    const std::string bytes = DeflateBytes(BytesFromGids(kGids), compression).value();
    std::string attributes = name[0] ? std::string(" compression=\"") + name + "\"" : "";
    return "  <data encoding=\"base64\"" + attributes + ">\n   " + EncodeBase64(bytes) +
           "\n  </data>";
}

std::string XmlData() {
    std::string text = "  <data>\n";
    for (uint32_t gid : kGids) {
        // An empty cell is written without a gid attribute, so the reader has to take a missing
        // gid as 0.
        text += gid ? "   <tile gid=\"" + std::to_string(gid) + "\"/>\n" : "   <tile/>\n";
    }
    return text + "  </data>";
}

// The keys of files are paths as the reader asks for them, with the "levels" folder in front. A
// path not in the table gives nullopt, which plays the part of an unreadable file.
std::optional<TmxMap> Read(const std::string& text, std::string& error,
                           const std::map<std::string, std::string>& files = {}) {
    return ReadTmx(
        text, "levels",
        [&files](const std::string& path) -> std::optional<std::string> {
            auto found = files.find(path);
            return found == files.end() ? std::nullopt : std::optional<std::string>(found->second);
        },
        error);
}
}  // namespace

TEST(TmxReader, EveryLayerFormatOfTheEditorGivesTheSameCells) {
    // The cells of kGids in decimal: 0x80000002 is 2147483650 and 0x40000001 is 1073741825.
    const std::string csv = "  <data encoding=\"csv\">\n1,2,2147483650,\n0,1073741825,3\n</data>";
    for (const std::string& data :
         {csv, XmlData(), Base64Data(LayerCompression::None, ""),
          Base64Data(LayerCompression::Zlib, "zlib"), Base64Data(LayerCompression::Gzip, "gzip")}) {
        std::string error;
        std::optional<TmxMap> map = Read(MapText(data), error);
        ASSERT_TRUE(map) << error << "\n" << data;
        ASSERT_EQ(map->tileLayers.size(), 1u);
        EXPECT_EQ(map->tileLayers[0].gids, kGids) << data;
        EXPECT_EQ(map->tileLayers[0].name, "ground");
        ASSERT_EQ(map->tilesets.size(), 1u);
        EXPECT_EQ(map->tilesets[0].imagePath, "levels/t.png");
        EXPECT_EQ(map->tilesets[0].tileCount, 4);
    }
}

TEST(TmxReader, RefusalsNameWhatIsWrong) {
    struct Case {
        std::string text;
        // A fragment that the error must contain, so that a map refused for some other reason
        // fails the test. The 100000 x 100000 map, for instance, has valid numbers for its sides
        // but 10,000,000,000 cells.
        const char* why;
    } cases[] = {
        {MapText("  <data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "zstd"},
        {MapText("  <data encoding=\"base64\" compression=\"lzma\">AAAA</data>"), "lzma"},
        {MapText("  <data encoding=\"hex\">00</data>"), "hex"},
        {MapText("  <data encoding=\"csv\">1,2,3</data>"), "fewer values"},
        {MapText(Base64Data(LayerCompression::Zlib, "gzip")), "damaged"},
        {MapText(""), "no data"},
        {"<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"8\" "
         "tileheight=\"8\"/>",
         "isometric"},
        {"<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"/>", "cells"},
        {"<map width=\"x\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>", "size"},
        {MapText("<data encoding=\"csv\">1,1,1,1,1,1</data>", "",
                 " <tileset firstgid=\"1\" source=\"missing.tsx\"/>\n"),
         "levels/missing.tsx cannot be read"},
        {"<map", "no valid XML"},
        {"<tileset/>", "no <map>"},
    };
    for (const Case& c : cases) {
        std::string error;
        // No files are passed, so the lookup of missing.tsx fails here.
        EXPECT_FALSE(Read(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.why << ": " << error;
    }
}

TEST(TmxReader, AnExternalTilesetIsReadFromBesideTheMapAndItsImageFromBesideIt) {
    const std::string tsx =
        "<tileset version=\"1.8\" name=\"ext\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\" "
        "margin=\"2\" tilecount=\"6\" columns=\"3\">\n"
        " <properties><property name=\"tileset\" value=\"hero\"/></properties>\n"
        " <image source=\"../art/ext.png\" trans=\"ff00fe\" width=\"30\" height=\"21\"/>\n"
        " <tile id=\"4\"><properties><property name=\"tile\" type=\"int\" value=\"9\"/>"
        "</properties></tile>\n"
        "</tileset>\n";
    std::string error;
    std::optional<TmxMap> map =
        Read(MapText("<data encoding=\"csv\">1,2,3,4,5,6</data>", "",
                     " <tileset firstgid=\"1\" source=\"sets/ext.tsx\"/>\n"),
             error, {{"levels/sets/ext.tsx", tsx}});
    ASSERT_TRUE(map) << error;
    const TmxTileset& tileset = map->tilesets[0];
    EXPECT_EQ(tileset.source, "sets/ext.tsx");
    // The image path starts from the tileset's own folder, levels/sets, not from the map's. The
    // ".." stays in the path unresolved.
    EXPECT_EQ(tileset.imagePath, "levels/sets/../art/ext.png");
    EXPECT_EQ(tileset.transparentColour, 0xFF00FEu);
    EXPECT_EQ(tileset.spacing, 1);
    EXPECT_EQ(tileset.margin, 2);
    EXPECT_EQ(tileset.tileCount, 6);
    // Tile properties are looked up by the id inside the tileset, not by gid: with firstgid 1,
    // tile 4 is gid 5. A tile without properties, such as 3 below, gives a null pointer.
    ASSERT_NE(tileset.TileProperties(4), nullptr);
    EXPECT_EQ(FindProperty(*tileset.TileProperties(4), "tile")->value, "9");
    EXPECT_EQ(tileset.TileProperties(3), nullptr);
    EXPECT_EQ(FindProperty(tileset.properties, "tileset")->value, "hero");
}

TEST(TmxReader, InfiniteChunksAreLaidIntoOneMapAndTheObjectsMoveWithThem) {
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
        "tileheight=\"8\" infinite=\"1\">\n"
        " <layer id=\"1\" name=\"a\"><data encoding=\"csv\">\n"
        "  <chunk x=\"-2\" y=\"-1\" width=\"2\" height=\"1\">1,2</chunk>\n"
        "  <chunk x=\"1\" y=\"1\" width=\"1\" height=\"1\">3</chunk>\n"
        " </data></layer>\n"
        " <objectgroup id=\"2\" name=\"o\"><object id=\"1\" x=\"0\" y=\"8\"/></objectgroup>\n"
        "</map>";
    std::string error;
    std::optional<TmxMap> map = Read(text, error);
    ASSERT_TRUE(map) << error;
    // The chunks span columns -2 to 1 and rows -1 to 1, hence 4 x 3 cells; the width and height of
    // 1 in the map element do not count. The corner (-2, -1) becomes cell (0, 0), so the 3 at (1,
    // 1) moves to (3, 2), index 2 * 4 + 3 = 11, and cells outside the chunks are 0.
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->height, 3);
    EXPECT_EQ(map->tileLayers[0].gids, (std::vector<uint32_t>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    ASSERT_EQ(map->objectLayers[0].objects.size(), 1u);
    // Objects are placed in pixels and shift by the same two columns and one row of 8 pixels: (0,
    // 8) becomes (16, 16). Without this they would lose their place over the tiles.
    EXPECT_EQ(map->objectLayers[0].objects[0].x, 16);
    EXPECT_EQ(map->objectLayers[0].objects[0].y, 16);
}

TEST(TmxReader, LayersInGroupsTakeTheGroupsVisibilityParallaxAndOffset) {
    const std::string text =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
        "tileheight=\"8\">\n"
        " <group name=\"g\" visible=\"0\" parallaxx=\"0.5\" offsetx=\"4\">\n"
        "  <layer name=\"in\" parallaxx=\"0.5\" parallaxy=\"2\" offsetx=\"1\" offsety=\"3\">"
        "<data encoding=\"csv\">0</data></layer>\n"
        "  <objectgroup name=\"objects\"><object id=\"7\" type=\"3\" x=\"1.5\" y=\"2\">"
        "<properties><property name=\"speed\" type=\"int\" value=\"-4\"/>"
        "<property name=\"say\">two\nlines</property></properties></object></objectgroup>\n"
        " </group>\n"
        " <layer name=\"out\"><data encoding=\"csv\">0</data></layer>\n"
        "</map>";
    std::string error;
    std::optional<TmxMap> map = Read(text, error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->tileLayers.size(), 2u);
    const TmxTileLayer& in = map->tileLayers[0];
    EXPECT_FALSE(in.visible);
    // Parallax factors multiply, 0.5 * 0.5, and offsets add, 4 + 1. What the group leaves out
    // counts as 1 for parallax and 0 for an offset, so parallaxY stays 2 and offsetY stays 3.
    EXPECT_DOUBLE_EQ(in.parallaxX, 0.25);
    EXPECT_DOUBLE_EQ(in.parallaxY, 2.0);
    EXPECT_DOUBLE_EQ(in.offsetX, 5.0);
    EXPECT_DOUBLE_EQ(in.offsetY, 3.0);
    // The group's settings end with the group: the layer after it is visible again.
    EXPECT_TRUE(map->tileLayers[1].visible);
    const TmxObject& object = map->objectLayers[0].objects[0];
    EXPECT_EQ(object.type, "3");
    // The group's offset of 4 is not added to the object's own position.
    EXPECT_DOUBLE_EQ(object.x, 1.5);
    // A property without a type is a string, and one without a value attribute takes its value
    // from the element's text, line break included.
    EXPECT_EQ(object.properties,
              (TmxProperties{{"speed", "int", "-4"}, {"say", "string", "two\nlines"}}));
}

// Both maps are well-formed XML, so the refusal has to come from the reader's limits, which lie
// below 40 nested groups and 300 layers. Empty object groups count as layers too.
TEST(TmxReader, NestedGroupsAndLayerCountsStopAtTheirLimits) {
    std::string deep = "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    for (int i = 0; i < 40; ++i) {
        deep += "<group>";
    }
    for (int i = 0; i < 40; ++i) {
        deep += "</group>";
    }
    std::string error;
    EXPECT_FALSE(Read(deep + "</map>", error));
    EXPECT_NE(error.find("deep"), std::string::npos) << error;
    std::string many = "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    for (int i = 0; i < 300; ++i) {
        many += "<objectgroup/>";
    }
    EXPECT_FALSE(Read(many + "</map>", error));
    EXPECT_NE(error.find("layers"), std::string::npos) << error;
}
