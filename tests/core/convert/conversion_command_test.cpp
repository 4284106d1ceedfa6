/*
 * Follows a conversion command from text to result. NextConversionToken cuts the text into tokens
 * of prefix, name and value, ApplyBuiltInConversionToken works them one at a time into a
 * ConversionCommand, and RunConversionCommand does the whole job and reports through message
 * boxes. Tokens act from left to right, so their order decides which file names are derived and
 * which of two settings holds. Handlers registered by scripts are looked up by token name as well.
 * The tests that run commands share the globals App and Project and the host's boxes, and work in
 * a scratch folder because the commands use relative names.
 */
#include "convert/conversion_command.h"

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/settings.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_command_tokens.h"
#include "core/convert/conversion_test_files.h"
#include "script/script_events.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Applies the built-in tokens alone: no registered handler is consulted and nothing is converted,
// so the tests can look at the command just as parsing leaves it. NextConversionToken moves the
// position forward and returns false at the end of the text, which ends the loop.
ConversionCommand Parse(const std::string& text) {
    ConversionCommand command = NewConversionCommand();
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        ApplyBuiltInConversionToken(command, token);
    }
    return command;
}

// One token object serves the whole text, so NextConversionToken has to set every field on each
// call; otherwise the value of one token would show up in the next.
std::vector<ConversionToken> Tokens(const std::string& text) {
    std::vector<ConversionToken> tokens;
    size_t position = 0;
    ConversionToken token;
    while (NextConversionToken(text, position, token)) {
        tokens.push_back(token);
    }
    return tokens;
}
}  // namespace

// "src" and "src=" differ in hasValue alone, since both have an empty value. A blank or tab ends a
// plain value, a quoted one runs to the closing quote, or to the end of the text when there is
// none. A name may be empty: "+" and "=x" are still tokens.
TEST(ConversionCommandTokens, PrefixNameAndValue) {
    struct Case {
        const char* text;
        int flag;
        const char* name;
        bool hasValue;
        const char* value;
    } cases[] = {
        {"tset", FLAG_NONE, "tset", false, ""},
        {"  \t+16c", FLAG_ON, "16c", false, ""},
        {"-gmap", FLAG_OFF, "gmap", false, ""},
        {"!upal=base", FLAG_BANG, "upal", true, "base"},
        {"src=", FLAG_NONE, "src", true, ""},
        {"src=\"my hero.png\" col=16", FLAG_NONE, "src", true, "my hero.png"},
        {"src=\"no end", FLAG_NONE, "src", true, "no end"},
        {"src=a\tb", FLAG_NONE, "src", true, "a"},
        {"=x", FLAG_NONE, "", true, "x"},
        {"+", FLAG_ON, "", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<ConversionToken> tokens = Tokens(c.text);
        // Stops the test before tokens[0] is read from an empty list.
        ASSERT_FALSE(tokens.empty()) << c.text;
        EXPECT_EQ(tokens[0].flag, c.flag) << c.text;
        EXPECT_EQ(tokens[0].name, c.name) << c.text;
        EXPECT_EQ(tokens[0].hasValue, c.hasValue) << c.text;
        EXPECT_EQ(tokens[0].value, c.value) << c.text;
    }
    EXPECT_TRUE(Tokens("  \t ").empty());
    // The closing quote ends the token by itself, so col starts right behind it without a blank.
    std::vector<ConversionToken> two = Tokens("src=\"a b\"col=3 +16c");
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[1].name, "col");
    EXPECT_EQ(two[1].value, "3");
}

// Names keep 100 characters and values 500. The rest is skipped and does not become a token of its
// own, which is why the count stays two and tset comes next.
TEST(ConversionCommandTokens, LongNamesAndValuesAreCut) {
    std::string name(150, 'n'), value(700, 'v');
    std::vector<ConversionToken> tokens = Tokens(name + "=" + value + " tset");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].name, std::string(100, 'n'));
    EXPECT_EQ(tokens[0].value, std::string(500, 'v'));
    EXPECT_EQ(tokens[1].name, "tset");
    // For a quoted value the scan must go on to the closing quote after the cut, or the leftover
    // text would be split into further tokens.
    tokens = Tokens("src=\"" + value + "\" tset");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].value.size(), 500u);
}

