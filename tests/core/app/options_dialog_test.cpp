/*
 * Drives the options dialog without a window, through page structs that hold the text, ticks and
 * slider positions a person would see. An Open function fills a page from the global Settings, the
 * test edits its fields, a handler brings the linked fields into line, and the page's OK function
 * writes the result back to Settings. Nothing a test puts in a page reaches Settings before that
 * OK. App, Models and the recording host are shared as well: the host keeps the message boxes
 * shown and supplies queued answers.
 */
#include "app/options_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/app_state.h"
#include "base/settings.h"
#include "formats/models.h"
#include "support/recording_host.h"

TEST(OptionsGeneralPage, OkStoresWhatThePageShows) {
    // Limits show in the rows: an object count of 2 is raised to 3, a timing of 5000 is cut to
    // 1000 and -4 is raised to 0.
    struct Case {
        const char* maxObjects;
        const char* timing;
        const char* memory;
        int32_t expectedObjects;
        int32_t expectedTiming;
        // The stored size is slightly above the plain product: an MB choice adds 1024 and a kB
        // choice adds 1, so "192 kB" gives 192 * 1024 + 1 = 196609. "Max." is stored as 0.
        uint32_t expectedMemory;
    } cases[] = {
        {"2", "20", "Max.", 3, 20, 0},
        {"500", "5000", "100 MB", 500, 1000, 100u * 1048576u + 1024u},
        {"0", "-4", "192 kB", 1024, 0, 192u * 1024u + 1u},
        {"1024", "7", "8 MB", 1024, 7, 8u * 1048576u + 1024u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxObjects);
        // Starts each row from the default settings. Without it, the row with "0" objects would
        // begin from the 500 stored by the row before, not from 1024.
        ResetSettings();
        GeneralPage page = OpenGeneralPage();
        page.maxObjects = c.maxObjects;
        page.timing = c.timing;
        page.maxMemory = c.memory;
        page.autoFormatSelection = false;
        GeneralPageOk(page);
        EXPECT_EQ(Settings.system.maxObjects, c.expectedObjects);
        EXPECT_EQ(Settings.editor.Timing, c.expectedTiming);
        EXPECT_EQ(Settings.system.MaxMemory, c.expectedMemory);
        EXPECT_EQ(Settings.system.autoFormatSelection, 0);
        // Reopening shows what was stored.
        GeneralPage again = OpenGeneralPage();
        EXPECT_EQ(again.maxObjects, std::to_string(c.expectedObjects));
        if (c.expectedMemory == 0) {
            EXPECT_EQ(again.maxMemory, "Max.");
        }
    }
    // Out-of-range entries are corrected silently, with no message box.
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(OptionsGeneralPage, AutomaticSavingFollowsSaveMapParameters) {
    GeneralPage page = OpenGeneralPage();
    page.saveMapsParams = true;
    page.saveMapsParamsAuto = true;
    // The click handler is what ties the two boxes together. With both ticked it leaves them
    // alone; once the first is unticked, it clears the second, which the page still holds as true.
    GeneralPageClicked(page);
    EXPECT_TRUE(page.saveMapsParamsAuto);
    page.saveMapsParams = false;
    GeneralPageClicked(page);
    EXPECT_FALSE(page.saveMapsParamsAuto);
    GeneralPageOk(page);
    EXPECT_EQ(Settings.system.saveMapsParams, 0);
    EXPECT_EQ(Settings.system.saveMapsParamsAuto, 0);
}

TEST(OptionsGeneralPage, OpenEditorRefusesListSizeAndModelsPage) {
    App.EditorOpenFlag = 1;
    GeneralPage page = OpenGeneralPage();
    page.maxObjects = "50";
    page.timing = "30";
    GeneralPageOk(page);
    // The typed 50 is refused as long as the editor is open, so the count stays at 1024.
    EXPECT_EQ(Settings.system.maxObjects, 1024);
    EXPECT_EQ(Settings.editor.Timing, 30);  // the rest is still stored
    // This call does more than answer: when it refuses, it also shows the second of the two boxes
    // expected below. The first comes from the OK above, so the order of the calls matters.
    EXPECT_FALSE(ModelsTabAvailable());
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  "Error: Impossible to modify the number of elements in a list while the editor "
                  "is open. Please close it.",
                  "Error: Impossible to work on parameters while the editor is open. Please "
                  "close it before."}));
    App.EditorOpenFlag = 0;
    EXPECT_TRUE(ModelsTabAvailable());
}

