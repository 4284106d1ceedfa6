/*
 * Runs platform and gba statements as script text and checks the shared state they change:
 * Platforms.current, the GBA option fields and the layout of 16-bit map entries. Script errors are
 * read from the boxes the recording host keeps. The last test goes full circle: the options are
 * turned into script lines, changed, and brought back by running those lines.
 */
#include <gtest/gtest.h>

#include "core/formats/script_file_runner.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "script/script_runner.h"
#include "support/recording_host.h"

namespace {
int platformChanges = 0;
void RunStatements(const char* statements) {
    RunScript(nullptr, std::nullopt, statements);
}
}  // namespace

TEST(PlatformStatements, PlatformNamesAreComparedExactly) {
    platformChanges = 0;
    Platforms.onPlatformChanged = [] { ++platformChanges; };
    RunStatements(
        "platform \"Game Boy Advance, Nintendo\"; plateforme \"game boy advance, nintendo\";"
        "platform");
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  std::string(kScriptErrorTitle) +
                  ": The specified platform doesn't exist: game boy advance, nintendo"});
    EXPECT_EQ(Platforms.current, GbaPlatform());
    // Selecting the current platform again changes nothing.
    EXPECT_EQ(platformChanges, 0);
}

TEST(PlatformStatements, GbaObjectSetsTheOptions) {
    RunStatements("gba.mirrormask = false; GBA.PaletteMask 0");
    EXPECT_EQ(GBA.mirrorMask, 0);
    EXPECT_EQ(GBA.paletteMask, 0);
    // With both options off all 16 bits are the value; the palette option then takes the top four
    // (0x0FFF left) and the mirror option two more (0x3FF left).
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].valueMask, 0xFFFFu);
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].paletteShift, 0u);
    RunStatements("gba.palettemask = true");
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].valueMask, 0x0FFFu);
    RunStatements("gba.mirrormask = vrai");
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].valueMask, 0x3FFu);
    RunStatements("gba.align = 4");
    EXPECT_EQ(GBA.align, 4);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

TEST(PlatformStatements, AlignIsIgnoredWhileAnotherPlatformIsCurrent) {
    Platform other;
    other.name = "Other";
    // The pointer is to a local, so it must be set back to GbaPlatform() before the test returns.
    Platforms.current = &other;
    RunStatements("gba.align = 4; gba.mirrormask = 0");
    EXPECT_EQ(GBA.align, 0);
    EXPECT_EQ(GBA.mirrorMask, 0);
    Platforms.current = GbaPlatform();
}

TEST(PlatformStatements, ProjectLinesReadBack) {
    GBA.align = 4;
    GBA.paletteMask = 0;
    ApplyMasks();
    std::string lines = PlatformProjectLines();
    // Other values than the saved ones, so that align 4 and palette mask 0 can only come from the
    // lines.
    GBA.align = 0;
    GBA.paletteMask = 1;
    ApplyMasks();
    RunScriptFileText(lines);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(GBA.align, 4);
    EXPECT_EQ(GBA.paletteMask, 0);
    EXPECT_EQ(GBA.mirrorMask, 1);
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].paletteMask, 0u);
}
