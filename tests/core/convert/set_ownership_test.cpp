/*
 * Tests that a conversion command may overwrite the C files of its own earlier run but is refused
 * when it would replace a file of another set. The first test plays scenarios through
 * RunConversionCommand, each in a fresh folder and project, and compares boxes, file bytes and
 * record count around a step. Steps build on the files and records left by the steps before them.
 * The second test calls FilesOfOtherSets directly on hand-filled requests, to see which files it
 * reports and how the reuse flags empty that list.
 */
#include "convert/set_ownership.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// The C files of the folder and their bytes.
std::map<std::string, std::string> CFiles(const ScratchFolder& folder) {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is listed
    // in, and a changed byte shows up as well as a new or missing file.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".c") {
            files[entry.path().filename().string()] = folder.Read(entry.path().filename().string());
        }
    }
    return files;
}

struct Step {
    const char* command;
    // Empty: the command converts without a box. Otherwise its one box, and nothing is written.
    const char* refusal;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Has to stay defined above kScenarios: the table takes c_str() of it while being initialised, and
// these globals are initialised in order of definition. The pointers last as long as the string is
// left unchanged.
const std::string kHeroPalette =
    "Error: Unable to convert: hero.pal.c is the palette of the tileset hero; give upal=hero to "
    "share it, or pal= another name.";

const Scenario kScenarios[] = {
    {"a bitmap of a tilemap's image shares its palette only when asked",
     {{"tset src=hero +16c col=16", ""},
      {"bmp src=hero col=256", kHeroPalette.c_str()},
      {"bmp src=hero col=256 upal=hero", ""},
      // The tilemap converted again, as make does: its own set.
      {"tset src=hero +16c col=16", ""},
      {"bmp src=hero col=256 upal=hero", ""}}},
    {"one image with two palettes: the links tell them apart",
     {{"tset src=hero +16c col=16", ""},
      {"bmp src=hero col=256 pal=herobmp", ""},
      {"tset src=hero +16c col=16", ""},
      {"bmp src=hero col=256 pal=herobmp", ""},
      {"bmp src=hero col=256", kHeroPalette.c_str()}}},
    {"another image into a set",
     {{"tset src=hero +16c col=16", ""},
      {"tset src=other +16c col=16 pal=hero", kHeroPalette.c_str()},
      {"tset src=other +16c col=32 upal=hero", ""},
      {"tset src=other +16c col=32 map=hero",
       "Error: Unable to convert: hero.map.c is the map of the tileset hero; give map= another "
       "name, or -gmap."},
      {"tset src=other +16c col=16 dst=hero -gmap",
       "Error: Unable to convert: hero.til.c is the tileset hero made from hero.png, whose map "
       "hero.map.c would no longer match it; give util=hero to reuse its tiles, or dst= another "
       "name."},
      // Its tileset, palette and map replaced together: nothing is left that no longer matches.
      {"tset src=other +16c col=16 dst=hero", ""}}},
    {"a bitmap's palette is its own too",
     {{"bmp src=hero col=256", ""},
      {"tset src=hero +16c col=16",
       "Error: Unable to convert: hero.pal.c is the palette of the bitmap hero; give upal=hero to "
       "share it, or pal= another name."},
      {"bmp src=hero col=256", ""},
      // A 15-bit bitmap writes no palette.
      {"bmp src=hero cmode=15", ""}}},
};
}  // namespace

TEST(SetOwnership, CommandsReplaceOnlyTheirOwnSet) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        ScratchFolder folder;
        folder.Enter();
        // The folder is new for each scenario but Project is global, so sets recorded by the
        // previous scenario have to go too.
        ClearProject();
        WritePng(folder / "hero.png", 16, 8,
                 [](int x, int) { return x < 8 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
        WritePng(folder / "other.png", 16, 8,
                 [](int x, int) { return x < 8 ? Rgb(0, 255, 0) : Rgb(255, 255, 0); });
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE(step.command);
            // Emptied per step, so the box checks below see what this command raised and nothing
            // from an earlier one.
            TestHost().boxes.clear();
            std::map<std::string, std::string> before = CFiles(folder);
            size_t elements = Project.records.size();
            bool refused = step.refusal[0] != '\0';
            EXPECT_EQ(RunConversionCommand(step.command), !refused);
            if (refused) {
                EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{step.refusal});
                // A refusal must leave the output as it was: names and bytes of the C files have
                // to match the snapshot taken before the command.
                EXPECT_EQ(CFiles(folder), before);
                EXPECT_EQ(Project.records.size(), elements);
            } else {
                EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
            }
        }
    }
}

// Files taken from the elements the command names (util=, upal=) are the person's choice.
TEST(SetOwnership, ChosenElementsAreNotChecked) {
    ScratchFolder folder;
    folder.Enter();
    WritePng(folder / "hero.png", 16, 8, [](int x, int) { return Rgb(x * 16, 0, 0); });
    ASSERT_TRUE(RunConversionCommand("tset src=hero +16c col=16"));
    ConversionRequest tiles = NewConversionRequest(ConversionKind::Tileset);
    tiles.sourceFile = "other.png";
    // Of the three names, the target alone belongs to hero; the palette and map names are new.
    // hero.map.c would be left beside foreign tiles, and exactly one file is reported.
    tiles.targetFile = "hero.til.c";
    tiles.paletteFile = "other.pal.c";
    tiles.mapFile = "other.map.c";
    ASSERT_EQ(FilesOfOtherSets(tiles).size(), 1u);
    EXPECT_EQ(FilesOfOtherSets(tiles)[0].file, "hero.til.c");
    tiles.useExistingTileset = true;
    EXPECT_TRUE(FilesOfOtherSets(tiles).empty());

    ConversionRequest bitmap = NewConversionRequest(ConversionKind::Bitmap);
    bitmap.sourceFile = "other.png";
    bitmap.targetFile = "other.bmp.c";
    // The leading ./ must not hide that this is hero's palette: the same file under another
    // spelling still has to be found.
    bitmap.paletteFile = "./hero.pal.c";
    ASSERT_EQ(FilesOfOtherSets(bitmap).size(), 1u);
    EXPECT_EQ(FilesOfOtherSets(bitmap)[0].writtenAs, TYPE_PALETTE);
    bitmap.useExistingPalette = true;
    EXPECT_TRUE(FilesOfOtherSets(bitmap).empty());
}