TEST(ConversionOptionsPage, EditsMoveTheSliders) {
    ConversionPage page = OpenConversionPage();
    EXPECT_EQ(page.gammaText, "1.00");
    EXPECT_EQ(page.shadesText, "256");
    page.gammaText = "2.5";
    ConversionEditsChanged(page);
    // The gamma slider counts in hundredths: "2.5" becomes 250. Its maximum stays at 300 until a
    // typed value needs more, as "4" does with 400.
    EXPECT_EQ(page.gammaSlider, 250);
    EXPECT_EQ(page.gammaMax, 300);
    page.gammaText = "4";
    ConversionEditsChanged(page);
    EXPECT_EQ(page.gammaSlider, 400);
    EXPECT_EQ(page.gammaMax, 400);
    page.addSlider = -40;
    // Moving any slider rewrites the texts from the positions, which is why the typed "4" comes
    // back as "4.00" although only the addition moved.
    ConversionSlidersMoved(page);
    EXPECT_EQ(page.gammaText, "4.00");
    EXPECT_EQ(page.addText, "-40");

    page.maskColour = Rgb8{1, 2, 3};
    page.dither = 1;
    ConversionPageDefaults(page);
    EXPECT_EQ(page.dither, 0);
    EXPECT_EQ(page.gammaMax, 300);
    EXPECT_EQ(page.gammaText, "1.00");
    EXPECT_EQ(page.addText, "0");
    EXPECT_EQ(page.shadesText, "256");
    // Defaults leaves the mask colour alone. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(page.maskColour, (Rgb8{1, 2, 3}));
}

TEST(ConversionOptionsPage, OkKeepsWhatIsOutOfRange) {
    struct Case {
        const char* gamma;
        const char* add;
        const char* shades;
        double expectedInverse;
        double expectedAdd;
        // Unlike gamma and addition, a bad shade count does not keep the previous value: the first
        // row stores 15, yet "1" in the second row gives 255, meaning 256 shades.
        int32_t expectedShades;  // stored as shades - 1
    } cases[] = {
        {"2", "10", "16", 0.5, 10, 15},
        {"0", "300", "1", 1.0 / 3.0, -20, 255},  // keeps the previous gamma and addition
        {"-1", "-255", "1000", 1.0 / 3.0, -255, 255},
        {"0.5", "255", "2", 2.0, 255, 1},
    };
    Settings.convert.gamma[0] = Settings.convert.gamma[1] = Settings.convert.gamma[2] = 1.0 / 3.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamma);
        for (int ch = 0; ch < 3; ++ch) {
            Settings.convert.gamma[ch] = 1.0 / 3.0;
            Settings.convert.add[ch] = -20;
        }
        ConversionPage page = OpenConversionPage();
        // Settings hold the inverse of the gamma shown: 1/3 is displayed as "3.00", and a typed
        // "2" is stored as 0.5.
        EXPECT_EQ(page.gammaText, "3.00");
        page.gammaText = c.gamma;
        page.addText = c.add;
        page.shadesText = c.shades;
        page.method = 3;
        page.dither = 2;
        page.maskColour = Rgb8{10, 20, 30};
        ConversionPageOk(page);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_DOUBLE_EQ(Settings.convert.gamma[ch], c.expectedInverse);
            EXPECT_DOUBLE_EQ(Settings.convert.add[ch], c.expectedAdd);
        }
        EXPECT_EQ(Settings.convert.shades, c.expectedShades);
        EXPECT_EQ(Settings.convert.mode, 3);
        EXPECT_EQ(Settings.convert.dither, 2);
        EXPECT_EQ(Settings.convert.maskColor, (Rgb8{10, 20, 30}));
    }
    // The stored mode is the position in this list, so reordering the choices would change what
    // saved settings mean.
    EXPECT_EQ(ConversionMethodChoices().at(3), "Best quality");
}

TEST(AdvancedConversionPage, ColorizationAndDefaults) {
    AdvancedConversionPage page = OpenAdvancedConversionPage();
    EXPECT_EQ(page.colorizationMax, 2500);
    page.colorizationText = "4000";
    // Leaving the edit field with 4000 widens the slider's range beyond 2500 before the position
    // can follow.
    ColorizationEditLeft(page);
    EXPECT_EQ(page.colorizationMax, 4000);
    EXPECT_EQ(page.colorization, 4000);
    page.colorization = 1200;
    ColorizationSliderMoved(page);
    EXPECT_EQ(page.colorizationText, "1200");

    // Every box is set to the opposite of its default, so the checks after Defaults can't pass by
    // accident.
    page.shadesBefore = page.useMaxColors = page.firstTileEmpty = true;
    page.fastPalReduction = page.palReducPost = page.emulGBA = false;
    page.maxPrecision = "64";
    AdvancedConversionDefaults(page);
    EXPECT_FALSE(page.shadesBefore || page.useMaxColors || page.firstTileEmpty);
    EXPECT_TRUE(page.fastPalReduction && page.palReducPost && page.emulGBA);
    EXPECT_EQ(page.maxPrecision, "512");
    EXPECT_EQ(page.colorizationText, "1200");  // untouched

    page.firstTileEmpty = true;
    page.maxPrecision = "300";
    AdvancedConversionOk(page);
    EXPECT_EQ(Settings.convert.firsttileempty, 1);
    EXPECT_EQ(Settings.convert.maxPrecision, 300);
    EXPECT_EQ(Settings.convert.colorization, 1200);
    EXPECT_EQ(Settings.system.emulGBA, EMUL_GBA_UNSET);  // back to each map type's own rule
    // A larger stored value widens the trackbar when the page opens again.
    Settings.convert.colorization = 3000;
    EXPECT_EQ(OpenAdvancedConversionPage().colorizationMax, 3000);
}

