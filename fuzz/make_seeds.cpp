// Writes small valid inputs for each harness into <folder>/<harness>/, made with the engine's
// own encoders, converters and savers.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "fuzz_support.h"
#include "project/project_file.h"

namespace fs = std::filesystem;

namespace {
// An absolute path, since InputScope changes the current folder while seeds are being written.
fs::path seeds;

// A seed of the same name from an earlier run is overwritten.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes) {
    fs::create_directories(seeds / harness);
    std::ofstream out(seeds / harness / name, std::ios::binary);
    out << bytes;
}

// Gives an empty string when the file is missing, so a failed conversion still leaves a seed, with
// nothing after its selector byte.
std::string ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ImageSeeds() {
    std::vector<uint32_t> pixels(12 * 9);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Every seventh pixel starts from alpha 0 but keeps a colour: pixel 7 is 0x00152331. From
        // pixel 85 on the product passes 24 bits and carries into the alpha byte, so pixels 91, 98
        // and 105 end with alpha 1.
        pixels[i] = (i % 7 == 0 ? 0x00000000u : 0xFF000000u) | uint32_t(i * 0x030507);
    }
    PixelView view{pixels.data(), 12, 12, 9};
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // An encoder that fails yields an empty seed file rather than stopping the run.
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

void ElementAndProjectSeeds() {
    // The converted files and the saved project go into this scope's temporary folder, while Seed
    // writes outside it through the absolute path.
    InputScope scope;
    ConvertSample();
    // The number is the selector byte put before the file, and has to match the case of the switch
    // in fuzz_element_files.cpp that loads this kind of file.
    const std::pair<const char*, char> files[] = {
        {"hero.pal.c", 0}, {"hero.til.c", 1}, {"pic.bmp.c", 2}, {"hero.map.c", 3}};
    for (const auto& [name, selector] : files) {
        Seed("fuzz_element_files", name, std::string(1, selector) + ReadAll(name));
    }
    // Selector 5 reaches the default case there, which loads the palette with both flags true.
    Seed("fuzz_element_files", "raw.pal.c", std::string(1, 5) + ReadAll("hero.pal.c"));
    // Selector 4 is the list loader. The list links to hero.til.c, which the harness writes beside
    // it. The \xE9 escape puts a single byte in the text, not a UTF-8 sequence.
    Seed("fuzz_element_files", "enemies.lst.c",
         std::string(1, 4) +
             "//Converti avec Tessellatrix par Zendrik\r\n//Liste (\"hero.til.c\", \"\")\r\n"
             "//Taille: 8*8\r\n//M\xE9moire: 32 octets\r\n\r\n"
             "const unsigned int enemies_liste_nbEle=2;\r\n\r\n"
             "const SPRITE_LISTE enemies_liste[]=\t{\r\n\t{1,5,5},\r\n\t{2,3,9},\r\n};\r\n");

    SaveProject((fs::current_path() / "p.kpj").string());
    Seed("fuzz_project", "converted.kpj", ReadAll("p.kpj"));
    std::string old = "Tessellatrix 02";
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    old += std::string("\x01\0\0\0", 4);
    // One record of fixed size with text at offsets 4, 264 and 524. Each replace swaps as many
    // bytes as it inserts, so the record stays 560 long and the later offsets hold; the zeros left
    // after each text end it.
    std::string record(560, '\0');
    record.replace(4, 8, "hero.png");
    record.replace(264, 10, "hero.til.c");
    record.replace(524, 4, "hero");
    record[556] = 2;
    Seed("fuzz_project", "old.kpj", old + record);
}

// Seeds are named by their place in the array, so inserting one renames those after it. The last
// script names fuzz.spt, where the harness stores the same bytes, so its do and include lead back
// to the script itself.
void TextSeeds() {
    const char* scripts[] = {
        "convert.shades 16; system.maxObjects 1",
        "msgbox \"hello\"; maps.zoom 2.5; deffolder[1] \"tiles\"",
        "definemodel \"enemies\"; list.addparam speed, 1, 4; list.resetparams",
        "conv \"tset src=hero col=16\"; return 3",
        "effets.luminosite 10; convert.quantization 1; visible 0; end",
        "msgbox \"a\" else goto x\ndo \"fuzz.spt\", \"x\"\nx:\ninclude \"fuzz.spt\"\n",
    };
    int n = 0;
    for (const char* text : scripts) {
        Seed("fuzz_script", std::to_string(n++) + ".txt", text);
    }
    const char* commands[] = {
        "tset src=hero col=16 +16c",
        "tset src=hero col=64 +16c tdim=16x16 mapmode=8",
        "bmp src=hero dst=pic col=256 cmode=15",
        "tset src=\"hero\" dst=a map=b pal=c -opt +txt name=x nametil=y",
        "tset src=hero upal=hero util=!hero mdim=32x32 align=4 palettemask=0 mirrormask=0",
        "bmp src=hero.png cmode=32 -gmap",
    };
    n = 0;
    for (const char* text : commands) {
        Seed("fuzz_conversion_command", std::to_string(n++) + ".txt", text);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    // Resolved before the first InputScope changes the current folder, so a relative argument
    // refers to the folder the program was started in.
    seeds = fs::absolute(argv[1]);
    ImageSeeds();
    ElementAndProjectSeeds();
    TextSeeds();
    return 0;
}
