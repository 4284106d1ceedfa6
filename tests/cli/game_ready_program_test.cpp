// The game-ready output of the real program: BIOS-compressed arrays (comp=), raw binary files
// (+bin) and the header of a set (+header). Every compressed array is unpacked with the BIOS
// calls as the tests write them (support/bios_decompression.h) and compared with the bytes of the
// uncompressed conversion; every file reads back through the project's records and is written
// again to the same bytes; the headers and stubs compile and assemble with the console's tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/paths.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "project/project_file.h"
#include "support/bios_decompression.h"
#include "support/cross_compiler.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// 64 x 48 pixels: flat areas, stripes and a few tiles that repeat, in a dozen colours.
uint32_t Picture(int x, int y) {
    if (y < 16) {
        return (x / 4 + y / 4) % 3 == 0 ? Rgb(240, 32, 16) : Rgb(16, 16, 80);
    }
    if (y < 32) {
        return Rgb((x * 16) % 256, 200, (y % 4) * 60);
    }
    return x % 16 < 8 ? Rgb(255, 255, 255) : Rgb(0, 128, (x + y) % 2 * 255);
}

// The bytes a C file's array holds: every hexadecimal value after its opening brace, little-endian
// at the width of its digits.
Bytes ArrayBytes(const std::string& text) {
    Bytes bytes;
    const std::string values = text.substr(text.find('{'));
    static const std::regex hex("0x([0-9a-fA-F]+)");
    for (auto it = std::sregex_iterator(values.begin(), values.end(), hex);
         it != std::sregex_iterator(); ++it) {
        const std::string digits = (*it)[1].str();
        const uint32_t value = static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
        for (size_t k = 0; k < digits.size() / 2; ++k) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * k)));
        }
    }
    return bytes;
}

Bytes FileBytes(const fs::path& file) {
    const std::string text = FileText(file);
    return Bytes(text.begin(), text.end());
}

Bytes PaddedToWords(Bytes bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

// The value of "#define NAME value" in a header, -1 without it.
long Macro(const std::string& header, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(header, match, std::regex("#define " + name + " (\\d+)"))) {
        return -1;
    }
    return std::stol(match[1].str());
}

const char* const kKinds[] = {"lz77", "rle", "huff4", "huff8"};

class GameReady : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        WritePng(folder / "pic.png", 64, 48, Picture);
    }
    // Converts with the real program in the project game.kpj; false after a failure.
    bool Convert(const std::string& command) {
        ProgramResult result = RunTessellatrix({"game.kpj", command}, folder.path());
        EXPECT_EQ(result.status, 0) << command << "\n" << result.err;
        return result.status == 0;
    }
    // The project as the program saved it, for the loaders.
    void LoadWrittenProject() {
        ASSERT_TRUE(LoadProject((folder / "game.kpj").string()));
        folder.Enter();
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(GameReady, CompressedArraysUnpackOnTheConsoleToTheUncompressedConversion) {
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=plain"));
    for (const char* kind : kKinds) {
        for (bool binary : {false, true}) {
            const std::string base = std::string(kind) + (binary ? "bin" : "");
            ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=" + base + " comp=" + kind +
                                " comppal=" + kind + (binary ? " +bin" : "")));
            for (const char* extension : {".til", ".map", ".pal"}) {
                SCOPED_TRACE(base + extension);
                const Bytes plain =
                    ArrayBytes(FileText(folder / ("plain" + std::string(extension) + ".c")));
                const Bytes stream = binary
                                         ? FileBytes(folder / (base + extension + ".bin"))
                                         : ArrayBytes(FileText(folder / (base + extension + ".c")));
                ASSERT_FALSE(plain.empty());
                EXPECT_EQ(stream.size() % 4, 0u);
                EXPECT_EQ(BiosDecompress(stream), PaddedToWords(plain));
                if (std::string(kind) == "lz77") {
                    for (int distance : Lz77Distances(stream)) {
                        EXPECT_GE(distance, 2);
                    }
                }
            }
        }
    }
    // Raw binary files hold the uncompressed conversion's bytes as they are.
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=raw +bin"));
    for (const char* extension : {".til", ".map", ".pal"}) {
        EXPECT_EQ(FileBytes(folder / ("raw" + std::string(extension) + ".bin")),
                  ArrayBytes(FileText(folder / ("plain" + std::string(extension) + ".c"))))
            << extension;
    }
}

