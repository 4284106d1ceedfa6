// Hex mode and the statements of the tools' windows (specimen, bits, ModeHexa.Enabled).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/bit_names.h"
#include "editor/bits_display.h"
#include "editor/editor.h"
#include "editor/hex_mode.h"
#include "memory_planes.h"
#include "script/script_runner.h"
#include "support/recording_host.h"

namespace {
// Each call reads every box the host has recorded so far and clears none, so a later call in the
// same test still counts the earlier errors. The title is checked here for each box.
std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxSpec& box : TestHost().boxes) {
        EXPECT_EQ(box.title, kScriptErrorTitle);
        texts.push_back(box.text);
    }
    return texts;
}
}  // namespace

TEST(HexMode, SwitchingGivesTheActiveMapPlane16PixelCellsAndBack) {
    int plane = AddMemoryMapPlane(4, 4, 32, 0);
    int other = AddMemoryMapPlane(4, 4, 8, 0);
    MapPlane& p = CurrentEditor().planes[size_t(plane)];
    // Makes the cells 32 x 64, not square, so switching back must restore width and height
    // separately.
    p.format.tileHeight = p.cellHeight = 64;
    ToggleHexMode();
    EXPECT_EQ(Settings.modehexa.Enabled, 1);
    EXPECT_EQ(p.cellWidth, 16);
    EXPECT_EQ(p.cellHeight, 16);
    // 4 cells of 16 pixels; the same row was 4 x 32 = 128 before the switch.
    EXPECT_EQ(p.PixelWidth(), 64);
    EXPECT_EQ(CurrentEditor().planes[size_t(other)].cellWidth, 8);
    ToggleHexMode();
    EXPECT_EQ(Settings.modehexa.Enabled, 0);
    EXPECT_EQ(p.cellWidth, 32);
    EXPECT_EQ(p.cellHeight, 64);

    // From a script, only a change switches.
    ExecuteStatement("modehexa.enabled = true");
    EXPECT_EQ(p.cellWidth, 16);
    // The mode is already on. If each assignment toggled it, the cells would be back at 32 here.
    ExecuteStatement("modehexa.actif = 1");
    EXPECT_EQ(p.cellWidth, 16);
    EXPECT_EQ(Settings.modehexa.Enabled, 1);
    ExecuteStatement("modehexa.enabled = false");
    EXPECT_EQ(p.cellWidth, 32);
}

TEST(HexMode, ThePatternBoxReadsHexadecimalMaskedByTheMapType) {
    int plane = AddMemoryMapPlane(2, 2, 8, 0);
    CurrentEditor().planes[size_t(plane)].format.mapType = 0;
    // Map type 0 keeps the low 8 bits: 0x1A7 becomes 0xA7. Map type 1 below keeps the whole value.
    SetPatternFromHexText("1A7");
    EXPECT_EQ(CurrentEditor().currentPattern, 0xA7u);
    CurrentEditor().planes[size_t(plane)].format.mapType = 1;
    // Reading ends at the space. The "a" of "and" is itself a hexadecimal digit, so skipping the
    // space would change the value.
    SetPatternFromHexText("1A7 and more");
    EXPECT_EQ(CurrentEditor().currentPattern, 0x1A7u);
    EXPECT_EQ(CurrentEditor().bits.shownValue, 0x1A7);
}

