/*
 * Checks the built-in Game Boy Advance platform: its colour modes, its map entry layouts and its
 * options. The options live in the global GBA; ApplyMasks turns the two mask switches into the bit
 * layout of text map entries, and PreparePlatformWrite turns the alignment into the user[2] text
 * of the current templates. Changing a field of GBA has no effect on either until one of these
 * steps runs, directly or by closing an options page. The tests count on the start-up values of
 * these globals.
 */
#include "formats/gba_platform.h"

#include <gtest/gtest.h>

#include "formats/output_format.h"
#include "formats/platform.h"
#include "support/recording_host.h"

namespace {
// A reference to the live layout, so a read after ApplyMasks sees the new masks.
const MapEntryLayout& TextLayout() {
    return CurrentPlatform().mapLayouts[MAP_TYPE_16];
}
}  // namespace

TEST(GbaPlatform, StartsAsTheCurrentPlatformInItsDefaultMode) {
    ASSERT_EQ(Platforms.platforms.size(), 1u);
    const Platform& gba = CurrentPlatform();
    EXPECT_EQ(&gba, GbaPlatform());
    EXPECT_EQ(gba.name, "Game Boy Advance, Nintendo");
    EXPECT_EQ(gba.sizeListFlag, 1);
    EXPECT_EQ(gba.modeCount, 4);
    EXPECT_EQ(gba.defaultMode, 1);
    EXPECT_EQ(gba.paletteSize, 256);
    EXPECT_EQ(Platforms.currentMode, 1);
    // The mode is an index into the platform's modes: 1 is the second entry, the 8 bit one.
    EXPECT_EQ(CurrentColourMode().shortName, "8");
    EXPECT_EQ(GBA.paletteMask, 1);
    EXPECT_EQ(GBA.mirrorMask, 1);
    EXPECT_EQ(GBA.align, 0);
}

TEST(GbaPlatform, ColourModeTable) {
    struct Row {
        const char *longName, *shortName;
        int bits, kind, mask, aligned, maxColours, perBank, entries, firstTransparent;
        ChannelFormat channels;
    } rows[] = {
        {"4 bits (16 col.)", "4", 4, 2, 1, 1, 255, 16, 16, 1, {2, 5, 5, 5, 0, 0}},
        {"8 bits (256 col.)", "8", 8, 1, 1, 0, 256, 0, 256, 1, {2, 5, 5, 5, 0, 0}},
        {"15 bits (32k col.)", "15", 15, 0, 1, 0, 0, 0, 0, 0, {2, 5, 5, 5, 0, 0}},
        {"32 bits (RGBA)", "32", 32, 0, 0, 0, 0, 0, 0, 0, {4, 8, 8, 8, 8, 0}},
    };
    const std::vector<ColourMode>& modes = CurrentPlatform().modes;
    // Must stop the test on a mismatch, since the loop below indexes four entries.
    ASSERT_EQ(modes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        const ColourMode& m = modes[i];
        EXPECT_EQ(m.longName, r.longName);
        EXPECT_EQ(m.shortName, r.shortName);
        EXPECT_EQ(m.bits, r.bits);
        EXPECT_EQ(m.paletteKind, r.kind);
        EXPECT_EQ(m.maskColour, r.mask);
        EXPECT_EQ(m.bankAligned, r.aligned);
        EXPECT_EQ(m.maxColours, r.maxColours);
        EXPECT_EQ(m.coloursPerBank, r.perBank);
        EXPECT_EQ(m.paletteEntries, r.entries);
        EXPECT_EQ(m.firstTransparent, r.firstTransparent);
        EXPECT_EQ(m.colourHook, nullptr);
        const ChannelFormat& c = m.channels;
        // Braces do not shield commas from the preprocessor, so each array is wrapped in
        // parentheses to stay one macro argument. The last expected value is a literal 0: the
        // reserved field is zero in every mode.
        EXPECT_EQ((std::array{c.bytesPerColour, c.redBits, c.greenBits, c.blueBits, c.alphaBits,
                              c.reserved}),
                  (std::array{r.channels.bytesPerColour, r.channels.redBits, r.channels.greenBits,
                              r.channels.blueBits, r.channels.alphaBits, 0}))
            << m.longName;
    }
}

