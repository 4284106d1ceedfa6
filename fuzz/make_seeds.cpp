// Writes small valid inputs for each harness into <folder>/<harness>/, made with the engine's
// own encoders, converters and savers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "convert/image_codecs/image_codecs.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/plane_properties.h"
#include "editor/session_script.h"
#include "fuzz_support.h"
#include "interchange/tmx_commands.h"
#include "interchange/tmx_layer_data.h"
#include "interchange/tmx_reader.h"
#include "project/project_file.h"

namespace fs = std::filesystem;

namespace {
// Must be absolute: InputScope changes the current folder, so a relative path would scatter the
// seeds among temporary folders. main sets it before the first call of Seed.
fs::path seeds;

// Makes the harness's folder when it is not there yet and replaces a seed of the same name. Binary
// mode keeps selector bytes and image data exactly as given.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
    fs::create_directories(seeds / harness);
    std::ofstream out(seeds / harness / name, std::ios::binary);
    out << bytes;
}

// One seed a text, named 0.txt, 1.txt, ... in the order given.
template <size_t N>
void NumberedSeeds(const std::string& harness, const char* const (&texts)[N]) {
    for (size_t n = 0; n < N; ++n) {
        // The name comes from the position in the array, so inserting a text in the middle renames
        // the seeds after it. The text becomes a std::string up to its first zero byte, so a text
        // cannot carry one.
        Seed(harness, std::to_string(n) + ".txt", texts[n]);
    }
}

void ImageSeeds() {
    std::vector<uint32_t> pixels(12 * 9);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Every seventh pixel, from the first, starts from a zero top byte and the others from
        // 0xFF; the index spreads over the colour bytes. Pixel 1 is 0xFF030507, pixel 7 is
        // 0x00152331.
        pixels[i] = (i % 7 == 0 ? 0x00000000u : 0xFF000000u) | uint32_t(i * 0x030507);
    }
    PixelView view{pixels.data(), 12, 12, 9};
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // An encoder that returns nothing yields an empty seed file here and below; the other seeds
    // are still written.
    Seed("fuzz_image_decode", "alpha.png", EncodePng(view, true).value_or(""));
    Seed("fuzz_image_decode", "opaque.png", EncodePng(view, false).value_or(""));
    Seed("fuzz_image_decode", "q50.jpg", EncodeJpeg(view, 50).value_or(""));
    Seed("fuzz_image_decode", "rgb.bmp", EncodeBmp(view, false).value_or(""));
    Seed("fuzz_image_decode", "rgba.bmp", EncodeBmp(view, true).value_or(""));
    Seed("fuzz_image_decode", "rgba.tif", EncodeTiff(view, true).value_or(""));
    Seed("fuzz_image_decode", "rgb.tif", EncodeTiff(view, false).value_or(""));
    Seed("fuzz_image_decode", "alpha.gif", EncodeGif(view, palette, true).value_or(""));
    Seed("fuzz_image_decode", "palette.png", SamplePng());
}

// Works inside an InputScope because ConvertSample leaves its files in the current folder, from
// where they are read back by bare name.
void ElementAndProjectSeeds() {
    InputScope scope;
    ConvertSample();
    const std::pair<const char*, char> files[] = {
        {"hero.pal.c", 0}, {"hero.til.c", 1}, {"pic.bmp.c", 2}, {"hero.map.c", 3}};
    for (const auto& [name, selector] : files) {
        // The selector goes in front as one raw byte. The count constructor is needed for selector
        // 0: a string literal holding only a zero byte would convert to an empty string.
        Seed("fuzz_element_files", name, std::string(1, selector) + ReadInputFile(name));
    }
    // The same palette bytes as hero.pal.c above, but behind selector 5 instead of 0.
    Seed("fuzz_element_files", "raw.pal.c", std::string(1, 5) + ReadInputFile("hero.pal.c"));
    Seed("fuzz_element_files", "enemies.lst.c", std::string(1, 4) + SampleListText());

    SaveProject((fs::current_path() / "p.kpj").string());
    Seed("fuzz_project", "converted.kpj", ReadInputFile("p.kpj"));
    std::string old = "Tessellatrix 02";
    // The explicit length 4 keeps the three zero bytes, which would otherwise end the literal. The
    // four bytes are 1 in little-endian order.
    old += std::string("\x01\0\0\0", 4);
    // One zero-filled record of 560 bytes, patched at fixed offsets. Each replace must put in as
    // many characters as it takes out (8, 10 and 4 here), or the later offsets and the record's
    // size would shift. The seed is 15 + 4 + 560 = 579 bytes long.
    std::string record(560, '\0');
    record.replace(4, 8, "hero.png");
    record.replace(264, 10, "hero.til.c");
    record.replace(524, 4, "hero");
    record[556] = 2;
    Seed("fuzz_project", "old.kpj", old + record);
}

