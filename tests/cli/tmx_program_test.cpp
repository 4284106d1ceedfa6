// TMX maps through the real program, checked by the map editor's own tools and by the console:
// an exported banked and mirrored map rendered by tmxrasterizer is the emulated console's
// screen of the same map, the editor's loader reads the export without a word and the export
// imports back byte for byte, and maps written by hand the way the editor writes them show on
// the console exactly as they are drawn. Without the map editor (Debian tiled) or the console's
// tools the tests that need them are skipped, saying which.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cli/console_rom.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "interchange/tmx_layer_data.h"
#include "support/cross_compiler.h"
#include "support/scratch_folder.h"

namespace {
const uint32_t kMask = Rgb(255, 0, 254);

// An asymmetric pattern a row of tiles, each tile mirrored one of four ways; each half row in
// colours of its own, more than a bank holds: the conversion gives the tiles two banks.
uint32_t BankedMirrored(int x, int y) {
    const int tx = x / 8, ty = y / 8, pattern = (tx * 3 + ty) % 3, flip = (tx + ty * 2) % 4;
    const int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
    const int shade = (cx * (pattern + 1) + cy * (pattern + 2) + (cx > cy ? 3 : 0)) % 6;
    if (shade == 0) {
        return kMask;
    }
    return tx < 4 ? Rgb(shade * 40, 200, 96 + ty * 48)
                  : Rgb(255 - shade * 35, shade * 20 + ty * 50, 16 + shade * 8);
}

// The map editor's programs run without a display and keep their runtime files here.
std::vector<std::string> EditorEnvironment(const ScratchFolder& folder) {
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    return {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (folder / "runtime").string()};
}

std::optional<std::filesystem::path> ToolOrSkip(const std::string& program) {
    std::optional<std::filesystem::path> tool = FindOnPath(program);
    if (!tool) {
        [&program] { GTEST_SKIP() << program << " is not on PATH (Debian tiled)"; }();
    }
    return tool;
}

uint16_t Backdrop(const ScratchFolder& folder) {
    std::optional<uint16_t> first = FirstPaletteEntry(FileText(folder / "pic.pal.c"));
    EXPECT_TRUE(first);
    return first ? *first & 0x7FFF : 0;
}

std::vector<uint16_t> ShowOnConsole(const ConsoleTools& tools, const ScratchFolder& folder,
                                    int bits) {
    if (!BuildRom(tools, folder.path(), {bits, Show::Text, 8})) {
        ADD_FAILURE() << folder.Read("build.log");
        return {};
    }
    return RunRom(folder / "rom.gba", 4);
}

class TmxProgram : public testing::Test {
  protected:
    void SetUp() override {
        WritePng(folder / "pic.png", 64, 32, BankedMirrored);
        ProgramResult result =
            RunTessellatrix({"game.kpj", "-tset src=pic +16c col=32 +flip"}, folder.path());
        ASSERT_EQ(result.status, 0) << result.err;
        result = RunTessellatrix({"game.kpj", "tmx.export pic, \"pic.tmx\""}, folder.path());
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_TRUE(std::filesystem::exists(folder / "pic.tsx"));
    }

    ScratchFolder folder;
};
}  // namespace

TEST_F(TmxProgram, TheEditorsRasterizerDrawsTheExportAsTheConsoleShowsIt) {
    std::optional<ConsoleTools> tools = ConsoleToolsOrSkip();
    if (!tools) {
        return;
    }
    std::optional<std::filesystem::path> rasterizer = ToolOrSkip("tmxrasterizer");
    if (!rasterizer) {
        return;
    }
    const std::string pal = FileText(folder / "pic.pal.c"), map = FileText(folder / "pic.map.c");
    ASSERT_GT(std::regex_search(map, std::regex("0x[1-9a-f][0-9a-f]{3}")), 0) << "no bank bits";
    ProgramResult drawn = RunProgramFile(*rasterizer, {"--no-smoothing", "pic.tmx", "drawn.png"},
                                         folder.path(), EditorEnvironment(folder));
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    std::optional<DecodedImage> picture = DecodeImage(FileText(folder / "drawn.png"));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 32);
    const std::vector<uint16_t> screen = ShowOnConsole(*tools, folder, 4);
    // The rasterizer leaves the empty parts transparent: the palette's entry 0 shows there.
    const int wrong = WrongPixels(
        screen, 64, 32,
        [&](int x, int y) {
            const uint32_t pixel = picture->At(x, y);
            return (pixel >> 24) < 128 ? kMask : pixel;
        },
        kMask, Backdrop(folder));
    EXPECT_EQ(wrong, 0);
}

