/*
 * Checks the rules behind the forms that create new elements, with no window open: a form struct
 * is filled in as a user would, run, and judged by its return value, the boxes and notices the
 * test host recorded, the files in a scratch folder and the records of Project. Project, Settings,
 * GBA and TestHost() are global, so a test that runs several cases clears or resets what the next
 * one would inherit. SetFormSource overwrites the destinations and the C name, so tests set their
 * own values after it. Expected texts are compared word for word, so changing a message means
 * changing it here too.
 */
#include "convert/creation_form.h"
#include "convert/conversion_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/settings.h"
#include "conversion_test_files.h"
#include "formats/c_identifier.h"
#include "formats/gba_platform.h"
#include "formats/models.h"
#include "huge_images.h"
#include "project/elements.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Expected when both sides pass the size checks but are not among the four listed values: 24 is a
// multiple of 8 between 8 and 64, yet not in the list.
const std::string kEditorQuestion =
    "To pass with the editor, the width and the height must be one of these values: 8, 16, 32, "
    "64.\nIf they don't, the built-in editor won't open your file, but it will still be usable "
    "on a real GBA.\nAre you sure you want to use this format?";
// Expected for a picture of 100 x 60 pixels: 100 = 12 * 8 + 4 and 60 = 7 * 8 + 4, so neither side
// ends on a tile edge.
const std::string kEdgeQuestion =
    "The bitmap dimensions (height and width) should be multiple of 8.\nEdges will be filled "
    "with color 0...";

// Four distinct 8x8 tiles side by side, then the first one again: 5 tiles, 4 after merging.
uint32_t FiveTiles(int x, int y) {
    // A 40 pixel wide image gives tiles 0 to 4, which take the numbers 1, 2, 3, 4, 1. Number 0 is
    // avoided because it sets no bit and would give a tile of a single colour.
    int tile = x / 8;
    // y is passed on unreduced, so images made with this function are to be 8 pixels high; with
    // more rows, number bits beyond the eighth row would come into play.
    return NumberedTilePixel(tile == 4 ? 1 : tile + 1, x % 8, y, 8);
}

}  // namespace

// Each case enters a size as text while 8 x 8 is stored, and expects either the new size to be
// stored or the old one to stay. A "Yes" to the question stores the size, a "No" refuses it.
TEST(TileSizeDialog, ChecksAndQuestions) {
    struct Case {
        const char* width;
        const char* height;
        bool existingTileset;
        std::vector<MsgAnswer> answers;
        std::string firstBox;  // empty: no box
        bool stored;
    } cases[] = {
        {"16", "32", false, {}, "", true},
        {"64", "8", false, {}, "", true},
        {"12",
         "8",
         false,
         {},
         "The blocks dimensions must be a multiple of 8 to work on the GBA ;-)",
         false},
        {"72",
         "8",
         false,
         {},
         "The entered size is too big or too small.\n8<=Taille(x;y)<=64",
         false},
        {"0",
         "8",
         false,
         {},
         "The entered size is too big or too small.\n8<=Taille(x;y)<=64",
         false},
        {"24", "24", false, {MsgAnswer::Yes}, kEditorQuestion, true},
        {"24", "24", false, {MsgAnswer::No}, kEditorQuestion, false},
        // Larger than the current 8 x 8 with an existing tileset: the second question.
        {"16", "16", true, {MsgAnswer::No}, "Usually, when you convert", false},
        {"16", "16", true, {MsgAnswer::Yes}, "Usually, when you convert", true},
        {"8", "8", true, {}, "", true},
    };
    // The message for a side out of range differs from the one for a side that is no multiple of
    // 8: 72 and 0 are both multiples of 8 and get the range text, 12 is in range and gets the
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        // A case that stores its size changes these settings. Without the reset the 16 x 16 cases
        // with an existing tileset would not reliably be larger than the current size, which is
        // what brings up their question.
        Settings.convert.tilex = Settings.convert.tiley = 8;
        TestHost().boxes.clear();
        TestHost().answers.assign(c.answers.begin(), c.answers.end());
        int width = 0, height = 0;
        bool stored = TileSizeDialogOk(c.width, c.height, c.existingTileset, width, height);
        EXPECT_EQ(stored, c.stored);
        // The two situations need separate checks, because every text begins with an empty string
        // and the prefix check below would then pass whatever the box said.
        if (c.firstBox.empty()) {
            EXPECT_TRUE(TestHost().boxes.empty());
        } else {
            ASSERT_FALSE(TestHost().boxes.empty());
            // rfind with position 0 can match at the start only, so this is a "begins with" check.
            // It lets a case give just the opening words of a long question.
            EXPECT_EQ(TestHost().boxes[0].text.rfind(c.firstBox, 0), 0u);
            EXPECT_EQ(TestHost().boxes[0].title, "Oops...");
        }
        // A refused size must leave both settings at the 8 set before the call; one side being
        // valid, as in 12 x 8, does not store that side alone.
        int expectedX = c.stored ? std::stoi(c.width) : 8;
        int expectedY = c.stored ? std::stoi(c.height) : 8;
        EXPECT_EQ(Settings.convert.tilex, expectedX);
        EXPECT_EQ(Settings.convert.tiley, expectedY);
    }
}

