// The Dithered and best-quality methods as a user runs them: the method set by a script
// statement and kept in the project file, the real program converting generated pictures, and
// the written files read back through the loaders into the picture the console shows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <regex>

#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kWidth = 96, kHeight = 64;

// Smooth colour regions, fine texture and noise, as a photograph.
uint32_t Photo(int x, int y) {
    static const std::vector<int> noise = [] {
        std::mt19937 random(5);
        std::vector<int> n(kWidth * kHeight);
        for (int& v : n) {
            v = static_cast<int>(random() % 21) - 10;
        }
        return n;
    }();
    auto level = [](double v) { return std::clamp(static_cast<int>(v), 0, 255); };
    int n = noise[static_cast<size_t>(y) * kWidth + x];
    double fx = x / double(kWidth), fy = y / double(kHeight);
    return Rgb(level(128 + 100 * std::sin(fx * 5 + fy * 2) + n),
               level(120 + 90 * std::sin(fy * 4 + fx * fx * 3) + 12 * std::sin(x * 0.8) + n),
               level(110 + 90 * std::cos(fx * 3 - fy * 5) - n));
}

// Tiles that each draw from one of 4 sets of 15 colours: 60 colours that fit 4 banks.
uint32_t FourSets(int x, int y) {
    int tile = (y / 8) * (kWidth / 8) + x / 8;
    int set = (tile * 5 + tile / 3) % 4, c = (x * 7 + y * 3 + tile) % 15;
    return Rgb(set * 64 + (c % 5) * 8, (c / 5) * 40 + 60, 250 - set * 56);
}

// The 5-bit colour of each pixel as the console shows it (index 0 shows entry 0, the backdrop).
std::vector<uint32_t> TileScreen(const std::string& name, bool fourBit,
                                 const std::string& paletteName = {}) {
    std::vector<uint32_t> palette =
        ReadPalette((paletteName.empty() ? name : paletteName) + ".pal.c");
    WrittenTiles tiles = ReadTiles(name + ".til.c");
    WrittenMap map = ReadMap(name + ".map.c");
    std::vector<uint32_t> screen;
    if (!map.loaded || map.width * 8 < kWidth) {
        return screen;
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t entry = map.entries[static_cast<size_t>(y / 8) * map.width + x / 8];
            uint32_t tile = entry & 0x3FF, bank = fourBit ? (entry >> 12) & 0xF : 0;
            if (static_cast<int>(tile) >= tiles.tiles8) {
                return {};
            }
            uint32_t value = tiles.values[tile * 64 + (y % 8) * 8 + x % 8];
            size_t index = value == 0 ? 0 : bank * 16 + value;
            screen.push_back(index < palette.size() ? palette[index] & 0xFFFFFF : 0xFFFFFFFF);
        }
    }
    return screen;
}

std::vector<uint32_t> BitmapScreen(const std::string& name) {
    std::vector<uint32_t> palette = ReadPalette(name + ".pal.c");
    std::vector<uint32_t> values, screen;
    if (!LoadBitmap(CurrentElementFormat(), nullptr, values, name + ".bmp.c", true).read) {
        return screen;
    }
    for (uint32_t v : values) {
        screen.push_back(v < palette.size() ? palette[v] & 0xFFFFFF : 0xFFFFFFFF);
    }
    return screen;
}

// PSNR in dB of a screen against the picture cut to 5 bits per channel (peak 31); 0 when the
// screen is missing.
double Psnr(const std::vector<uint32_t>& screen, const PixelFunction& picture) {
    if (screen.size() != static_cast<size_t>(kWidth) * kHeight) {
        return 0;
    }
    double squared = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t a = Reduced(picture(x, y)), b = screen[static_cast<size_t>(y) * kWidth + x];
            for (int shift : {16, 8, 0}) {
                int d =
                    static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                squared += d * d;
            }
        }
    }
    return squared == 0 ? 99 : 10 * std::log10(31.0 * 31.0 * 3 * kWidth * kHeight / squared);
}

class ColourMethods : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        WritePng(folder / "photo.png", kWidth, kHeight, Photo);
        WritePng(folder / "sets.png", kWidth, kHeight, FourSets);
    }
    // Sets the method with a script statement (saved in the project), then converts.
    ProgramResult Convert(const std::string& method, const std::string& command) {
        ProgramResult set = RunTessellatrix({"game.kpj", "convert.mode " + method}, folder.path());
        EXPECT_EQ(set.status, 0) << set.err;
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};

struct Request {
    const char* options;
    size_t entries;  // the palette entries asked for
    bool fourBit, bitmap;
};
const Request kRequests[] = {{"+16c col=16", 16, true, false},
                             {"+16c col=64", 64, true, false},
                             {"-16c col=32", 32, false, false},
                             {"col=16", 16, false, true}};

double ConvertedPsnr(const Request& r, const std::string& name, const PixelFunction& picture) {
    return Psnr(r.bitmap ? BitmapScreen(name) : TileScreen(name, r.fourBit), picture);
}
}  // namespace