void TextSeeds() {
    const char* scripts[] = {
        "convert.shades 16; system.maxObjects 1",
        "msgbox \"hello\"; maps.zoom 2.5; deffolder[1] \"tiles\"",
        "definemodel \"enemies\"; list.addparam speed, 1, 4; list.resetparams",
        "conv \"tset src=hero col=16\"; return 3",
        "effets.luminosite 10; convert.quantization 1; visible 0; end",
        "msgbox \"a\" else goto x\ndo \"fuzz.spt\", \"x\"\nx:\ninclude \"fuzz.spt\"\n",
    };
    NumberedSeeds("fuzz_script", scripts);
    const char* commands[] = {
        "tset src=hero col=16 +16c",
        "tset src=hero col=64 +16c tdim=16x16 mapmode=8",
        "bmp src=hero dst=pic col=256 cmode=15",
        "tset src=\"hero\" dst=a map=b pal=c -opt +txt name=x nametil=y",
        "tset src=hero upal=hero util=!hero mdim=32x32 align=4 palettemask=0 mirrormask=0",
        "bmp src=hero.png cmode=32 -gmap",
    };
    NumberedSeeds("fuzz_conversion_command", commands);
}
// Each text opens with its flags as a hex escape. Such an escape swallows all hex digits that
// follow, so the operation after it has to start with another character, as the signs here do. A
// flags byte of zero would end the text at once.
void OperationSeeds() {
    // Flags byte, operation text, line break, condition text.
    const char* texts[] = {
        "\x08+1&~0x400\n>=10 and <=13",
        "\x01=5\n=5 or =7",
        "\x06/0%0\n&4 and >10",
        "\x02^0xff*2-1|0b101\n!=0 ou ~1",
        "\x04+0x1F\n<=-1 et >-2147483648",
        "\x08=~0\n",
    };
    NumberedSeeds("fuzz_selection_operations", texts);
}

// State scripts as the editor writes them, from an editor with two linked planes, a condition,
// a hidden plane, hex mode and the specimen, and one with the list plane and bit names.
void SessionSeeds() {
    const EditorInputScope scope;
    const EditorSample& sample = scope.sample;
    // The first seed needs both maps open; when either fails to open it is left out, and the
    // second seed, a fixed text, is still written.
    if (OpenEditor(sample.map) && OpenMapPlane(sample.second) == OPEN_DONE) {
        MapEditor& editor = CurrentEditor();
        editor.planes[1].scrollRateX = 0.5;
        editor.planes[0].snapWidth = 16;
        // The result is dereferenced directly, so these literals must stay a condition that
        // ReadCondition accepts.
        AddPlaneCondition(0, *ReadCondition({"0x10", "0x1f", "0x100", true}));
        editor.visibleFlag[1] = 0;
        LinkPlanes({0, 1});
        editor.specimen.planes = {0, 1};
        Settings.modehexa.Enabled = 1;
        Settings.editor.Zoom = 2.0;
        // The script is taken from the live editor and settings, so this comes after all the
        // changes above and before ReleaseEditor.
        Seed("fuzz_session_script", "two_planes.spt", SessionScriptText());
        ReleaseEditor();
    }
    Seed("fuzz_session_script", "list_and_bits.spt",
         "    Maps.Add \"hero2\", 2\n    Maps.Add \"enemies\", 3\n"
         "    Bits[1].BitText 3,\"solid\"\n    Bits[1].BitEnabled = 4,false\n    Bits.Show\n"
         "    Specimen.AddMap 1\n    Specimen.Move 300, 200, 5, 5\n    Specimen.Show true\n"
         "    Editor.Move 800, 600, 10, 20, true\n    Editor.GridColor = RGB(1,2,3)\n"
         "    Maps.AlphaHex = 10\n    Editor.PreciseZoom = true\n    Fonds.Link 3, 1\n"
         "    End\n\n\n\n");
}