TEST(ConversionCommandState, FileNamesFromTheCommand) {
    ScratchFolder folder;
    // The commands name files relative to the current folder, and the search for a missing
    // extension looks at the files that exist there.
    folder.Enter();
    std::filesystem::create_directory(folder / "pics");
    folder.Write("pics/hero.png", "x");
    // Two candidates for the name "both", to fix which extension is preferred: the gif is
    // expected.
    folder.Write("both.gif", "x");
    folder.Write("both.tif", "x");
    // Must not be taken for both.jpg, which does not exist.
    folder.Write("both.jpg.x", "x");
    // Kind is 1 for tset, 2 for bmp, 3 for b8, 4 for b16 and 0 when none was given. The source
    // token derives the output names from the kind already set: it drops the extension and adds
    // .til.c, .pal.c and .map.c for tset, or .bmp.c and .pal.c for bmp. A later dst= or til=
    // replaces all the tset names, while pal= and map= replace one each. A source with no
    // extension and no matching file gets .bmp.
    struct Case {
        const char* command;
        int kind;
        const char* source;
        const char* destination;
        const char* palette;
        const char* map;
    } cases[] = {
        {"tset src=pics\\hero col=16 +16c", 1, "pics\\hero.png", "pics\\hero.til.c",
         "pics\\hero.pal.c", "pics\\hero.map.c"},
        {"tset src=pics/hero", 1, "pics/hero.png", "pics/hero.til.c", "pics/hero.pal.c",
         "pics/hero.map.c"},
        // The kind after the source: no names are derived.
        {"src=a.png tset", 1, "a.png", "", "", ""},
        {"bmp=x.png", 0, "x.png", "", "", ""},
        {"bmp src=x.png", 2, "x.png", "x.bmp.c", "x.pal.c", ""},
        {"bmp bmp=x.png", 2, "x.png", "x.bmp.c", "x.pal.c", ""},
        {"tset src=none", 1, "none.bmp", "none.til.c", "none.pal.c", "none.map.c"},
        {"tset src=both", 1, "both.gif", "both.til.c", "both.pal.c", "both.map.c"},
        // A dot in a folder name is no extension.
        {"tset src=d.x/pic", 1, "d.x/pic.bmp", "d.x/pic.til.c", "d.x/pic.pal.c", "d.x/pic.map.c"},
        {"tset src=a.png dst=out/level", 1, "a.png", "out/level.til.c", "out/level.pal.c",
         "out/level.map.c"},
        {"tset src=a.png til=t", 1, "a.png", "t.til.c", "t.pal.c", "t.map.c"},
        {"tset src=a.png map=m pal=p", 1, "a.png", "a.til.c", "p.pal.c", "m.map.c"},
        {"bmp src=a.png map=m pal=p", 2, "a.png", "a.bmp.c", "p.pal.c", ""},
        {"tset src=\"my hero.png\"", 1, "my hero.png", "my hero.til.c", "my hero.pal.c",
         "my hero.map.c"},
        {"b8 src=a.png", 3, "a.png", "", "", ""},
        {"b16", 4, "", "", "", ""},
    };
    for (const Case& c : cases) {
        ConversionCommand command = Parse(c.command);
        EXPECT_EQ(command.kind, c.kind) << c.command;
        EXPECT_EQ(command.sourceFile, c.source) << c.command;
        EXPECT_EQ(command.destinationFile, c.destination) << c.command;
        EXPECT_EQ(command.paletteFile, c.palette) << c.command;
        EXPECT_EQ(command.mapFile, c.map) << c.command;
    }
}

