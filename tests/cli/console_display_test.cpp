// The converted files on the console itself: the real program converts a picture, a small ROM
// built from the written palette, tiles and map shows it on background 0, and the mGBA emulator
// runs it; the screen must show the picture's colours at 5 bits a channel, and the mask colour
// must give way to the backdrop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

#ifdef TESSELLATRIX_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gba/core.h>
#endif

namespace {
constexpr int kScreenWidth = 240, kScreenHeight = 160;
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

// 0bbbbbgggggrrrrr of an 8-bit colour, as the converter reduces it.
uint16_t To15(uint32_t rgb) {
    return static_cast<uint16_t>((rgb >> 16 & 0xFF) >> 3 | ((rgb >> 8 & 0xFF) >> 3) << 5 |
                                 ((rgb & 0xFF) >> 3) << 10);
}

std::optional<std::filesystem::path> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// First entry of the written palette, the backdrop of the console.
std::optional<uint16_t> FirstPaletteEntry(const std::string& text) {
    std::smatch match;
    if (!std::regex_search(text, match,
                           std::regex(R"(_palette\[\d+\]=\s*\{\s*0x([0-9a-fA-F]+))"))) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(std::stoul(match[1].str(), nullptr, 16));
}

#ifdef TESSELLATRIX_HAVE_MGBA
// The emulator's messages would only clutter the test output.
void IgnoreLog(mLogger*, int, mLogLevel, const char*, va_list) {}

// The screen after running the ROM for a few frames, as 15-bit colours (empty if it cannot run).
std::vector<uint16_t> RunRom(const std::filesystem::path& rom, int frames) {
    static mLogger silent = {IgnoreLog, nullptr};
    mLogSetDefaultLogger(&silent);
    mCore* core = GBACoreCreate();
    if (!core || !core->init(core)) {
        return {};
    }
    mCoreInitConfig(core, nullptr);
    static_assert(sizeof(color_t) == 4, "mGBA built with 32-bit colours");
    std::vector<color_t> buffer(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    core->setVideoBuffer(core, buffer.data(), kScreenWidth);
    std::vector<uint16_t> screen;
    if (mCoreLoadFile(core, rom.c_str())) {
        core->reset(core);
        for (int i = 0; i < frames; ++i) {
            core->runFrame(core);
        }
        // The emulator gives 8-bit channels red, green, blue from the low byte up, each the
        // 5-bit value with its top bits repeated below it.
        for (color_t pixel : buffer) {
            screen.push_back(static_cast<uint16_t>((pixel & 0xFF) >> 3 |
                                                   ((pixel >> 8 & 0xFF) >> 3) << 5 |
                                                   ((pixel >> 16 & 0xFF) >> 3) << 10));
        }
    }
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
    return screen;
}
#endif

struct Conversion {
    const char* name;
    const char* command;
    int bits;
};

void PrintTo(const Conversion& conversion, std::ostream* out) {
    *out << conversion.command;
}

class ConsoleDisplay : public testing::TestWithParam<Conversion> {
  protected:
    void SetUp() override {
        compiler = FindOnPath("arm-none-eabi-gcc");
        objcopy = FindOnPath("arm-none-eabi-objcopy");
#ifndef TESSELLATRIX_HAVE_MGBA
        GTEST_SKIP() << "libmgba (Debian libmgba-dev) was not found when the build was configured";
#endif
        if (!compiler || !objcopy) {
            GTEST_SKIP() << "arm-none-eabi-gcc and arm-none-eabi-objcopy are not on PATH "
                            "(Debian gcc-arm-none-eabi and libnewlib-arm-none-eabi)";
        }
        folder.Enter();
    }

    // Builds the ROM from the converted files; the compiler's messages go to build.log.
    bool BuildRom(int bits) {
        std::filesystem::path sources = TESSELLATRIX_GBA_ROM_SOURCES;
        std::string build = Quoted(*compiler) +
                            " -mcpu=arm7tdmi -marm -O1 -ffreestanding -nostdlib -nostartfiles"
                            " -Wall -Werror -DTILE_BITS=" +
                            std::to_string(bits) + " -I " + Quoted(folder.path()) + " -T " +
                            Quoted(sources / "gba.ld") + " " + Quoted(sources / "crt0.s") + " " +
                            Quoted(sources / "main.c") + " -o " + Quoted(folder / "rom.elf") +
                            " > " + Quoted(folder / "build.log") + " 2>&1 && " + Quoted(*objcopy) +
                            " -O binary " + Quoted(folder / "rom.elf") + " " +
                            Quoted(folder / "rom.gba") + " >> " + Quoted(folder / "build.log") +
                            " 2>&1";
        return std::system(build.c_str()) == 0;
    }

    ScratchFolder folder;
    std::optional<std::filesystem::path> compiler, objcopy;
};

TEST_P(ConsoleDisplay, ScreenShowsTheConvertedPicture) {
    const Conversion& conversion = GetParam();
    WritePng(folder / "pic.png", kPictureWidth, kPictureHeight, Picture);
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

    ASSERT_TRUE(BuildRom(conversion.bits)) << folder.Read("build.log");
#ifdef TESSELLATRIX_HAVE_MGBA
    std::vector<uint16_t> screen = RunRom(folder / "rom.gba", 4);
    ASSERT_EQ(screen.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight)
        << "mGBA could not run the ROM";

    int wrong = 0, maskPixels = 0, picturePixels = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            uint32_t source = Picture(x, y);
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
                       " ARM=" + Quoted(compiler->parent_path() / "arm-none-eabi-") + " > " +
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

INSTANTIATE_TEST_SUITE_P(Conversions, ConsoleDisplay,
                         testing::Values(Conversion{"FourBit", "-tset src=pic col=16 +16c", 4},
                                         Conversion{"EightBit", "-tset src=pic col=256", 8}),
                         [](const testing::TestParamInfo<Conversion>& info) {
                             return std::string(info.param.name);
                         });
}  // namespace
