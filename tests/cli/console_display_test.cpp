// The converted files on the console itself: the real program converts a picture, a small ROM
// built from the written files shows it (a text or rotation background, or a bitmap mode), and
// the mGBA emulator runs it. The screen must show the picture's colours at 5 bits a channel
// with the mask colour giving way to the backdrop, and the element pictures of the previews
// (drawn with the settings a project starts with) must equal the screen over the area both show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/console_rom.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "drawing/work_bitmap.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "preview/element_preview.h"
#include "support/make_element.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kPictureWidth = 64, kPictureHeight = 32;
const uint32_t kMask = Rgb(255, 0, 254);

// Shapes that cross tile edges, a repeated tile and odd low bits in every channel, on the mask.
uint32_t Picture(int x, int y) {
    if (x >= 3 && x < 21 && y >= 2 && y < 13) {
        return Rgb(237, 51, 19);
    }
    if (x == y + 26) {
        return Rgb(17, 203, 77);
    }
    int dx = x - 49, dy = y - 19;
    if (dx * dx + dy * dy < 70) {
        return Rgb(43, 85, 250);
    }
    if (y >= 24 && x < 16 && (x + y) % 2 == 0) {
        return Rgb(255, 255, 255);
    }
    if (x == 63 || (y == 31 && x >= 24)) {
        return Rgb(250, 222, 6);
    }
    return kMask;
}

// Over 16 colours, each 8 x 8 tile with a few of its own: a conversion to several 16-colour
// banks gives the tiles different banks.
uint32_t ManyColours(int x, int y) {
    if ((x * 7 + y * 3) % 11 == 0) {
        return kMask;
    }
    int tx = x / 8, ty = y / 8;
    return Rgb(tx * 32 + (x % 3) * 8, ty * 64 + (y % 3) * 16, (tx + ty) * 20 + (x + y) % 2 * 24);
}

// Three asymmetric tile patterns, each tile one of them mirrored one of four ways, on the mask:
// the tiles that +flip merges. With colourSets, the left half draws them in other colours, so
// that +share finds equal tiles in two banks.
uint32_t MirroredTile(int x, int y, bool colourSets) {
    int tx = x / 8, ty = y / 8, pattern = (tx * 3 + ty) % 3, flip = (tx + ty * 2) % 4;
    int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
    int shade = (cx * (pattern + 1) + cy * (pattern + 2) + (cx > cy ? 3 : 0)) % 6;
    if (shade == 0) {
        return kMask;
    }
    bool left = colourSets && tx < 4;
    return left ? Rgb(shade * 40, 200, 96) : Rgb(255 - shade * 35, shade * 20, 16 + shade * 8);
}
uint32_t MirroredTiles(int x, int y) {
    return MirroredTile(x, y, false);
}
uint32_t MirroredTilesInTwoSets(int x, int y) {
    return MirroredTile(x, y, true);
}

// The picture without the mask colour, for the mode that has no transparency on the screen.
uint32_t Opaque(int x, int y) {
    uint32_t colour = Picture(x, y);
    return colour == kMask ? Rgb(90, 60, 30) : colour;
}

struct Conversion {
    const char* name;
    const char* command;
    int bits;
    Show show = Show::Text;
    int tileSize = 8;
    uint32_t (*picture)(int, int) = Picture;
    int tiles = 0;  // the 8x8 tiles the tileset must hold; 0: not checked
};

// A 15-bit colour of the screen from an 8-bit pixel word of a preview.
uint16_t Preview15(uint32_t pixel) {
    return To15(pixel & 0x00FFFFFF);
}

// The 8-bit pixel word a 15-bit colour becomes when the loaders read it (each channel x 8).
uint32_t Expanded(uint16_t colour) {
    return 0xFF000000u | uint32_t(colour & 0x1F) << 19 | uint32_t(colour >> 5 & 0x1F) << 11 |
           uint32_t(colour >> 10 & 0x1F) << 3;
}

void PrintTo(const Conversion& conversion, std::ostream* out) {
    *out << conversion.command;
}

class ConsoleDisplay : public testing::TestWithParam<Conversion> {
  protected:
    void SetUp() override {
        tools = ConsoleToolsOrSkip();
        if (!tools) {
            return;
        }
        folder.Enter();
    }