// The list has three fixed sizes and a last entry, index 3, for a size of one's own.
// ChooseBlockSize returns true when that entry is picked and the dialog has to be opened, and
// false when the choice is complete.
TEST(CreationForm, BlockSizeListKeepsThePreviousChoiceOnCancel) {
    BlockSizeList list = NewBlockSizeList();
    EXPECT_EQ(list.selected, 0);
    EXPECT_FALSE(ChooseBlockSize(list, 2));
    EXPECT_TRUE(ChooseBlockSize(list, 3));  // "Perso..." opens the dialog
    // The list has to remember the choice made before the dialog entry: here it goes back to index
    // 2, not to the initial 0.
    CancelBlockSize(list);
    EXPECT_EQ(list.selected, 2);
    int width = 0, height = 0;
    BlockSizeOf(list, width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);

    EXPECT_TRUE(ChooseBlockSize(list, 3));
    // The accepted size replaces the text of the last entry, and BlockSizeOf then gives 24 and 40,
    // which no fixed entry offers. Unequal sides show that width and height are not swapped.
    StoreCustomBlockSize(list, 24, 40);
    EXPECT_EQ(list.items[3], "24x40");
    BlockSizeOf(list, width, height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 40);

    // A form opened with that tile size shows it.
    Settings.convert.tilex = 24;
    // The size is read from the settings when a list is made, so a new list starts on its last
    // entry with the stored size as text.
    Settings.convert.tiley = 40;
    EXPECT_EQ(NewBlockSizeList().items[3], "24x40");
    EXPECT_EQ(NewBlockSizeList().selected, 3);
}

// For each combination of choices the test computes which controls are enabled. A list of existing
// elements and the destination of a new file exclude each other: with FORM_CHECKED or FORM_THIRD
// for the palette, paletteList is on and paletteDestination is off.
TEST(CreationForm, ChoicesEnableTheirControls) {
    struct Case {
        int mode;
        int palette;
        int tileset;
        bool makeMap;
        bool elements;  // the project holds a palette and a tileset
        // The nine flags are given by position, so adding or moving a member of ImageFormEnables
        // shifts the meaning of every row below.
        ImageFormEnables expected;
    } cases[] = {
        {GBA_MODE_8BIT,
         FORM_UNCHECKED,
         FORM_UNCHECKED,
         true,
         true,
         {true, true, true, false, true, false, true, true, true}},
        {GBA_MODE_4BIT,
         FORM_CHECKED,
         FORM_THIRD,
         true,
         true,
         {true, true, true, true, false, true, false, true, true}},
        {GBA_MODE_4BIT,
         FORM_THIRD,
         FORM_UNCHECKED,
         false,
         true,
         {true, true, true, true, false, false, true, false, false}},
        // Direct colour: no palette to start from or to write.
        {GBA_MODE_15BIT,
         FORM_CHECKED,
         FORM_UNCHECKED,
         true,
         true,
         {false, false, true, false, false, false, true, true, true}},
        // Nothing in the project to start from.
        {GBA_MODE_8BIT,
         FORM_UNCHECKED,
         FORM_UNCHECKED,
         true,
         false,
         {true, false, false, false, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        // The project outlives a case; without this the last case, which needs an empty project,
        // would still find the palette and tileset of the one before.
        ClearProject();
        if (c.elements) {
            AppendElement(MakeElement(TYPE_PALETTE, "p", "p.pal.c"));
            AppendElement(MakeElement(TYPE_TILESET, "t", "t.til.c"));
        }
        ImageForm form = NewImageForm();
        form.colourMode = c.mode;
        form.existingPalette = c.palette;
        form.existingTileset = c.tileset;
        form.options.makeMap = c.makeMap;
        ImageFormEnables state = ImageFormState(form);
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.elements);
        EXPECT_EQ(state.colours, c.expected.colours);
        EXPECT_EQ(state.existingPaletteBox, c.expected.existingPaletteBox);
        EXPECT_EQ(state.existingTilesetBox, c.expected.existingTilesetBox);
        EXPECT_EQ(state.paletteList, c.expected.paletteList);
        EXPECT_EQ(state.paletteDestination, c.expected.paletteDestination);
        EXPECT_EQ(state.tilesetList, c.expected.tilesetList);
        EXPECT_EQ(state.tilesetDestination, c.expected.tilesetDestination);
        EXPECT_EQ(state.mapOptions, c.expected.mapOptions);
        EXPECT_EQ(state.mapSize, c.expected.mapSize);
    }
    ImageForm form = NewImageForm();
    EXPECT_EQ(form.colourMode, GBA_MODE_8BIT);
    EXPECT_EQ(form.colours, "256");
    // Changing the colour mode also rewrites the text of the colour count: 256 for 8 bits, 16 for
    // 4 bits, and empty for 32-bit colour. A test that wants another count has to set it after
    // this call.
    ChooseColourMode(form, GBA_MODE_4BIT);
    EXPECT_EQ(form.colours, "16");
    ChooseColourMode(form, GBA_MODE_32BIT);
    EXPECT_EQ(form.colours, "");
}

// The third argument of SetFormSource chooses the kind of target: true gives a tileset file
// (.til.c), false a bitmap file (.bmp.c). The palette file is named the same way in both.
TEST(CreationForm, SourceFillsTheDestinations) {
    ImageForm form = NewImageForm();
    // For the file names just the last extension is dropped, so "hero.big" stays whole; the C name
    // below ends at the first dot and becomes "hero".
    SetFormSource(form, "gfx/hero.big.png", true);
    EXPECT_EQ(form.source, "gfx/hero.big.png");
    EXPECT_EQ(form.targetFile, "gfx/hero.big.til.c");
    EXPECT_EQ(form.paletteFile, "gfx/hero.big.pal.c");
    EXPECT_EQ(form.mapFile, "gfx/hero.big.map.c");
    // A dot in a folder name is not the file's extension.
    SetFormSource(form, "../my.gfx/sky", false);
    EXPECT_EQ(form.targetFile, "../my.gfx/sky.bmp.c");
    EXPECT_EQ(form.paletteFile, "../my.gfx/sky.pal.c");
    // The C name is the identifier the image's name gives.
    EXPECT_EQ(form.cName, "sky");
    // A hyphen becomes an underscore and a leading digit gets one in front. The two bytes \xC3\xA9
    // are one UTF-8 character and give one underscore, not two.
    for (auto [source, cName] : {std::pair{"gfx/hero.big.png", "hero"},
                                 {"pics/astronaut-240x160.png", "astronaut_240x160"},
                                 {"1up.bmp", "_1up"},
                                 {"h\xC3\xA9ros.gif", "h_ros"}}) {
        SetFormSource(form, source, true);
        EXPECT_EQ(form.cName, cName) << source;
        EXPECT_EQ(CNameOfSource(source), cName) << source;
    }
    // The argument is the index of an entry in the map size list, not a size. Index 0 yields 0,
    // meaning no fixed size; 2 and 4 stand for sides of 256 and 1024 pixels.
    EXPECT_EQ(MapSizePixels(0), 0);
    EXPECT_EQ(MapSizePixels(2), 256);
    EXPECT_EQ(MapSizePixels(4), 1024);
}

TEST(CreationForm, TilemapOkConvertsAndAddsThreeElements) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    ImageForm form = NewImageForm();
    SetFormSource(form, "hero.png", true);

    ASSERT_TRUE(RunTilemapForm(form));
    // The order tileset, palette, map is relied on elsewhere: another test takes the map of a
    // fresh conversion from Project[2].
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(Project[0].Type(), TYPE_TILESET);
    EXPECT_EQ(Project[1].Type(), TYPE_PALETTE);
    EXPECT_EQ(Project[2].Type(), TYPE_MAP);
    for (const Element& record : Project.records) {
        EXPECT_EQ(record.name, "hero");
        EXPECT_EQ(record.base, "hero.png");
        EXPECT_TRUE(fs::exists(dir / record.file)) << record.file;
    }
    // The picture holds five tiles, the fifth equal to the first, so four remain after merging.
    // The default form therefore has tile merging on.
    EXPECT_EQ(ReadTiles("hero.til.c").tiles8, 4);

    // Without a map and unoptimised: two elements, five tiles.
    ClearProject();
    // Filling in the source again restores the default destinations, so the target file is changed
    // after this line. The palette goes to hero.pal.c once more, and with the project cleared no
    // element claims that file.
    SetFormSource(form, "hero.png", true);
    form.targetFile = "plain.til.c";
    form.options.makeMap = false;
    form.options.optimizeTiles = false;
    ASSERT_TRUE(RunTilemapForm(form));
    EXPECT_EQ(Project.count(), 2);
    // With merging off the repeated tile is kept, so all five are written.
    EXPECT_EQ(ReadTiles("plain.til.c").tiles8, 5);
    EXPECT_TRUE(TestHost().boxes.empty());
}