namespace {
// A file of a set read back through its loader with its project record, and written again
// through its writer as again/FILE with the same record. The values read, and the text written.
struct ReadBack {
    bool loaded = false;
    std::vector<uint32_t> values;
    int width = 0, height = 0;
    std::string writtenAgain;
};

ReadBack ReadAndWriteAgain(const Element& record) {
    ReadBack read;
    Element again = record;
    again.file = "again/" + record.file;
    const ElementFormat format = CurrentElementFormat();
    // Raw 15-bit values are packed; the writers take 5-bit channels.
    auto unpacked = [&](int mode, std::vector<uint32_t> values) {
        if (mode == GBA_MODE_15BIT) {
            for (uint32_t& value : values) {
                value = UnpackColour15(value);
            }
        }
        return values;
    };
    switch (record.Type()) {
        case TYPE_PALETTE: {
            PaletteEntries entries{};
            const ElementReading reading = LoadPaletteScaled(format, entries, record.file, true);
            const int count = reading.read ? reading.colours : 0;
            read.loaded = count > 0;
            read.values.assign(entries.begin(), entries.begin() + std::max(count, 0));
            GbaSavePalette(reading.format, again, read.values);
            break;
        }
        case TYPE_TILESET: {
            const ElementReading reading =
                LoadTileset(format, nullptr, read.values, record.file, true);
            read.loaded = reading.read && reading.tiles > 0;
            const Element palette = MakeElement(TYPE_PALETTE, "", reading.link);
            const int width = reading.format.tileWidth, height = reading.format.tileHeight;
            GbaSaveTileset(reading.format, again, &palette,
                           unpacked(reading.format.colourMode, read.values),
                           reading.tiles / (width * height / 64));
            break;
        }
        case TYPE_MAP: {
            std::vector<uint32_t> tiles;
            const ElementReading reading = LoadMap(format, nullptr, tiles, read.values, record);
            read.loaded = reading.read;
            read.width = reading.width;
            read.height = reading.height;
            const Element tileset = MakeElement(TYPE_TILESET, "", reading.link);
            GbaSaveMap(reading.format, again, &tileset, read.values, read.width, read.height);
            break;
        }
        default: {
            const ElementReading reading =
                LoadBitmap(format, nullptr, read.values, record.file, true);
            read.loaded = reading.read;
            read.width = reading.width;
            read.height = reading.height;
            const Element palette = MakeElement(TYPE_PALETTE, "", reading.link);
            GbaSaveBitmap(reading.format, again, &palette,
                          unpacked(reading.format.colourMode, read.values), read.width,
                          read.height);
            break;
        }
    }
    read.writtenAgain = FileText(again.file);
    return read;
}

// The record of the file that the uncompressed conversion wrote for this one: "s3.til.bin" is
// "p3.til.c".
const Element* PlainCounterpart(const Element& record) {
    std::string file = record.file;
    file[0] = 'p';
    if (file.ends_with(".bin")) {
        file = file.substr(0, file.size() - 4) + ".c";
    }
    for (const Element& other : Project.records) {
        if (other.file == file && other.Type() == record.Type()) {
            return &other;
        }
    }
    return nullptr;
}
}  // namespace

