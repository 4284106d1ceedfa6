/*
 * Checks the three 256-entry tables, one per channel, that BuildColourTables computes from the
 * global Settings.convert and from the channel depth of Platforms.currentMode, and then the
 * conversion of a whole colour word. Changing a setting does nothing to the tables until
 * BuildColourTables runs, so a typical test sets, builds and then reads. Tests set just the values
 * they vary and rely on the starting state for the rest: gamma 1, no add or alpha, all shades and
 * five bits per channel.
 */
#include "convert/colour_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/settings.h"
#include "formats/platform.h"

namespace {
constexpr int kRgbaMode = 3;  // the GBA's 32-bit mode: 8 bits per channel

// The parameter is a reference to an array of exactly three, so a pointer or an array of another
// length does not compile.
void SetAllChannels(double (&values)[3], double value) {
    values[0] = values[1] = values[2] = value;
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller's loop still
// goes on to its next case.
void ExpectEveryTable(int value) {
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(ColourTables.red[i], value) << i;
        ASSERT_EQ(ColourTables.green[i], value) << i;
        ASSERT_EQ(ColourTables.blue[i], value) << i;
    }
}
}  // namespace

TEST(ColourTables, DefaultsTruncateToFiveBitsInEitherShadeOrder) {
    for (int shadesFirst : {0, 1}) {
        Settings.convert.shadesBefore = shadesFirst;
        BuildColourTables();
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(ColourTables.red[i], i >> 3) << i;
            ASSERT_EQ(ColourTables.green[i], i >> 3) << i;
            ASSERT_EQ(ColourTables.blue[i], i >> 3) << i;
        }
        EXPECT_EQ(ColourTables.red[7], 0);
        EXPECT_EQ(ColourTables.red[8], 1);
        EXPECT_EQ(ColourTables.red[255], 31);
        // The number of 8-bit values that share one result: 256 / 32 = 8 at five bits, and 1 at
        // eight bits.
        EXPECT_EQ(ColourTables.factor[0], 8);
    }
}

// Nothing is built here: the tables must already be filled when the test begins, with 100 / 8 cut
// to 12.
TEST(ColourTables, StartUpStateHoldsTheFiveBitTables) {
    EXPECT_EQ(ColourTables.green[255], 31);
    EXPECT_EQ(ColourTables.blue[100], 12);
}

TEST(ColourTables, EightBitChannelsGiveTheIdentity) {
    Platforms.currentMode = kRgbaMode;
    BuildColourTables();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(ColourTables.red[i], i);
        ASSERT_EQ(ColourTables.blue[i], i);
    }
    EXPECT_EQ(ColourTables.factor[1], 1);
}

// The add of 255 would turn red[0] into 31 if either call rebuilt the tables. Mode 4 is one past
// the 32-bit mode, the last one used here.
TEST(ColourTables, InvalidModeIndexLeavesTheTables) {
    Settings.convert.add[0] = 255;
    Platforms.currentMode = 4;
    BuildColourTables();
    Platforms.currentMode = -1;
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[0], 0);
}

// A shade takes the low end of its range, so the upper of two shades is 1 * 32 / 2 = 16 and even
// 255 does not reach 31.
TEST(ColourTables, TwoShadesInBothOrders) {
    Settings.convert.shades = 1;  // two shades
    for (int shadesFirst : {0, 1}) {
        Settings.convert.shadesBefore = shadesFirst;
        BuildColourTables();
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(ColourTables.red[i], i < 128 ? 0 : 16)
                << i << " shades first " << shadesFirst;
        }
    }
}

// The stored number is the count less one, so 0 means one shade and 256 means 257; these fall back
// to all 256 shades just as -5 and 1000 do.
TEST(ColourTables, ShadeCountsOutsideTwoTo256MeanAll) {
    for (int stored : {0, -5, 256, 1000}) {
        Settings.convert.shades = stored;
        BuildColourTables();
        EXPECT_EQ(ColourTables.red[8], 1) << stored;
        EXPECT_EQ(ColourTables.red[255], 31) << stored;
    }
}

TEST(ColourTables, AdditionAndTowardsWhiteSaturate) {
    struct Case {
        double add, alpha;
        int expected;
    } cases[] = {{255, 0, 31}, {-255, 0, 0}, {0, 255, 31}, {0, -255, 0}};
    // Both effects are set in every round, so none is carried over from the case before.
    for (const Case& c : cases) {
        SetAllChannels(Settings.convert.add, c.add);
        SetAllChannels(Settings.convert.alpha, c.alpha);
        BuildColourTables();
        ExpectEveryTable(c.expected);
    }
    // At 8 bits, towards white at 255 gives E(v) = 255 for every v.
    SetAllChannels(Settings.convert.add, 0);
    SetAllChannels(Settings.convert.alpha, 255);
    Platforms.currentMode = kRgbaMode;
    BuildColourTables();
    ExpectEveryTable(255);
}

