// One tileset and palette for several images (src=a,b,c dst=world): the real program stores a
// tile met in several images once (a mirror image too, with +flip), writes one map per image,
// named after it, and each map shows its image exactly, decoded as the console draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/folder_snapshot.h"
#include "cli/image_set_pictures.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace {
// The tests run the program in a scratch folder holding generated pictures and judge it by its
// exit status, its exact error text and the files it leaves. One decodes the written maps, tiles
// and palette back into pixels, compares them with the source pictures and repeats the command to
// see that the output stays the same. Another covers a comma inside a file name, and the last
// covers refusals, which must leave the folder as it was. Within a test the runs share game.kpj,
// so what an earlier run stored there can decide how a later one ends.
class ImageSetProgram : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};

}  // namespace

TEST_F(ImageSetProgram, TilesOfSeveralImagesAreStoredOnceAndEachMapShowsItsImage) {
    // The first two cases draw every tile from one colour set, 6 colours and the mask, which fits
    // col=16. The +flip cases use three sets, 18 colours, so the 4-bit one needs the three banks
    // of col=48.
    const struct {
        const char* command;
        bool mirrors;  // +flip: a mirror image is the same tile
    } cases[] = {
        {"-tset src=level1,level2,level3 dst=world +16c col=16", false},
        {"-tset src=level1,level2,level3 dst=world col=256", false},
        {"-tset src=level1,level2,level3 dst=world +16c col=48 +flip +exact", true},
        {"-tset src=level1,level2,level3 dst=world col=256 +flip", true},
    };
    for (const auto& c : cases) {
        // The project goes too, so each case starts from nothing: the exact element list checked
        // below would otherwise depend on the case before.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            std::filesystem::remove_all(entry.path());
        }
        const std::vector<SetPicture> pictures = ThreeOverlappingPictures(c.mirrors ? 3 : 1);
        for (const SetPicture& picture : pictures) {
            WritePng(folder / (picture.name + ".png"), picture.width, picture.height,
                     picture.Pixel());
        }
        ProgramResult result = Run(c.command);
        ASSERT_EQ(result.status, 0) << c.command << "\n" << result.err;
        EXPECT_EQ(result.err, "") << c.command;
        // level3 holds tile 1 mirrored left to right. Without +flip that is a different tile from
        // level1's; with it the two count as one.
        EXPECT_EQ(WrittenTileCount(FileText(folder / "world.til.c")),
                  DistinctTiles(pictures, c.mirrors))
            << c.command;
        for (const SetPicture& picture : pictures) {
            // The comparison covers whole tiles, so level2, 21 x 13, is checked as 24 x 16 with 0
            // beyond its edges. A map that does not load gives an empty list and fails here. The
            // names carry no folder, so they rely on SetUp having entered it.
            EXPECT_EQ(Shown(picture.name + ".map.c", "world.til.c", "world.pal.c"),
                      Expected(picture))
                << c.command << ": " << picture.name;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "level1.til.c")) << c.command;
        // The list is compared in order and in full: one tileset, one palette, then a map per
        // image in the order of src=. An extra or missing element fails.
        EXPECT_EQ(ProjectElements(folder.Read("game.kpj")),
                  (std::vector<std::string>{"world:tileset:world.til.c",
                                            "world:palette:world.pal.c", "level1:map:level1.map.c",
                                            "level2:map:level2.map.c", "level3:map:level3.map.c"}))
            << c.command;
        // Each map's comment names its own image; the set's elements are made from all three.
        EXPECT_EQ(FileText(folder / "level2.map.c").substr(0, 12), "//level2.png") << c.command;
        EXPECT_NE(folder.Read("game.kpj").find("Base: level1.png,level2.png,level3.png"),
                  std::string::npos);

        // As make runs it again: the same set, said nothing, the same files.
        auto before = Snapshot(folder.path());
        ProgramResult again = Run(c.command);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.err, "") << c.command;
        // The project file is taken out of both snapshots, so a change in it does not fail this
        // check; everything else in the folder must match.
        before.erase("game.kpj");
        auto after = Snapshot(folder.path());
        after.erase("game.kpj");
        EXPECT_EQ(after, before) << c.command;
    }
}