// "GBA bits emulation (global)" starts ticked; OK stores it only when the box changed, so that
// an OK of an untouched page leaves the setting unset (each map type's own start-up rule) and
// a person's "off" is kept.
TEST(AdvancedConversionPage, GbaBitsEmulationIsStoredOnlyWhenItsBoxChanges) {
    enum Action { Leave, Tick, Untick, Defaults };
    struct Case {
        int32_t before;
        Action action;
        bool shown;  // the box when the page opens
        int32_t after;
    } cases[] = {
        {EMUL_GBA_UNSET, Leave, true, EMUL_GBA_UNSET},
        {EMUL_GBA_UNSET, Untick, true, 0},
        {0, Leave, false, 0},
        {0, Tick, false, 1},
        {1, Leave, true, 1},
        {1, Untick, true, 0},
        {0, Defaults, false, EMUL_GBA_UNSET},
        {1, Defaults, true, EMUL_GBA_UNSET},
    };
    for (const Case& c : cases) {
        Settings.system.emulGBA = c.before;
        AdvancedConversionPage page = OpenAdvancedConversionPage();
        EXPECT_EQ(page.emulGBA, c.shown) << c.before << " " << c.action;
        // Defaults on a stored 0 also turns the box from off to on, just as Tick does, but must
        // store the unset value instead of 1. The box alone can't tell the two apart.
        if (c.action == Defaults) {
            AdvancedConversionDefaults(page);
            EXPECT_TRUE(page.emulGBA);
        } else if (c.action != Leave) {
            page.emulGBA = c.action == Tick;
        }
        AdvancedConversionOk(page);
        EXPECT_EQ(Settings.system.emulGBA, c.after) << c.before << " " << c.action;
    }
    // Unticked after "Defaults": off.
    Settings.system.emulGBA = 1;
    AdvancedConversionPage page = OpenAdvancedConversionPage();
    AdvancedConversionDefaults(page);
    // A box unticked by hand after Defaults wins over the return to unset.
    page.emulGBA = false;
    AdvancedConversionOk(page);
    EXPECT_EQ(Settings.system.emulGBA, 0);
}

TEST(OptionsDialog, ModelsWorkingCopyIsConfirmedAgainstItsOwnModel) {
    Models.models.push_back(ParamModel{"Enemies", {}, 12});
    OptionsPages pages = OpenOptionsPages();
    ASSERT_EQ(CurrentModel().name, "Default");
    ASSERT_TRUE(ModelsTabAddParam(pages.models, ParamFields{"speed", 0, "4", "1"}));
    // The working copy was opened from Default. Choosing model 1 here must not redirect its edits:
    // the question names Default, and the new parameter lands in model 0 while model 1 stays
    // empty.
    pages.general.model = 1;  // another default model chosen on the General page
    TestHost().answers = {MsgAnswer::Yes};
    OptionsDialogOk(pages);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this question.
    EXPECT_EQ(TestHost().boxes[0].text.rfind("Do you want to apply modifications to the model "
                                             "Default?",
                                             0),
              0u);
    EXPECT_EQ(Models.models[0].params.size(), 1u);
    EXPECT_EQ(Models.models[0].recordSize, 16);
    EXPECT_TRUE(Models.models[1].params.empty());
    EXPECT_EQ(Models.current, 1);

    // Unchanged working copy: no question.
    TestHost().boxes.clear();
    OptionsDialogOk(OpenOptionsPages());
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ConversionOptionsPage, UnchangedEffectsKeepTheirChannels) {
    // The channels differ on purpose, while the page has one text per effect. Writing that text
    // back unconditionally would flatten all three to one value.
    const double red = 0.5, green = 0.8, blue = 0.25;
    auto setChannels = [&] {
        Settings.convert.gamma[0] = red;
        Settings.convert.gamma[1] = green;
        Settings.convert.gamma[2] = blue;
        Settings.convert.add[0] = 10;
        Settings.convert.add[1] = 20;
        Settings.convert.add[2] = 30;
    };
    setChannels();
    ConversionPage page = OpenConversionPage();
    page.shadesText = "32";  // another setting changed, the effects left alone
    ConversionPageOk(page);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[0], red);
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[2], blue);
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 10);
    EXPECT_EQ(Settings.convert.shades, 31);

    // An edited effect sets all three channels; Defaults resets them all.
    page = OpenConversionPage();
    page.addText = "5";
    ConversionPageOk(page);
    EXPECT_DOUBLE_EQ(Settings.convert.add[0], 5);
    EXPECT_DOUBLE_EQ(Settings.convert.add[2], 5);
    // Each effect is judged separately: editing the addition leaves the uneven gamma untouched.
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[0], red);
    // The edit above made all additions 5, so the uneven values are put back before Defaults is
    // tried.
    setChannels();
    page = OpenConversionPage();
    ConversionPageDefaults(page);
    ConversionPageOk(page);
    for (int c = 0; c < 3; ++c) {
        EXPECT_DOUBLE_EQ(Settings.convert.gamma[c], 1.0);
        EXPECT_DOUBLE_EQ(Settings.convert.add[c], 0);
    }
}