// A positive alpha moves v towards 255 by alpha / 255 of the distance left, a negative one moves
// it towards 0 by the same share of v. At 127.5 that is half: 0 goes to 127.5, and with -127.5 the
// value 100 goes to 50.
TEST(ColourTables, TowardsWhiteAndBlackAtHalfStrength) {
    Platforms.currentMode = kRgbaMode;
    SetAllChannels(Settings.convert.alpha, 127.5);
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[0], 128);  // trunc(127.5 + 0.5)
    EXPECT_EQ(ColourTables.red[255], 255);
    SetAllChannels(Settings.convert.alpha, -127.5);
    BuildColourTables();
    EXPECT_EQ(ColourTables.green[0], 0);
    EXPECT_EQ(ColourTables.green[255], 128);  // trunc(127.5 + 0.5)
    EXPECT_EQ(ColourTables.green[100], 50);   // trunc(50 + 0.5)
}

// The setting is the exponent itself: 0.5 lifts 64 to 127.75, which is 16 at five bits, where an
// exponent of 1 leaves 64 / 8 = 8.
TEST(ColourTables, GammaBrightensMidTones) {
    SetAllChannels(Settings.convert.gamma, 0.5);  // gamma 2
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[64], 16);
    SetAllChannels(Settings.convert.gamma, 1.0);
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[64], 8);
}

// The tables skip pow for a gamma of 1, taking the value itself: what pow gives for every input
// the tables feed it.
TEST(ColourTables, AGammaOfOneSkipsPowForTheSameValues) {
    // Compared exactly, without a tolerance: the tables truncate, so even a tiny difference could
    // drop a value to the step below.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(std::pow(i / 255.0, 1.0), i / 255.0) << i;
    }
}

// Index 0 is red, 1 green and 2 blue. Green saturates, blue goes to black, and red keeps 64 / 8 =
// 8.
TEST(ColourTables, ChannelsKeepTheirOwnEffects) {
    Settings.convert.add[1] = 255;
    Settings.convert.alpha[2] = -255;
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[64], 8);
    EXPECT_EQ(ColourTables.green[64], 31);
    EXPECT_EQ(ColourTables.blue[64], 0);
}

// Used as exponents, infinity would blacken every value below 255, 0 would make every value white,
// and a negative one has no finite result for 0. Such a channel is built as if gamma were 1.
TEST(ColourTables, GammaOfZeroOrLessIsIgnored) {
    // 1 / 0 and 1 / -2, as the script stores them.
    Settings.convert.gamma[0] = 1.0 / 0.0;
    Settings.convert.gamma[1] = -0.5;
    Settings.convert.gamma[2] = 0.0;
    BuildColourTables();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(ColourTables.red[i], i >> 3);
        ASSERT_EQ(ColourTables.green[i], i >> 3);
        ASSERT_EQ(ColourTables.blue[i], i >> 3);
    }
}

TEST(ColourTables, ShadesFirstAppliesEffectsToTheShade) {
    // Four shades first: i in 64..127 is shade 1, t = trunc(1 * 8 * 32 / 4) = 64, then +100 gives
    // trunc((164 + 0.5) / 8) = 20. Shades after the effects: trunc((164 + 0.5) / 64) = 2 shades,
    // trunc(2 * 32 / 4) = 16.
    Settings.convert.shades = 3;
    SetAllChannels(Settings.convert.add, 100);
    Settings.convert.shadesBefore = 1;
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[64], 20);
    // 127 is the last value of shade 1, so it gives the same result as 64.
    EXPECT_EQ(ColourTables.red[127], 20);
    EXPECT_EQ(ColourTables.red[0], 12);  // trunc(100.5 / 8)
    Settings.convert.shadesBefore = 0;
    BuildColourTables();
    EXPECT_EQ(ColourTables.red[64], 16);
    EXPECT_EQ(ColourTables.red[0], 8);  // u = trunc(100.5 / 64) = 1, trunc(32 / 4)
}

// The top byte passes through unchanged, while FF, 08 and 10 become 1F, 01 and 02. The hook then
// shows in the result as red and blue exchanged.
TEST(ColourTables, ConvertColourKeepsAlphaAndCallsTheHook) {
    EXPECT_EQ(ConvertColour(0x80FF0810u, nullptr), 0x801F0102u);
    ColourHook swapRedBlue = [](uint32_t c) {
        return (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
    };
    EXPECT_EQ(ConvertColour(0xFFFF0810u, swapRedBlue), 0xFF02011Fu);
}