TEST_F(TmxProgram, TheEditorReadsTheExportWithoutAWordAndItImportsBackByteForByte) {
    std::optional<std::filesystem::path> editor = ToolOrSkip("tiled");
    if (!editor) {
        return;
    }
    // With its tilesets embedded, the editor's JSON shows what it read of the TSX and its image:
    // a missing image gives no tiles, and still exit status 0.
    ProgramResult read =
        RunProgramFile(*editor, {"--embed-tilesets", "--export-map", "json", "pic.tmx", "pic.json"},
                       folder.path(), EditorEnvironment(folder));
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.err, "");
    const std::string json = FileText(folder / "pic.json");
    std::smatch count;
    ASSERT_TRUE(std::regex_search(json, count, std::regex("\"tilecount\":\\s*(\\d+)"))) << json;
    std::smatch declared;
    const std::string tsx = FileText(folder / "pic.tsx");
    ASSERT_TRUE(std::regex_search(tsx, declared, std::regex("tilecount=\"(\\d+)\"")));
    EXPECT_EQ(count[1].str(), declared[1].str());
    EXPECT_GT(std::stoi(count[1].str()), 0);
    EXPECT_NE(json.find("\"name\":\"bank\""), std::string::npos);

    // The map changes after the export; importing the export writes it back as it was.
    const std::string original = FileText(folder / "pic.map.c");
    std::string changed = original;
    changed.replace(changed.find("0x", changed.find("pic_map")), 6, "0x0123");
    folder.Write("pic.map.c", changed);
    ASSERT_NE(FileText(folder / "pic.map.c"), original);
    ProgramResult imported = RunTessellatrix({"game.kpj", "tmx.import \"pic.tmx\""}, folder.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(FileText(folder / "pic.map.c"), original);
}