// Every refusal must come before any output. The cases cover an invalid colour count, a file that
// cannot be loaded, a picture beyond the size limit, and a question answered with Cancel.
TEST(CreationForm, TilemapOkRefusesBeforeWriting) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "odd.png", 100, 60, [](int x, int y) { return Rgb(x, y, 0); });
    // The file declares sides of 65535 pixels, and the expected box names both that size and the
    // setting that limits it.
    dir.Write("huge.gif", HugeImageBytes(kHugeImages[2]));
    struct Case {
        std::string source;
        std::string colours;
        int mode;
        // The highest count depends on the mode: 256 is refused in 4-bit mode, where another test
        // has 255 accepted, while 8-bit mode refuses 257.
        std::string box;
    } cases[] = {
        {"odd.png", "0", GBA_MODE_8BIT, "The entered color number is invalid."},
        {"odd.png", "257", GBA_MODE_8BIT, "The entered color number is invalid."},
        {"odd.png", "256", GBA_MODE_4BIT, "The entered color number is invalid."},
        {"missing.png", "16", GBA_MODE_8BIT, "Unable to load the specified bitmap file"},
        {"huge.gif", "16", GBA_MODE_8BIT,
         "The image huge.gif is 65535 x 65535 pixels; the largest side allowed is 8192 "
         "(system.maxImageSide)."},
        {"odd.png", "16", GBA_MODE_8BIT, kEdgeQuestion},  // answered Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        TestHost().boxes.clear();
        // The Cancel is meant for the edge question of the last case, where it has to end the
        // conversion.
        TestHost().answers = {MsgAnswer::Cancel};
        ImageForm form = NewImageForm();
        SetFormSource(form, c.source, true);
        form.colourMode = c.mode;
        form.colours = c.colours;
        EXPECT_FALSE(RunTilemapForm(form));
        // Exactly one box: the first refusal ends the run. odd.png with a count of 0 reports the
        // count and does not go on to ask about its edges.
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].text, c.box);
        EXPECT_EQ(Project.count(), 0);
        EXPECT_FALSE(fs::exists(dir / "odd.til.c"));
    }
}

