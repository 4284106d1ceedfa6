/*
 * Turns converted files into a Game Boy Advance ROM, runs it in an emulator and checks what
 * appears on the screen against the source picture. ConsoleToolsOrSkip supplies the tool paths
 * that both build functions need; a build leaves rom.gba in the folder, RunRom turns it into
 * 15-bit colours, and WrongPixels reduces the picture through To15 to the same form before
 * comparing. Without TESSELLATRIX_HAVE_MGBA everything still compiles, but the tools count as
 * missing and RunRom gives an empty screen, which WrongPixels reports as a failure.
 */
#include "cli/console_rom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "cli/run_program.h"
#include "support/cross_compiler.h"

#ifdef TESSELLATRIX_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/core/config.h>
#include <mgba/core/core.h>
#include <mgba/core/log.h>
#include <mgba/gba/core.h>
#endif

namespace {
#ifdef TESSELLATRIX_HAVE_MGBA
// The emulator's messages would only clutter the test output.
void IgnoreLog(mLogger*, int, mLogLevel, const char*, va_list) {}
#endif

// The tools, or nothing and why the console cannot be used (for GTEST_SKIP).
std::optional<ConsoleTools> FindConsoleTools(std::string& missing) {
#ifndef TESSELLATRIX_HAVE_MGBA
    missing = "libmgba (Debian libmgba-dev) was not found when the build was configured";
    return std::nullopt;
#endif
    std::optional<std::filesystem::path> compiler = FindOnPath("arm-none-eabi-gcc");
    std::optional<std::filesystem::path> objcopy = FindOnPath("arm-none-eabi-objcopy");
    if (!compiler || !objcopy) {
        missing =
            "arm-none-eabi-gcc and arm-none-eabi-objcopy are not on PATH "
            "(Debian gcc-arm-none-eabi and libnewlib-arm-none-eabi)";
        return std::nullopt;
    }
    return ConsoleTools{*compiler, *objcopy};
}
}  // namespace

std::optional<ConsoleTools> ConsoleToolsOrSkip() {
    std::string missing;
    std::optional<ConsoleTools> tools = FindConsoleTools(missing);
    if (!tools) {
        // GTEST_SKIP returns from the function it stands in, which must return nothing.
        [&missing] { GTEST_SKIP() << missing; }();
    }
    // The skip leaves only the lambda above, so the empty optional is what tells the caller to
    // stop.
    return tools;
}

bool BuildRom(const ConsoleTools& tools, const std::filesystem::path& folder,
              const RomContents& contents) {
    std::filesystem::path sources = TESSELLATRIX_GBA_ROM_SOURCES;
    // One shell line holds both steps. The && keeps objcopy from running after a failed compile,
    // in which case an older rom.gba stays in place and only the return value tells. The first
    // redirection starts build.log afresh and the second appends, so the compiler's messages
    // survive objcopy.
    std::string build = Quoted(tools.compiler) +
                        " -mcpu=arm7tdmi -marm -O1 -ffreestanding -nostdlib -nostartfiles"
                        " -Wall -Werror -DTILE_BITS=" +
                        std::to_string(contents.bits) +
                        " -DSHOW=" + std::to_string(static_cast<int>(contents.show)) +
                        " -DTILE_SIZE=" + std::to_string(contents.tileSize) + " -I " +
                        Quoted(folder) + " -T " + Quoted(sources / "gba.ld") + " " +
                        Quoted(sources / "crt0.s") + " " + Quoted(sources / "main.c") + " -o " +
                        Quoted(folder / "rom.elf") + " > " + Quoted(folder / "build.log") +
                        " 2>&1 && " + Quoted(tools.objcopy) + " -O binary " +
                        Quoted(folder / "rom.elf") + " " + Quoted(folder / "rom.gba") + " >> " +
                        Quoted(folder / "build.log") + " 2>&1";
    return std::system(build.c_str()) == 0;
}

bool BuildHeaderRom(const ConsoleTools& tools, const std::filesystem::path& folder, int bits,
                    const std::vector<std::string>& files) {
    std::filesystem::path sources = TESSELLATRIX_GBA_ROM_SOURCES;
    // The folder is passed twice: -I serves the C includes, and -Wa,-I, hands it to the assembler
    // for the .incbin paths.
    std::string build = Quoted(tools.compiler) +
                        " -mcpu=arm7tdmi -marm -O1 -ffreestanding -nostdlib -nostartfiles"
                        " -Wall -Wextra -Werror -DTILE_BITS=" +
                        std::to_string(bits) + " -I " + Quoted(folder) + " -Wa,-I," +
                        Quoted(folder) + " -T " + Quoted(sources / "gba.ld") + " " +
                        Quoted(sources / "crt0.s") + " " + Quoted(sources / "packed.c");
    for (const std::string& file : files) {
        build += " " + Quoted(folder / file);
    }
    build += " -o " + Quoted(folder / "rom.elf") + " > " + Quoted(folder / "build.log") +
             " 2>&1 && " + Quoted(tools.objcopy) + " -O binary " + Quoted(folder / "rom.elf") +
             " " + Quoted(folder / "rom.gba") + " >> " + Quoted(folder / "build.log") + " 2>&1";
    return std::system(build.c_str()) == 0;
}