    // Builds the ROM from the converted files; the compiler's messages go to build.log.
    bool BuildRom(const Conversion& conversion) {
        return ::BuildRom(*tools, folder.path(),
                          {conversion.bits, conversion.show, conversion.tileSize});
    }

    // Converts the picture with the real program and runs the ROM built from what it wrote.
    std::vector<uint16_t> ConvertAndShow(const Conversion& conversion) {
        WritePng(folder / "pic.png", kPictureWidth, kPictureHeight, conversion.picture);
        ProgramResult result = RunTessellatrix({"game.kpj", conversion.command}, folder.path());
        EXPECT_EQ(result.status, 0) << result.err;
        return ShowOnConsole(conversion);
    }

    std::vector<uint16_t> ShowOnConsole(const Conversion& conversion) {
        if (!BuildRom(conversion)) {
            ADD_FAILURE() << folder.Read("build.log");
            return {};
        }
#ifdef TESSELLATRIX_HAVE_MGBA
        std::vector<uint16_t> screen = RunRom(folder / "rom.gba", 4);
        EXPECT_EQ(screen.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight)
            << "mGBA could not run the ROM";
        return screen;
#else
        return {};
#endif
    }

    // PreviewBitmap, drawn for the element as a map opens by default (a text map with its
    // entries' bank and mirror bits), against the screen over the area both show; the
    // background of the preview is the console's backdrop.
    void ExpectPreviewShowsTheScreen(const Element& element, const std::vector<uint16_t>& screen,
                                     uint16_t backdrop) {
        ASSERT_EQ(screen.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
        ElementPicture picture = BuildElementPicture(element, Expanded(backdrop), PreviewOptions{});
        ASSERT_NE(picture.kind, PREVIEW_NONE) << element.file;
        int width = std::min(PreviewBitmap.width, kScreenWidth);
        int height = std::min(PreviewBitmap.height, kScreenHeight);
        ASSERT_GE(width, kPictureWidth);
        ASSERT_GE(height, kPictureHeight);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint16_t shown = screen[static_cast<size_t>(y) * kScreenWidth + x];
                uint16_t previewed = Preview15(PreviewBitmap.PixelAt(x, y));
                if (shown != previewed && ++wrong <= 10) {
                    ADD_FAILURE() << element.file << ": pixel (" << x << ", " << y
                                  << ") of the preview is 0x" << std::hex << previewed
                                  << ", the screen shows 0x" << shown;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << width * height << " pixels";
    }

    // The written palette's first entry as the console shows it, or 0 when there is none.
    uint16_t Backdrop() {
        if (!std::filesystem::exists(folder / "pic.pal.c")) {
            return 0;
        }
        std::optional<uint16_t> first = FirstPaletteEntry(FileText(folder / "pic.pal.c"));
        EXPECT_TRUE(first.has_value());
        return first ? *first & 0x7FFF : 0;  // the console ignores the top bit
    }

    ScratchFolder folder;
    std::optional<ConsoleTools> tools;
};

TEST_P(ConsoleDisplay, ScreenShowsTheConvertedPicture) {
    const Conversion& conversion = GetParam();
    WritePng(folder / "pic.png", kPictureWidth, kPictureHeight, conversion.picture);
    ProgramResult result = RunTessellatrix({"game.kpj", conversion.command}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    std::string tiles = FileText(folder / "pic.til.c");
    ASSERT_NE(tiles.find("//Tileset " + std::to_string(conversion.bits) + " bits"),
              std::string::npos)
        << tiles.substr(0, 200);
    std::optional<uint16_t> backdrop = FirstPaletteEntry(FileText(folder / "pic.pal.c"));
    ASSERT_TRUE(backdrop.has_value());
    *backdrop &= 0x7FFF;  // the console ignores the top bit
    ASSERT_NE(*backdrop, To15(kMask)) << "the mask colour would not be told from the backdrop";
    if (conversion.tiles > 0) {
        EXPECT_EQ(ReadTiles((folder / "pic.til.c").string()).tiles8, conversion.tiles);
    }

    ASSERT_TRUE(BuildRom(conversion)) << folder.Read("build.log");
#ifdef TESSELLATRIX_HAVE_MGBA
    std::vector<uint16_t> screen = RunRom(folder / "rom.gba", 4);
    ASSERT_EQ(screen.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight)
        << "mGBA could not run the ROM";

    int wrong = 0, maskPixels = 0, picturePixels = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            uint32_t source = conversion.picture(x, y);
            bool masked = source == kMask;
            (masked ? maskPixels : picturePixels)++;
            uint16_t expected = masked ? *backdrop : To15(source);
            uint16_t shown = screen[static_cast<size_t>(y) * kScreenWidth + x];
            if (shown != expected && ++wrong <= 10) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows 0x" << std::hex << shown
                              << ", expected 0x" << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << kPictureWidth * kPictureHeight << " pixels";
    EXPECT_GT(maskPixels, 0);
    EXPECT_GT(picturePixels, 0);
#endif
}

// examples/rom as a user builds it: make converts both images (the second into banks after the
// first one's, in the palette they share) and builds the ROM, which shows both at once.
TEST_F(ConsoleDisplay, ExampleRomShowsBothImagesOfOneSharedPalette) {
    const std::filesystem::path example =
        std::filesystem::path(TESSELLATRIX_SOURCE_DIR) / "examples/rom";
    std::filesystem::copy(example, folder.path(), std::filesystem::copy_options::recursive);
    std::string make = "make -C " + Quoted(folder.path()) +
                       " TESSELLATRIX=" + Quoted(TESSELLATRIX_BINARY) +
                       " ARM=" + Quoted(tools->compiler.parent_path() / "arm-none-eabi-") + " > " +
                       Quoted(folder / "make.log") + " 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << folder.Read("make.log");
    std::optional<uint16_t> backdrop = FirstPaletteEntry(FileText(folder / "bg.pal.c"));
    ASSERT_TRUE(backdrop.has_value());
    *backdrop &= 0x7FFF;
#ifdef TESSELLATRIX_HAVE_MGBA
    std::vector<uint16_t> screen = RunRom(folder / "art.gba", 4);
    ASSERT_EQ(screen.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight)
        << "mGBA could not run the ROM";
    struct Placed {
        const char* image;
        int top;  // screen row of its first line (main.c puts the figure at map row 6)
    } images[] = {{"bg.png", 0}, {"fg.png", 48}};
    for (const Placed& placed : images) {
        std::optional<DecodedImage> image =
            DecodePng(FileText(folder / placed.image), uint64_t{1} << 30);
        ASSERT_TRUE(image.has_value()) << placed.image;
        int wrong = 0;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                uint32_t source = image->At(x, y) & 0xFFFFFF;
                uint16_t expected = source == (kMask & 0xFFFFFF) ? *backdrop : To15(source);
                uint16_t shown = screen[static_cast<size_t>(placed.top + y) * kScreenWidth + x];
                if (shown != expected && ++wrong <= 10) {
                    ADD_FAILURE() << placed.image << " pixel (" << x << ", " << y << ") shows 0x"
                                  << std::hex << shown << ", expected 0x" << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << placed.image;
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ConsoleDisplay,
    testing::Values(Conversion{"FourBit", "-tset src=pic col=16 +16c", 4},
                    // Colours that fit stay exact, dithered or not.
                    Conversion{"FourBitDithered", "-tset src=pic col=16 +16c dither=floyd", 4},
                    Conversion{"EightBit", "-tset src=pic col=256", 8},
                    // Tiles stored once for their mirror images: the console flips them.
                    Conversion{"FourBitMirrored", "-tset src=pic col=16 +16c +flip", 4, Show::Text,
                               8, MirroredTiles},
                    Conversion{"SixteenPixelMirrored", "-tset src=pic col=256 tdim=16x16 +flip", 8,
                               Show::Text, 16, MirroredTiles},
                    Conversion{"BanksSharedAndMirrored", "-tset src=pic +16c col=32 +share +flip",
                               4, Show::Text, 8, MirroredTilesInTwoSets},
                    // 8 drawings in 3 colour sets, each bank's colours in another order: the
                    // palette swaps are stored once.
                    Conversion{"PaletteSwapsStoredOnce", "-tset src=pic +16c col=48 +share", 4,
                               Show::Text, 8, PaletteSwapSheet, 8}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

class PreviewOnConsole : public ConsoleDisplay {};

TEST_P(PreviewOnConsole, PreviewEqualsTheEmulatedScreen) {
    const Conversion& conversion = GetParam();
    std::vector<uint16_t> screen = ConvertAndShow(conversion);
    ASSERT_FALSE(HasFailure());
    bool bitmap = conversion.show == Show::Bitmap15 || conversion.show == Show::Bitmap8;
    Element element = bitmap ? MakeElement(TYPE_BITMAP, "pic", "pic.bmp.c")
                             : MakeElement(TYPE_MAP, "pic", "pic.map.c");
    ExpectPreviewShowsTheScreen(element, screen, Backdrop());
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, PreviewOnConsole,
    testing::Values(
        Conversion{"FourBitMap", "-tset src=pic col=16 +16c", 4},
        Conversion{"EightBitMap", "-tset src=pic col=256", 8},
        Conversion{"BankedMap", "-tset src=pic +16c col=64", 4, Show::Text, 8, ManyColours},
        Conversion{"DitheredBankedMap", "-tset src=pic +16c col=64 dither=floyd", 4, Show::Text, 8,
                   ManyColours},
        Conversion{"SixteenPixelTiles", "-tset src=pic col=256 tdim=16x16", 8, Show::Text, 16},
        Conversion{"RotationMap", "-tset src=pic col=256 mapmode=8", 8, Show::Rotation},
        Conversion{"FifteenBitBitmap", "-bmp src=pic cmode=15", 15, Show::Bitmap15, 8, Opaque},
        Conversion{"EightBitBitmap", "-bmp src=pic col=256", 8, Show::Bitmap8},
        Conversion{"MirroredMap", "-tset src=pic col=16 +16c +flip", 4, Show::Text, 8,
                   MirroredTiles},
        Conversion{"SharedBanksMap", "-tset src=pic +16c col=32 +share +flip", 4, Show::Text, 8,
                   MirroredTilesInTwoSets}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// A map written by the engine's map saver with mirror bits and other palette banks in its
// entries: the preview must mirror and colour each tile as the console does.
TEST_F(PreviewOnConsole, MapWithMirrorAndPaletteBitsEqualsTheScreen) {
    const Conversion conversion{"Edited",   "-tset src=pic +16c col=64", 4, Show::Text, 8,
                                ManyColours};
    WritePng(folder / "pic.png", kPictureWidth, kPictureHeight, conversion.picture);
    ProgramResult result = RunTessellatrix({"game.kpj", conversion.command}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;

    Element mapElement = MakeElement(TYPE_MAP, "pic", "pic.map.c");
    Element tileset = MakeElement(TYPE_TILESET, "pic", "pic.til.c");
    PaletteEntries colours{};
    std::vector<uint32_t> tiles, map;
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), &colours, tiles, map, mapElement);
    ASSERT_TRUE(reading.read);
    const int width = reading.width, height = reading.height;
    const uint32_t banks = static_cast<uint32_t>(std::max(reading.colours / 16, 1));
    ASSERT_GT(banks, 1u) << "the picture should need several banks";
    bool mirrored = false, rebanked = false;
    for (size_t i = 0; i < map.size(); ++i) {
        uint32_t entry = map[i];
        entry ^= (i % 3 == 0 ? 0x400u : 0u) | (i % 5 == 1 ? 0x800u : 0u);
        if (i % 4 == 2) {
            entry = (entry & 0x0FFF) | (((entry >> 12) + 1) % banks) << 12;
            rebanked = true;
        }
        mirrored |= (entry & 0xC00) != 0;
        map[i] = entry;
    }
    ASSERT_TRUE(mirrored && rebanked);
    // Saved as the editor saves it: in the format the file was read in.
    ASSERT_TRUE(GbaSaveMap(reading.format, mapElement, &tileset, map, width, height));

    std::vector<uint16_t> screen = ShowOnConsole(conversion);
    ASSERT_FALSE(HasFailure());
    ExpectPreviewShowsTheScreen(mapElement, screen, Backdrop());
}
}  // namespace

namespace {
// A map opened in the map editor, given mirror bits and other palette banks, and saved by the
// editor: the console shows it as its picture does.
TEST_F(PreviewOnConsole, MapEditedAndSavedByTheEditorEqualsTheScreen) {
    const Conversion conversion{"EditorSaved", "-tset src=pic +16c col=64", 4, Show::Text, 8,
                                ManyColours};
    WritePng(folder / "pic.png", kPictureWidth, kPictureHeight, conversion.picture);
    ProgramResult result = RunTessellatrix({"game.kpj", conversion.command}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;

    AppendElement(MakeElement(TYPE_MAP, "pic", "pic.map.c"));
    ASSERT_TRUE(OpenEditor(Project.count() - 1));
    MapPlane& plane = CurrentEditor().planes[0];
    const uint32_t banks = static_cast<uint32_t>(std::max(plane.paletteColours / 16, 1));
    ASSERT_GT(banks, 1u) << "the picture should need several banks";
    for (size_t i = 0; i < plane.cells.size(); ++i) {
        uint32_t entry = static_cast<uint32_t>(plane.cells[i]);
        entry ^= (i % 3 == 0 ? 0x400u : 0u) | (i % 5 == 1 ? 0x800u : 0u);
        if (i % 4 == 2) {
            entry = (entry & 0x0FFF) | (((entry >> 12) + 1) % banks) << 12;
        }
        plane.cells[i] = entry;
    }
    const std::vector<uint32_t> edited(plane.cells.begin(), plane.cells.end());
    PushUndo(0);
    ASSERT_TRUE(SavePlane(0));
    ReleaseEditor();
    ASSERT_EQ(ReadMap("pic.map.c").entries, edited) << "the editor did not save the edit";

    std::vector<uint16_t> screen = ShowOnConsole(conversion);
    ASSERT_FALSE(HasFailure());
    ExpectPreviewShowsTheScreen(MakeElement(TYPE_MAP, "pic", "pic.map.c"), screen, Backdrop());
}
}  // namespace

namespace {
// Images whose file names are no C identifiers, converted in one run: each one's files compile
// into the ROM beside the others', and the console shows each as its picture.
TEST_F(ConsoleDisplay, ImagesNamedWithAHyphenADigitAndAnAccentCompileAndShow) {
    struct Named {
        const char* image;  // without its extension
        const char* cName;
        uint32_t (*picture)(int, int);
    } images[] = {
        {"my-pic", "my_pic", Picture},
        {"1pic", "_1pic", MirroredTiles},
        {"h\xC3\xA9ros", "h_ros", Opaque},
    };
    std::string commands;
    for (const Named& named : images) {
        WritePng(folder / (std::string(named.image) + ".png"), kPictureWidth, kPictureHeight,
                 named.picture);
        commands +=
            std::string(commands.empty() ? "" : ":") + "-tset src=" + named.image + " col=16 +16c";
    }
    ProgramResult result = RunTessellatrix({"game.kpj", commands}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "C name of my-pic: my_pic\nC name of 1pic: _1pic\nC name of h\xC3\xA9ros: h_ros\n");

    for (const Named& shown : images) {
        SCOPED_TRACE(shown.image);
        // The ROM shows pic_*: each kind's file includes the three conversions' files and
        // names the shown one's data.
        for (const char* kind : {"pal", "til", "map"}) {
            std::string text;
            for (const Named& named : images) {
                text += std::string("#include \"") + named.image + "." + kind + ".c\"\n";
            }
            const std::string suffix = kind == std::string("pal")   ? "palette"
                                       : kind == std::string("til") ? "tiles"
                                                                    : "map";
            text += "#define pic_" + suffix + " " + shown.cName + "_" + suffix + "\n";
            folder.Write(std::string("pic.") + kind + ".c", text);
        }
        ASSERT_TRUE(BuildRom(Conversion{"named", "", 4})) << folder.Read("build.log");
        std::optional<uint16_t> backdrop =
            FirstPaletteEntry(FileText(folder / (std::string(shown.image) + ".pal.c")));
        ASSERT_TRUE(backdrop.has_value());
#ifdef TESSELLATRIX_HAVE_MGBA
        std::vector<uint16_t> screen = RunRom(folder / "rom.gba", 4);
        EXPECT_EQ(WrongPixels(screen, kPictureWidth, kPictureHeight, shown.picture, kMask,
                              *backdrop & 0x7FFF),
                  0);
#endif
    }
}
}  // namespace