// The C name goes through four situations in one project: the derived name left as it is, names
// that are no identifiers, a name typed by the user, and an empty field. The steps build on each
// other, as the later ones use the palette written by the first.
TEST(CreationForm, TheCNameFieldNamesTheNewDataOrIsRefused) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "bg-1.png", 40, 8, FiveTiles);
    WritePng(dir / "fg-1.png", 40, 8, FiveTiles);
    ImageForm background = NewImageForm();
    SetFormSource(background, "bg-1.png", true);
    ASSERT_EQ(background.cName, "bg_1");
    ASSERT_TRUE(RunTilemapForm(background));
    EXPECT_TRUE(TestHost().boxes.empty());
    // The field held the derived name: said once, in no box.
    EXPECT_EQ(TestHost().notices, std::vector<std::string>{"C name of bg-1: bg_1"});
    for (const char* file : {"bg-1.til.c", "bg-1.pal.c", "bg-1.map.c"}) {
        // The space in front makes the search match the start of an identifier, so the file name
        // "bg-1" or a longer name ending in bg_1_ would not satisfy it.
        EXPECT_NE(dir.Read(file).find(" bg_1_"), std::string::npos) << file;
    }
    // The derived name goes into the C code; the element in the project keeps the hyphen.
    EXPECT_EQ(Project[0].name, "bg-1");

    // A name that is no identifier is refused before anything is read or written.
    const auto before = dir.Read("bg-1.til.c");
    for (const char* refused : {"my-hero", "2hero", "h\xE9ros", "a b"}) {
        // Two forms are run per name, each expected to add one box, so the boxes of the previous
        // name must be gone before counting.
        TestHost().boxes.clear();
        ImageForm form = NewImageForm();
        SetFormSource(form, "bg-1.png", true);
        form.cName = refused;
        EXPECT_FALSE(RunTilemapForm(form)) << refused;
        // The bitmap form has to apply the same check as the tilemap form; the missing bg-1.bmp.c
        // below shows that it wrote nothing.
        EXPECT_FALSE(RunSimpleImageForm(form)) << refused;
        ASSERT_EQ(TestHost().boxes.size(), 2u) << refused;
        EXPECT_EQ(TestHost().boxes[0].title, "Oops...");
        EXPECT_EQ(TestHost().boxes[0].text, NotACIdentifierText(refused));
        EXPECT_EQ(Project.count(), 3);
        EXPECT_EQ(dir.Read("bg-1.til.c"), before);
        EXPECT_FALSE(fs::exists(dir / "bg-1.bmp.c"));
    }

    // A name of one's own; the palette started from keeps the name its file declares.
    TestHost().boxes.clear();
    TestHost().notices.clear();
    ImageForm figure = NewImageForm();
    SetFormSource(figure, "fg-1.png", true);
    figure.cName = "hero";
    // The palette in use is that of bg-1, the one palette in the project at this point.
    figure.existingPalette = FORM_CHECKED;
    ASSERT_TRUE(RunTilemapForm(figure));
    EXPECT_NE(dir.Read("fg-1.til.c").find("const unsigned char hero_tiles["), std::string::npos);
    EXPECT_NE(dir.Read("fg-1.map.c").find("const unsigned short hero_map["), std::string::npos);
    // The typed name applies to the new tileset and map. Renaming the palette to hero_palette
    // would break code that already uses bg_1_palette.
    EXPECT_NE(dir.Read("bg-1.pal.c").find("const unsigned short bg_1_palette["), std::string::npos);
    // The typed name is used as it stands and needs no notice. The one notice is about the palette
    // started from, whose element name bg-1 still has to be turned into bg_1.
    EXPECT_EQ(TestHost().notices, std::vector<std::string>{"C name of bg-1: bg_1"});

    // An empty field: each element's name gives its own.
    TestHost().notices.clear();
    ImageForm plain = NewImageForm();
    SetFormSource(plain, "fg-1.png", false);
    // Cleared after SetFormSource, which would have put fg_1 there. The name is then derived from
    // the element, with the same notice as for a derived name.
    plain.cName.clear();
    ASSERT_TRUE(RunSimpleImageForm(plain));
    EXPECT_NE(dir.Read("fg-1.bmp.c").find("const unsigned char fg_1_bitmap8["), std::string::npos);
    EXPECT_EQ(TestHost().notices, std::vector<std::string>{"C name of fg-1: fg_1"});
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(CreationForm, FixedMapSizeAsksNothingAndCoversIt) {
    ScratchFolder dir;
    dir.Enter();
    // Masking the low four bits keeps the colours few: x below 100 gives 7 values and y below 60
    // gives 4, so at most 28 colours, well within the default count of 256.
    WritePng(dir / "odd.png", 100, 60, [](int x, int y) { return Rgb(x & 0xF0, y & 0xF0, 0); });
    ImageForm form = NewImageForm();
    SetFormSource(form, "odd.png", true);
    // This is the list index that stands for 256 pixels a side. With a fixed size the picture's
    // edges raise no question, although the same 100 x 60 pixels do when no size is chosen.
    form.mapSize = 2;  // 256x256
    ASSERT_TRUE(RunTilemapForm(form));
    EXPECT_TRUE(TestHost().boxes.empty());
    std::vector<uint32_t> tiles, map;
    ASSERT_TRUE(LoadMap(CurrentElementFormat(), nullptr, tiles, map, Project[2]).read);
    // 256 / 8 = 32 entries a side, 1024 in all. The picture itself covers 13 x 8 tiles, so the map
    // is filled up to the chosen size.
    EXPECT_EQ(map.size(), 32u * 32u);
}