// An empty command shows the defaults, and each case below then changes a few of them. The
// expected rows repeat the untouched defaults too, so a token that alters a setting it should not
// is caught.
TEST(ConversionCommandState, SettingsFromTheCommand) {
    ConversionCommand defaults = Parse("");
    EXPECT_EQ(defaults.kind, CONVERSION_NONE);
    EXPECT_EQ(defaults.colours, 255);
    EXPECT_EQ(defaults.colourMode, 1);  // the GBA's "8 bits (256 col.)"
    EXPECT_EQ(defaults.mapType, 1);
    EXPECT_EQ(defaults.options.makeMap, 1);
    EXPECT_EQ(defaults.options.optimizeTiles, 1);
    EXPECT_EQ(defaults.sharePalette, 1);
    EXPECT_EQ(defaults.reuseTiles, 1);

    // With + or !, 16c sets 16 colours and mode 0; with - it sets 256 colours and mode 1; without
    // a prefix it changes nothing. Since tokens act in order, "+16c col=40" ends with 40 colours
    // in mode 0. The col= value is read as far as it is a number, so "12x" is 12 and "abc" is 0,
    // and its range is not checked at this stage.
    struct Case {
        const char* command;
        int colours, mode, mapType, makeMap, optimize, share, reuse;
    } cases[] = {
        {"col=16 +16c", 16, 0, 1, 1, 1, 1, 1}, {"+16c col=40", 40, 0, 1, 1, 1, 1, 1},
        {"!16c", 16, 0, 1, 1, 1, 1, 1},        {"-16c", 256, 1, 1, 1, 1, 1, 1},
        {"16c", 255, 1, 1, 1, 1, 1, 1},  // no prefix: unchanged
        {"col=abc", 0, 1, 1, 1, 1, 1, 1},      {"col=12x", 12, 1, 1, 1, 1, 1, 1},
        {"col=-3", -3, 1, 1, 1, 1, 1, 1},      {"-txt", 255, 1, 0, 1, 1, 1, 1},
        {"!txt", 255, 1, 2, 1, 1, 1, 1},       {"txt -txt +txt", 255, 1, 1, 1, 1, 1, 1},
        {"-gmap -opt", 255, 1, 1, 0, 0, 1, 1}, {"-gmap gmap", 255, 1, 1, 0, 1, 1, 1},
        {"upal=base", 255, 1, 1, 1, 1, 1, 1},  {"!upal=base", 255, 1, 1, 1, 1, 0, 1},
        {"+upal=base", 255, 1, 1, 1, 1, 1, 1}, {"!util=t", 255, 1, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ConversionCommand command = Parse(c.command);
        EXPECT_EQ(command.colours, c.colours) << c.command;
        EXPECT_EQ(command.colourMode, c.mode) << c.command;
        // The map type follows the prefix of txt: 0 for -, 1 for + and 2 for !.
        EXPECT_EQ(command.mapType, c.mapType) << c.command;
        // For gmap a token without a prefix leaves the setting alone, so "-gmap gmap" still makes
        // no map.
        EXPECT_EQ(command.options.makeMap, c.makeMap) << c.command;
        EXPECT_EQ(command.options.optimizeTiles, c.optimize) << c.command;
        // A ! before upal= turns sharing off, and before util= it turns the reuse of tiles off;
        // upal= with + or no prefix keeps sharing on.
        EXPECT_EQ(command.sharePalette, c.share) << c.command;
        EXPECT_EQ(command.reuseTiles, c.reuse) << c.command;
    }

    // name= fills all four element names and the later nametil= replaces the tileset's alone.
    ConversionCommand named = Parse("name=hero nametil=t upal=\"my pal\" util=tiles");
    EXPECT_EQ(named.nameTileset, "t");
    EXPECT_EQ(named.nameBitmap, "hero");
    EXPECT_EQ(named.namePalette, "hero");
    EXPECT_EQ(named.nameMap, "hero");
    EXPECT_EQ(named.existingPalette, "my pal");
    EXPECT_EQ(named.existingTileset, "tiles");
    // Modes and sizes are kept as text with a flag that they were given. A bad size is reported
    // when the command runs, not here.
    ConversionCommand texts = Parse("cmode=15 mapmode=8 mdim=256x128 tdim=16");
    EXPECT_EQ(texts.colourModeName, "15");
    EXPECT_TRUE(texts.mapTypeGiven && texts.mapSizeGiven && texts.tileSizeGiven);
    EXPECT_EQ(texts.mapSizeText, "256x128");
    EXPECT_EQ(texts.tileSizeText, "16");
}

// The missing value stands in for the height only when the text has no x: "16" with 8 gives 16x8,
// but "x" gives 0x0. An empty text has no x either, so it gives 0x8.
TEST(ConversionCommandState, DimensionsModesAndMapTypes) {
    struct Case {
        const char* text;
        int missing, width, height;
    } cases[] = {
        {"16x16", 8, 16, 16}, {"16", 8, 16, 8},   {"256x128", 0, 256, 128}, {"64", 0, 64, 0},
        {"-8x8", 0, -8, 8},   {"12X8", 8, 12, 8}, {"x", 8, 0, 0},           {"", 8, 0, 8},
    };
    for (const Case& c : cases) {
        // Left unset on purpose of the check: ParseDimensions must write both, even for an empty
        // text.
        int w, h;
        ParseDimensions(c.text, c.missing, w, h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    // What the tokens accept: N or NxM, nothing more.
    for (const char* size : {"16", "16x16", "256X128", "-8x8", "8x-8", "+16"}) {
        // Signs are accepted, so that a negative size gets past this check and is reported with a
        // message of its own.
        EXPECT_TRUE(IsSizeText(size)) << size;
    }
    // Stricter than ParseDimensions, which reads "x" as 0x0.
    for (const char* size : {"", "abc", "x", "16x", "x16", "8x8x8", "16 ", "16x16px", "1e3"}) {
        EXPECT_FALSE(IsSizeText(size)) << size;
    }
    EXPECT_EQ(ColourModeByShortName("4"), 0);
    EXPECT_EQ(ColourModeByShortName("8"), 1);
    EXPECT_EQ(ColourModeByShortName("15"), 2);
    EXPECT_EQ(ColourModeByShortName("32"), 3);
    // 24 is none of the four names and gives 1, the same as "8".
    EXPECT_EQ(ColourModeByShortName("24"), 1);
    // The second argument is the result for text that is no map size, as the last line shows. In
    // the three lines before it differs from the expected result, so they pass only if the text
    // was read; a leading number is enough, as in "32bits".
    EXPECT_EQ(MapTypeFromText("32bits", 1), 2);
    EXPECT_EQ(MapTypeFromText("16", 0), 1);
    EXPECT_EQ(MapTypeFromText("8", 1), 0);
    EXPECT_EQ(MapTypeFromText("text", 2), 2);
}

// The expected bool is the return value, and the boxes must match exactly and in order. Unknown
// identifiers do not make the command fail: each one gets its box and reading goes on. A missing
// element fails a command that has a kind to convert, while upal=missing alone shows its box and
// still returns true. For tdim both numbers count, and a single one is a width with height 8, so
// 72 fails for being over 64.
TEST(ConversionCommand, MessagesOfTheCommandItself) {
    struct Case {
        const char* command;
        bool done;
        std::vector<std::string> boxes;
    } cases[] = {
        {"zork", true, {"Debuging: Unrecognized convertion identifier: zork"}},
        {"zork -gmap +plugh=1",
         true,
         {"Debuging: Unrecognized convertion identifier: zork",
          "Debuging: Unrecognized convertion identifier: plugh"}},
        // An element a command names but the project does not list is named, not taken for a
        // fault of the program: the files on disk may simply not be in the project.
        {"tset upal=missing src=a.png",
         false,
         {"Error: Conversion stopped: the project has no palette element named missing "
          "(upal=missing)."}},
        {"tset util=missing src=a.png",
         false,
         {"Error: Conversion stopped: the project has no tileset element named missing "
          "(util=missing)."}},
        {"bmp upal=missing src=a.png",
         false,
         {"Error: Conversion stopped: the project has no palette element named missing "
          "(upal=missing)."}},
        {"upal=missing",
         true,
         {"Error: Conversion stopped: the project has no palette element named missing "
          "(upal=missing)."}},
        {"tset src=a.png mdim=-8x8", false, {"Debuging: Negative map dimensions"}},
        {"tset src=a.png tdim=12x8",
         false,
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"}},
        {"tset src=a.png tdim=136x8",
         false,
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"}},
        {"tset src=a.png tdim=0x8",
         false,
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"}},
        {"tset src=a.png tdim=72",
         false,
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"}},
        {"tset src=a.png tdim=8x8x8",
         false,
         {"Error: Unable to convert: tdim=8x8x8 is not a tile size; tdim takes N or NxM, such as "
          "tdim=16x16 (tdim=16 is 16x8)."}},
        {"bmp src=a.png mdim=abc",
         false,
         {"Error: Unable to convert: mdim=abc is not a size; mdim takes N or NxM in pixels, such "
          "as mdim=256x256."}},
        {"tset src=a.png tdim=8x128",
         false,
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"}},
        // Without batch mode these stop silently: the colour count and a missing image.
        {"tset src=a.png col=0", false, {}},
        {"tset src=a.png +16c col=256", false, {}},
        {"tset src=a.png", false, {}},
        {"bmp src=a.png col=257", false, {}},
        // The kind after src: no destination to write.
        {"src=a.png tset",
         false,
         {"Error: The conversion has no destination file: give the conversion kind (tset or "
          "bmp) before src=, or give dst=."}},
        {"b8 src=a.png", true, {}},
    };
    ScratchFolder folder;
    // The folder is empty, so a.png does not exist. A case that expects another message therefore
    // also shows that its check comes before the image is loaded.
    folder.Enter();
    for (const Case& c : cases) {
        // Boxes pile up and the failure flag is global, so both are reset before each case;
        // otherwise one failing command would spoil the cases after it.
        TestHost().boxes.clear();
        App.commandFailed = false;
        EXPECT_EQ(RunConversionCommand(c.command), c.done) << c.command;
        // The flag must agree with the return value: it is set exactly when the command returned
        // false.
        EXPECT_EQ(App.commandFailed, !c.done) << c.command;
        EXPECT_EQ(TestHost().BoxLines(), c.boxes) << c.command;
    }
}

// Two of the commands that stop without a box above, now with batch mode on. The image is missing
// in both, so the first box also shows that the colour count is checked before the image is
// loaded.
TEST(ConversionCommand, BatchModeSaysWhyASilentStopHappened) {
    ScratchFolder folder;
    folder.Enter();
    App.batchMode = true;
    struct Case {
        const char* command;
        const char* box;
    } cases[] = {
        {"tset src=a.png col=0",
         "Error: Conversion stopped: 0 colours is not between 1 and 256 for the colour mode \"8 "
         "bits (256 col.)\"."},
        {"tset src=a.png", "Error: Conversion stopped: unable to load the image file \"a.png\"."},
    };
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        EXPECT_FALSE(RunConversionCommand(c.command));
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box}) << c.command;
    }
}

namespace {
// The handlers are plain functions that can't carry state, so they leave what they received here
// for the test to read.
std::string handledValue;
void TestOption(const char* arguments) {
    handledValue = arguments;
}
// A second function with its own address, so the lookups below can tell which registration was
// found.
void OtherOption(const char* arguments) {
    handledValue = std::string("other ") + arguments;
}
// Stays at namespace scope because the properties below hold its address. Its handler is found by
// the property name testalign, not through the object's name.
ScriptObject testObject{"testplatform", {HandlerProperty("testalign", OtherOption)}};
}  // namespace

TEST(ConversionCommand, RegisteredIdentifiersOverrideTheTable) {
    std::vector<ScriptProperty> registered = {HandlerProperty("src", TestOption),
                                              ObjectProperty("testplatform", &testObject),
                                              HandlerProperty("testalign", TestOption)};
    // src is a built-in token as well, so this lookup is how a registered handler can take its
    // place.
    EXPECT_EQ(FindConversionHandler(registered, "src"), &TestOption);
    // The last registered one wins, whether a handler or an object's handler property.
    EXPECT_EQ(FindConversionHandler(registered, "testalign"), &TestOption);
    // Registering the same object again puts its handler property last, which turns the result of
    // the previous lookup around.
    registered.push_back(ObjectProperty("testplatform", &testObject));
    EXPECT_EQ(FindConversionHandler(registered, "testalign"), &OtherOption);
    // The lookup covers registered properties alone: for tset, a built-in token, it gives null.
    EXPECT_EQ(FindConversionHandler(registered, "tset"), nullptr);

    RegisterIdentifier(HandlerProperty("testconvoption", TestOption));
    handledValue.clear();
    // The handler receives the value without its quotes. No conversion kind is given, so nothing
    // is converted and the command succeeds.
    EXPECT_TRUE(RunConversionCommand("testconvoption=\"4 5\""));
    EXPECT_EQ(handledValue, "4 5");
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ConversionCommand, UnknownTokenAtThePromptWritesNothing) {
    ScratchFolder folder;
    folder.Enter();
    // Eight reds, 0 to 210 in steps of 30, which stay different at five bits (0, 3, 7, 11, 15, 18,
    // 22, 26) and fit the 16-colour mode of the command.
    WritePng(folder / "hero.png", 8, 8, [](int x, int) { return Rgb(x * 30, 0, 0); });
    RunScriptPrompt("conv tset src=hero +16c colr=16");
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Debuging: Unrecognized convertion identifier: colr"});
    // At the prompt one unknown token holds back the whole line: the box appears, but no file is
    // written and the project gains no element.
    EXPECT_FALSE(std::filesystem::exists(folder / "hero.til.c"));
    EXPECT_EQ(Project.count(), 0);
    // Without the mistake the same line converts.
    TestHost().boxes.clear();
    RunScriptPrompt("conv tset src=hero +16c");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(folder / "hero.til.c"));
    // Three elements, as many as the output names a tset command derives: tiles, palette and map.
    EXPECT_EQ(Project.count(), 3);
}

TEST(ConversionCommandState, GameReadyTokens) {
    using C = ConsoleCompression;
    // The last column is the rejected token as typed, or empty. A rejected token changes no
    // compression, and later tokens still apply: after comp=zip, comptil=rle sets the tileset. The
    // names are case-sensitive, so LZ77 in capitals is refused. Because tokens act in order, a
    // comp= after comptil= overwrites it.
    struct Case {
        const char* command;
        bool header, binary;
        C bitmap, palette, tileset, map;
        const char* unknown;
    } cases[] = {
        {"tset", false, false, C::None, C::None, C::None, C::None, ""},
        {"tset +header", true, false, C::None, C::None, C::None, C::None, ""},
        {"tset +h -header", false, false, C::None, C::None, C::None, C::None, ""},
        {"tset +bin", false, true, C::None, C::None, C::None, C::None, ""},
        // comp= sets every kind but the palette; the kind tokens set one, left to right.
        {"tset comp=lz77", false, false, C::Lz77, C::None, C::Lz77, C::Lz77, ""},
        {"tset comp=rle comppal=huff8 compmap=none", false, false, C::RunLength, C::Huffman8,
         C::RunLength, C::None, ""},
        {"tset comptil=huff4 comp=lz77", false, false, C::Lz77, C::None, C::Lz77, C::Lz77, ""},
        {"bmp compbmp=huff4", false, false, C::Huffman4, C::None, C::None, C::None, ""},
        {"tset comp=zip comptil=rle", false, false, C::None, C::None, C::RunLength, C::None,
         "comp=zip"},
        {"tset comp=LZ77", false, false, C::None, C::None, C::None, C::None, "comp=LZ77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ConversionCommand command = Parse(c.command);
        const GameReadyRequest& request = command.gameReady;
        EXPECT_EQ(request.header, c.header);
        EXPECT_EQ(request.binary, c.binary);
        EXPECT_EQ(request.compression[KIND_BITMAP], c.bitmap);
        EXPECT_EQ(request.compression[KIND_PALETTE], c.palette);
        EXPECT_EQ(request.compression[KIND_TILESET], c.tileset);
        EXPECT_EQ(request.compression[KIND_MAP], c.map);
        EXPECT_EQ(command.unknownCompressionToken, c.unknown);
        // StorageOf joins the one binary flag that all kinds share with the compression of the
        // kind asked for.
        EXPECT_EQ(request.StorageOf(KIND_MAP).binary, c.binary);
        EXPECT_EQ(request.StorageOf(KIND_MAP).compression, c.map);
    }
    // The settings start every command; a token changes the one command.
    Settings.convert.header = 1;
    Settings.convert.binary = 1;
    EXPECT_TRUE(Parse("tset").gameReady.header);
    EXPECT_TRUE(Parse("tset").gameReady.binary);
    // With both settings at 1 the tokens must switch the flags off, which shows that the command's
    // own tokens are applied after the settings.
    EXPECT_FALSE(Parse("tset -h -bin").gameReady.header);
    EXPECT_FALSE(Parse("tset -h -bin").gameReady.binary);
}