// Maps and lists as their writers make them, with the byte that picks how the harness opens
// them.
void PlaneSeeds() {
    const EditorInputScope scope;
    const std::string map = ReadInputFile("hero.map.c");
    Seed("fuzz_open_plane", "first.map.c", std::string(1, 0) + map);
    Seed("fuzz_open_plane", "background.map.c", std::string(1, 1) + map);
    Seed("fuzz_open_plane", "objects.lst.c", std::string(1, 2) + SampleListText());
    // The conversions below read the picture as src=hero, and the sample files that the scope
    // writes do not include it.
    WriteInputFile("hero.png", SamplePng());
    // The dst name decides the file read back next: dst=big gives big.map.c, and dst=wide below
    // gives wide.map.c.
    RunConversionCommand("tset src=hero dst=big col=256 tdim=16x16 mapmode=8");
    Seed("fuzz_open_plane", "rotation.map.c", std::string(1, 1) + ReadInputFile("big.map.c"));
    RunConversionCommand("tset src=hero dst=wide col=16 +16c mapmode=32");
    Seed("fuzz_open_plane", "extended.map.c", std::string(1, 0) + ReadInputFile("wide.map.c"));
}

// Maps as the export writes them, their layer in each format of the map editor, an infinite
// map of chunks and an object layer; the TSX beside them.
void TmxSeeds() {
    InputScope scope;
    WriteSampleFiles();
    AddInputElement(TYPE_MAP, "hero", "hero.map.c");
    ExportElementsAsTmx({"hero"}, "sample.tmx");
    const std::string tmx = ReadInputFile("sample.tmx");
    // The leading byte is what fuzz_tmx takes modulo 4: 0 reads the map, 1 the tileset, 2 imports
    // with util=hero and 3 imports converting the tiles.
    Seed("fuzz_tmx", "read.tmx", std::string(1, 0) + tmx);
    Seed("fuzz_tmx", "tileset.tsx", std::string(1, 1) + ReadInputFile("sample.tsx"));
    Seed("fuzz_tmx", "matched.tmx", std::string(1, 2) + tmx);
    Seed("fuzz_tmx", "converted.tmx", std::string(1, 3) + tmx);
    const size_t open = tmx.find("<data encoding=\"csv\">");
    const size_t close = tmx.find("</data>", open);
    // Without a CSV layer to swap out, the function ends here, and the infinite map at its end is
    // not written either.
    if (open == std::string::npos || close == std::string::npos) {
        return;
    }
    std::string error;
    const std::optional<TmxMap> map = ReadTmx(
        tmx, "",
        [](const std::string&) { return std::optional<std::string>(ReadInputFile("sample.tsx")); },
        error);
    if (!map || map->tileLayers.empty()) {
        return;
    }
    // The first layer's cells as raw bytes, the common source of the three base64 variants, which
    // therefore describe the same layer as the CSV.
    const std::string bytes = BytesFromGids(map->tileLayers[0].gids);
    const std::pair<const char*, LayerCompression> compressions[] = {
        {"", LayerCompression::None},
        {"zlib", LayerCompression::Zlib},
        {"gzip", LayerCompression::Gzip}};
    for (const auto& [name, compression] : compressions) {
        // The empty name stands for uncompressed data: no compression attribute is written, and
        // the seed is called base64.tmx beside base64zlib.tmx and base64gzip.tmx.
        std::string attributes = *name ? std::string(" compression=\"") + name + "\"" : "";
        std::string data = "<data encoding=\"base64\"" + attributes + ">" +
                           EncodeBase64(DeflateBytes(bytes, compression).value_or("")) + "</data>";
        std::string text = tmx;
        // Replaces the whole element; 7 is the length of "</data>". Each round edits a fresh copy
        // of tmx, so open and close stay valid though the new data differs in length.
        text.replace(open, close + 7 - open, data);
        Seed("fuzz_tmx", std::string("base64") + name + ".tmx", std::string(1, 2) + text);
    }
    // Written by hand to reach what the export above does not give: a chunk at a negative x and an
    // object inside a group. The second gid, 2147483650, is 0x80000002: tile 2 with the top bit,
    // TMX's horizontal flip, set.
    Seed("fuzz_tmx", "infinite.tmx",
         std::string(1, 0) +
             "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
             "tileheight=\"8\" infinite=\"1\"><tileset firstgid=\"1\" source=\"s.tsx\"/>"
             "<layer name=\"a\"><data encoding=\"csv\"><chunk x=\"-16\" y=\"0\" "
             "width=\"2\" height=\"1\">1,2147483650</chunk></data></layer>"
             "<group><objectgroup name=\"o\"><object id=\"1\" type=\"2\" x=\"3\" y=\"4\">"
             "<properties><property name=\"speed\" type=\"int\" value=\"5\"/></properties>"
             "</object></objectgroup></group></map>");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    seeds = fs::absolute(argv[1]);
    ImageSeeds();
    ElementAndProjectSeeds();
    TextSeeds();
    OperationSeeds();
    SessionSeeds();
    PlaneSeeds();
    TmxSeeds();
    return 0;
}