TEST(CreationForm, ExistingPaletteIsUsedAndNotAddedAgain) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    ImageForm first = NewImageForm();
    SetFormSource(first, "hero.png", true);
    ASSERT_TRUE(RunTilemapForm(first));
    // Kept to show at the end that a second image using this palette leaves the file byte for byte
    // the same.
    std::string paletteBefore = dir.Read("hero.pal.c");

    ImageForm second = NewImageForm();
    SetFormSource(second, "hero.png", false);
    second.targetFile = "second.bmp.c";
    // With the existing palette checked this destination has no effect, which the check for the
    // missing file confirms.
    second.paletteFile = "unused.pal.c";
    second.existingPalette = FORM_CHECKED;
    // An index into the palettes of the project, not into all its elements: the palette is
    // Project[1] here, but choice 0.
    second.paletteChoice = 0;
    ASSERT_TRUE(RunSimpleImageForm(second));
    EXPECT_FALSE(fs::exists(dir / "unused.pal.c"));
    // The palette record is the one already there (same name, same file): not added twice.
    ASSERT_EQ(Project.count(), 4);
    ASSERT_EQ(ElementsOfType(TYPE_BITMAP).size(), 1u);
    EXPECT_EQ(Project[ElementsOfType(TYPE_BITMAP)[0]].name, "second");
    ASSERT_EQ(ElementsOfType(TYPE_PALETTE).size(), 1u);
    EXPECT_EQ(Project[ElementsOfType(TYPE_PALETTE)[0]].file, "hero.pal.c");
    EXPECT_EQ(dir.Read("hero.pal.c"), paletteBefore);  // the same colours, shared
}

// The form's conversion says why colours do not fit in its box, as the command does.
TEST(CreationForm, TheBoxOfColoursThatDoNotFitNamesTheTileAndTheMerges) {
    ScratchFolder dir;
    dir.Enter();
    // Sixteen tiles of fifteen colours each fill the sixteen banks of a palette.
    auto colour = [](int set, int i) { return Rgb(i * 16 + 8, set * 16 + 8, 128); };
    // Within a tile x + y runs over 15 consecutive values, from 8 * k to 8 * k + 14, so each tile
    // shows all fifteen colours of its set and no bank has room left over.
    WritePng(dir / "full.png", 128, 8, [&](int x, int y) { return colour(x / 8, (x + y) % 15); });
    ImageForm full = NewImageForm();
    SetFormSource(full, "full.png", true);
    ChooseColourMode(full, GBA_MODE_4BIT);
    full.colours = "255";
    ASSERT_TRUE(RunTilemapForm(full));
    // One tile of colours of two of those banks.
    WritePng(dir / "mixed.png", 16, 8, [&](int x, int y) {
        // The left tile repeats set 3 and fits its bank. The right one takes four colours each
        // from sets 3 and 6: eight are few enough for a bank, but no existing bank holds both
        // groups.
        return x < 8 ? colour(3, (x + y) % 15) : colour(x % 2 ? 3 : 6, y % 4);
    });
    ImageForm mixed = NewImageForm();
    SetFormSource(mixed, "mixed.png", true);
    ChooseColourMode(mixed, GBA_MODE_4BIT);
    mixed.colours = "255";
    // Starting from the full palette is what makes the second tile fail; with a new palette its
    // eight colours would fit in one bank.
    mixed.existingPalette = FORM_CHECKED;
    EXPECT_FALSE(RunTilemapForm(mixed));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    const std::string text = TestHost().boxes[0].text;
    EXPECT_EQ(TestHost().boxes[0].title, "Oops...");
    // "1,0" is the column and row of the right-hand tile, counted from 0 in tiles. The text must
    // begin with this part; the reason that follows it is left open.
    EXPECT_EQ(text.rfind("Unable to convert the bitmap because the required colors count cannot "
                         "be reached.\nThis tile fits no palette bank (image column,row in "
                         "tiles):\n- mixed.png 1,0: ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("These merges in that tile would make it fit (closest first):\n- "),
              std::string::npos)
        << text;
    // The failure is found before writing, so the map file must not appear even though the left
    // tile fitted.
    EXPECT_FALSE(fs::exists(dir / "mixed.map.c"));
}

TEST(CreationForm, ABitmapOfATilemapsImageAsksBeforeReplacingItsPalette) {
    ScratchFolder dir;
    dir.Enter();
    // More colours than one bank: the 4-bit and 8-bit palettes differ.
    WritePng(dir / "hero.png", 40, 8, [](int x, int y) { return Rgb(x * 6, y * 30, 0); });
    ImageForm tilemap = NewImageForm();
    // Both forms derive hero.pal.c from the same image, and so the bitmap would replace the
    // palette that the tileset depends on.
    SetFormSource(tilemap, "hero.png", true);
    ChooseColourMode(tilemap, GBA_MODE_4BIT);
    ASSERT_TRUE(RunTilemapForm(tilemap));
    const std::string paletteBefore = dir.Read("hero.pal.c");

    ImageForm bitmap = NewImageForm();
    SetFormSource(bitmap, "hero.png", false);
    ChooseColourMode(bitmap, GBA_MODE_8BIT);
    EXPECT_EQ(bitmap.paletteFile, "hero.pal.c");  // from the form's own image
    TestHost().answers = {MsgAnswer::No};
    EXPECT_FALSE(RunSimpleImageForm(bitmap));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    // A reference into the host's list of boxes, so it is to be used before another run can add a
    // box or the list is cleared.
    const MessageBoxSpec& question = TestHost().boxes[0];
    EXPECT_EQ(question.title, "Oops...");
    EXPECT_EQ(question.text,
              "hero.pal.c is the palette of the tileset hero.\nTo share the palette, check "
              "\"Existing palette\" and choose it.\nReplacing the file changes that element; "
              "another destination leaves it as it is.\nReplace it anyway?");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Warning);
    // The index counts the buttons from 0, so pressing Enter without reading keeps the file.
    EXPECT_EQ(question.defaultButton, 1);  // No
    EXPECT_EQ(dir.Read("hero.pal.c"), paletteBefore);
    EXPECT_FALSE(fs::exists(dir / "hero.bmp.c"));
    EXPECT_EQ(Project.count(), 3);

    TestHost().answers = {MsgAnswer::Yes};
    // The same form is run again unchanged: a refusal must leave it usable, and a "Yes" replaces
    // the palette and adds the bitmap.
    ASSERT_TRUE(RunSimpleImageForm(bitmap));
    EXPECT_NE(dir.Read("hero.pal.c"), paletteBefore);
    EXPECT_EQ(ElementsOfType(TYPE_BITMAP).size(), 1u);
    // Both now use the palette: converting either again asks nothing (an unasked question
    // would fail the test).
    ASSERT_TRUE(RunTilemapForm(tilemap));
    ASSERT_TRUE(RunSimpleImageForm(bitmap));
}

