// Every file the default formats write compiles clean on the console's compiler, as C99 and as
// C++17 with every warning an error, and reads back as it was written: the real program converts
// a picture to every kind of file, colour depth and map layout, and each file is compiled, read
// back through its loader and written again to the same bytes. The arrays stay plain const
// definitions: external in C, as C programs have always linked to them; in C++ external once an
// extern declaration (a header's) is in scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/paths.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "support/cross_compiler.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

struct WrittenFile {
    ElementType type;
    std::string file;
    std::string symbol;  // the array it defines
};

struct Case {
    std::string command;
    std::vector<WrittenFile> files;
};

// 40 x 24 pixels: rows of 8x8 tiles where every other tile is its left neighbour mirrored, a
// few hundred colours, and one pixel half transparent (kept by the 32-bit mode only).
uint32_t Picture(int x, int y) {
    if (x == 0 && y == 0) {
        return 0x40FF8040u;
    }
    int u = (x / 8) % 2 == 1 ? 7 - x % 8 : x % 8;
    return Rgb(u * 32, (y % 8) * 28 + (y / 8) * 8, (u + y) * 6);
}

std::vector<WrittenFile> TilesetFiles(const std::string& base, bool palette, bool map = true) {
    std::vector<WrittenFile> files = {{TYPE_TILESET, base + ".til.c", base + "_tiles"}};
    if (palette) {
        files.push_back({TYPE_PALETTE, base + ".pal.c", base + "_palette"});
    }
    if (map) {
        files.push_back({TYPE_MAP, base + ".map.c", base + "_map"});
    }
    return files;
}

std::vector<WrittenFile> BitmapFiles(const std::string& base, bool palette) {
    std::vector<WrittenFile> files = {{TYPE_BITMAP, base + ".bmp.c", base + "_bitmap8"}};
    if (palette) {
        files.push_back({TYPE_PALETTE, base + ".pal.c", base + "_palette"});
    }
    return files;
}

// Depths 4, 8, 15 and 32 bits; map layouts 8, 16 and 32 bits, with bank and mirror bits; the
// alignment attribute.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"-tset src=pic +16c col=16", TilesetFiles("pic", true)},
        {"-tset src=pic dst=t8 pal=t8 map=t8 col=256 mapmode=8", TilesetFiles("t8", true)},
        {"-tset src=pic dst=t15 map=t15 cmode=15 mapmode=32", TilesetFiles("t15", false)},
        {"-tset src=pic dst=t32 map=t32 cmode=32", TilesetFiles("t32", false)},
        {"-tset src=pic dst=banks pal=banks map=banks +16c col=48 +flip +share",
         TilesetFiles("banks", true)},
        {"-tset src=pic dst=nomap pal=nomap col=256 -gmap", TilesetFiles("nomap", true, false)},
        {"-tset src=pic dst=aligned pal=aligned map=aligned +16c col=16 align=4",
         TilesetFiles("aligned", true)},
        {"-bmp src=pic dst=b4 pal=b4 +16c", BitmapFiles("b4", true)},
        {"-bmp src=pic dst=b8 pal=b8 col=256", BitmapFiles("b8", true)},
        {"-bmp src=pic dst=b15 cmode=15", BitmapFiles("b15", false)},
        {"-bmp src=pic dst=b32 cmode=32", BitmapFiles("b32", false)},
        {"-bmp src=pic dst=b8aligned pal=b8aligned col=256 align=4",
         BitmapFiles("b8aligned", true)},
    };
    return cases;
}