TEST(GbaPlatform, MapLayoutsAtStartUp) {
    // Flattens a layout so that one comparison covers all seven fields, in the order value,
    // palette, horizontal mirror, vertical mirror.
    auto fields = [](const MapEntryLayout& l) {
        return std::array{l.valueMask,    l.paletteMask, l.paletteShift, l.hMirrorMask,
                          l.hMirrorShift, l.vMirrorMask, l.vMirrorShift};
    };
    using F = std::array<uint32_t, 7>;
    const Platform& gba = CurrentPlatform();
    // The whole 32 bit entry is the value; a part that is absent has mask 0 and shift 32.
    EXPECT_EQ(fields(gba.mapLayouts[0]), (F{0xFFFFFFFF, 0, 32, 0, 32, 0, 32}));
    // The four masks share out 16 bits without overlap. Entry 0x5403 reads as value 3 (& 0x3FF),
    // palette 5 (& 0xF000, >> 12), horizontal mirror set (& 0x400) and vertical mirror clear (&
    // 0x800).
    EXPECT_EQ(fields(gba.mapLayouts[1]), (F{0x3FF, 0xF000, 12, 0x400, 10, 0x800, 11}));
    EXPECT_EQ(fields(gba.mapLayouts[2]), (F{0xFFFFFFFF, 0, 32, 0, 32, 0, 32}));
}

// The order of the steps matters, because ApplyMasks works on the layout the step before left
// behind. With mirrors off and the palette on, bits 10 and 11 go back to the value, giving 0x0FFF;
// with both off the value takes all 16 bits. Parts switched off get shift 0 here, not the 32 of
// the other layouts.
TEST(GbaPlatform, ApplyMasksFollowsTheOptionsInSequence) {
    struct Step {
        int32_t paletteMask, mirrorMask;
        uint32_t valueMask, paletteMaskBits, paletteShift, hMask, hShift, vMask, vShift;
    } steps[] = {
        {1, 0, 0x0FFF, 0xF000, 12, 0, 0, 0, 0},
        {1, 1, 0x3FF, 0xF000, 12, 0x400, 10, 0x800, 11},
        {0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0},
        // Mirrors on with the palette off keep the value mask of the step before.
        {0, 1, 0xFFFF, 0, 0, 0x400, 10, 0x800, 11},
    };
    for (const Step& s : steps) {
        GBA.paletteMask = s.paletteMask;
        GBA.mirrorMask = s.mirrorMask;
        ApplyMasks();
        const MapEntryLayout& l = TextLayout();
        EXPECT_EQ(l.valueMask, s.valueMask) << s.paletteMask << s.mirrorMask;
        EXPECT_EQ(l.paletteMask, s.paletteMaskBits);
        EXPECT_EQ(l.paletteShift, s.paletteShift);
        EXPECT_EQ(l.hMirrorMask, s.hMask);
        EXPECT_EQ(l.hMirrorShift, s.hShift);
        EXPECT_EQ(l.vMirrorMask, s.vMask);
        EXPECT_EQ(l.vMirrorShift, s.vShift);
    }
    // The other two layouts keep their start-up contents, since the options concern text entries
    // alone.
    EXPECT_EQ(CurrentPlatform().mapLayouts[0].valueMask, 0xFFFFFFFF);
    EXPECT_EQ(CurrentPlatform().mapLayouts[2].paletteShift, 32u);
}

TEST(GbaPlatform, PrepareWriteSetsTheAlignmentUserText) {
    GBA.align = 4;
    PreparePlatformWrite();
    EXPECT_EQ(Formats.templates.user[2], "__attribute__((aligned(4))) ");
    // Selecting the format again keeps the attribute.
    SelectFormat(0);
    EXPECT_EQ(Formats.templates.user[2], "__attribute__((aligned(4))) ");
    // Zero means no attribute: the text is emptied, not written as aligned(0).
    GBA.align = 0;
    PreparePlatformWrite();
    EXPECT_EQ(Formats.templates.user[2], "");
}

TEST(GbaPlatform, ProjectLines) {
    GBA.mirrorMask = 0;
    GBA.align = 4;
    // The masks are written as true or false and the alignment as a number. paletteMask is not set
    // above, so its line shows the start-up value.
    EXPECT_EQ(PlatformProjectLines(),
              "  Platform = \"Game Boy Advance, Nintendo\"\n"
              "  GBA.paletteMask = true\n"
              "  GBA.mirrorMask = false\n"
              "  GBA.align = 4\n");
}