namespace {
// The hand-written maps' tileset image: four 8 x 8 tiles, each its own asymmetric shape in six
// colours of its own on a transparent ground, after `margin` pixels and with `spacing` pixels
// between them; the ground shows `ground` (the alpha channel, or a colour the TSX names as
// transparent).
uint32_t TilesetPixel(int x, int y, int margin, int spacing, uint32_t ground) {
    const int step = 8 + spacing;
    const int tx = (x - margin) / step, px = (x - margin) % step, py = y - margin;
    if (x < margin || y < margin || px >= 8 || py >= 8 || tx > 3) {
        return ground;
    }
    const bool ink = (px * (tx + 1) + py * 3) % 5 < 2 || (px == 7 && py < 3);
    if (!ink) {
        return ground;
    }
    // Six colours a tile, 24 in all: the 4-bit imports need two banks.
    const int shade = (px * 2 + py) % 6;
    return Rgb(40 + tx * 60, 40 + shade * 40, 200 - tx * 40 + shade * 8);
}

struct HandWritten {
    const char* name;
    const char* options;  // of tmx.import
    int bits;
    LayerCompression compression;
    const char* encoding;  // "csv", "base64" or "" (XML <tile> elements)
    bool externalTileset;
    int margin, spacing;
    bool transColour;  // the TSX names the ground colour transparent
    bool objects;      // an object layer too
};

void PrintTo(const HandWritten& map, std::ostream* out) {
    *out << map.name;
}

constexpr int kWidth = 6, kHeight = 3;
// Every tile, empty cells and each mirroring, as gids of the editor.
const std::vector<uint32_t> kCells = {1,           2,           3, 4, 0, 0x80000001u, 0x40000002u,
                                      0xC0000003u, 0x80000004u, 1, 0, 4, 3,           0x40000004u,
                                      2,           0xC0000001u, 0, 1};

std::string LayerData(const HandWritten& map) {
    if (map.encoding == std::string("csv")) {
        std::string text = "\n";
        for (size_t i = 0; i < kCells.size(); ++i) {
            text += std::to_string(kCells[i]) + (i + 1 < kCells.size() ? "," : "") +
                    ((i + 1) % kWidth == 0 ? "\n" : "");
        }
        return "<data encoding=\"csv\">" + text + "</data>";
    }
    if (map.encoding == std::string("base64")) {
        const std::string bytes = DeflateBytes(BytesFromGids(kCells), map.compression).value();
        const char* compression =
            map.compression == LayerCompression::Zlib   ? " compression=\"zlib\""
            : map.compression == LayerCompression::Gzip ? " compression=\"gzip\""
                                                        : "";
        return std::string("<data encoding=\"base64\"") + compression + ">\n   " +
               EncodeBase64(bytes) + "\n  </data>";
    }
    std::string text = "<data>\n";
    for (uint32_t gid : kCells) {
        text += gid ? "   <tile gid=\"" + std::to_string(gid) + "\"/>\n" : "   <tile/>\n";
    }
    return text + "  </data>";
}

std::string TilesetElement(const HandWritten& map, int width, int height) {
    std::string text =
        "name=\"terrain\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
        "columns=\"4\"";
    if (map.spacing) {
        text += " spacing=\"" + std::to_string(map.spacing) + "\"";
    }
    if (map.margin) {
        text += " margin=\"" + std::to_string(map.margin) + "\"";
    }
    text += ">\n  <image source=\"art/terrain.png\" ";
    if (map.transColour) {
        text += "trans=\"20a040\" ";
    }
    return text + "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"/>\n";
}

const HandWritten kHandWritten[] = {
    {"csv_external", "", 8, LayerCompression::None, "csv", true, 0, 0, false, false},
    {"zlib_embedded_banks", "+16c col=32", 4, LayerCompression::Zlib, "base64", false, 0, 0, false,
     false},
    {"xml_spacing_trans", "", 8, LayerCompression::None, "", true, 2, 1, true, false},
    {"gzip_objects", "+16c col=32", 4, LayerCompression::Gzip, "base64", true, 0, 0, false, true},
    {"plain_base64", "+flip", 8, LayerCompression::None, "base64", false, 1, 2, false, false},
};

class TmxHandWritten : public testing::TestWithParam<HandWritten> {
  protected:
    ScratchFolder folder;
};
}  // namespace

