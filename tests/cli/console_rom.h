// The console itself for the tests that compare pictures with it: a small ROM (tests/data/gba)
// built from converted files with the ARM cross compiler, run for a few frames in the mGBA
// emulator, and the screen read back as 15-bit colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr int kScreenWidth = 240, kScreenHeight = 160;

// What the ROM shows (SHOW in main.c).
enum class Show { Text = 0, Rotation = 1, Bitmap15 = 2, Bitmap8 = 3 };

struct RomContents {
    int bits = 4;  // TILE_BITS: bits a pixel of the tiles (or the bitmap)
    Show show = Show::Text;
    int tileSize = 8;  // TILE_SIZE: the map's tile size
};

struct ConsoleTools {
    std::filesystem::path compiler, objcopy;
};

// The cross compiler and objcopy on PATH, with the emulator built in, for a fixture's SetUp:
// without them the test is skipped, saying what is missing, and the caller returns at once.
std::optional<ConsoleTools> ConsoleToolsOrSkip();

// Builds folder/rom.gba from the pic.* files in folder; the compiler's messages go to
// folder/build.log.
bool BuildRom(const ConsoleTools& tools, const std::filesystem::path& folder,
              const RomContents& contents);

// Builds folder/rom.gba from packed.c (tests/data/gba), which takes a set through its header
// folder/pic.h, with `files` of the folder (its C files, or the assembly stub of binary files,
// whose .incbin paths resolve from the folder) compiled beside it; messages go to
// folder/build.log.
bool BuildHeaderRom(const ConsoleTools& tools, const std::filesystem::path& folder, int bits,
                    const std::vector<std::string>& files);

// The screen after running the ROM for `frames` frames, as 15-bit colours, row by row (empty
// when it cannot run).
std::vector<uint16_t> RunRom(const std::filesystem::path& rom, int frames);

// 0bbbbbgggggrrrrr of an 8-bit colour 0x00RRGGBB, as the converter reduces it.
uint16_t To15(uint32_t rgb);

// The first entry of a written palette, the backdrop of the console.
std::optional<uint16_t> FirstPaletteEntry(const std::string& text);

// The pixels of a width x height picture that the screen shows otherwise than the picture at 5
// bits a channel, with `mask` showing `backdrop`; the first ten are reported as test failures.
int WrongPixels(const std::vector<uint16_t>& screen, int width, int height,
                const std::function<uint32_t(int, int)>& picture, uint32_t mask, uint16_t backdrop);