// Each case points a form at a file that an element of the project already uses and answers "No".
// The question names the owner of the file and, where sharing is possible, how to do it instead.
TEST(CreationForm, FormsAskBeforeReplacingAnotherElementsFile) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    // A green tile beside a fully transparent one (value 0, alpha 0), so its tiles and palette
    // differ from those of hero.png and a replacement would show in the files.
    WritePng(dir / "other.png", 16, 8, [](int x, int) { return x < 8 ? Rgb(0, 255, 0) : 0u; });
    ImageForm hero = NewImageForm();
    SetFormSource(hero, "hero.png", true);
    ASSERT_TRUE(RunTilemapForm(hero));
    // The shared ending for a single file. The case with two files spells out its own ending
    // because the wording turns plural.
    const std::string kOne =
        "Replacing the file changes that element; another destination leaves it as it is.\n"
        "Replace it anyway?";
    // run builds its form when called, so every case starts from a new form and the project as it
    // is at that moment.
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string question;
    } cases[] = {
        {"a tileset of another map",
         [] {
             ImageForm form = NewImageForm();
             SetFormSource(form, "other.png", true);
             form.targetFile = "hero.til.c";
             return RunTilemapForm(form);
         },
         "hero.til.c is the tileset hero made from hero.png, whose palette hero.pal.c would no "
         "longer match it.\nTo reuse the tiles, check \"Existing tileset\" and choose it.\n" +
             kOne},
        {"a palette and a map of another tileset",
         [] {
             ImageForm form = NewImageForm();
             SetFormSource(form, "other.png", true);
             form.paletteFile = "hero.pal.c";
             form.mapFile = "hero.map.c";
             return RunTilemapForm(form);
         },
         "hero.pal.c is the palette of the tileset hero.\nhero.map.c is the map of the tileset "
         "hero.\nTo share the palette, check \"Existing palette\" and choose it.\nReplacing the "
         "files changes those elements; other destinations leave them as they are.\nReplace "
         "them anyway?"},
        {"an element of another type",
         [] {
             ImageForm form = NewImageForm();
             SetFormSource(form, "other.png", false);
             form.paletteFile = "hero.til.c";
             return RunSimpleImageForm(form);
         },
         "hero.til.c is the tileset hero made from hero.png.\n" + kOne},
        {"an empty giant map over a tilemap's map",
         [] {
             GiantMapForm form = NewGiantMapForm();
             form.file = "hero.map.c";
             return RunGiantMapForm(form);
         },
         "hero.map.c is the map of the tileset hero.\n" + kOne},
        {"an empty list over a palette",
         [] {
             ObjectListForm form = NewObjectListForm();
             form.file = "hero.pal.c";
             return RunObjectListForm(form);
         },
         "hero.pal.c is the palette of the tileset hero.\n" + kOne},
    };
    // Contents are compared, not just existence, since an overwritten file would still be there.
    const std::vector<std::string> files = {"hero.til.c", "hero.pal.c", "hero.map.c"};
    std::vector<std::string> before;
    for (const std::string& file : files) {
        before.push_back(dir.Read(file));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost().boxes.clear();
        // One answer for the one question expected: two files at risk must still be put in a
        // single box.
        TestHost().answers = {MsgAnswer::No};
        EXPECT_FALSE(c.run());
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        EXPECT_EQ(TestHost().boxes[0].text, c.question);
        EXPECT_EQ(Project.count(), 3);
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(dir.Read(files[i]), before[i]) << files[i];
        }
        // The destinations that belong to no element must stay unwritten too; otherwise a "No"
        // would leave half a set of files behind.
        EXPECT_FALSE(fs::exists(dir / "other.til.c"));
        EXPECT_FALSE(fs::exists(dir / "other.bmp.c"));
    }
}