TEST_F(ColourMethods, DitheredWritesTheAskedEntriesAndASanePicture) {
    for (const Request& r : kRequests) {
        const std::string kind = r.bitmap ? "-bmp" : "-tset";
        // A bitmap may not replace the palettes of the tilesets converted before it.
        const std::string normalName = r.bitmap ? "normal_bitmap" : "normal";
        const std::string dithName = r.bitmap ? "dith_bitmap" : "dith";
        ProgramResult normal =
            Convert("normal", kind + " src=photo dst=" + normalName + " " + r.options);
        ASSERT_EQ(normal.status, 0) << normal.err;
        ProgramResult dithered =
            Convert("tram\xC3\xA9", kind + " src=photo dst=" + dithName + " " + r.options);
        ASSERT_EQ(dithered.status, 0) << dithered.err;
        EXPECT_LE(ReadPalette(dithName + ".pal.c").size(), r.entries) << r.options;
        if (!r.bitmap) {
            EXPECT_GT(ReadTiles("dith.til.c").tiles8, 1) << r.options;
        }
        double normalDb = ConvertedPsnr(r, normalName, Photo);
        double ditheredDb = ConvertedPsnr(r, dithName, Photo);
        EXPECT_GT(ditheredDb, normalDb - 3) << r.options;
    }
    // Where the halftone palette fits (8-bit, 256 colours) it is still the one written.
    ProgramResult halftone = Convert("1", "-tset src=photo dst=half col=256");
    ASSERT_EQ(halftone.status, 0) << halftone.err;
    std::vector<uint32_t> palette = ReadPalette("half.pal.c");
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[1] & 0xFFFFFF, 0u);          // halftone entry 0, black
    EXPECT_EQ(palette[16] & 0xFFFFFF, 0x1F1F1Fu);  // entry 15, white
}

TEST_F(ColourMethods, BestBeatsNormalAndKeepsColoursThatFit) {
    const Request requests[] = {kRequests[0],
                                kRequests[1],
                                kRequests[2],
                                kRequests[3],
                                {"col=256", 256, false, false},
                                {"+16c col=240", 240, true, false}};
    for (const Request& r : requests) {
        const std::string kind = r.bitmap ? "-bmp" : "-tset";
        // A bitmap may not replace the palettes of the tilesets converted before it.
        const std::string normalName = r.bitmap ? "normal_bitmap" : "normal";
        const std::string bestName = r.bitmap ? "best_bitmap" : "best";
        ASSERT_EQ(Convert("0", kind + " src=photo dst=" + normalName + " " + r.options).status, 0);
        ProgramResult best = Convert("best", kind + " src=photo dst=" + bestName + " " + r.options);
        ASSERT_EQ(best.status, 0) << best.err;
        EXPECT_LE(ReadPalette(bestName + ".pal.c").size(), r.entries) << r.options;
        EXPECT_GT(ConvertedPsnr(r, bestName, Photo), ConvertedPsnr(r, normalName, Photo))
            << r.options;
    }
    // 60 colours in 4 sets of 15: the 4 banks hold them all, every pixel exact.
    ProgramResult sets = Convert("qualit\xC3\xA9", "-tset src=sets +16c col=64");
    ASSERT_EQ(sets.status, 0) << sets.err;
    EXPECT_EQ(ReadPalette("sets.pal.c").size(), 64u);
    EXPECT_EQ(Psnr(TileScreen("sets", true), FourSets), 99);
}

TEST_F(ColourMethods, TheProjectFileKeepsTheMethod) {
    for (const char* name : {"best", "qualit\xE9", "3"}) {
        ASSERT_EQ(RunTessellatrix({"game.kpj", std::string("convert.mode ") + name}, folder.path())
                      .status,
                  0);
        EXPECT_NE(folder.Read("game.kpj").find("  convert.mode = 3\r\n"), std::string::npos);
        // Read back and written again by a run that does not touch the setting.
        ProgramResult again = RunTessellatrix({"game.kpj", "system.maxObjects 5"}, folder.path());
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_NE(folder.Read("game.kpj").find("  convert.mode = 3\r\n"), std::string::npos);
        ASSERT_EQ(RunTessellatrix({"game.kpj", "convert.mode 0"}, folder.path()).status, 0);
        EXPECT_NE(folder.Read("game.kpj").find("  convert.mode = 0\r\n"), std::string::npos);
    }
}

// After an existing palette the new methods keep its entries where they are, in one bank and in
// several; the picture through them is as good as Normal's (best) or near it (dithered).
TEST_F(ColourMethods, ExistingPaletteEntriesStayWithTheNewMethods) {
    ASSERT_EQ(Convert("0", "-tset src=sets dst=base +16c col=32").status, 0);
    const std::vector<uint32_t> before = ReadPalette("base.pal.c");
    ASSERT_EQ(before.size(), 32u);
    const std::string base = folder.Read("base.pal.c");
    for (const char* request : {"+16c col=96", "-16c col=64"}) {
        const bool fourBit = request[0] == '+';
        double db[4] = {};
        for (const char* method : {"0", "1", "3"}) {
            std::ofstream(folder / "base.pal.c", std::ios::binary) << base;
            ProgramResult result =
                Convert(method, std::string("-tset src=photo dst=x upal=base ") + request);
            ASSERT_EQ(result.status, 0) << result.err;
            std::vector<uint32_t> after = ReadPalette("base.pal.c");
            ASSERT_GT(after.size(), before.size()) << method << " " << request;
            EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()))
                << method << " " << request;
            db[method[0] - '0'] = Psnr(TileScreen("x", fourBit, "base"), Photo);
        }
        EXPECT_GT(db[1], db[0] - 3) << request;
        EXPECT_GT(db[3], db[0]) << request;
    }
}