TEST_F(GameReady, EveryStoredFileReadsBackAsTheUncompressedOneAndIsWrittenAgainTheSame) {
    struct Case {
        const char* conversion;  // the same for both sets
        const char* storage;     // the game-ready tokens of the second one
    } cases[] = {
        {"-tset src=pic +16c col=16", "comp=lz77 comppal=lz77"},
        {"-tset src=pic col=256 mapmode=8", "comp=rle comppal=huff8"},
        {"-tset src=pic +16c col=48", "comp=huff4 comppal=rle"},
        {"-tset src=pic +16c col=16", "+bin"},
        {"-tset src=pic col=256", "+bin comptil=huff8 compmap=lz77"},
        {"-bmp src=pic col=256", "comp=lz77 comppal=lz77"},
        {"-bmp src=pic cmode=15", "+bin comp=rle"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(Convert(std::string(cases[i].conversion) + " dst=p" + n));
        ASSERT_TRUE(
            Convert(std::string(cases[i].conversion) + " dst=s" + n + " " + cases[i].storage));
    }
    LoadWrittenProject();
    fs::create_directory(folder / "again");
    int stored = 0;
    for (const Element& record : Project.records) {
        if (record.file.front() != 's' || record.IsFolder()) {
            continue;
        }
        SCOPED_TRACE(record.file);
        ++stored;
        const Element* plain = PlainCounterpart(record);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(record.file.ends_with(".bin"), record.storage.binary);
        const ReadBack read = ReadAndWriteAgain(record);
        const ReadBack expected = ReadAndWriteAgain(*plain);
        ASSERT_TRUE(read.loaded) << testing::PrintToString(TestHost().BoxLines());
        EXPECT_EQ(read.values, expected.values);
        EXPECT_EQ(read.width, expected.width);
        EXPECT_EQ(read.height, expected.height);
        EXPECT_EQ(read.writtenAgain, FileText(record.file));
    }
    // Every set's files: 5 tilesets with palette and map, 2 bitmaps with one palette.
    EXPECT_EQ(stored, 5 * 3 + 1 * 2 + 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST_F(GameReady, TheProjectKeepsHowEachFileIsStored) {
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=hero +bin compmap=rle comppal=lz77"));
    const std::string project = FileText(folder / "game.kpj");
    EXPECT_NE(
        project.find("  File: hero.til.bin\r\n  Base: pic.png\r\n  Storage: bin depth=4 tilex=8 "
                     "tiley=8 size="),
        std::string::npos)
        << project;
    EXPECT_NE(project.find("  Storage: bin lz77 size="), std::string::npos) << project;
    EXPECT_NE(project.find("  Storage: bin rle depth=16 tilex=8 tiley=8 sizex=8 sizey=6 "
                           "link=hero.til.bin\r\n"),
              std::string::npos)
        << project;
    // Converting again as make does keeps the files as they were.
    const std::string tiles = FileText(folder / "hero.til.bin");
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=hero +bin compmap=rle comppal=lz77"));
    EXPECT_EQ(FileText(folder / "hero.til.bin"), tiles);
    EXPECT_EQ(FileText(folder / "game.kpj"), project);
    // Plain files write no Storage line, and the settings stay out of the project until set.
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=plain"));
    const std::string after = FileText(folder / "game.kpj");
    EXPECT_EQ(after.find("convert.header"), std::string::npos);
    const size_t plainRecord = after.find("File: plain.til.c");
    ASSERT_NE(plainRecord, std::string::npos);
    EXPECT_EQ(after.find("Storage", plainRecord), std::string::npos);
}

TEST_F(GameReady, AnUnknownCompressionWritesNothing) {
    ProgramResult result =
        RunTessellatrix({"game.kpj", "-tset src=pic +16c dst=hero comp=zip"}, folder.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Unable to convert: comp=zip is not a compression; comp= (comptil=, "
                              "compmap=, compbmp=, comppal=) takes lz77, rle, huff4, huff8 or "
                              "none."),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(folder / "hero.til.c"));
    EXPECT_FALSE(fs::exists(folder / "game.kpj"));
}

namespace {
// The includes and checks of a C or C++ file that uses a header: every array's size is the one
// its macro gives, and the definitions in the C files agree with the declarations.
std::string HeaderUse(const std::string& header, const std::vector<std::string>& checks,
                      const std::vector<std::string>& definitions) {
    std::string text = "#include \"" + header + "\"\n";
    for (const std::string& file : definitions) {
        text += "#include \"" + file + "\"\n";
    }
    for (const std::string& check : checks) {
        text += "_Static_assert(" + check + ", \"" + check + "\");\n";
    }
    return text;
}
}  // namespace

TEST_F(GameReady, TheHeaderDeclaresTheSetWithItsSizesAndCompiles) {
    std::optional<CrossCompiler> compiler = CrossCompilerOrSkip();
    if (!compiler) {
        return;
    }
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=hero +header comp=lz77 align=4"));
    ASSERT_TRUE(Convert("-tset src=pic col=256 mapmode=8 dst=plain +h"));
    ASSERT_TRUE(Convert("-bmp src=pic cmode=15 dst=photo +header comp=huff8"));
    const std::string hero = FileText(folder / "hero.h");
    // The palette stays uncompressed unless comppal= says otherwise.
    const long paletteBytes = long(ArrayBytes(FileText(folder / "hero.pal.c")).size());
    EXPECT_EQ(Macro(hero, "HERO_PALETTE_BYTES"), paletteBytes);
    EXPECT_EQ(Macro(hero, "HERO_PALETTE_COUNT"), paletteBytes / 2);
    EXPECT_EQ(Macro(hero, "HERO_PALETTE_UNPACKED_BYTES"), -1);
    EXPECT_EQ(Macro(hero, "HERO_TILES_BYTES"),
              long(ArrayBytes(FileText(folder / "hero.til.c")).size()));
    EXPECT_EQ(Macro(hero, "HERO_TILES_UNPACKED_BYTES"), Macro(hero, "HERO_TILES_COUNT") * 32);
    EXPECT_EQ(Macro(hero, "HERO_TILES_DEPTH"), 4);
    EXPECT_EQ(Macro(hero, "HERO_MAP_WIDTH"), 8);
    EXPECT_EQ(Macro(hero, "HERO_MAP_HEIGHT"), 6);
    EXPECT_EQ(Macro(hero, "HERO_MAP_UNPACKED_BYTES"), 8 * 6 * 2);
    const std::string plain = FileText(folder / "plain.h");
    EXPECT_EQ(Macro(plain, "PLAIN_MAP_BYTES"), 8 * 6);
    EXPECT_EQ(Macro(plain, "PLAIN_MAP_DEPTH"), 8);
    EXPECT_EQ(Macro(FileText(folder / "photo.h"), "PHOTO_BITMAP8_UNPACKED_BYTES"), 64 * 48 * 2);

    const std::vector<std::string> heroChecks = {
        "sizeof(hero_palette) == HERO_PALETTE_BYTES", "sizeof(hero_tiles) == HERO_TILES_BYTES",
        "sizeof(hero_map) == HERO_MAP_BYTES",
        "HERO_TILES_TILE_WIDTH == 8 && HERO_TILES_TILE_HEIGHT == 8"};
    const std::vector<std::string> plainChecks = {
        "sizeof(plain_tiles) == PLAIN_TILES_BYTES",
        "sizeof(plain_map) / sizeof(plain_map[0]) == PLAIN_MAP_HEIGHT",
        "sizeof(plain_map[0]) == PLAIN_MAP_WIDTH"};
    const std::vector<std::string> photoChecks = {"sizeof(photo_bitmap8) == PHOTO_BITMAP8_BYTES",
                                                  "PHOTO_BITMAP8_DEPTH == 15"};
    struct Use {
        std::string header;
        std::vector<std::string> checks;
        std::vector<std::string> definitions;
    } uses[] = {
        {"hero.h", heroChecks, {}},
        {"hero.h", heroChecks, {"hero.pal.c", "hero.til.c", "hero.map.c"}},
        {"plain.h", plainChecks, {"plain.pal.c", "plain.til.c", "plain.map.c"}},
        {"photo.h", photoChecks, {"photo.bmp.c"}},
    };
    for (const Use& use : uses) {
        folder.Write("use.c", HeaderUse(use.header, use.checks, use.definitions));
        SCOPED_TRACE(FileText(folder / "use.c"));
        // Twice in one file: the guard keeps the second one out.
        EXPECT_EQ(CompileMessages(*compiler, folder / "use.c", SourceLanguage::C99,
                                  "-include " + use.header),
                  "");
        folder.Write("use.cpp",
                     "#include \"" + use.header + "\"\n" +
                         std::regex_replace(FileText(folder / "use.c"),
                                            std::regex("_Static_assert"), "static_assert"));
        EXPECT_EQ(CompileMessages(*compiler, folder / "use.cpp", SourceLanguage::Cxx17), "");
    }
    // A C++ file that includes the header links to the arrays of the C files by their C names.
    folder.Write("link.cpp",
                 "#include \"hero.h\"\nunsigned First() { return hero_tiles[0] + "
                 "hero_palette[1] + hero_map[0]; }\n");
    EXPECT_EQ(CompileMessages(*compiler, folder / "link.cpp", SourceLanguage::Cxx17, "",
                              folder / "link.o"),
              "");
    EXPECT_EQ(CompileMessages(*compiler, folder / "hero.til.c", SourceLanguage::C99, "",
                              folder / "tiles.o"),
              "");
    EXPECT_TRUE(DefinesGlobalSymbol(*compiler, folder / "tiles.o", "hero_tiles"));
}

TEST_F(GameReady, BinaryFilesGetTheirSymbolsFromTheStub) {
    std::optional<CrossCompiler> compiler = CrossCompilerOrSkip();
    if (!compiler) {
        return;
    }
    fs::create_directory(folder / "art");
    fs::copy_file(folder / "pic.png", folder / "art/pic.png");
    ASSERT_TRUE(Convert("-tset src=art/pic +16c col=16 +bin +header compmap=lz77"));
    ASSERT_TRUE(fs::exists(folder / "art/pic.s"));
    EXPECT_FALSE(fs::exists(folder / "art/pic.til.c"));
    const std::string stub = FileText(folder / "art/pic.s");
    EXPECT_NE(stub.find(".incbin \"art/pic.til.bin\""), std::string::npos) << stub;
    // Assembled from the project's folder, the -I the README gives.
    const std::string object = (folder / "pic.o").string();
    const std::string assemble = Quoted(compiler->gcc) + " -c -x assembler " +
                                 Quoted(folder / "art/pic.s") + " -Wa,-I," +
                                 folder.path().string() + " -o " + object + " 2>&1";
    ASSERT_EQ(std::system(assemble.c_str()), 0) << assemble;
    for (const char* symbol : {"pic_tiles", "pic_map", "pic_palette"}) {
        EXPECT_TRUE(DefinesGlobalSymbol(*compiler, object, symbol)) << symbol;
    }
    folder.Write("use.c", HeaderUse("art/pic.h",
                                    {"sizeof(pic_tiles) == PIC_TILES_BYTES",
                                     "sizeof(pic_map) == PIC_MAP_BYTES",
                                     "PIC_MAP_UNPACKED_BYTES == 8 * 6 * 2",
                                     "sizeof(pic_palette) == PIC_PALETTE_BYTES"},
                                    {}));
    EXPECT_EQ(CompileMessages(*compiler, folder / "use.c", SourceLanguage::C99,
                              "-I " + folder.path().string()),
              "");
    // The stub's symbols are the size of the files.
    EXPECT_EQ(Macro(FileText(folder / "art/pic.h"), "PIC_TILES_BYTES"),
              long(fs::file_size(folder / "art/pic.til.bin")));
    EXPECT_EQ(Macro(FileText(folder / "art/pic.h"), "PIC_MAP_BYTES"),
              long(fs::file_size(folder / "art/pic.map.bin")));
}

TEST_F(GameReady, HeadersOfSetsSharingAPaletteDeclareItsLatestSize) {
    WritePng(folder / "fg.png", 32, 16,
             [](int x, int y) { return Rgb(x * 8, 255 - y * 16, (x ^ y) * 8); });
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=bg +header"));
        ASSERT_TRUE(Convert("-tset src=fg +16c col=32 upal=bg +header"));
        const std::string bg = FileText(folder / "bg.h"), fg = FileText(folder / "fg.h");
        const long entries = long(ArrayBytes(FileText(folder / "bg.pal.c")).size() / 2);
        EXPECT_GT(entries, 16);
        EXPECT_EQ(Macro(bg, "BG_PALETTE_COUNT"), entries) << run;
        EXPECT_EQ(Macro(fg, "BG_PALETTE_COUNT"), entries) << run;
    }
    // The background alone again: its palette shrinks, and the figure's header follows.
    ASSERT_TRUE(Convert("-tset src=pic +16c col=16 dst=bg +header"));
    const long entries = long(ArrayBytes(FileText(folder / "bg.pal.c")).size() / 2);
    EXPECT_LE(entries, 16);
    EXPECT_EQ(Macro(FileText(folder / "fg.h"), "BG_PALETTE_COUNT"), entries);
}
