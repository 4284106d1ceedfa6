// Several images as one conversion source: the names a source text gives, what a set refuses,
// the combined picture and the parts of its map.
#include "convert/image_set.h"

#include <gtest/gtest.h>

#include "conversion_test_files.h"
#include "convert/creation_form.h"
#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
using Names = std::vector<std::string>;

// Four tiles side by side spelling their numbers, from `first` on.
PixelFunction Numbered(int first) {
    // The start number is captured by value, as the returned function outlives this call. From 5
    // on, the pixel at x 10, y 9 is pixel 2, 1 of tile 6; going down, the same tiles repeat every
    // 8 rows.
    return [first](int x, int y) { return NumberedTilePixel(first + x / 8, x % 8, y % 8, 8); };
}
}  // namespace

// Spaces around a name are dropped, but an empty name keeps its place, so that a later refusal can
// say which image has none. When a file has the whole text as its name, the comma belongs to that
// name.
TEST(ImageSet, NamesAreTheTextSplitAtItsCommas) {
    const struct {
        const char* text;
        bool wholeExists;
        Names names;
    } cases[] = {
        {"hero", false, {"hero"}},
        {"level1,level2,level3", false, {"level1", "level2", "level3"}},
        {"a.png, b.png ,c", false, {"a.png", "b.png", "c"}},
        {"a,,b", false, {"a", "", "b"}},
        {"a,b.png", true, {"a,b.png"}},
        {"pics/a,pics/b", false, {"pics/a", "pics/b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageSetNames(c.text, c.wholeExists), c.names) << c.text;
    }
    EXPECT_EQ(ImageSetText({"a.png", "b.png"}), "a.png,b.png");
}

// The first case is accepted, which an empty refusal means. The two flags stand for a map file
// given by the user and for a C name given for the maps; either would put one name on several
// maps.
TEST(ImageSet, RefusesWhatOneTilesetOfSeveralImagesCannotBe) {
    const struct {
        ImageSetCheck check;
        std::string refusal;
    } cases[] = {
        {{{"a", "b"}, {"a.png", "b.png"}, {"a.map.c", "b.map.c"}, false, false}, ""},
        {{{"a", ""}, {"a.png", ".bmp"}, {"a.map.c", ".map.c"}, false, false},
         "image 2 of the 2 images has no name: give the images' names separated by single "
         "commas."},
        {{{"a", "a"}, {"a.png", "a.png"}, {"a.map.c", "a.map.c"}, false, false},
         "a.png is named twice among the images."},
        {{{"a.png", "a.bmp"}, {"a.png", "a.bmp"}, {"a.map.c", "a.map.c"}, false, false},
         "a.png and a.bmp would both write the map a.map.c; rename one of them."},
        {{{"a", "b"}, {"a.png", "b.png"}, {"a.map.c", "b.map.c"}, true, false},
         "the 2 images each write the map named after them; map= names one map, leave it out."},
        {{{"a", "b"}, {"a.png", "b.png"}, {"a.map.c", "b.map.c"}, false, true},
         "the maps of the 2 images take their C names from their images; name= and namemap= "
         "would give them all one, give nametil= and namepal= instead."},
    };
    // An image named twice also repeats its map file, and the text about the image must win. Two
    // different images clash when they differ just in their extension.
    for (const auto& c : cases) {
        EXPECT_EQ(ImageSetRefusal(c.check), c.refusal) << c.refusal;
    }
}

TEST(ImageSet, ImagesLieOneUnderTheOtherWithARowOfEmptyTilesBetween) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "wide.png", 32, 8, Numbered(1));
    // Neither 12 nor 10 is a multiple of 8, so this image takes 2 x 2 tiles, partly filled.
    WritePng(dir / "odd.png", 12, 10, Numbered(5));
    ImageSetLayout layout;
    int failed = -2;
    const ColourMode& mode = CurrentColourMode();
    const Rgb8 mask = Settings.convert.maskColor;
    // The tiles are 8 x 8, and a map size of 0 x 0 leaves each image its own size, rounded up to
    // whole tiles.
    std::optional<SourceImage> image = LoadImageSet({"wide.png", "odd.png"}, mode, mask,
                                                    ConversionLimits(), 8, 8, 0, 0, layout, failed);
    ASSERT_TRUE(image);
    ASSERT_EQ(layout.places.size(), 2u);
    EXPECT_EQ(layout.width, 32);
    // The first image is 8 high, the empty row 8, and the second 16 after rounding up from 10.
    EXPECT_EQ(layout.height, 8 + 8 + 16);
    EXPECT_EQ(layout.places[0].firstRow, 0);
    // Rows are counted in tiles: the first image has row 0, the empty one is row 1.
    EXPECT_EQ(layout.places[1].firstRow, 2);
    EXPECT_EQ(layout.places[1].columns, 2);
    EXPECT_EQ(layout.places[1].rows, 2);
    EXPECT_TRUE(layout.places[0].wholeTiles);
    EXPECT_FALSE(layout.places[1].wholeTiles);
    // The pictures at their places, transparent between and beside them.
    ASSERT_EQ(image->width, 32);
    // The loop below indexes 32 x 32 pixels, so a wrong size must end the test here.
    ASSERT_EQ(image->height, 32);
    const PixelFunction wide = Numbered(1), odd = Numbered(5);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The second image starts at y 16 and ends at x 12 and y 26; the rest of its last
            // tiles stays transparent.
            uint32_t expected = y < 8                           ? wide(x, y)
                                : (y >= 16 && y < 26 && x < 12) ? odd(x, y - 16)
                                                                : 0;
            ASSERT_EQ(image->pixels[static_cast<size_t>(y) * 32 + x], expected) << x << "," << y;
        }
    }
    // A map size gives each image that many pixels, cut or filled.
    image = LoadImageSet({"wide.png", "odd.png"}, mode, mask, ConversionLimits(), 8, 8, 16, 16,
                         layout, failed);
    ASSERT_TRUE(image);
    EXPECT_EQ(layout.width, 16);
    EXPECT_EQ(layout.height, 16 + 8 + 16);
    // Each image now has two rows of tiles, so the second starts after those and the empty one.
    EXPECT_EQ(layout.places[1].firstRow, 3);
    EXPECT_EQ(image->pixels[15], wide(15, 0));
    // Tile row 3 starts at y 24, in a picture now 16 pixels wide.
    EXPECT_EQ(image->pixels[static_cast<size_t>(24) * 16], odd(0, 0));

    // The parts come from the layout of the cut images, so this has to stand before the failing
    // load below, which is handed the same layout.
    std::vector<MapPart> parts = MapPartsOf(layout, {"wide.map.c", "odd.map.c"}, "wide,odd");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].map.file, "odd.map.c");
    EXPECT_EQ(parts[1].map.name, "odd");
    // Both maps carry the whole source text as their base, while each has its own image.
    EXPECT_EQ(parts[1].map.base, "wide,odd");
    EXPECT_EQ(parts[1].map.Type(), TYPE_MAP);
    EXPECT_EQ(parts[1].image, "odd.png");
    // The empty row between the images has no columns of its own. Without parts, as in the next
    // check, each row has the full width.
    EXPECT_EQ(CutColumnsPerRow(parts, 2, 5), (std::vector<int>{2, 2, 0, 2, 2}));
    EXPECT_EQ(CutColumnsPerRow({}, 4, 2), (std::vector<int>{4, 4}));

    EXPECT_FALSE(LoadImageSet({"wide.png", "missing.png"}, mode, mask, ConversionLimits(), 8, 8, 0,
                              0, layout, failed));
    // The index counts from 0 in the list of names. One missing image fails the whole set,
    // although the first one can be loaded.
    EXPECT_EQ(failed, 1);
}