// The file read back through its loader and written again through its writer as again/FILE,
// with the element the program made (its name from the file, the picture as its source). The
// text of the second file.
std::string WrittenAgain(const WrittenFile& written) {
    const std::string again = "again/" + written.file;
    const Element element =
        MakeElement(written.type, ElementNameFromPath(written.file), again, "pic.png");
    int mode = Platforms.currentMode;
    std::vector<uint32_t> values;
    // Raw 15-bit values are packed; the writers take 5-bit channels.
    auto unpackFifteen = [&] {
        if (mode == GBA_MODE_15BIT) {
            for (uint32_t& value : values) {
                value = UnpackColour15(value);
            }
        }
    };
    switch (written.type) {
        case TYPE_PALETTE:
            values = ReadPalette(written.file);
            GbaSavePalette(FormatOf(mode), element, values);
            break;
        case TYPE_TILESET: {
            const ElementReading reading =
                LoadTileset(CurrentElementFormat(), nullptr, values, written.file, true);
            mode = reading.format.colourMode;
            unpackFifteen();
            const Element palette = MakeElement(TYPE_PALETTE, "", reading.link);
            const int width = reading.format.tileWidth, height = reading.format.tileHeight;
            GbaSaveTileset(FormatOf(mode, width, height), element, &palette, values,
                           reading.tiles / (width * height / 64));
            break;
        }
        case TYPE_MAP: {
            WrittenMap map = ReadMap(written.file);
            const Element tileset = MakeElement(TYPE_TILESET, "", map.tileset);
            GbaSaveMap(
                FormatOf(mode, map.format.tileWidth, map.format.tileHeight, map.format.mapType),
                element, &tileset, map.entries, map.width, map.height);
            break;
        }
        default: {
            const ElementReading reading =
                LoadBitmap(CurrentElementFormat(), nullptr, values, written.file, true);
            mode = reading.format.colourMode;
            unpackFifteen();
            const Element palette = MakeElement(TYPE_PALETTE, "", reading.link);
            GbaSaveBitmap(FormatOf(mode), element, &palette, values, reading.width, reading.height);
            break;
        }
    }
    return FileText(again);
}

// What a header gives a C++ program that links to the array: "extern" and the file's own
// declaration, up to its "=".
std::string ExternDeclaration(const std::string& text) {
    size_t start = text.find("\nconst ");
    if (start == std::string::npos) {
        return "";
    }
    ++start;
    return "extern " + text.substr(start, text.find('=', start) - start) + ";\n";
}

class CompileClean : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        WritePng(folder / "pic.png", 40, 24, Picture);
        fs::create_directory(folder / "again");
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(CompileClean, EveryWrittenFileCompilesAsCAndCxxAndDefinesItsArray) {
    std::optional<CrossCompiler> compiler = CrossCompilerOrSkip();
    if (!compiler) {
        return;
    }
    int project = 0;
    for (const Case& c : Cases()) {
        // A project of its own, so that align=4 stays with its case.
        const std::string projectFile = "game" + std::to_string(project++) + ".kpj";
        ProgramResult result = RunTessellatrix({projectFile, c.command}, folder.path());
        ASSERT_EQ(result.status, 0) << c.command << "\n" << result.err;
        for (const WrittenFile& written : c.files) {
            const fs::path file = folder / written.file, object = folder / "data.o";
            SCOPED_TRACE(c.command + ": " + written.file);
            EXPECT_EQ(CompileMessages(*compiler, file, SourceLanguage::C99, "", object), "");
            // C programs link against the array as before: it has external linkage.
            EXPECT_TRUE(DefinesGlobalSymbol(*compiler, object, written.symbol));
            EXPECT_EQ(CompileMessages(*compiler, file, SourceLanguage::Cxx17), "");
            fs::remove(object);
            // In C++ a const array has internal linkage unless an extern declaration is in
            // scope, as a header puts it.
            folder.Write("declaration.h", ExternDeclaration(FileText(file)));
            EXPECT_EQ(CompileMessages(*compiler, file, SourceLanguage::Cxx17,
                                      "-include " + (folder / "declaration.h").string(), object),
                      "");
            EXPECT_TRUE(DefinesGlobalSymbol(*compiler, object, written.symbol));
            fs::remove(object);
        }
    }
}

TEST_F(CompileClean, EveryWrittenFileReadsBackToTheSameBytes) {
    int project = 0;
    for (const Case& c : Cases()) {
        const std::string projectFile = "game" + std::to_string(project++) + ".kpj";
        ProgramResult result = RunTessellatrix({projectFile, c.command}, folder.path());
        ASSERT_EQ(result.status, 0) << c.command << "\n" << result.err;
        GBA.align = c.command.find("align=4") != std::string::npos ? 4 : 0;
        PreparePlatformWrite();
        for (const WrittenFile& written : c.files) {
            SCOPED_TRACE(c.command + ": " + written.file);
            const std::string text = FileText(folder / written.file);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(WrittenAgain(written), text);
        }
    }
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}