TEST(ToolsStatements, BitStatementsCheckThePlaneAndTheBit) {
    // Each of these four statements has one fault, a plane outside the range or a bit above 31, so
    // each message can be traced to its statement.
    ExecuteStatement("bits[0].bittext 3, \"x\"");
    ExecuteStatement("bits[1].bittext 32, \"x\"");
    ExecuteStatement("bits[21].bitenabled 3, 1");
    ExecuteStatement("bits[2].bitenabled 40, 1");
    // The \xE0 is a single byte, not UTF-8. The space after it also ends the escape, which would
    // otherwise take in any hexadecimal digits that follow.
    EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{
                                "Bits renaming: Please specify a plane (Bits[0].BitEnabled).",
                                "Bits renaming: the specified bit number is out of range (0 to "
                                "31).",
                                "Bits enabling: Please specify a plane (Bits[0].BitEnabled).",
                                "Bit enabling: the specified bit number is out of range (0 \xE0 "
                                "31).",
                            }));
    const BitsState& bits = CurrentEditor().bits;
    // Refused statements leave the state as it was; the first accepted one below sets it up.
    EXPECT_FALSE(bits.setUp);

    ExecuteStatement("bits[2].bittext 3, \"Solid\"");
    ExecuteStatement("bits[2].bitenabled 3, 1");
    ExecuteStatement("bits[2].bitenabled 12, 0");
    // With no index the statement acts on the first plane, names[0], while bits[2] is names[1]. A
    // name of 30 characters is the longest shown to be accepted.
    ExecuteStatement("bits.bittext 4, \"" + std::string(30, 'n') + "\"");
    ExecuteStatement("bits.bittext 5, \"" + std::string(31, 'n') + "\"");  // too long: ignored
    EXPECT_TRUE(bits.setUp);
    EXPECT_EQ(bits.names[1][3], "Solid");
    EXPECT_EQ(bits.listed[1][3], 1);
    EXPECT_EQ(bits.listed[1][12], 0);
    // No statement named this bit: setting up filled in the default names, and bitenabled changed
    // only the listed flag.
    EXPECT_EQ(bits.names[1][12], "Palette (LSB)");
    EXPECT_EQ(bits.names[0][4], std::string(30, 'n'));
    EXPECT_EQ(bits.names[0][5], "");
    // Showing the window afterwards keeps what the statements set.
    ExecuteStatement("bits.show");
    EXPECT_TRUE(bits.visible);
    EXPECT_EQ(bits.names[1][3], "Solid");
    // A second show must leave the window visible, not toggle it.
    ExecuteStatement("bits.show");
    EXPECT_TRUE(bits.visible);
    ExecuteStatement("bits.move 40, -50");
    EXPECT_TRUE(bits.requested.requested);
    EXPECT_EQ(bits.requested.left, 40);
    EXPECT_EQ(bits.requested.top, -50);
    EXPECT_EQ(bits.requested.width, 100);  // the rectangle the monitor rule tries
    EXPECT_EQ(bits.requested.height, 50);
    // Still the four boxes from the start: the name that was too long was dropped without a
    // message.
    EXPECT_EQ(ErrorTexts().size(), 4u);
}

TEST(ToolsStatements, SpecimenStatementsAddPlanesAndSetTheWindow) {
    AddMemoryMapPlane(3, 3, 8, 0);
    AddMemoryMapPlane(5, 6, 16, 0);
    // Scripts count planes from 1, so this is plane index 1, the 5 x 6 map with 16-pixel cells
    // that sets the sizes checked below.
    ExecuteStatement("specimen.addmap 2");
    ExecuteStatement("specimen.ajoutemap 3");  // no third plane
    ExecuteStatement("specimen.show false");
    // Here the size comes first: width 200, height 150, left 10, top 20. In bits.move the two
    // numbers are left and top.
    ExecuteStatement("specimen.move 200, 150, 10, 20");
    const MapEditor& editor = CurrentEditor();
    EXPECT_EQ(editor.specimen.planes, std::vector<int32_t>{1});
    EXPECT_EQ(editor.specimen.widthCells, 5);
    EXPECT_EQ(editor.specimen.cellWidth, 16);
    EXPECT_EQ(editor.visibleFlag[1], 0);
    EXPECT_FALSE(editor.specimen.shown);
    const WindowGeometry& asked = editor.specimen.requested;
    EXPECT_TRUE(asked.requested);
    EXPECT_TRUE(asked.positioned);
    EXPECT_EQ(asked.width, 200);
    EXPECT_EQ(asked.top, 20);
    EXPECT_FALSE(asked.maximised);
    EXPECT_TRUE(TestHost().boxes.empty());
}
