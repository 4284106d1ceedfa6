// Compressed and binary sets on the console itself: the real program converts a picture into the
// plain C files and, in another folder, into BIOS-compressed arrays (or binary files with their
// assembly stub) with a header; a ROM that includes only the header unpacks every array with the
// BIOS calls straight into video memory, and the mGBA emulator must show exactly the screen of
// the ROM built from the uncompressed conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/console_rom.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace {
namespace fs = std::filesystem;

// 96 x 64 pixels: flat areas and runs that compress, stripes, repeated tiles, a few dozen colours.
uint32_t Picture(int x, int y) {
    if (y < 24) {
        return (x / 8 + y / 8) % 3 == 0 ? Rgb(240, 40, 16) : Rgb(16, 24, 96 + (x / 16) * 24);
    }
    if (y < 48) {
        return Rgb((x * 9) % 256, 180 + (y % 3) * 20, (x / 4 % 2) * 200);
    }
    return x % 24 < 12 ? Rgb(255, 255, 255) : Rgb(0, 120, (x + y) % 2 * 250);
}

struct PackedCase {
    std::string tokens;  // the game-ready tokens
    int bits;
    bool binary;
};

void PrintTo(const PackedCase& packed, std::ostream* out) {
    *out << packed.tokens;
}

class ConsoleCompressed : public testing::TestWithParam<PackedCase> {
  protected:
    void SetUp() override {
        tools = ConsoleToolsOrSkip();
        if (!tools) {
            return;
        }
        WritePng(folder / "pic.png", 96, 64, Picture);
        fs::create_directory(folder / "packed");
        fs::copy_file(folder / "pic.png", folder / "packed/pic.png");
    }

    // The screen of the ROM built in `where` after converting there.
    std::vector<uint16_t> Screen(const fs::path& where, const std::string& command,
                                 const std::vector<std::string>& files, bool header) {
        ProgramResult result = RunTessellatrix({"game.kpj", command}, where);
        EXPECT_EQ(result.status, 0) << command << "\n" << result.err;
        const bool built = header ? BuildHeaderRom(*tools, where, GetParam().bits, files)
                                  : BuildRom(*tools, where, {GetParam().bits, Show::Text, 8});
        EXPECT_TRUE(built) << FileText(where / "build.log");
        return built ? RunRom(where / "rom.gba", 3) : std::vector<uint16_t>{};
    }

    std::optional<ConsoleTools> tools;
    ScratchFolder folder;
};
}  // namespace

TEST_P(ConsoleCompressed, TheRomShowsTheUncompressedConversionsScreen) {
    if (!tools) {
        return;
    }
    const PackedCase& packed = GetParam();
    const std::string colours = packed.bits == 4 ? "+16c col=16" : "col=256";
    const std::vector<uint16_t> plain =
        Screen(folder.path(), "-tset src=pic " + colours, {}, false);
    ASSERT_EQ(plain.size(), size_t(kScreenWidth) * kScreenHeight);
    const std::vector<std::string> files =
        packed.binary ? std::vector<std::string>{"pic.s"}
                      : std::vector<std::string>{"pic.pal.c", "pic.til.c", "pic.map.c"};
    const std::vector<uint16_t> unpacked = Screen(
        folder / "packed", "-tset src=pic " + colours + " +header " + packed.tokens, files, true);
    ASSERT_EQ(unpacked.size(), plain.size());
    int wrong = 0;
    for (size_t k = 0; k < plain.size(); ++k) {
        if (unpacked[k] != plain[k] && ++wrong <= 10) {
            ADD_FAILURE() << "pixel (" << k % kScreenWidth << ", " << k / kScreenWidth
                          << ") shows 0x" << std::hex << unpacked[k] << ", expected 0x" << plain[k];
        }
    }
    EXPECT_EQ(wrong, 0);
    // The picture is on the screen, not two empty screens alike.
    EXPECT_NE(plain[0], plain[size_t(50) * kScreenWidth + 5]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ConsoleCompressed,
                         testing::Values(PackedCase{"comp=lz77 comppal=lz77", 4, false},
                                         PackedCase{"comp=rle comppal=rle", 4, false},
                                         PackedCase{"comp=huff4 comppal=huff4", 4, false},
                                         PackedCase{"comp=huff8 comppal=huff8", 8, false},
                                         PackedCase{"comp=lz77 comppal=rle", 8, false},
                                         PackedCase{"+bin comp=lz77 comppal=huff8", 4, true},
                                         PackedCase{"+bin", 4, true}));