TEST_P(TmxHandWritten, TheImportedMapShowsOnTheConsoleAsTheEditorDrawsIt) {
    std::optional<ConsoleTools> tools = ConsoleToolsOrSkip();
    if (!tools) {
        return;
    }
    const HandWritten& map = GetParam();
    const uint32_t ground = map.transColour ? Rgb(0x20, 0xA0, 0x40) : 0;
    const int width = 2 * map.margin + 4 * 8 + 3 * map.spacing, height = 2 * map.margin + 8;
    std::filesystem::create_directories(folder / "art");
    WritePng(folder / "art/terrain.png", width, height,
             [&](int x, int y) { return TilesetPixel(x, y, map.margin, map.spacing, ground); });
    const std::string tileset = TilesetElement(map, width, height);
    std::string tmx =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
        "tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
        "width=\"6\" height=\"3\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\" "
        "nextlayerid=\"3\" nextobjectid=\"3\">\n";
    if (map.externalTileset) {
        folder.Write("terrain.tsx",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset "
                     "version=\"1.8\" tiledversion=\"1.8.2\" " +
                         tileset + "</tileset>\n");
        tmx += " <tileset firstgid=\"1\" source=\"terrain.tsx\"/>\n";
    } else {
        tmx += " <tileset firstgid=\"1\" " + tileset + " </tileset>\n";
    }
    tmx += " <layer id=\"1\" name=\"Tile Layer 1\" width=\"6\" height=\"3\">\n  " + LayerData(map) +
           "\n </layer>\n";
    if (map.objects) {
        tmx +=
            " <objectgroup id=\"2\" name=\"Objects\">\n"
            "  <object id=\"1\" type=\"3\" x=\"16\" y=\"8\" width=\"8\" height=\"8\">\n"
            "   <properties>\n    <property name=\"speed\" type=\"int\" value=\"7\"/>\n"
            "   </properties>\n  </object>\n"
            "  <object id=\"2\" x=\"40\" y=\"24\" width=\"8\" height=\"8\"/>\n"
            " </objectgroup>\n";
    }
    folder.Write("pic.tmx", tmx + "</map>\n");
    std::string statements = "list.addparam \"speed\", 1, 4; tmx.import \"pic.tmx\"";
    if (*map.options) {
        statements += std::string(", ") + map.options;
    }
    ProgramResult result = RunTessellatrix({"game.kpj", statements}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    // The flips became the console's mirror bits, and the 4-bit tiles took two banks.
    const std::string written = FileText(folder / "pic.map.c");
    EXPECT_TRUE(std::regex_search(written, std::regex("0x0[4-9a-f][0-9a-f]{2}"))) << written;
    if (map.bits == 4) {
        EXPECT_TRUE(std::regex_search(written, std::regex("0x1[0-9a-f]{3}"))) << written;
    }
    if (map.objects) {
        const std::string list = FileText(folder / "pic.lst.c");
        EXPECT_NE(list.find("{3,16,8,7}"), std::string::npos) << list;
        EXPECT_NE(list.find("{0,40,24,0}"), std::string::npos) << list;
    }
    const std::vector<uint16_t> screen = ShowOnConsole(*tools, folder, map.bits);
    // What the editor draws: each cell's tile, mirrored as its flags say, the ground clear.
    const int wrong = WrongPixels(
        screen, kWidth * 8, kHeight * 8,
        [&](int x, int y) {
            const uint32_t gid = kCells[size_t(y / 8 * kWidth + x / 8)];
            if (gid == 0) {
                return kMask;
            }
            const int tile = int(gid & 0x0FFFFFFF) - 1;
            const int px = gid & 0x80000000u ? 7 - x % 8 : x % 8;
            const int py = gid & 0x40000000u ? 7 - y % 8 : y % 8;
            const uint32_t pixel = TilesetPixel(map.margin + tile * (8 + map.spacing) + px,
                                                map.margin + py, map.margin, map.spacing, ground);
            return pixel == ground ? kMask : pixel;
        },
        kMask, Backdrop(folder));
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(EditorLayouts, TmxHandWritten, testing::ValuesIn(kHandWritten),
                         [](const testing::TestParamInfo<HandWritten>& info) {
                             return std::string(info.param.name);
                         });

TEST(TmxMakefile, ARuleConvertsATmxLevelIntoC) {
    ScratchFolder folder;
    std::optional<std::filesystem::path> make = FindOnPath("make");
    if (!make) {
        GTEST_SKIP() << "make is not on PATH";
    }
    WritePng(folder / "terrain.png", 16, 8,
             [](int x, int y) { return (x + y) % 3 ? Rgb(x * 16, 200, y * 30) : kMask; });
    folder.Write("terrain.tsx",
                 "<tileset version=\"1.8\" name=\"terrain\" tilewidth=\"8\" "
                 "tileheight=\"8\" tilecount=\"2\" columns=\"2\">\n <image "
                 "source=\"terrain.png\" width=\"16\" height=\"8\"/>\n</tileset>\n");
    folder.Write("forest.tmx",
                 "<map version=\"1.8\" orientation=\"orthogonal\" width=\"2\" height=\"1\" "
                 "tilewidth=\"8\" tileheight=\"8\">\n <tileset firstgid=\"1\" "
                 "source=\"terrain.tsx\"/>\n <layer id=\"1\" name=\"ground\" width=\"2\" "
                 "height=\"1\"><data encoding=\"csv\">2,2147483649</data></layer>\n</map>\n");
    folder.Write("Makefile", std::string("%.map.c: %.tmx\n\t") + TESSELLATRIX_BINARY +
                                 " game.kpj 'tmx.import \"$<\", +16c'\n");
    const std::string run = Quoted(*make) + " -C " + Quoted(folder.path()) + " forest.map.c > " +
                            Quoted(folder / "make.log") + " 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << folder.Read("make.log");
    const std::string map = FileText(folder / "forest.map.c");
    EXPECT_NE(map.find("forest_map[1][2]"), std::string::npos) << map;
    EXPECT_NE(FileText(folder / "forest.til.c").find("forest_tiles"), std::string::npos);
    // The horizontal flip of the second cell is the console's mirror bit 10.
    EXPECT_TRUE(std::regex_search(map, std::regex("0x0[4-7][0-9a-f]{2}"))) << map;
}
