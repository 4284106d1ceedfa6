// The real program says why colours do not fit: the tiles that find no palette bank, their
// colours and the merges that would make them fit. Making those merges in the image and
// converting again succeeds, and the written files show the merged image exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kTile = 8;
const std::string kFailure =
    "Oops...: Unable to convert the bitmap because the required colors count cannot be "
    "reached.\n";

// Colour i (0 to 14) of colour set k: channels that 5 bits hold exactly, every set apart.
uint32_t SetColour(int k, int i) {
    return Rgb(i * 16 + 8, k * 16 + 8, 128);
}

// A colour as the report writes it: the console's value and its channels at 8 bits.
std::string Text15(uint32_t colour) {
    int red = (colour >> 16 & 0xFF) >> 3, green = (colour >> 8 & 0xFF) >> 3,
        blue = (colour & 0xFF) >> 3;
    auto eight = [](int c) { return c << 3 | c >> 2; };
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X (%d,%d,%d)", blue << 10 | green << 5 | red, eight(red),
                  eight(green), eight(blue));
    return text;
}

// The merges of a report, from and into as 8-bit colours of channels that 5 bits hold.
std::map<uint32_t, uint32_t> ReportedMerges(const std::string& report) {
    std::map<uint32_t, uint32_t> merges;
    std::regex line(R"(\n- 0x([0-9A-F]{4}) \([0-9,]+\) into 0x([0-9A-F]{4}) )");
    auto colour = [](const std::string& hex) {
        uint32_t value = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
        return Rgb((value & 31) * 8, (value >> 5 & 31) * 8, (value >> 10 & 31) * 8);
    };
    for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it) {
        merges[colour((*it)[1].str())] = colour((*it)[2].str());
    }
    return merges;
}

// The picture with the merges made in the tiles at `places` (tile column, row).
PixelFunction Merged(PixelFunction picture, std::map<uint32_t, uint32_t> merges,
                     std::vector<std::pair<int, int>> places) {
    return [=](int x, int y) {
        uint32_t colour = picture(x, y);
        bool inPlace = std::find(places.begin(), places.end(),
                                 std::make_pair(x / kTile, y / kTile)) != places.end();
        auto merge = merges.find(colour);
        return inPlace && merge != merges.end() ? merge->second : colour;
    };
}

// Each pixel as the console draws the written map: the entry's tile and 16-colour bank (the
// bank bits are 0 in the 8-bit mode), index 0 transparent.
std::vector<uint32_t> Shown(const std::string& map, const std::string& tiles,
                            const std::string& palette) {
    WrittenMap cells = ReadMap(map);
    WrittenTiles pixels = ReadTiles(tiles);
    std::vector<uint32_t> colours = ReadPalette(palette);
    std::vector<uint32_t> shown;
    for (int y = 0; y < cells.height * kTile; ++y) {
        for (int x = 0; x < cells.width * kTile; ++x) {
            uint32_t entry =
                cells.entries.at(static_cast<size_t>(y / kTile * cells.width + x / kTile));
            size_t tile = entry & 0x3FF, bank = entry >> 12;
            uint32_t index = pixels.values.at(tile * 64 + y % kTile * kTile + x % kTile);
            shown.push_back(index == 0 ? 0 : colours.at(bank * 16 + index) & 0xFFFFFF);
        }
    }
    return shown;
}

std::vector<uint32_t> Expected(const PixelFunction& picture, int width, int height) {
    std::vector<uint32_t> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            colours.push_back(Reduced(picture(x, y)) & 0xFFFFFF);
        }
    }
    return colours;
}

class FitReportProgram : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};
}  // namespace