TEST_F(ImageSetProgram, ANameThatIsAFileIsOneImage) {
    // level1 is drawn from a single colour set, so it fits the 16 colours asked for.
    SetPicture picture = ThreeOverlappingPictures(1).front();
    WritePng(folder / "a,b.png", picture.width, picture.height, picture.Pixel());
    // As given, or found with its extension as src= finds one.
    for (const char* command : {"-tset src=a,b.png +16c col=16", "-tset src=a,b +16c col=16"}) {
        ProgramResult result = Run(command);
        ASSERT_EQ(result.status, 0) << command << "\n" << result.err;
        EXPECT_TRUE(std::filesystem::exists(folder / "a,b.map.c")) << command;
        EXPECT_EQ(Shown("a,b.map.c", "a,b.til.c", "a,b.pal.c"), Expected(picture)) << command;
        // Without this the existence check of the second command would pass on the map left by the
        // first.
        std::filesystem::remove(folder / "a,b.map.c");
    }
}

TEST_F(ImageSetProgram, WhatASetCannotDoIsRefusedBeforeWriting) {
    for (const SetPicture& picture : ThreeOverlappingPictures(1)) {
        WritePng(folder / (picture.name + ".png"), picture.width, picture.height, picture.Pixel());
    }
    // Splitting level1,,level2 at its commas gives three names with the second empty, hence image
    // 2 of the 3 in the first message.
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"-tset src=level1,,level2 dst=world",
         "Error: Unable to convert: image 2 of the 3 images has no name: give the images' names "
         "separated by single commas.\n"},
        {"-tset src=level1,level2,level1 dst=world",
         "Error: Unable to convert: level1.png is named twice among the images.\n"},
        {"-tset src=level1,level2 dst=world map=both",
         "Error: Unable to convert: the 2 images each write the map named after them; map= names "
         "one map, leave it out.\n"},
        {"-tset src=level1,level2 dst=world namemap=both",
         "Error: Unable to convert: the maps of the 2 images take their C names from their "
         "images; name= and namemap= would give them all one, give nametil= and namepal= "
         "instead.\n"},
        {"-bmp src=level1,level2 dst=world",
         "Error: Unable to convert: src= names 2 images, which make one tileset; -bmp converts "
         "one image.\n"},
        {"-tset src=level1,nowhere dst=world",
         "Error: Conversion stopped: no image file nowhere.bmp, nowhere.png, nowhere.jpg, "
         "nowhere.gif or nowhere.tif.\n"},
    };
    for (const auto& c : cases) {
        // Taken before each command, when the folder should still hold just the three pictures, so
        // even a newly created game.kpj counts as a change.
        auto before = Snapshot(folder.path());
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, c.message) << c.command;
        EXPECT_EQ(Snapshot(folder.path()), before) << c.command;
    }
    // A map of the set is another set's file for a conversion of one of its images.
    ASSERT_EQ(Run("-tset src=level1,level2 dst=world +16c col=16").status, 0);
    // The baseline now includes the files and project of the world set, which the two refusals
    // below must both leave untouched.
    auto before = Snapshot(folder.path());
    ProgramResult single = Run("-tset src=level1 +16c col=16");
    EXPECT_EQ(single.status, 1);
    EXPECT_EQ(single.err,
              "Error: Unable to convert: level1.map.c is the map of the tileset world; give map= "
              "another name, or -gmap.\n");
    // The tileset and palette get the new name other, and level3 is not in world, so the clash is
    // over level2.map.c alone.
    ProgramResult other = Run("-tset src=level2,level3 dst=other +16c col=16");
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err,
              "Error: Unable to convert: level2.map.c is the map of the tileset world; each image "
              "of src= writes the map named after it: leave that image out, or give -gmap.\n");
    EXPECT_EQ(Snapshot(folder.path()), before);
}