std::vector<uint16_t> RunRom([[maybe_unused]] const std::filesystem::path& rom,
                             [[maybe_unused]] int frames) {
    std::vector<uint16_t> screen;
#ifdef TESSELLATRIX_HAVE_MGBA
    // Static because the emulator library keeps the pointer as its default logger after this
    // function has returned.
    static mLogger silent = {IgnoreLog, nullptr};
    mLogSetDefaultLogger(&silent);
    mCore* core = GBACoreCreate();
    if (!core || !core->init(core)) {
        return {};
    }
    mCoreInitConfig(core, nullptr);
    // The unpacking below takes three 8-bit channels from each pixel, which a 16-bit colour build
    // would not provide.
    static_assert(sizeof(color_t) == 4, "mGBA built with 32-bit colours");
    std::vector<color_t> buffer(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    // The core draws straight into this buffer, with a stride counted in pixels, so the buffer has
    // to live until the last frame has run.
    core->setVideoBuffer(core, buffer.data(), kScreenWidth);
    if (mCoreLoadFile(core, rom.c_str())) {
        core->reset(core);
        // Each frame is drawn over the one before; only the last is read back.
        for (int i = 0; i < frames; ++i) {
            core->runFrame(core);
        }
        // The emulator gives 8-bit channels red, green, blue from the low byte up, each the
        // 5-bit value with its top bits repeated below it.
        for (color_t pixel : buffer) {
            // A 5-bit 18 (10010) arrives as 0x94 (10010100), and shifting right by 3 gives 18
            // again, so nothing is lost.
            screen.push_back(static_cast<uint16_t>((pixel & 0xFF) >> 3 |
                                                   ((pixel >> 8 & 0xFF) >> 3) << 5 |
                                                   ((pixel >> 16 & 0xFF) >> 3) << 10));
        }
    }
    // deinit frees the core, so the configuration inside it has to be released first.
    mCoreConfigDeinit(&core->config);
    core->deinit(core);
#endif
    return screen;
}

uint16_t To15(uint32_t rgb) {
    // Red moves from the high byte to the low bits: 0xFF8000 gives red 31 and green 16, so 0x021F.
    return static_cast<uint16_t>((rgb >> 16 & 0xFF) >> 3 | ((rgb >> 8 & 0xFF) >> 3) << 5 |
                                 ((rgb & 0xFF) >> 3) << 10);
}

std::optional<uint16_t> FirstPaletteEntry(const std::string& text) {
    std::smatch match;
    // Captures the hex digits of the first value after a name ending in _palette; the \s* lets the
    // brace and the value stand on later lines.
    if (!std::regex_search(text, match,
                           std::regex(R"(_palette\[\d+\]=\s*\{\s*0x([0-9a-fA-F]+))"))) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(std::stoul(match[1].str(), nullptr, 16));
}

int WrongPixels(const std::vector<uint16_t>& screen, int width, int height,
                const std::function<uint32_t(int, int)>& picture, uint32_t mask,
                uint16_t backdrop) {
    // A short screen would be read out of bounds below. Counting the whole picture as wrong keeps
    // the result above zero. The picture itself must fit within 240 x 160.
    if (screen.size() != static_cast<size_t>(kScreenWidth) * kScreenHeight) {
        ADD_FAILURE() << "no screen";
        return width * height;
    }
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t source = picture(x, y) & 0xFFFFFF;
            // The mask is compared at 8 bits a channel, before reduction, so a colour that only
            // becomes equal to it at 5 bits is still expected as itself.
            const uint16_t expected = source == (mask & 0xFFFFFF) ? backdrop : To15(source);
            const uint16_t shown = screen[static_cast<size_t>(y) * kScreenWidth + x];
            // The counter rises only for a differing pixel, and goes on rising after the tenth,
            // when the messages stop.
            if (shown != expected && ++wrong <= 10) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows 0x" << std::hex << shown
                              << ", expected 0x" << expected;
            }
        }
    }
    return wrong;
}
