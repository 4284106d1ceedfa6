// The fit report: which tiles find no palette bank and which merges would give them one.
#include "convert/fit_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "convert/fit_report_text.h"
#include "convert/palette_reduction/reduction_job.h"

namespace {
using Colours = std::vector<uint32_t>;

// A converted colour from 5-bit channels.
uint32_t C(uint32_t red, uint32_t green, uint32_t blue) {
    // The channels are packed unmasked, so each must stay within 0 to 31. Red sits highest, which
    // makes packed values sort by red, then green, then blue.
    return red << 16 | green << 8 | blue;
}

// Turns a list into a set in ascending order without repeats. Lacking needs both properties for
// its set difference, and the tests compare such lists element by element.
Colours Sorted(Colours colours) {
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

// Tiles and kept banks may be given in any order and with repeats, since both go through Sorted
// here. New banks are numbered straight after the kept ones: with two kept banks, the first new
// one is bank 2.
FitProblem Problem(std::vector<Colours> tiles, std::vector<Colours> kept, int newBanks,
                   int perBank) {
    FitProblem problem;
    for (size_t t = 0; t < tiles.size(); ++t) {
        problem.tiles.push_back(FitTile{"pic.png", static_cast<int>(t), 0, Sorted(tiles[t])});
    }
    for (Colours& bank : kept) {
        problem.keptBanks.push_back(Sorted(bank));
    }
    problem.firstNewBank = static_cast<int>(kept.size());
    problem.newBanks = newBanks;
    problem.perBank = perBank;
    return problem;
}

// The tile's colours once its merges are made.
Colours Merged(const Colours& tile, const std::vector<ColourMerge>& merges) {
    // Merges are looked up by the tile's original colour, so they do not chain: with a into b and
    // b into c, a ends as b. Two colours that land on the same one count once after Sorted.
    Colours out;
    for (uint32_t colour : tile) {
        auto merge = std::find_if(merges.begin(), merges.end(),
                                  [colour](const ColourMerge& m) { return m.from == colour; });
        out.push_back(merge == merges.end() ? colour : merge->into);
    }
    return Sorted(out);
}

// Counts the tile's colours that the bank does not hold. Both lists must already be sorted and
// free of repeats; 0 means the tile fits the bank.
size_t Lacking(const Colours& tile, const Colours& bank) {
    Colours lacking;
    std::set_difference(tile.begin(), tile.end(), bank.begin(), bank.end(),
                        std::back_inserter(lacking));
    return lacking.size();
}

// Both lists are in ascending packed order, so an index such as kWarm[4] means the same colour
// before and after Sorted.
const Colours kWarm = {C(31, 0, 0), C(31, 8, 0), C(31, 16, 0), C(31, 24, 0), C(31, 31, 0)};
const Colours kCold = {C(0, 0, 31), C(0, 8, 31), C(0, 16, 31), C(0, 24, 31), C(0, 31, 31)};
}  // namespace

// The bare numbers in the packing case are colours with just a blue channel. Three banks of five
// do hold its sets: {1,2,3,7,9} by itself, {0,3,9} with {0,1,2} as {0,1,2,3,9}, and the other four
// as {0,4,6,8,10}. All three banks end up full, so there is no slack for a weaker packing.
TEST(FitReport, TilesThatFitAreNotReported) {
    struct Case {
        const char* what;
        FitProblem problem;
    } cases[] = {
        {"each tile in a kept bank",
         Problem({{kWarm[0], kWarm[3]}, {kCold[1]}, {}}, {kWarm, kCold}, 0, 15)},
        {"new banks take what the kept ones leave",
         Problem({{kWarm[0], kCold[0]}, {C(9, 9, 9), C(10, 10, 10)}}, {kWarm, kCold}, 1, 15)},
        // Largest first leaves {8, 10} out; moving sets out of an overloaded bank packs them, as
        // the conversion does.
        {"the packing the conversion finds",
         Problem({{0, 3, 9}, {4, 6}, {0, 4, 8}, {8, 10}, {1, 2, 3, 7, 9}, {0, 6}, {0, 1, 2}}, {}, 3,
                 5)},
    };
    for (const Case& c : cases) {
        FitReport report = FindFitReport(c.problem);
        EXPECT_TRUE(report.Fits()) << c.what;
        EXPECT_TRUE(report.merges.empty()) << c.what;
    }
}

TEST(FitReport, ATileMixingTwoKeptBanksTakesTheOneThatHoldsMostOfIt) {
    // Three warm colours and one cold: the warm bank lacks one colour, the cold bank three.
    FitProblem problem =
        Problem({{kWarm[0], kWarm[1]}, {kCold[2]}, {kWarm[1], kWarm[2], kWarm[3], kCold[4]}},
                {kCold, kWarm}, 0, 15);
    // The warm bank stands second, so the expected bank 1 cannot come from simply taking the first
    // bank. The first two tiles lie wholly inside a kept bank and must stay out of the report.
    FitReport report = FindFitReport(problem);
    ASSERT_EQ(report.broken.size(), 1u);
    const BrokenTile& broken = report.broken[0];
    EXPECT_EQ(broken.tile, 2);
    EXPECT_EQ(broken.bank, 1);
    EXPECT_EQ(broken.missing, Colours{kCold[4]});
    EXPECT_EQ(broken.held, 3);
    // (0,31,31) is nearest to (31,31,0) among the warm colours.
    const ColourMerge merge{kCold[4], kWarm[4], ColourDistance(kCold[4], kWarm[4])};
    // The merge target is a colour of the bank that the tile itself does not use, so targets are
    // not limited to the tile's own colours.
    EXPECT_EQ(report.merges, std::vector<ColourMerge>{merge});
    EXPECT_EQ(broken.merges, report.merges);
}

TEST(FitReport, SetsBeyondTheNewBanksMergeIntoTheBankThatNeedsFewest) {
    // Two banks of three colours: two sets fill them, the third needs merges. The red set is
    // nearest to the first, and its third colour is already there.
    const Colours first = {C(10, 0, 0), C(20, 0, 0), C(30, 0, 0)};
    const Colours second = {C(0, 0, 10), C(0, 0, 20), C(0, 0, 30)};
    const Colours third = {C(11, 0, 0), C(21, 0, 0), C(30, 0, 0)};
    FitProblem problem = Problem({first, second, third}, {}, 2, 3);
    // No bank is kept here, so Problem set this to 0. Raising it to 4 shows that the reported
    // number is firstNewBank plus the bank's place among the new ones, here 4 + 0.
    problem.firstNewBank = 4;
    FitReport report = FindFitReport(problem);
    ASSERT_EQ(report.broken.size(), 1u);
    EXPECT_EQ(report.broken[0].tile, 2);
    EXPECT_EQ(report.broken[0].bank, 4);
    // The shared colour is (30,0,0). The second bank shares none with this tile and would need
    // three merges instead of two.
    EXPECT_EQ(report.broken[0].held, 1);
    const std::vector<ColourMerge> merges = {{C(11, 0, 0), C(10, 0, 0), 1},
                                             {C(21, 0, 0), C(20, 0, 0), 1}};
    EXPECT_EQ(report.merges, merges);
}

TEST(FitReport, WithoutAnyBankNoMergeHelps) {
    // With neither kept nor new banks there is nothing to merge into: both tiles are broken, the
    // bank is -1 and the missing colours are the tile's whole set.
    FitProblem problem = Problem({{kWarm[0]}, {kCold[0], kCold[1]}}, {}, 0, 15);
    FitReport report = FindFitReport(problem);
    ASSERT_EQ(report.broken.size(), 2u);
    EXPECT_EQ(report.broken[1].bank, -1);
    EXPECT_EQ(report.broken[1].missing, Sorted({kCold[0], kCold[1]}));
    EXPECT_TRUE(report.merges.empty());
    EXPECT_NE(FitReportText(problem, report).find("No bank of the palette is left"),
              std::string::npos);
}

// Full kept banks of random colours and tiles drawn from them, some mixing two banks: every
// tile that one bank holds is left alone; every other takes a bank that lacks the fewest of its
// colours, and its merges put it inside that bank.
TEST(FitReport, MergesPutEachBrokenTileInsideTheBankThatLacksFewest) {
    std::mt19937 random(7);
    auto channel = [&random] { return static_cast<uint32_t>(random() % 32); };
    std::vector<Colours> banks(16);
    for (Colours& bank : banks) {
        // A colour drawn twice is dropped by Sorted and leaves the size unchanged, so the loop
        // runs until the bank holds exactly 15 different colours.
        while (bank.size() < 15) {
            bank = Sorted([&] {
                Colours more = bank;
                more.push_back(C(channel(), channel(), channel()));
                return more;
            }());
        }
    }
    std::vector<Colours> tiles;
    for (int t = 0; t < 200; ++t) {
        const Colours& home = banks[random() % 16];
        const Colours& other = banks[random() % 16];
        Colours tile;
        for (int i = 0; i < 6; ++i) {
            tile.push_back(home[random() % 15]);
        }
        // Every fifth tile gets a colour from a second draw of bank. That may be the home bank
        // again, or the colour may also be in the home bank, so such a tile can still fit. The
        // checks below therefore work out what to expect instead of relying on t % 5.
        if (t % 5 == 0) {
            tile.push_back(other[random() % 15]);
        }
        tiles.push_back(tile);
    }
    FitProblem problem = Problem(tiles, banks, 0, 15);
    FitReport report = FindFitReport(problem);
    ASSERT_FALSE(report.Fits());
    // Walks the broken tiles in step with the tiles, which requires the report to list them in
    // ascending tile order.
    size_t next = 0;
    for (size_t t = 0; t < problem.tiles.size(); ++t) {
        const Colours& tile = problem.tiles[t].colours;
        // The tile's size is the most a bank can lack, so it is a sound start for the minimum.
        size_t fewest = tile.size();
        for (const Colours& bank : problem.keptBanks) {
            fewest = std::min(fewest, Lacking(tile, bank));
        }
        const bool broken = next < report.broken.size() && report.broken[next].tile == int(t);
        ASSERT_EQ(broken, fewest > 0) << "tile " << t;
        if (!broken) {
            continue;
        }
        const BrokenTile& tileReport = report.broken[next++];
        ASSERT_GE(tileReport.bank, 0);
        // Bank numbers can index the kept banks directly because this problem has no new banks.
        const Colours& bank = problem.keptBanks[static_cast<size_t>(tileReport.bank)];
        EXPECT_EQ(tileReport.missing.size(), fewest) << "tile " << t;
        // One merge for each missing colour, no more: colours the bank already holds stay as they
        // are.
        EXPECT_EQ(tileReport.merges.size(), fewest) << "tile " << t;
        EXPECT_EQ(Lacking(Merged(tile, tileReport.merges), bank), 0u) << "tile " << t;
    }
    EXPECT_TRUE(std::is_sorted(
        report.merges.begin(), report.merges.end(),
        [](const ColourMerge& a, const ColourMerge& b) { return a.distance < b.distance; }));
}

TEST(FitReportText, ColoursAreTheConsolesValuesAndTheirEightBitChannels) {
    // The console value has red in the low five bits, then green, then blue: (16,8,16) gives 16 +
    // 8 * 32 + 16 * 1024 = 0x4110. The eight-bit channels agree with repeating the top bits below:
    // 16 becomes 128 + 4 = 132, and 31 becomes 248 + 7 = 255.
    const struct {
        uint32_t colour;
        const char* text;
    } cases[] = {
        {C(31, 0, 31), "0x7C1F (255,0,255)"},
        {C(0, 0, 0), "0x0000 (0,0,0)"},
        {C(16, 8, 16), "0x4110 (132,66,132)"},
        {C(1, 31, 0), "0x03E1 (8,255,0)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConsoleColourText(c.colour), c.text);
    }
    // The second argument caps how many colours are written out. They keep the order given: red
    // comes first here although its packed value is the larger.
    EXPECT_EQ(ColourListText({C(31, 0, 0), C(0, 31, 0)}, 4),
              "0x001F (255,0,0) and 0x03E0 (0,255,0)");
    EXPECT_EQ(ColourListText({C(31, 0, 0), C(0, 31, 0), C(0, 0, 31)}, 2),
              "0x001F (255,0,0), 0x03E0 (0,255,0) and 1 more");
}

TEST(FitReportText, NamesTheTileItsColoursAndTheMerges) {
    FitProblem problem =
        Problem({{kWarm[0], kWarm[1]}, {kWarm[1], kWarm[2], kCold[4]}}, {kCold, kWarm}, 0, 15);
    problem.tiles[1].image = "level2.png";
    problem.tiles[1].column = 4;
    problem.tiles[1].row = 1;
    // The whole text is compared, including the singular wording for one tile. Banks are numbered
    // from 0, so the warm bank is bank 1, and the tile that fits is not mentioned.
    EXPECT_EQ(FitReportText(problem, FindFitReport(problem)),
              "This tile fits no palette bank (image column,row in tiles):\n"
              "- level2.png 4,1: 0x7FE0 (0,255,255) is not in bank 1, which has its other 2 "
              "colours\n"
              "These merges in that tile would make it fit (closest first):\n"
              "- 0x7FE0 (0,255,255) into 0x03FF (255,255,0)\n");
}

TEST(FitReportText, AHandfulOfTilesAndMergesThenHowManyMore) {
    std::vector<Colours> tiles;
    for (uint32_t t = 0; t < 8; ++t) {
        tiles.push_back({C(t, 0, 0), C(t, 0, 1), C(t, 0, 2)});
    }
    // The kept bank has 14 free places, yet all eight tiles are reported: a kept bank is not
    // filled up with new colours.
    FitProblem problem = Problem(tiles, {{C(20, 20, 20)}}, 0, 15);
    FitReport report = FindFitReport(problem);
    ASSERT_EQ(report.broken.size(), 8u);
    const std::string text = FitReportText(problem, report);
    EXPECT_NE(text.find("- and 3 more tiles\n"), std::string::npos) << text;
    // The tiles share no colour, so 8 * 3 = 24 different merges are needed; six are listed and 18
    // counted.
    EXPECT_NE(text.find("- and 18 more\n"), std::string::npos) << text;
    // A heading, five tiles and the line counting the other three, then a heading, six merges and
    // the line counting the rest: 15 lines, each ended by a newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 5 + 1 + 1 + 6 + 1) << text;
    // The message has 11 characters, so the twelfth is the line break put before the report. An
    // empty report adds nothing, not even that break.
    EXPECT_EQ(MessageWithReport("First line.", text).substr(0, 12), "First line.\n");
    EXPECT_EQ(MessageWithReport("First line.", ""), "First line.");
}