// 16 banks full of an existing palette; a new image whose tiles each take one bank's colours but
// one, which mixes two banks: the report names that tile, the colours its best bank lacks and
// the merge of each into that bank's nearest colour.
TEST_F(FitReportProgram, FullBanksNameTheTileThatMixesTwoOfThem) {
    WritePng(folder / "base.png", 16 * kTile, kTile,
             [](int x, int y) { return SetColour(x / kTile, (x + y * kTile) % 15); });
    ASSERT_EQ(Run("-tset src=base +16c col=255").status, 0);
    const std::vector<uint32_t> palette = ReadPalette("base.pal.c");
    ASSERT_EQ(palette.size(), 256u);
    // The palette bank that holds set k (each bank holds one whole set).
    auto bankOf = [&palette](int k) {
        for (int bank = 0; bank < 16; ++bank) {
            if ((palette[static_cast<size_t>(bank) * 16 + 1] & 0xFFFFFF) ==
                (Reduced(SetColour(k, 0)) & 0xFFFFFF)) {
                return bank;
            }
        }
        return -1;
    };
    const int sets[2][4] = {{3, 7, 3, 12}, {7, 0, 15, -1}};
    const std::vector<uint32_t> mixing = {SetColour(9, 0), SetColour(9, 1), SetColour(9, 2),
                                          SetColour(9, 3), SetColour(9, 4), SetColour(2, 5),
                                          SetColour(2, 6), SetColour(2, 7)};
    PixelFunction picture = [&](int x, int y) {
        int set = sets[y / kTile][x / kTile], i = x % kTile + y % kTile * kTile;
        return set < 0 ? mixing[static_cast<size_t>(i) % mixing.size()] : SetColour(set, i % 15);
    };
    WritePng(folder / "new.png", 4 * kTile, 2 * kTile, picture);
    auto before = Snapshot(folder.path());
    ProgramResult refused = Run("-tset src=new upal=base +16c col=255");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(Snapshot(folder.path()), before);
    ASSERT_EQ(refused.err.substr(0, kFailure.size()), kFailure) << refused.err;
    const std::string tileLine = "- new.png 3,1: " + Text15(SetColour(2, 5)) + ", " +
                                 Text15(SetColour(2, 6)) + " and " + Text15(SetColour(2, 7)) +
                                 " are not in bank " + std::to_string(bankOf(9)) +
                                 ", which has its other 5 colours\n";
    EXPECT_NE(refused.err.find("This tile fits no palette bank (image column,row in tiles):\n" +
                               tileLine),
              std::string::npos)
        << refused.err;
    // Each lacking colour into the nearest of the bank that holds the tile's other colours.
    std::map<uint32_t, uint32_t> nearest;
    for (int i : {5, 6, 7}) {
        uint32_t from = Reduced(SetColour(2, i)), best = 0;
        int bestDistance = -1;
        for (int j = 0; j < 15; ++j) {
            uint32_t to = Reduced(SetColour(9, j));
            int dr = int(from >> 16 & 0xFF) - int(to >> 16 & 0xFF),
                dg = int(from >> 8 & 0xFF) - int(to >> 8 & 0xFF);
            if (bestDistance < 0 || dr * dr + dg * dg < bestDistance) {
                bestDistance = dr * dr + dg * dg;
                best = SetColour(9, j);
            }
        }
        nearest[SetColour(2, i)] = best;
    }
    EXPECT_EQ(ReportedMerges(refused.err), nearest) << refused.err;
    // Converted with another image into one tileset, the tile is named in its own image.
    WritePng(folder / "first.png", 2 * kTile, 2 * kTile,
             [](int x, int y) { return SetColour(x / kTile + 4, (x + y) % 15); });
    ProgramResult inSet = Run("-tset src=first,new dst=both upal=base +16c col=255");
    EXPECT_EQ(inSet.status, 1);
    EXPECT_NE(inSet.err.find("\n" + tileLine), std::string::npos) << inSet.err;

    PixelFunction merged = Merged(picture, ReportedMerges(refused.err), {{3, 1}});
    WritePng(folder / "new.png", 4 * kTile, 2 * kTile, merged);
    ProgramResult converted = Run("-tset src=new upal=base +16c col=255");
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(ReadPalette("base.pal.c"), palette);
    EXPECT_EQ(Shown("new.map.c", "new.til.c", "base.pal.c"), Expected(merged, 32, 16));
}

// More colour sets than col= gives banks for: the methods reduce the colours, and with +exact
// every method refuses instead, naming the tile left without a bank and the merges. Made in the
// image, those merges let every method convert it exactly. One palette refuses the same way.
TEST_F(FitReportProgram, ExactRefusesWhatTheMethodsWouldReduce) {
    // Three tiles of ten colours each: thirty colours fill two banks of fifteen, but no two
    // tiles share a bank.
    PixelFunction threeSets = [](int x, int y) {
        return SetColour(x / kTile * 5, (x + y * 3) % 10);
    };
    // Seventeen colours for one bank of fifteen.
    PixelFunction oneBankTooMany = [](int x, int y) {
        int i = (x + y * 24) % 17;
        return i < 15 ? SetColour(1, i) : SetColour(4, i - 15);
    };
    struct Case {
        const char* command;
        PixelFunction picture;
        const char* report;                       // the report's line after the failure
        std::vector<std::pair<int, int>> places;  // where the merges are made
    } cases[] = {
        {"-tset src=pic +16c col=32",
         threeSets,
         "This tile fits no palette bank (image column,row in tiles):\n- pic.png 2,0: ",
         {{2, 0}}},
        {"-tset src=pic +16c col=16",
         oneBankTooMany,
         "The image has 17 colours, and the palette has room for 15.\n",
         {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (int method = 0; method < 4; ++method) {
        for (const Case& c : cases) {
            const std::string where =
                std::string(c.command) + ", convert.mode " + std::to_string(method);
            std::filesystem::remove(folder / "game.kpj");
            ASSERT_EQ(Run("convert.mode " + std::to_string(method)).status, 0);
            WritePng(folder / "pic.png", 3 * kTile, kTile, c.picture);
            ProgramResult reduced = Run(c.command);
            ASSERT_EQ(reduced.status, 0) << where << "\n" << reduced.err;
            EXPECT_NE(Shown("pic.map.c", "pic.til.c", "pic.pal.c"),
                      Expected(c.picture, 3 * kTile, kTile))
                << where;

            ProgramResult refused = Run(std::string(c.command) + " +exact");
            EXPECT_EQ(refused.status, 1) << where;
            EXPECT_EQ(refused.err.substr(0, kFailure.size() + std::strlen(c.report)),
                      kFailure + c.report)
                << where << "\n"
                << refused.err;
            std::map<uint32_t, uint32_t> merges = ReportedMerges(refused.err);
            ASSERT_FALSE(merges.empty()) << where << "\n" << refused.err;

            PixelFunction merged = Merged(c.picture, merges, c.places);
            WritePng(folder / "pic.png", 3 * kTile, kTile, merged);
            ProgramResult exact = Run(std::string(c.command) + " +exact");
            ASSERT_EQ(exact.status, 0) << where << "\n" << exact.err;
            EXPECT_EQ(Shown("pic.map.c", "pic.til.c", "pic.pal.c"),
                      Expected(merged, 3 * kTile, kTile))
                << where;
        }
    }
}