// This goes the whole way from picked files to written ones: the form suggests names, the run
// writes one tileset, one palette and a map for each image.
TEST(ImageSet, TheTilemapFormTakesSeveralImages) {
    ScratchFolder dir;
    dir.Enter();
    WritePng(dir / "one.png", 32, 8, Numbered(1));
    WritePng(dir / "two.png", 24, 8, Numbered(3));  // tiles 3 and 4 are one.png's too
    ImageForm form = NewImageForm();
    SetFormSource(form, FormSourceOfFiles({"one.png", "two.png"}), true);
    // The shared files take their suggested names from the first image. The map name stays empty
    // and its field is off, because each image names its own map.
    EXPECT_EQ(form.source, "one.png,two.png");
    EXPECT_EQ(form.targetFile, "one.til.c");
    EXPECT_EQ(form.paletteFile, "one.pal.c");
    EXPECT_EQ(form.mapFile, "");
    EXPECT_EQ(form.cName, "one");
    EXPECT_FALSE(ImageFormState(form).mapDestination);
    EXPECT_TRUE(ImageFormState(form).mapOptions);
    // A name that belongs to neither image shows which outputs follow the form and which follow
    // the images.
    form.targetFile = "world.til.c";
    form.paletteFile = "world.pal.c";
    form.cName = "world";
    ASSERT_TRUE(RunTilemapForm(form));
    EXPECT_TRUE(TestHost().boxes.empty());
    ASSERT_EQ(Project.count(), 4);
    const char* files[] = {"world.til.c", "world.pal.c", "one.map.c", "two.map.c"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Project[i].file, files[i]);
        EXPECT_EQ(Project[i].base, "one.png,two.png");
    }
    // The images hold tiles 1 to 4 and 3 to 5, which makes 5 once the shared ones are merged; the
    // empty row between them adds none.
    EXPECT_EQ(ReadTiles("world.til.c").tiles8, 5);
    EXPECT_EQ(ReadMap("two.map.c").width, 3);
    // Each map keeps the C name its image gives.
    EXPECT_NE(FileText(dir / "two.map.c").find("two_map"), std::string::npos);
    EXPECT_NE(FileText(dir / "world.til.c").find("world_tiles"), std::string::npos);

    // An image named twice is refused before anything is written.
    ClearProject();
    SetFormSource(form, "one.png,one.png", true);
    EXPECT_FALSE(RunTilemapForm(form));
    // No box was shown by the first run, so this refusal must be the whole list.
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{
                  "Oops...: Unable to convert: one.png is named twice among the images."});
    EXPECT_EQ(Project.count(), 0);
}
