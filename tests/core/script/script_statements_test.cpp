// Statements that change settings, the identifier registry, and the messages of statements that
// cannot be carried out.
#include <gtest/gtest.h>

#include "base/settings.h"
#include "project/elements.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"
#include "script_probe.h"
#include "support/recording_host.h"

namespace {
// Runs the text itself as a script, with no file behind it. Statements are separated by
// semicolons.
void RunText(const std::string& text) {
    RunScript(nullptr, std::nullopt, text);
}

// The count given to each ScriptArray below is the bound that indices are checked against, so it
// must agree with the length of its storage: with 3, ints[3] is the last element and ints[4] is
// refused.
int32_t testIntegers[3];
double testReals[2];
std::string testTexts[2];
ScriptArray intArray{3, PROP_INT, testIntegers};
ScriptArray realArray{2, PROP_REAL, testReals};
ScriptArray textArray{2, PROP_STRING, testTexts};
ScriptArray mismatchedArray{2, PROP_INT, testReals};  // kind and storage disagree
ScriptObject arrays{"arrays",
                    {ArrayProperty("ints", &intArray), ArrayProperty("reals", &realArray),
                     ArrayProperty("texts", &textArray), ArrayProperty("odd", &mismatchedArray)}};
// Objects of one file are constructed from top to bottom, so this registration must stay below the
// arrays it points to. toparray and arrays.ints share intArray, so a write through either name
// shows in testIntegers. The numbers 7, 8 and 9 are the control ids that the ScriptControls
// callbacks receive.
const ScriptRegistration kArrays({
    ObjectProperty("arrays", &arrays),
    ArrayProperty("toparray", &intArray),
    ControlProperty("testcombo", PROP_COMBO, 7),
    ControlProperty("testtext", PROP_TEXT, 8),
    ControlProperty("testcheck", PROP_CHECK, 9),
});

// State that comes and goes, as the map editor's planes do: its variables are found through
// resolvers, by the statement's index.
struct Held {
    // The initial values matter: the test fills held with default entries and then compares whole
    // entries, so untouched fields must be known.
    int32_t value = 0;
    double real = 0;
    std::string text;
    bool operator==(const Held&) const = default;
};
std::vector<Held> held;
// The member pointer is a template argument, so each use yields a plain function that can be given
// to a property as its resolver. The index counts from 0: with two entries, held[3] asks for entry
// 2 and gets nullptr. A pointer returned here is good only until held is resized or cleared, so it
// has to be looked up anew.
template <typename T, T Held::*member>
T* HeldVariable(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < held.size() ? &(held[index].*member)
                                                                  : nullptr;
}
ScriptObject heldObject{"held",
                        {IntProperty("value", HeldVariable<int32_t, &Held::value>),
                         RealProperty("real", HeldVariable<double, &Held::real>),
                         StringProperty("text", HeldVariable<std::string, &Held::text>)}};
const ScriptRegistration kHeld({ObjectProperty("held", &heldObject)});

// Builds the line that BoxLines gives for an error box: title, colon, text.
std::string ScriptError(const std::string& text) {
    return std::string(kScriptErrorTitle) + ": " + text;
}
}  // namespace

