/*
 * Sends script statements through RunScript and checks three things they change: the values in
 * Settings.convert, the tables in ColourTables, and the message boxes the test host records. All
 * three are global, so inside a test each statement starts from what the one before it left, and
 * several checks depend on that. A changed setting counts only once the tables are rebuilt, so
 * many checks read a table entry as well as the setting.
 */
#include "convert/colour_script.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "convert/colour_tables.h"
#include "script/script_runner.h"
#include "support/recording_host.h"

namespace {
void RunStatements(const std::string& statements) {
    RunScript(nullptr, std::nullopt, statements);
}

// Split in two because a hex escape takes every hex digit after it: joined, the c of "cution"
// would become part of \xE9.
const std::string kErrorTitle =
    "Erreur d'ex\xE9"
    "cution du script";
}  // namespace

// Gamma is stored as its reciprocal (2 as 0.5, 1.25 as 0.8) and a percentage as a share of 255
// (30% is 76.5). A single number sets all three channels, RGB() one each.
TEST(ColourScript, LightingTermsInBothSpellings) {
    RunStatements("convert.lighting gamma=2");
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[0], 0.5);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[2], 0.5);
    // 255 * sqrt(64 / 255) = 127.75, and trunc((127.75 + 0.5) / 8) = 16; tables not rebuilt would
    // still give 8.
    EXPECT_EQ(ColourTables.red[64], 16);  // the tables were rebuilt
    RunStatements("convert.luminosite alpha=50%");
    EXPECT_DOUBLE_EQ(Settings.convert.alpha[1], 127.5);
    RunStatements("effects ADD = RGB( 10, -20 ,30%)  GAMMA=RGB(1.0,1.25,4)");
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 10);
    EXPECT_DOUBLE_EQ(Settings.convert.add[1], -20);
    EXPECT_DOUBLE_EQ(Settings.convert.add[2], 76.5);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[1], 0.8);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[2], 0.25);
    RunStatements("effets alpha 0 add 0 gamma 1");
    EXPECT_DOUBLE_EQ(Settings.convert.alpha[0], 0);
    EXPECT_DOUBLE_EQ(Settings.convert.add[2], 0);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[0], 1);
    // The line the project file holds.
    RunStatements(
        "  convert.lighting   GAMMA=RGB(0.500,1.000,2.000)  ADD=RGB(1.5,0.0,-3.0)  "
        "ALPHA=RGB(0.0,127.5,0.0)");
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[0], 2.0);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[2], 0.5);
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 1.5);
    EXPECT_DOUBLE_EQ(Settings.convert.add[2], -3.0);
    EXPECT_DOUBLE_EQ(Settings.convert.alpha[1], 127.5);
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Reading stops at the first term it can't take: the terms before it stay, those after it are not
// applied, and the tables are rebuilt all the same.
TEST(ColourScript, LightingErrorsKeepEarlierTermsAndRebuild) {
    RunStatements("convert.lighting add=255 brightness=3 alpha=20");
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 255);
    EXPECT_DOUBLE_EQ(Settings.convert.alpha[0], 0);
    EXPECT_EQ(ColourTables.red[0], 31);
    RunStatements("convert.lighting alpha=-255 gamma=high add=9");
    EXPECT_DOUBLE_EQ(Settings.convert.alpha[0], -255);
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 255);
    // Towards black at full strength wins over the add of 255 kept from the first statement.
    EXPECT_EQ(ColourTables.red[255], 0);
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, kErrorTitle);
    EXPECT_EQ(TestHost().boxes[0].text,
              "Dans la fonction de convert.luminosite: le param\xE8tre \xE0 r\xE9gler n'est pas "
              "connu.\nExemple: convert.luminosite GAMMA=RGB(1.0,1.3,1.0)");
    EXPECT_EQ(TestHost().boxes[1].text, "Color effects system error, parsing: high add=9");
}

// The setting holds the shade count less one. With two shades 200 is in the upper one, which gives
// 1 * 32 / 2 = 16 in either order when no effect is set.
TEST(ColourScript, ShadesAndTheirOrder) {
    RunStatements("convert.shades 2");
    EXPECT_EQ(Settings.convert.shades, 1);
    EXPECT_EQ(ColourTables.red[200], 16);
    RunStatements("convert.nuancesavant true; convert.tronquer 1");
    EXPECT_EQ(Settings.convert.shadesBefore, 1);
    EXPECT_EQ(Settings.convert.truncate, 1);
    EXPECT_EQ(ColourTables.red[200], 16);
    RunStatements("convert.nuances 1");  // below 2: all 256 shades
    EXPECT_EQ(ColourTables.red[200], 25);
}

// The mask colour keeps its 8-bit channels, while the zero colour is cut to five bits: 255, 16 and
// 7 become 31, 2 and 0.
TEST(ColourScript, MaskAndZeroColours) {
    RunStatements("convert.maskcolor rgb(10,20,30); convert.couleurzero RGB(255,16,7)");
    EXPECT_EQ(Settings.convert.maskColor, (Rgb8{10, 20, 30}));
    EXPECT_EQ(Settings.convert.zerocolor, (Rgb8{31, 2, 0}));
}

TEST(ColourScript, QuantizationMethods) {
    struct Case {
        const char* argument;
        int32_t mode;
    } cases[] = {
        {"2", 2},      {"1", 1},        {"0", 0},        {"optimal", 2},    {"HALFTONE", 1},
        {"normal", 0}, {"meilleur", 2}, {"tram\xE9", 1}, {"initial", 0},    {"tram\xC3\xA9", 1},
        {"1x", 1},     {"3", 3},        {"best", 3},     {"Qualit\xE9", 3}, {"qualit\xC3\xA9", 3}};
    for (const Case& c : cases) {
        // A value no case expects, so a statement that sets nothing fails its case.
        Settings.convert.mode = 7;
        RunStatements(std::string("convert.mode ") + c.argument);
        EXPECT_EQ(Settings.convert.mode, c.mode) << c.argument;
    }
    RunStatements("convert.quantization finest");
    EXPECT_EQ(Settings.convert.mode, 3);  // kept
    // The whole list of boxes is compared, so this also shows that no accepted spelling above
    // raised one.
    EXPECT_EQ(
        TestHost().BoxLines(),
        std::vector<std::string>{kErrorTitle + ": The following color quantization method was not "
                                               "found: finest"});
}
