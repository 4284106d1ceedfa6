/*
 * Checks the triangular pulse at its turning points and the alpha and colours derived from its
 * level.
 */
#include "render/pulse.h"

#include <gtest/gtest.h>

TEST(PulseLevel, RisesAndFallsEvery1024Milliseconds) {
    struct Case {
        uint64_t tick;
        int32_t level;
    };
    // p = (t mod 1024) / 2; 0..255 rising, then 511 - p falling.
    const Case cases[] = {{0, 0},     {1, 0},     {2, 1},    {510, 255}, {511, 255},
                          {512, 255}, {514, 254}, {1023, 0}, {1024, 0},  {1024 + 300, 150},
                          {900, 61}};
    for (const Case& c : cases) {
        EXPECT_EQ(PulseLevel(c.tick), c.level) << c.tick;
    }
}

TEST(PulseLevel, HighlightsMadeFromTheLevel) {
    EXPECT_EQ(CursorAlpha(0), 255);
    // The alpha is 255 minus the level, but stops at 1 instead of reaching 0.
    EXPECT_EQ(CursorAlpha(255), 1);
    EXPECT_EQ(CursorAlpha(100), 155);
    // Colour references 0x00BBGGRR.
    EXPECT_EQ(HoverHighlightColour(0x40), 0x0040FFu);
    // Blue stays full and green is 0xFF - 0x40 = 0xBF.
    EXPECT_EQ(PatternHighlightColour(0x40), 0xFFBF00u);
}