TEST(ScriptStatements, IntegerSettingsTakeParseValue) {
    SettingsValues& s = Settings;
    // The table mixes spellings on purpose: English and French names reach the same variable, case
    // does not matter, the equals sign is optional, and numbers may be decimal, hexadecimal or
    // true, false, vrai, faux. Some values are adjusted on the way in: maxObjects 1 is raised to
    // 3, and maxImageSide -1 becomes 0.
    struct Case {
        const char* statement;
        int32_t* variable;
        int32_t value;
    } cases[] = {
        {"maps.alphaforeground 200", &s.maps.AlphaForeground, 200},
        {"Fonds.AlphaPremPlan = 0x10", &s.maps.AlphaForeground, 16},
        {"maps.multipalettes faux", &s.maps.multipalettes, 0},
        {"fonds.transparence vrai", &s.maps.Transparency, 1},
        {"maps.alphahex 1", &s.maps.AlphaHex, 1},
        {"maps.alphagfx 2", &s.maps.AlphaGfx, 2},
        {"ModeHexa.FillZeros true", &s.modehexa.FillZeros, 1},
        {"modehexa.fondactif false", &s.modehexa.ActiveMap, 0},
        {"system.sauverparamsmaps faux", &s.system.saveMapsParams, 0},
        {"system.saveMapsParamsAuto = true", &s.system.saveMapsParamsAuto, 1},
        {"system.selectionformatauto 0", &s.system.autoFormatSelection, 0},
        {"system.emulGBA = true", &s.system.emulGBA, 1},
        {"system.emulGBA = false", &s.system.emulGBA, 0},
        {"system.emulgba 5", &s.system.emulGBA, 1},  // set: on or off, never back to unset
        {"system.maxObjects 1", &s.system.maxObjects, 3},
        {"system.objetsmax 500", &s.system.maxObjects, 500},
        {"system.maxImageSide 16384", &s.system.maxImageSide, 16384},
        {"system.coteimagemax = 0x100", &s.system.maxImageSide, 256},
        {"system.maxImageSide -1", &s.system.maxImageSide, 0},  // any side
        {"convert.tilex 16", &s.convert.tilex, 16},
        {"convert.tiley = 32", &s.convert.tiley, 32},
        {"convert.tilex \"16\"", &s.convert.tilex, 0},  // a quoted text is not a number
        {"convert.utilmaxcoul 1", &s.convert.useMaxColors, 1},
        {"convert.maxPrecision 100", &s.convert.maxPrecision, 100},
        {"convert.colorisation 3", &s.convert.colorization, 3},
        {"convert.firsttileempty 1", &s.convert.firsttileempty, 1},
        {"convert.reducpalrapide 0", &s.convert.fastPalReduction, 0},
        {"convert.palReducPost 0", &s.convert.palReducPost, 0},
        {"editor.Timing = 20", &s.editor.Timing, 20},
        {"editeur.tempspopup 5", &s.editor.popuptime, 5},
        {"editor.popupinfos 0", &s.editor.popupinfos, 0},
        {"editor.blocinvisible 0xffff", &s.editor.invisibleblock, 65535},
        {"Editor.PreciseZoom true", &s.editor.PreciseZoom, 1},
        {"editor.grille 1", &s.editor.Grid, 1},
        {"Editor.AlphaGrid = 50", &s.editor.AlphaGrid, 50},
        {"editor.masquezero 1", &s.editor.zeromask, 1},
        {"bits.masquezero 0", &s.bits.zeromask, 0},
    };
    // The variable is first set to -99, which no case expects, so a statement that stores nothing
    // cannot pass by finding the right value already there.
    for (const Case& c : cases) {
        *c.variable = -99;
        RunText(c.statement);
        EXPECT_EQ(*c.variable, c.value) << c.statement;
    }
    // Adjusted values are accepted silently, and so is the quoted "16", which stores 0.
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptStatements, ResolvedTargetsReachTheStateOfTheStatementsIndex) {
    held.assign(2, Held{});
    // held[n] addresses entry n - 1, and no index addresses entry 0.
    RunText("held[2].value 7; held[2].real 2.5; held[1].text 'abc'; held.value 0x10");
    // held[2] wrote 7 and 2.5 into the second entry; held.value without an index wrote 0x10, which
    // is 16, into the first. The first entry's real was never named and stays 0.
    EXPECT_EQ(held, (std::vector<Held>{{16, 0, "abc"}, {7, 2.5, ""}}));
    // Entries that do not exist now: nothing changes, and nothing is said.
    RunText("held[3].value 1; held[0].real 1; held[9].text 'x'");
    EXPECT_EQ(held, (std::vector<Held>{{16, 0, "abc"}, {7, 2.5, ""}}));
    // With no entries left, even the statement without an index has no target. It must not create
    // one.
    held.clear();
    RunText("held.value 5; held.text 'y'");
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptStatements, OtherSettingKinds) {
    RunText("system.MaxMemory 64 MB");
    // 64 MB gives 67108864 + 1024 = 67109888.
    EXPECT_EQ(Settings.system.MaxMemory, 64u * 1048576 + 1024);
    RunText("system.memoiremax 5 GB");
    // 5 GB is 5368709120 bytes, more than 32 bits can hold. The setting becomes 0 rather than the
    // wrapped remainder 1073741824.
    EXPECT_EQ(Settings.system.MaxMemory, 0u);
    RunText("system.maxmemory 1000");
    // A number without a unit is stored as written, without the 1024 added to the MB value above.
    EXPECT_EQ(Settings.system.MaxMemory, 1000u);

    RunText("Editor.GridColor = RGB(1,2,3)");
    EXPECT_EQ(Settings.editor.GridColor, (Rgb8{1, 2, 3}));
    RunText("editor.zoom 2.5;editor.zoom 0;editor.zoom -1");
    // The zooms 0 and -1 come after 2.5 in the same script and are ignored, so the earlier value
    // survives.
    EXPECT_DOUBLE_EQ(Settings.editor.Zoom, 2.5);

    RunText("messages 0");
    EXPECT_EQ(Settings.messages, 1);  // every run ends with messages on
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptStatements, TextSettingsTakeTheQuotedArgumentWithItsCase) {
    // Double quotes, single quotes and asterisks all delimit a text, and words after the closing
    // one are ignored. The accented name is accepted both as the single byte E9 and as the UTF-8
    // pair C3 A9.
    struct Case {
        const char* statement;
        std::string* text;
        std::string value;
    } cases[] = {
        {"Directory = \"C:\\Work\\Game\"", &Settings.project.Directory, "C:\\Work\\Game"},
        {"r\xE9pertoire 'A'", &Settings.project.Directory, "A"},
        {"r\xC3\xA9pertoire 'B'", &Settings.project.Directory, "B"},
        {"system.directory *C*", &Settings.project.Directory, "C"},
        {"Script = \"Other.spt\"", &Settings.project.Script, "Other.spt"},
        {"aideperso 'Aide.htm'", &Settings.project.UserHelp, "Aide.htm"},
        {"UserHelp \"Help.htm\" trailing", &Settings.project.UserHelp, "Help.htm"},
    };
    // Neighbouring cases that share a variable expect different texts, so a statement that failed
    // to store would leave the previous case's text and be noticed.
    for (const Case& c : cases) {
        RunText(c.statement);
        EXPECT_EQ(*c.text, c.value) << c.statement;
    }
    // A text that is too long is cut and not refused: of 600 characters the first 511 are kept,
    // and no box appears.
    RunText("script \"" + std::string(600, 'x') + "\"");
    EXPECT_EQ(Settings.project.Script, std::string(511, 'x'));
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptStatements, ArraysStoreByTheirElementKind) {
    // Indices in scripts count from 1, so ints[3] is testIntegers[2]. Each array converts the
    // argument by its own kind: number, real or quoted text.
    RunText(
        "arrays.ints[3] 0x20; arrays[2].ints 5; arrays.reals[2] 1.25; arrays.texts[1] 'Tiles';"
        "toparray[1] = 9");
    EXPECT_EQ(testIntegers[2], 32);
    EXPECT_EQ(testIntegers[1], 5);  // an index written on the object reaches its array
    EXPECT_DOUBLE_EQ(testReals[1], 1.25);
    EXPECT_EQ(testTexts[0], "Tiles");
    // toparray[1] fills the first element of the same storage that arrays.ints wrote to above.
    EXPECT_EQ(testIntegers[0], 9);
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ScriptStatements, BadStatementsAreReportedAndTheScriptGoesOn) {
    // Known values are put in place first, so that the checks at the end can show that the refused
    // statements left them alone.
    testTexts[1] = "kept";
    Settings.project.Directory = "old";
    int32_t comboCalls = 0;
    // A false answer from this callback is what produces the "not been found" message. It accepts
    // one text, so 'Found' passes silently and 'Lost' is reported.
    ScriptControls.selectCombo = [&](int32_t id, const std::string& text) {
        ++comboCalls;
        return id == 7 && text == "Found";
    };
    // Eleven of these statements fail, each in its own way, between ones that work. The quote
    // opened in system.directory is never closed, yet the semicolon still ends that statement: the
    // one after it is reported separately.
    RunText(
        "bogus.thing 3; convert.bogus 3; directory C:\\x; system.directory \"open;"
        "arrays.ints[4] 1; arrays.ints[0] 1; arrays.texts[2] plain; arrays.odd[1] 1;"
        "toparray[9] 1; testcombo 'Found'; testcombo 'Lost'; testcombo none; probe end");
    // The messages come in the order of the statements. An index is quoted as the script wrote it,
    // counting from 1, and a table that belongs to no object is said to belong to "script".
    EXPECT_EQ(
        TestHost().BoxLines(),
        (std::vector<std::string>{
            ScriptError("The identifier bogus doesn't exist."),
            ScriptError("The property bogus doesn't exist."),
            ScriptError("Object directory.\nIt is missing arguments and/or their type is "
                        "wrong."),
            ScriptError("Object directory.\nIt is missing arguments and/or their type is "
                        "wrong."),
            ScriptError("Table ints of object arrays.\nThe array index (4) is out of bounds."),
            ScriptError("Table ints of object arrays.\nThe array index (0) is out of bounds."),
            ScriptError("Object texts.\nIt is missing arguments and/or their type is wrong."),
            ScriptError("The table odd of object arrays as an unrecognized type."),
            ScriptError("Table toparray of object script.\nThe array index (9) is out of "
                        "bounds."),
            ScriptError("Object: testcombo.\nThe searched text into the combobox has not "
                        "been found (Lost)."),
            ScriptError("Object testcombo.\nIt is missing arguments and/or their type is "
                        "wrong."),
        }));
    for (const MessageBoxSpec& box : TestHost().boxes) {
        EXPECT_EQ(box.icon, MsgIcon::Error);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    // The literal is split after E9 because a hexadecimal escape takes in all the hex digits that
    // follow it, and the "c" of "cution" would be one.
    EXPECT_EQ(std::string(kScriptErrorTitle),
              "Erreur d'ex\xE9"
              "cution du script");
    EXPECT_EQ(Settings.project.Directory, "old");
    EXPECT_EQ(testTexts[1], "kept");
    // 'Found' and 'Lost' reached the callback. The unquoted none was refused before it.
    EXPECT_EQ(comboCalls, 2);
    // The last statement ran, so none of the errors before it stopped the script.
    EXPECT_EQ(ProbeArguments(), (std::vector<std::string>{"end"}));
}

TEST(ScriptStatements, ControlsReachTheFormOnlyWhenItExists) {
    RunText("testtext 'Hero.png'; testcheck 1");  // no form: nothing happens, nothing is reported
    EXPECT_TRUE(TestHost().boxes.empty());

    std::vector<std::string> seen;
    // Setting this callback and the next stands for opening the form: the statements that did
    // nothing above now arrive here with their control id.
    ScriptControls.setText = [&](int32_t id, const std::string& text) {
        seen.push_back(std::to_string(id) + " " + text);
    };
    ScriptControls.setCheck = [&](int32_t id, int32_t state) {
        seen.push_back(std::to_string(id) + " = " + std::to_string(state));
    };
    RunText("TestText 'Hero.PNG'; testcheck vrai");
    // The quoted text keeps its capitals although statement names ignore case, and vrai arrives as
    // the number 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"8 Hero.PNG", "9 = 1"}));
}

TEST(ScriptStatements, SubsystemsRegisterIntoObjectsOnce) {
    ScriptObject* convert = FindScriptObject("convert");
    // This has to be an ASSERT, which leaves the test, because the pointer is dereferenced on the
    // next line.
    ASSERT_NE(convert, nullptr);
    size_t before = convert->entries.size();
    // The handler takes the raw argument text and reads the index from ScriptState, where it is
    // available while the statement runs.
    ScriptProperty entry = HandlerProperty("registeredprobe", [](const char* arguments) {
        ProbeCalls().push_back({arguments, ScriptState.currentIndex});
    });
    EXPECT_TRUE(RegisterProperty("convert", entry));
    // Registering the same name again also answers true but adds no second entry, as the count
    // below shows. False is for an object that does not exist.
    EXPECT_TRUE(RegisterProperty("convert", entry));
    EXPECT_EQ(convert->entries.size(), before + 1);
    EXPECT_FALSE(RegisterProperty("nosuchobject", entry));
    // Both names lead to one object, not to two equal ones, so a property registered under either
    // is found through both.
    EXPECT_EQ(FindScriptObject("editeur"), FindScriptObject("editor"));
    EXPECT_EQ(FindScriptObject("msgbox"), nullptr);

    RunText("Convert[3].RegisteredProbe Some Text");
    // An unquoted argument reaches the handler in lower case, and the index 3 written in the
    // script arrives as 2.
    EXPECT_EQ(ProbeCalls(), (std::vector<ProbeCall>{{"some text", 2}}));
    // The name was registered inside convert, so a lookup that names no object must not find it.
    EXPECT_EQ(LookupIdentifier(nullptr, "registeredprobe"), nullptr);
}

TEST(ScriptStatements, DefaultFoldersAreOneArrayUnderSeveralNames) {
    // The accented name is broken off before its "f", which is a hex digit and would otherwise be
    // read as part of the escape.
    RunText(
        "DefFolder[2] = \"Levels\"; deffolder[7] 'Colours'; folders.tilesets *Art*;"
        "dossiers.dossier[8] 'Objects'; dossierd\xE9"
        "f[5] 'Pictures';"
        "dossierd\xC3\xA9"
        "f[12] 'Last'");
    EXPECT_EQ(DefFolder[TYPE_MAP], "Levels");
    EXPECT_EQ(DefFolder[TYPE_PALETTE], "Colours");
    EXPECT_EQ(DefFolder[TYPE_TILESET], "Art");
    EXPECT_EQ(DefFolder[TYPE_LIST], "Objects");
    EXPECT_EQ(DefFolder[TYPE_BITMAP], "Pictures");
    // Index 12 is the last valid one and lands in element 11; 13 is refused further down.
    EXPECT_EQ(DefFolder[11], "Last");
    // The named properties write to the same elements as the indices did, so these values replace
    // the earlier ones.
    RunText("folders.maps 'Maps'; dossiers.palettes 'P'; folders.bitmaps 'B'; folders.lists 'L'");
    EXPECT_EQ(DefFolder[TYPE_MAP], "Maps");
    EXPECT_EQ(DefFolder[TYPE_PALETTE], "P");
    EXPECT_EQ(DefFolder[TYPE_BITMAP], "B");
    EXPECT_EQ(DefFolder[TYPE_LIST], "L");
    EXPECT_TRUE(TestHost().boxes.empty());

    // One index past the end, one below the first, and one valid index with an unquoted text: the
    // first two report the table, the third its argument.
    RunText("deffolder[13] 'x'; folders.folder[0] 'y'; deffolder[3] Unquoted");
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{
                  ScriptError("Table deffolder of object script.\nThe array index (13) is out of "
                              "bounds."),
                  ScriptError("Table folder of object folders.\nThe array index (0) is out of "
                              "bounds."),
                  ScriptError("Object deffolder.\nIt is missing arguments and/or their type is "
                              "wrong."),
              }));
    // No accepted statement in this test names this element, so the refused ones must have left it
    // unset.
    EXPECT_EQ(DefFolder[TYPE_SPRITE], "");
}
