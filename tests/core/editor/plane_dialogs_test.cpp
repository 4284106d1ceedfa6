// The rules behind the plane properties, editor options and Links dialogs as a whole: what their
// OK stores, in which order, and the lists they show.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "core/editor/editor_fixture.h"
#include "editor/bits_display.h"
#include "editor/bits_page.h"
#include "editor/editor_input.h"
#include "editor/editor_options.h"
#include "editor/hex_mode.h"
#include "editor/plane_properties.h"

namespace {
using PlaneDialogs = EditorTest;

// The page shows rates as rounded percentages, so storing the shown text again would lose digits.
// OK has to tell a field left alone from one that was typed in.
TEST_F(PlaneDialogs, ASpeedLeftAsShownKeepsItsExactRateAndAsksNothing) {
    const int a = AddMap("a", 2, 2, {0, 0, 0, 0});
    ASSERT_TRUE(OpenEditor(a));
    editor.planes[0].scrollRateX = 1.0 / 3;
    editor.planes[0].scrollRateY = 2.0;  // set by a script: above 100% but not typed
    GeneralPageValues values = GeneralPageOf(0);
    ASSERT_EQ(values.speedX, "33.333%");
    ASSERT_EQ(values.speedY, "200%");
    EXPECT_TRUE(ApplyGeneralPage(0, values));
    EXPECT_TRUE(TestHost().boxes.empty());
    // Compared exactly on purpose: reading "33.333%" back would give 0.33333, not a third.
    EXPECT_EQ(editor.planes[0].scrollRateX, 1.0 / 3);
    EXPECT_EQ(editor.planes[0].scrollRateY, 2.0);
    // Without the percent sign the text differs from what was shown, so it is read as new: 33.333
    // / 100 = 0.33333.
    values.speedX = "33.333";  // typed: taken as given
    EXPECT_TRUE(ApplyGeneralPage(0, values));
    EXPECT_DOUBLE_EQ(editor.planes[0].scrollRateX, 0.33333);
}

TEST_F(PlaneDialogs, PlanePropertiesOkStoresEveryPageUnlessTheGeneralPageRefuses) {
    const int a = AddMap("a", 4, 4, Numbered(4, 4, 8));
    ASSERT_TRUE(OpenEditor(a));
    EXPECT_EQ(PlanePropertiesTitle(0), "Properties of plane a");
    PlanePropertiesValues values = PlanePropertiesOf(0);
    EXPECT_EQ(values.properties.width, "4");
    EXPECT_TRUE(values.gbaBits);  // a text map opens with its bits emulated
    EXPECT_TRUE(values.conditions.empty());
    // Typed and above 100%, so OK asks for confirmation, unlike the untouched 200% in the test
    // before.
    values.general.speedX = "300";
    values.properties.width = "6";
    values.gbaBits = false;
    // The empty second field takes the first one's value, hence the range "1-1" in the line
    // checked below.
    values.conditions.push_back(*ReadCondition({"1", "", "5", true}));

    TestHost().answers = {MsgAnswer::No};
    // Cleared by hand, so that the check after the refused OK shows whether that call raised it.
    editor.bits.needsRefresh = false;
    // Answering No must hold back the other pages too: the width, the bits and the conditions all
    // stay as they were.
    EXPECT_FALSE(ApplyPlaneProperties(0, values));
    EXPECT_EQ(editor.planes[0].widthCells, 4);
    EXPECT_TRUE(editor.planes[0].gbaBits);
    EXPECT_TRUE(editor.planeConditions[0].empty());
    EXPECT_FALSE(editor.bits.needsRefresh);

    // 50 needs no question. The other pages' edits are still in the same values, so this OK stores
    // them all.
    values.general.speedX = "50";
    EXPECT_TRUE(ApplyPlaneProperties(0, values));
    EXPECT_EQ(editor.planes[0].scrollRateX, 0.5);
    EXPECT_EQ(editor.planes[0].widthCells, 6);
    EXPECT_FALSE(editor.planes[0].gbaBits);
    ASSERT_EQ(editor.planeConditions[0].size(), 1u);
    EXPECT_EQ(ConditionLine(editor.planeConditions[0][0]), "1-1 -> 5 (exact)");
    EXPECT_TRUE(editor.bits.needsRefresh);  // the bits window takes the Bits page's names

    // Cancel is the dialog not calling OK: a working copy changed and dropped leaves the plane.
    PlanePropertiesValues dropped = PlanePropertiesOf(0);
    DeleteCondition(dropped.conditions, 0);
    EXPECT_EQ(editor.planeConditions[0].size(), 1u);
}

TEST_F(PlaneDialogs, RecuttingTheActivePlaneInHexModeKeepsItsHexCells) {
    const int a = AddMap("a", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(a));
    SetHexMode(true);
    ASSERT_EQ(editor.planes[0].cellWidth, 16);
    // The blocks were 16 x 16, the same as a hex cell, so only after this cut can the block size
    // and the displayed cell size differ.
    ASSERT_TRUE(BlocksFormat(0, 8, 8));
    EXPECT_EQ(editor.planes[0].format.tileWidth, 8);
    EXPECT_EQ(editor.planes[0].cellWidth, 16);
    EXPECT_EQ(editor.planes[0].cellHeight, 16);
    // Leaving hex mode must take the cell size from the new format, 8, and not bring back the 16
    // from before the cut.
    SetHexMode(false);
    EXPECT_EQ(editor.planes[0].cellWidth, 8);
}

TEST_F(PlaneDialogs, ListsNameThePlanesByNumberAndElement) {
    const int a = AddMap("ground", 1, 1, {0});
    const int b = AddMap("sky", 1, 1, {0});
    ASSERT_TRUE(OpenEditor(a));
    ASSERT_EQ(OpenMapPlane(b), OPEN_DONE);
    // Planes count from 0 in the code and from 1 in the lists, so index 1 reads "2". The two lists
    // use different separators.
    EXPECT_EQ(LinkChoiceLine(1), "2 = sky");
    EXPECT_EQ(SpecimenChoiceLine(0), "1: ground");
    EXPECT_EQ(ZoomText(1.5), "1.500000");
}

TEST_F(PlaneDialogs, ThePlanesPageStoresNumbersCutTo255AndKeepsTheRest) {
    PlanesPageValues values = PlanesPageOf();
    EXPECT_EQ(values.gridAlpha, "96");
    values.grid = true;
    values.gridColour = Rgb8{1, 2, 3};
    // Four kinds of input: 300 is cut to 255, "abc" and the empty text leave their settings alone,
    // and 12 is stored as it is.
    values.gridAlpha = "300";
    values.foreground = "abc";
    values.backgrounds = "12";
    values.hexa = "";
    // Taken before the page is applied, so the test doesn't depend on the defaults.
    const int32_t foreground = Settings.maps.AlphaForeground, hexa = Settings.maps.AlphaHex;
    ApplyPlanesPage(values);
    EXPECT_EQ(Settings.editor.Grid, 1);
    EXPECT_EQ(Settings.editor.GridColor, (Rgb8{1, 2, 3}));
    EXPECT_EQ(Settings.editor.AlphaGrid, 255);
    EXPECT_EQ(Settings.maps.AlphaForeground, foreground);
    EXPECT_EQ(Settings.maps.AlphaGfx, 12);
    EXPECT_EQ(Settings.maps.AlphaHex, hexa);
}

TEST_F(PlaneDialogs, TheSpecimenIsRebuiltFromTheWorkingListInItsOrder) {
    const int a = AddMap("a", 3, 2, Numbered(3, 2, 4));
    WriteTileset("small", 8, 8, 4);
    const int b = AddMap("b", 5, 7, Numbered(5, 7, 4));
    ASSERT_TRUE(OpenEditor(a));
    ASSERT_EQ(OpenMapPlane(b), OPEN_DONE);
    // Both planes start visible, so the zeros checked below can only come from the rebuild hiding
    // them.
    editor.visibleFlag[0] = editor.visibleFlag[1] = 1;

    std::vector<int> list;
    EXPECT_TRUE(AddSpecimenChoice(list, 1));
    EXPECT_FALSE(AddSpecimenChoice(list, 1));  // not twice
    EXPECT_FALSE(AddSpecimenChoice(list, 2));  // not open
    // Added after plane 1, so plane 0 is last and gives the geometry: 3 x 2 cells of 16 pixels.
    EXPECT_TRUE(AddSpecimenChoice(list, 0));
    RebuildSpecimen(list);
    EXPECT_EQ(editor.specimen.planes, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(editor.visibleFlag[0], 0);
    EXPECT_EQ(editor.visibleFlag[1], 0);
    // The geometry is the last plane's.
    EXPECT_EQ(editor.specimen.widthCells, 3);
    EXPECT_EQ(editor.specimen.heightCells, 2);
    EXPECT_EQ(editor.specimen.cellWidth, 16);

    // The same list again changes nothing, so a plane shown since stays shown.
    editor.visibleFlag[1] = 1;
    // Hiding the planes again here would undo what the user has shown since the last rebuild.
    RebuildSpecimen(list);
    EXPECT_EQ(editor.visibleFlag[1], 1);

    // With plane 0 gone, plane 1 is the last one, and the geometry becomes its 5 cells of 8
    // pixels.
    RebuildSpecimen({1});
    EXPECT_EQ(editor.specimen.planes, (std::vector<int32_t>{1}));
    EXPECT_EQ(editor.specimen.widthCells, 5);
    EXPECT_EQ(editor.specimen.cellWidth, 8);
    RebuildSpecimen({});
    EXPECT_TRUE(editor.specimen.planes.empty());
    EXPECT_EQ(editor.specimen.widthCells, 0);
}

TEST_F(PlaneDialogs, TheWorkingSpecimenListHoldsAtMostFivePlanes) {
    ASSERT_TRUE(OpenEditor(AddMap("m0", 1, 1, {0})));
    for (const char* name : {"m1", "m2", "m3", "m4", "m5", "m6"}) {
        ASSERT_EQ(OpenMapPlane(AddMap(name, 1, 1, {0})), OPEN_DONE);
    }
    std::vector<int> list;
    // All seven planes are open and each is tried once, so the refusals of 5 and 6 come from the
    // limit alone.
    for (int plane = 0; plane < 7; ++plane) {
        EXPECT_EQ(AddSpecimenChoice(list, plane), plane < MAX_SPECIMEN) << plane;
    }
    EXPECT_EQ(list.size(), size_t(MAX_SPECIMEN));
}

TEST_F(PlaneDialogs, BlocksFormatAsksFromThePlanesBlockSizeAndLeavesTheConversionSettings) {
    const int a = AddMap("a", 2, 2, {0, 1, 2, 3});
    ASSERT_TRUE(OpenEditor(a));
    // Different from the plane's 16 x 16, so the sizes the dialog sees tell which of the two it
    // was given.
    Settings.convert.tilex = 32;
    Settings.convert.tiley = 24;
    int shownWidth = 0, shownHeight = 0;
    const auto ask = [&](bool confirm, int width, int height) {
        // The answers are captured by value, because the returned function runs after the
        // parameters of ask are gone.
        return [&, confirm, width, height](int& w, int& h) {
            shownWidth = Settings.convert.tilex;
            shownHeight = Settings.convert.tiley;
            Settings.convert.tilex = w = width;  // the dialog stores what it asked
            Settings.convert.tiley = h = height;
            return confirm;
        };
    };
    EXPECT_FALSE(RunBlocksFormat(0, ask(false, 8, 8)));
    EXPECT_EQ(shownWidth, 16);
    EXPECT_EQ(shownHeight, 16);
    EXPECT_EQ(editor.planes[0].widthCells, 2);  // cancelled: nothing re-cut
    EXPECT_TRUE(RunBlocksFormat(0, ask(true, 8, 8)));
    EXPECT_EQ(editor.planes[0].widthCells, 4);
    // Each 16-pixel block n splits into blocks 4n to 4n + 3, so the top rows are 0 1 4 5 and 2 3 6
    // 7: cell 1 holds 1 and cell 7 holds 7.
    EXPECT_EQ(editor.planes[0].cells[0 * 4 + 1], 1u);
    EXPECT_EQ(editor.planes[0].cells[1 * 4 + 3], 7u);
    // The callback wrote 8 into both settings, so RunBlocksFormat has to put the earlier values
    // back afterwards.
    EXPECT_EQ(Settings.convert.tilex, 32);
    EXPECT_EQ(Settings.convert.tiley, 24);
    bool asked = false;
    // The assignment also returns true, so a dialog that did run would have confirmed.
    EXPECT_FALSE(RunBlocksFormat(3, [&](int&, int&) { return asked = true; }));
    EXPECT_FALSE(asked);  // no such plane
}

TEST_F(PlaneDialogs, TheBitsPageListsEveryBitAndUpdatesOne) {
    const int a = AddMap("a", 1, 1, {0});
    ASSERT_TRUE(OpenEditor(a));
    EXPECT_EQ(BitLine(0, 10), "10: Horizontal mirror (enabled)");
    EXPECT_EQ(BitLine(0, 3), "03:  (disabled)");
    UpdateBitFields(0, 3, {"Solid", true});
    // The name is cut from 40 characters to 30.
    UpdateBitFields(0, 10, {std::string(40, 'n'), false});
    EXPECT_EQ(BitLine(0, 3), "03: Solid (enabled)");
    EXPECT_EQ(BitFieldsOf(0, 10).name, std::string(30, 'n'));
    EXPECT_FALSE(BitFieldsOf(0, 10).listed);
    // Bits run from 0 to 31, so 32 is the first one outside.
    UpdateBitFields(0, 32, {"outside", true});  // no such bit: nothing
    std::vector<std::string> captions;
    for (const BitBox& box : ActiveBitBoxes()) {
        captions.push_back(box.caption);
    }
    // Boxes run from the highest bit down: palette bits 15 to 12, vertical mirror 11, then the new
    // bit 3. Bit 10 was disabled above and has no box.
    EXPECT_EQ(captions, (std::vector<std::string>{"Palette (MSB)", "Palette", "Palette",
                                                  "Palette (LSB)", "Vertical mirror", "Solid"}));
}
}  // namespace