TEST(GbaPlatform, OptionsQueriesAndPages) {
    // A query only asks whether a page exists, which is why no page pointer is needed. The element
    // page answers yes with an element number in the low bits; an unknown page or no page at all
    // gives 0.
    EXPECT_EQ(GbaOnOptions(OPTIONS_QUERY | OPTIONS_PLATFORM_PAGE, nullptr), 1);
    EXPECT_EQ(GbaOnOptions(OPTIONS_QUERY | OPTIONS_ELEMENT_PAGE | 3, nullptr), 1);
    EXPECT_EQ(GbaOnOptions(OPTIONS_QUERY | 0x3000, nullptr), 0);
    EXPECT_EQ(GbaOnOptions(OPTIONS_QUERY, nullptr), 0);

    GbaOptionsPage element = MakeGbaOptionsPage(OPTIONS_ELEMENT_PAGE | 1);
    EXPECT_EQ(element.height, 27);
    ASSERT_EQ(element.boxes.size(), 1u);
    EXPECT_EQ(element.boxes[0].label, "__attribute__((aligned(4)))");
    // The element page leaves the masks alone.
    GBA.mirrorMask = 0;
    // The list holds the final tick of each box in page order; a ticked alignment box stores 4.
    CloseGbaOptionsPage(element, {true});
    EXPECT_EQ(GBA.align, 4);
    EXPECT_EQ(GBA.mirrorMask, 0);
    // mirrorMask was changed directly, without ApplyMasks, so the move from 0x3FF to 0x0FFF shows
    // that closing this page applies the masks as well.
    EXPECT_EQ(TextLayout().valueMask, 0x0FFFu);

    GbaOptionsPage page = MakeGbaOptionsPage(OPTIONS_PLATFORM_PAGE);
    EXPECT_EQ(page.width, 170);
    EXPECT_EQ(page.height, 63);
    ASSERT_EQ(page.boxes.size(), 3u);
    EXPECT_EQ(page.boxes[1].label, "Mirror bits [10-11]");
    EXPECT_EQ(page.boxes[2].label, "Palette bits [12-15]");
    EXPECT_EQ(page.boxes[2].y, 41);
    // The boxes open with the present options: the alignment is 4 from the page closed above, and
    // the mirrors were switched off by hand.
    EXPECT_TRUE(page.boxes[0].checked);
    EXPECT_FALSE(page.boxes[1].checked);
    // In box order this is alignment off, mirrors on, palette off.
    CloseGbaOptionsPage(page, {false, true, false});
    EXPECT_EQ(GBA.align, 0);
    EXPECT_EQ(GBA.mirrorMask, 1);
    EXPECT_EQ(GBA.paletteMask, 0);
    EXPECT_EQ(TextLayout().paletteMask, 0u);
}

TEST(GbaPlatform, LeavingThePlatformClearsTheAlignmentText) {
    GBA.align = 4;
    PreparePlatformWrite();
    Platform other;
    other.name = "Other";
    SelectPlatform(&other);
    EXPECT_EQ(Formats.templates.user[2], "");
    EXPECT_EQ(Platforms.current, &other);
    // "other" is a local, so the global pointer must be put back before it is destroyed, or later
    // tests would follow a dangling pointer.
    Platforms.current = GbaPlatform();
}

TEST(GbaPlatform, PlatformsDialogRules) {
    EXPECT_EQ(PlatformNames(), std::vector<std::string>{"Game Boy Advance, Nintendo"});
    EXPECT_EQ(CurrentPlatformIndex(), 0);
    EXPECT_TRUE(PlatformHasOptionsPage(0));
    // Only index 0 exists; an index past the list answers false.
    EXPECT_FALSE(PlatformHasOptionsPage(1));
    // Static, so the lambda can write to it without a capture.
    static int shownHeight = 0;
    GbaOptionsPresenter = [](const GbaOptionsPage& page) { shownHeight = page.height; };
    ShowPlatformOptionsPage(0);
    // Cleared so that later tests do not call this lambda.
    GbaOptionsPresenter = nullptr;
    // 63 is the height of the platform page; the element page would give 27.
    EXPECT_EQ(shownHeight, 63);
    // With no row chosen the dialog is not confirmed and returns 0; a valid row returns 1 and
    // leaves that platform current.
    EXPECT_EQ(ConfirmPlatformsDialog(-1), 0);
    EXPECT_EQ(ConfirmPlatformsDialog(0), 1);
    EXPECT_EQ(Platforms.current, GbaPlatform());
}