TEST(CreationForm, GiantMapAndObjectListWriteEmptyFiles) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    ImageForm image = NewImageForm();
    SetFormSource(image, "hero.png", true);
    // No map is made, so the project holds a tileset and a palette, and the giant map below is the
    // first map in it.
    image.options.makeMap = false;
    ASSERT_TRUE(RunTilemapForm(image));
    ASSERT_TRUE(ProjectHasTileset());

    GiantMapForm map = NewGiantMapForm();
    map.file = "world.map.c";
    // The size is entered as text and checked when the form is run. The same form then succeeds
    // with corrected values.
    map.widthText = "0";
    EXPECT_FALSE(RunGiantMapForm(map));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].text, "The table size is invalid.");
    map.widthText = "40";
    map.heightText = "3";
    ASSERT_TRUE(RunGiantMapForm(map));
    // New records are appended, so the latest one is last.
    int mapIndex = Project.count() - 1;
    EXPECT_EQ(Project[mapIndex].Type(), TYPE_MAP);
    EXPECT_EQ(Project[mapIndex].name, "world");
    std::vector<uint32_t> tiles, cells;
    ASSERT_TRUE(LoadMap(CurrentElementFormat(), nullptr, tiles, cells, Project[mapIndex]).read);
    // 40 * 3 = 120 cells, all of them 0.
    EXPECT_EQ(cells, std::vector<uint32_t>(120, 0));

    AddParam(CurrentModel(), "speed", PARAM_INTEGER, 4, "3");
    ObjectListForm list = NewObjectListForm();
    // The name typed in the dialog lacks an ending, and the list ending .lst.c is added to it.
    list.file = ListFileFromDialog("enemies");
    EXPECT_EQ(list.file, "enemies.lst.c");
    ASSERT_TRUE(RunObjectListForm(list));
    // A reference into the project's records; it is read before the next forms append elements,
    // which could move them.
    const Element& added = Project[Project.count() - 1];
    EXPECT_EQ(added.Type(), TYPE_LIST);
    EXPECT_EQ(added.name, "enemies");
    std::string text = dir.Read("enemies.lst.c");
    EXPECT_NE(text.find("hero.til.c"), std::string::npos);  // linked to the chosen tileset

    // Files named with a hyphen declare identifiers, each said once.
    EXPECT_TRUE(TestHost().notices.empty());
    map.file = "my-world.map.c";
    ASSERT_TRUE(RunGiantMapForm(map));
    // The array is declared with the rows first: 3 high and 40 wide gives [3][40].
    EXPECT_NE(dir.Read("my-world.map.c").find(" my_world_map[3][40]"), std::string::npos);
    list.file = "my-foes.lst.c";
    ASSERT_TRUE(RunObjectListForm(list));
    EXPECT_NE(dir.Read("my-foes.lst.c").find(" my_foes_liste[]"), std::string::npos);
    // "world" and "enemies" were identifiers already and gave no notice; the hyphenated names give
    // one each, in the order of the runs.
    EXPECT_EQ(TestHost().notices, (std::vector<std::string>{"C name of my-world: my_world",
                                                            "C name of my-foes: my_foes"}));
    EXPECT_EQ(Project[Project.count() - 1].name, "my-foes");
}

