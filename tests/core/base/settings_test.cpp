/*
 * Pins how byte counts become text and which values the global Settings holds when a test starts.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

// The decimals are cut, not rounded: 1000 / 1024 = 0.97656 gives 0.976, and the odd byte in 192 *
// 1024 + 1 vanishes. TB is the last unit here, so 2000 TB does not move up to a larger one.
TEST(Settings, FormatMemorySizeCutsDecimalsAndChangesUnitAtOneThousand) {
    struct Case {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {33554432, "32 MB"},
        {192 * 1024 + 1, "192 kB"},
        {1536, "1.5 kB"},
        {0, "0 B"},
        {1048576, "1 MB"},
        {999, "999 B"},
        {1000, "0.976 kB"},
        {1023, "0.999 kB"},
        {1024, "1 kB"},
        {uint64_t{5} << 40, "5 TB"},
        {uint64_t{2000} << 40, "2000 TB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMemorySize(c.bytes), c.text) << c.bytes;
    }
}

TEST(Settings, StartValues) {
    EXPECT_EQ(Settings.convert.shades, 255);
    EXPECT_EQ(Settings.convert.tilex, 8);
    EXPECT_EQ(Settings.system.maxObjects, 1024);
    EXPECT_EQ(Settings.system.MaxMemory, 33554432u);
    EXPECT_EQ(Settings.convert.maskColor, (Rgb8{255, 0, 254}));
    EXPECT_EQ(Settings.editor.Timing, 10);
    EXPECT_EQ(Settings.project.Script, "script.spt");
    EXPECT_EQ(Settings.messages, 0);
    EXPECT_STREQ(BoolText(0), "false");
    EXPECT_STREQ(BoolText(-7), "true");
}