TEST(CreationForm, ScriptStatementsReachTheInstalledForm) {
    // Script statements act on the open form through global hooks. Here the hooks just record
    // their calls, so the list shows which control number each statement reaches and in what
    // order.
    std::vector<std::string> calls;
    ScriptControls.setText = [&](int32_t id, const std::string& text) {
        calls.push_back("text " + std::to_string(id) + " " + text);
    };
    ScriptControls.setCheck = [&](int32_t id, int32_t state) {
        calls.push_back("check " + std::to_string(id) + " " + std::to_string(state));
    };
    ScriptControls.selectCombo = [&](int32_t id, const std::string& text) {
        calls.push_back("combo " + std::to_string(id) + " " + text);
        return true;
    };
    ScriptControls.selectTreeItem = [&](int32_t id) {
        calls.push_back("tree " + std::to_string(id));
    };
    ConfirmCreationForm = [&] { calls.push_back("ok"); };
    // The statements come in French and in English: texte-couleurs and text-source both go through
    // setText, with control 5 and control 1.
    RunScript(nullptr, std::nullopt,
              "arbre-mosaiques;text-source \"a.png\";texte-couleurs \"16\";check-palette 2;"
              "check-optimize 0;combo-map \"Text (16 bits)\";combo-size \"256x256\";ok");
    // The hooks hold references to the local list of calls, so they have to be removed before the
    // test returns. Their absence also sets up the check without a form below.
    ScriptControls = {};
    ConfirmCreationForm = nullptr;
    EXPECT_EQ(calls,
              (std::vector<std::string>{"tree " + std::to_string(TYPE_TILESET), "text 1 a.png",
                                        "text 5 16", "check 11 2", "check 14 0",
                                        "combo 24 Text (16 bits)", "combo 25 256x256", "ok"}));
    // Without a form (the batch modes) the same statements do nothing and say nothing.
    RunScript(nullptr, std::nullopt, "text-source \"a.png\";check-map 1;ok");
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(CreationForm, TheFlipSettingMergesMirroredTiles) {
    ScratchFolder dir;
    dir.Enter();
    // A tile and its mirror image side by side.
    WritePng(dir / "pair.png", 16, 8,
             [](int x, int y) { return NumberedTilePixel(0x2F5, x < 8 ? x : 15 - x, y, 8); });
    // The first row of tile 0x2F5 has the bits 1,0,1,0,1,1,1,1, which is not its own mirror image.
    // The two tiles therefore merge if mirroring is allowed, and stay two if it is not.
    for (int flip : {0, 1}) {
        SCOPED_TRACE(flip);
        Settings.convert.flip = flip;
        ImageForm form = NewImageForm();
        SetFormSource(form, "pair.png", true);
        ASSERT_TRUE(RunTilemapForm(form));
        EXPECT_EQ(ReadTiles("pair.til.c").tiles8, flip ? 1 : 2);
    }
}

// The forms dither as convert.dither says.
TEST(CreationForm, TheDitherSettingDithersFormConversions) {
    ScratchFolder dir;
    dir.Enter();
    // 32 * 16 = 512 colours before the reduction. With four left, most pixels lie between two
    // palette colours, which is where dithering makes a difference.
    WritePng(dir / "sky.png", 32, 16, [](int x, int y) { return Rgb(x * 8, 120, y * 16); });
    std::string tiles[2];
    for (int dither : {0, 1}) {
        Settings.convert.dither = dither;
        ImageForm form = NewImageForm();
        SetFormSource(form, "sky.png", true);
        form.colours = "4";
        ASSERT_TRUE(RunTilemapForm(form));
        // Both runs write the same file, so its text has to be read before the next run replaces
        // it.
        tiles[dither] = dir.Read("sky.til.c");
    }
    EXPECT_NE(tiles[0], tiles[1]);
}

TEST(CreationForm, FormsWriteWithThePlatformsAlignment) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    // Set before either form is run, since the attribute is expected in files of both the image
    // conversion and the empty giant map.
    GBA.align = 4;
    ImageForm image = NewImageForm();
    SetFormSource(image, "hero.png", true);
    ASSERT_TRUE(RunTilemapForm(image));
    GiantMapForm map = NewGiantMapForm();
    map.file = "world.map.c";
    ASSERT_TRUE(RunGiantMapForm(map));
    for (const char* file : {"hero.til.c", "hero.pal.c", "hero.map.c", "world.map.c"}) {
        EXPECT_NE(dir.Read(file).find(GBA_ALIGN_ATTRIBUTE), std::string::npos) << file;
    }
}

TEST(CreationForm, EveryListedMethodConverts) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "photo.png", 32, 16,
             [](int x, int y) { return Rgb(x * 8, y * 16, (x ^ y) * 8); });
    // The index in the list of methods is the very value stored in the settings, so a method added
    // to the list is tested without a change here.
    for (int method = 0; method < static_cast<int>(ConversionMethodChoices().size()); ++method) {
        SCOPED_TRACE(ConversionMethodChoices()[static_cast<size_t>(method)]);
        // Each method writes the same files; with an empty project they belong to no element, and
        // the count of 3 below starts from 0.
        ClearProject();
        Settings.convert.mode = method;
        ImageForm form = NewImageForm();
        SetFormSource(form, "photo.png", true);
        ChooseColourMode(form, GBA_MODE_4BIT);
        form.colours = "64";  // four banks
        ASSERT_TRUE(RunTilemapForm(form));
        EXPECT_EQ(Project.count(), 3);
        // The methods may choose different colours and so merge tiles differently, so the test
        // asks just for tiles that can be read back, not for a number.
        EXPECT_GT(ReadTiles("photo.til.c").tiles8, 0);
    }
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(CreationForm, ACheckedBoxWhoseListNamesNoElementWritesNothing) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "hero.png", 40, 8, FiveTiles);
    // The project is empty, so a checked box has nothing to refer to. Both boxes, for the palette
    // and for the tileset, must give the same message.
    for (bool tileset : {false, true}) {
        SCOPED_TRACE(tileset);
        TestHost().boxes.clear();
        ImageForm form = NewImageForm();
        SetFormSource(form, "hero.png", true);
        (tileset ? form.existingTileset : form.existingPalette) = FORM_CHECKED;
        EXPECT_FALSE(RunTilemapForm(form));
        // The whole list of boxes is compared, so a second message, such as one about loading the
        // missing file, would fail the test.
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{"Oops...: The project holds no such element to start "
                                           "from."});
        EXPECT_EQ(Project.count(), 0);
        EXPECT_FALSE(fs::exists(dir / "hero.til.c"));
    }
}
