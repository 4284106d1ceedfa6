// The export and import of TMX maps through the engine: a converted map with two palette banks
// and mirrored tiles goes out and comes back to the same entries; the editor's planes go out
// with their visibility, parallax and objects; maps made in the editor come in matched against
// an existing tileset, and their object layers become lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "formats/models.h"
#include "interchange/tmx_commands.h"
#include "interchange/tmx_import.h"
#include "interchange/tmx_project_tileset.h"
#include "interchange/tmx_reader.h"
#include "interchange/tmx_tile_images.h"
#include "interchange/tmx_tile_pairs.h"
#include "interchange/tmx_writer.h"
#include "script/script_runner.h"
#include "support/make_element.h"
#include "support/object_lists.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
const uint32_t kMask = Rgb(255, 0, 254);

// An asymmetric pattern a row of tiles, each tile mirrored one of four ways; each half row in
// colours of its own, more than one bank holds, so that a conversion to two banks gives the
// tiles different banks.
uint32_t BankedMirrored(int x, int y) {
    // As tx * 3 drops out of the remainder, the pattern depends on the row alone, while flip runs
    // through 0 to 3 along it. Bit 0 of flip mirrors x and bit 1 mirrors y: tile 1 of the top row
    // has flip 1, so its pixel 0 is taken from column 7.
    const int tx = x / 8, ty = y / 8, pattern = (tx * 3 + ty) % 3, flip = (tx + ty * 2) % 4;
    const int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
    // The extra 3 above the diagonal keeps the pattern from looking the same when mirrored. For
    // pattern 0, the point (1, 0) gives 1 + 0 + 3 = 4, while (0, 1) gives 2.
    const int shade = (cx * (pattern + 1) + cy * (pattern + 2) + (cx > cy ? 3 : 0)) % 6;
    if (shade == 0) {
        return kMask;
    }
    // Five shades besides the mask in each of four half rows make 20 colours, more than one bank
    // of 16 can hold.
    return tx < 4 ? Rgb(shade * 40, 200, 96 + ty * 64)
                  : Rgb(255 - shade * 35, shade * 20 + ty * 90, 16 + shade * 8);
}

// Takes the files a map refers to, such as its TSX, from the disk through the callback. A failure
// is recorded and an empty map returned, since a function with a result cannot use the ASSERT
// macros; callers check the sizes before they index.
TmxMap ReadMapFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<TmxMap> map = ReadTmx(
        FileText(file), FolderOfPath(file.string()),
        [](const std::string& path) -> std::optional<std::string> { return FileText(path); },
        error);
    EXPECT_TRUE(map) << error;
    return map.value_or(TmxMap{});
}

// The picture a map shows, drawn from its project tileset: 0 where it is transparent.
std::vector<uint32_t> ShownMap(const std::string& tilesetFile, const WrittenMap& map,
                               int mapType = MAP_TYPE_16) {
    std::optional<ProjectTileset> tileset = LoadProjectTileset(tilesetFile);
    EXPECT_TRUE(tileset);
    if (!tileset) {
        return {};
    }
    const int32_t tw = tileset->tileWidth, th = tileset->tileHeight;
    // Starts out all zero, which is also what an unresolved cell leaves in the picture drawn by
    // ShownTmx.
    std::vector<uint32_t> picture(size_t(map.width * tw) * size_t(map.height * th));
    for (int cy = 0; cy < map.height; ++cy) {
        for (int cx = 0; cx < map.width; ++cx) {
            const uint32_t entry = map.entries[size_t(cy * map.width + cx)];
            // The entry is taken apart by the layout of the map type into tile, bank and mirror
            // bits, and the tile is drawn with that bank's colours, so two maps with different
            // entries can still give equal pictures.
            const SplitEntry split = SplitMapEntry(entry, LayoutOfMapType(mapType));
            const std::vector<uint32_t> tile =
                TilePicture(*tileset, split.pair.tile & LayoutOfMapType(mapType).valueMask,
                            int(split.pair.bank), split.mirrorX, split.mirrorY);
            for (int y = 0; y < th; ++y) {
                for (int x = 0; x < tw; ++x) {
                    // The picture is map.width * tw pixels wide. In a map of 8 cells of 8 pixels,
                    // pixel (3, 2) of the cell (1, 0) is at 2 * 64 + 8 + 3 = 139. ShownTmx uses
                    // the same order and the same ConsoleColour step, so the two pictures can be
                    // compared directly.
                    picture[size_t((cy * th + y) * map.width * tw + cx * tw + x)] =
                        ConsoleColour(tile[size_t(y * tw + x)]);
                }
            }
        }
    }
    return picture;
}

// The picture a TMX map shows, drawn from its tileset images as the map editor draws it.
std::vector<uint32_t> ShownTmx(const TmxMap& map) {
    std::vector<uint32_t> picture(size_t(map.width * map.tileWidth) *
                                  size_t(map.height * map.tileHeight));
    const int32_t tw = map.tileWidth, th = map.tileHeight;
    for (int cy = 0; cy < map.height; ++cy) {
        for (int cx = 0; cx < map.width; ++cx) {
            // Draws the first tile layer only. The gid still carries its flip flags here; they are
            // needed again when the tile is cut out.
            const uint32_t gid = map.tileLayers[0].gids[size_t(cy * map.width + cx)];
            std::optional<TmxTileRef> ref = ResolveGid(map, gid);
            // An empty cell, gid 0, refers to no tile and stays transparent.
            if (!ref) {
                continue;
            }
            const TmxTileset& tileset = map.tilesets[size_t(ref->tileset)];
            std::string error;
            std::optional<DecodedImage> image = LoadTilesetImage(tileset, error);
            EXPECT_TRUE(image) << error;
            const std::vector<uint32_t> tile =
                CutTilesetTile(tileset, image.value(), ref->id, gid & kGidFlipHorizontal,
                               gid & kGidFlipVertical)
                    .value();
            for (int y = 0; y < th; ++y) {
                for (int x = 0; x < tw; ++x) {
                    picture[size_t((cy * th + y) * map.width * tw + cx * tw + x)] =
                        ConsoleColour(tile[size_t(y * tw + x)]);
                }
            }
        }
    }
    return picture;
}

// Gives each test a folder of its own with a converted picture in it. SetUp makes that folder the
// current one, draws pic.png, converts it to a tileset and map named pic, and keeps the map as
// first written in original, so that tests can compare what an import or a refused command left
// behind.
class TmxExchange : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        // 64 by 16 pixels are 8 by 2 tiles: both halves of both rows, so the 20 colours and the
        // four mirrorings are all in the picture.
        WritePng(folder / "pic.png", 64, 16, BankedMirrored);
        // 32 colours in 16-colour tiles give two banks, and +flip lets mirrored tiles share one
        // stored tile. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(RunConversionCommand("tset src=pic +16c col=32 +flip"));
        original = ReadMap("pic.map.c");
        ASSERT_TRUE(original.loaded);
    }

    ScratchFolder folder;
    WrittenMap original;
};
}  // namespace

TEST_F(TmxExchange, EachTsxTileIsOneTileAndBankAndTheMirrorBitsAreFlipFlags) {
    // The export does not create the folder it writes to; the same call succeeds once the folder
    // exists.
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "out/level.tmx") == false);  // no such folder
    std::filesystem::create_directory(folder / "out");
    // Drops whatever the refused export reported, so that the boxes shown on a later failure
    // belong to the second call.
    TestHost().boxes.clear();
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "out/level.tmx")) << TestHost().BoxLines().size();
    const TmxMap map = ReadMapFile(folder / "out/level.tmx");
    ASSERT_EQ(map.tilesets.size(), 1u);
    ASSERT_EQ(map.tileLayers.size(), 1u);
    const TmxTileset& tsx = map.tilesets[0];
    EXPECT_EQ(tsx.source, "level.tsx");
    EXPECT_TRUE(tsx.imagePath.ends_with("/out/level.tiles.png")) << tsx.imagePath;
    EXPECT_EQ(FindProperty(tsx.properties, "tileset")->value, "pic");
    const MapEntryLayout& layout = LayoutOfMapType(MAP_TYPE_16);
    std::set<uint32_t> banks, flips;
    for (size_t cell = 0; cell < original.entries.size(); ++cell) {
        const uint32_t gid = map.tileLayers[0].gids[cell];
        const SplitEntry split = SplitMapEntry(original.entries[cell], layout);
        // Checked before the reference is used below, as a cell without a tile would give nothing
        // to dereference.
        ASSERT_TRUE(ResolveGid(map, gid));
        const TmxProperties* properties = tsx.TileProperties(ResolveGid(map, gid)->id);
        ASSERT_NE(properties, nullptr) << cell;
        EXPECT_EQ(FindProperty(*properties, "tile")->value, std::to_string(split.pair.tile));
        EXPECT_EQ(FindProperty(*properties, "bank")->value, std::to_string(split.pair.bank));
        // Mirroring is carried by the cell's gid alone, while tile number and bank are properties
        // of the TSX tile. That is why one TSX tile serves each mirrored use of the pair.
        EXPECT_EQ((gid & kGidFlipHorizontal) != 0, split.mirrorX) << cell;
        EXPECT_EQ((gid & kGidFlipVertical) != 0, split.mirrorY) << cell;
        banks.insert(split.pair.bank);
        flips.insert(gid & kGidFlagBits);
    }
    // The picture has what this test is about: two banks and all four mirrorings.
    EXPECT_EQ(banks.size(), 2u);
    // None, horizontal, vertical and both are the four combinations. Without these two checks a
    // picture with one bank and no mirroring would pass the loop and prove little.
    EXPECT_EQ(flips.size(), 4u);
    // The tileset image shows each pair as the console does.
    std::string error;
    std::optional<DecodedImage> image = LoadTilesetImage(tsx, error);
    ASSERT_TRUE(image) << error;
    std::optional<ProjectTileset> tileset = LoadProjectTileset("pic.til.c");
    ASSERT_TRUE(tileset);
    // Each image tile is compared unmirrored with the picture drawn from the project's tileset for
    // the same number and bank.
    for (const TmxTile& tile : tsx.tiles) {
        const uint32_t number = std::stoul(FindProperty(tile.properties, "tile")->value);
        const int bank = std::stoi(FindProperty(tile.properties, "bank")->value);
        EXPECT_EQ(CutTilesetTile(tsx, *image, tile.id, false, false),
                  TilePicture(*tileset, number, bank, false, false))
            << tile.id;
    }
}

TEST_F(TmxExchange, AnExportedMapImportsBackToTheSameEntriesEvenWhereEqualTilesWereKeptApart) {
    // Identical tiles kept apart (-opt): only the tile numbers tell them apart.
    ASSERT_TRUE(RunConversionCommand("tset src=pic +16c col=32 -opt"));
    // The second conversion replaced pic.map.c, so the comparison is with this map and not with
    // the original of the fixture.
    const WrittenMap kept = ReadMap("pic.map.c");
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "pic.tmx"));
    // The map is changed after the export, so that the import has to write it back.
    std::vector<uint32_t> zeros(kept.entries.size(), 0);
    const Element map = Project[FindElement(TYPE_MAP, "pic")];
    const Element tileset = Project[FindElement(TYPE_TILESET, "pic")];
    ASSERT_TRUE(
        CurrentPlatform().saveMap(kept.format, map, &tileset, zeros, kept.width, kept.height));
    // Makes sure the map file really changed; if it still held the old entries, an import that
    // wrote nothing would pass.
    ASSERT_NE(ReadMap("pic.map.c").entries, kept.entries);
    const int elements = Project.count();
    ASSERT_TRUE(ImportTmx("pic.tmx", "")) << TestHost().BoxLines().size();
    const WrittenMap imported = ReadMap("pic.map.c");
    EXPECT_EQ(imported.entries, kept.entries);
    EXPECT_EQ(imported.width, kept.width);
    EXPECT_EQ(Project.count(), elements);  // the same map, replaced in its own file
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(TmxExchange, AMapMadeInTheEditorIsMatchedAgainstAnExistingTileset) {
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "pic.tmx"));
    // A TSX as the map editor would have it: the same image, without this program's numbers.
    std::string tsx = FileText(folder / "pic.tsx");
    std::string bare;
    // Copies the text but leaves out each element from "<tile id" to "</tile>", whose length is
    // the 7 added. The search text includes " id", so the opening "<tileset" is not taken for a
    // tile. When no tile is left, the rest is copied and the loop ends.
    for (size_t at = 0; at < tsx.size();) {
        const size_t start = tsx.find("<tile id", at);
        if (start == std::string::npos) {
            bare += tsx.substr(at);
            break;
        }
        bare += tsx.substr(at, start - at);
        at = tsx.find("</tile>", start) + 7;
    }
    folder.Write("editor.tsx", bare);
    std::string tmx = FileText(folder / "pic.tmx");
    tmx.replace(tmx.find("pic.tsx"), 7, "editor.tsx");
    folder.Write("editor.tmx", tmx);
    // One tile drawn mirrored in the image, and the cells using it flipped back: it matches
    // the project's tile mirrored, and the map shows the same.
    TmxMap drawn = ReadMapFile(folder / "editor.tmx");
    std::string error;
    DecodedImage sheet = LoadTilesetImage(drawn.tilesets[0], error).value();
    int32_t mirrored = -1;
    for (uint32_t gid : drawn.tileLayers[0].gids) {
        const int32_t id = ResolveGid(drawn, gid)->id;
        // Looks for a tile that differs from its own mirror image; mirroring a symmetric one would
        // change nothing in the image and test nothing.
        if (CutTilesetTile(drawn.tilesets[0], sheet, id, true, false) !=
            CutTilesetTile(drawn.tilesets[0], sheet, id, false, false)) {
            mirrored = id;
            break;
        }
    }
    ASSERT_GE(mirrored, 0);
    // The copy is needed because the loop overwrites the tile as it goes: column 0 receives column
    // 7, and column 7 would then read the new column 0 instead of the old one.
    const DecodedImage before = sheet;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The sheet has 16 tiles a row. A tile 18, for example, would start at x = 18 % 16 * 8
            // = 16 and y = 18 / 16 * 8 = 8.
            const int left = mirrored % 16 * 8, top = mirrored / 16 * 8;
            sheet.pixels[size_t((top + y) * sheet.width + left + x)] =
                before.At(left + 7 - x, top + y);
        }
    }
    WritePng(folder / "pic.tiles.png", sheet.width, sheet.height,
             [&](int x, int y) { return sheet.At(x, y); });
    for (uint32_t& gid : drawn.tileLayers[0].gids) {
        if (ResolveGid(drawn, gid)->id == mirrored) {
            // Toggles the flag instead of setting it: a cell that already mirrored the tile now
            // shows it plain, so each cell looks as it did before the image changed.
            gid ^= kGidFlipHorizontal;
        }
    }
    folder.Write("editor.tmx", WriteTmxText(drawn));
    ASSERT_TRUE(ImportTmx("editor.tmx", "util=pic")) << TestHost().BoxLines().size();
    const WrittenMap matched = ReadMap("editor.map.c");
    ASSERT_TRUE(matched.loaded);
    // Compares what the maps show and not their entries, so the check does not depend on which
    // mirroring the match settled on.
    EXPECT_EQ(ShownMap("pic.til.c", matched), ShownMap("pic.til.c", original));

    // A tile drawn anew in the image matches none: it is named, and nothing is written.
    TmxTileset edited = ReadTsx(bare, "", error).value();
    std::optional<DecodedImage> image = LoadTilesetImage(edited, error);
    ASSERT_TRUE(image);
    const TmxMap exported = ReadMapFile(folder / "editor.tmx");
    const int32_t id = ResolveGid(exported, exported.tileLayers[0].gids[0])->id;
    // Changes the pixel (1, 0) of the tile used by the first cell to a colour the drawn pattern
    // does not contain, so neither the tile nor a mirrored form of it is in the project's tileset.
    image->pixels[size_t((id / 16) * 8 * image->width + (id % 16) * 8 + 1)] = Rgb(1, 2, 250);
    WritePng(folder / "pic.tiles.png", image->width, image->height,
             [&](int x, int y) { return image->At(x, y); });
    // The import above wrote this file. It has to go first, or the last check could not tell
    // whether the refused import wrote one.
    std::filesystem::remove(folder / "editor.map.c");
    TestHost().boxes.clear();
    EXPECT_FALSE(ImportTmx("editor.tmx", "util=pic"));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("no tile of the tileset pic: the tile " +
                                            std::to_string(id) + " of the tileset \"pic\""),
              std::string::npos)
        << TestHost().boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder / "editor.map.c"));
}

TEST_F(TmxExchange, TheEditorsPlanesGoOutWithTheirVisibilityParallaxAndObjects) {
    AddCurrentModel("enemy", {{PARAM_INTEGER, 4, "speed", "3"}, {PARAM_RAW, 8, "name", "bob"}});
    ObjectList list;
    list.Reset(Models.models[size_t(Models.current)].recordSize, 4);
    list.modelName = "enemy";
    ElementFormat listFormat = CurrentElementFormat();
    listFormat.tileWidth = listFormat.tileHeight = 8;
    ASSERT_TRUE(AddListObject(list, 5, 6, 2));
    ASSERT_TRUE(AddListObject(list, 40, 8, 1));
    // The model's own fields start at byte 12 of a record: the 4-byte speed at 12, then the 8-byte
    // name at 16. Only the second object is changed, so the first one shows the model's defaults,
    // 3 and "bob", in the export.
    SetRecordInt(list.Record(1), 12, -7);
    SetRecordText(list.Record(1), 16, 8, "ann");
    const Element enemies = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    const Element tileset = Project[FindElement(TYPE_TILESET, "pic")];
    // The list is written to its file and added to the project before the editor opens it, and as
    // the last element added it has the index Project.count() - 1.
    ASSERT_TRUE(SaveObjectList(listFormat, enemies, &tileset, list));
    AppendElement(enemies);
    ASSERT_TRUE(OpenEditor(FindElement(TYPE_MAP, "pic")));
    ASSERT_EQ(OpenListPlane(Project.count() - 1), OPEN_DONE);
    MapEditor& editor = CurrentEditor();
    editor.visibleFlag[0] = 0;
    editor.planes[0].scrollRateX = 0.5;
    // The first two cells are mirrored differently and so have different entries to begin with.
    // Equal gids in the exported file therefore show that the export takes the cells from the open
    // editor and not from the saved map.
    editor.planes[0].cells[0] = editor.planes[0].cells[1];  // an edit not saved yet
    // Queues the answer to the save dialog that the export is about to ask for.
    TestHost().saveDialogAnswers.push_back((folder / "planes.tmx").string());
    ASSERT_TRUE(ExportEditorPlanesWithDialog());
    const TmxMap map = ReadMapFile(folder / "planes.tmx");
    ASSERT_EQ(map.tileLayers.size(), 1u);
    EXPECT_EQ(map.tileLayers[0].name, "pic");
    EXPECT_FALSE(map.tileLayers[0].visible);
    EXPECT_DOUBLE_EQ(map.tileLayers[0].parallaxX, 0.5);
    // Only the horizontal rate was changed, so the vertical one goes out as 1.
    EXPECT_DOUBLE_EQ(map.tileLayers[0].parallaxY, 1.0);
    EXPECT_EQ(map.tileLayers[0].gids[0], map.tileLayers[0].gids[1]);
    ASSERT_EQ(map.objectLayers.size(), 1u);
    const TmxObjectLayer& objects = map.objectLayers[0];
    EXPECT_EQ(objects.name, "enemies");
    EXPECT_EQ(FindProperty(objects.properties, "model")->value, "enemy");
    ASSERT_EQ(objects.objects.size(), 2u);
    EXPECT_EQ(objects.objects[1].x, 40);
    EXPECT_EQ(objects.objects[1].y, 8);
    EXPECT_EQ(objects.objects[1].type, "1");
    // The numbers and texts of the record go out as properties in the order of the model's fields,
    // with the type each needs to be read back.
    EXPECT_EQ(objects.objects[1].properties,
              (TmxProperties{{"speed", "int", "-7"}, {"name", "string", "ann"}}));
    EXPECT_EQ(objects.objects[0].properties,
              (TmxProperties{{"speed", "int", "3"}, {"name", "string", "bob"}}));
    // The editor is closed first, so the import works from the files and the project alone.
    ReleaseEditor();

    // Back in: the object layer becomes a list of the same records.
    ASSERT_TRUE(ImportTmx("planes.tmx", "")) << TestHost().BoxLines().size();
    // One tile layer and one object layer: the map and the list both take the file's name.
    const int imported = FindElement(TYPE_LIST, "planes");
    ASSERT_GE(imported, 0);
    EXPECT_GE(FindElement(TYPE_MAP, "planes"), 0);
    std::optional<ObjectList> back = ReadListFile(Project[imported]);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->count, 2);
    EXPECT_EQ(back->modelName, "enemy");
    // The list writer orders the objects by position: they are compared as sets of records.
    std::set<std::string> written, read;
    for (int i = 0; i < 2; ++i) {
        // The length is given because a record is raw bytes that may contain zeros, and the whole
        // record has to be compared. The two records differ, so the set keeps both.
        written.emplace(reinterpret_cast<const char*>(list.Record(i)), size_t(list.recordSize));
        read.emplace(reinterpret_cast<const char*>(back->Record(i)), size_t(back->recordSize));
    }
    EXPECT_EQ(read, written);
}

TEST_F(TmxExchange, AnObjectLayerThatNoModelFitsNamesThePropertyAndNothingIsWritten) {
    AddCurrentModel("enemy", {{PARAM_INTEGER, 4, "speed", "3"}});
    // Object 1 fits the model and object 4 does not, both in one layer. The message must name the
    // object by its id, and the one that fits must not lead to a list of its own.
    const std::string tmx =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" "
        "tileheight=\"8\">\n"
        " <objectgroup name=\"foes\">\n"
        "  <object id=\"1\" x=\"8\" y=\"8\"><properties>"
        "<property name=\"speed\" type=\"int\" value=\"2\"/></properties></object>\n"
        "  <object id=\"4\" x=\"8\" y=\"8\"><properties>"
        "<property name=\"health\" type=\"int\" value=\"9\"/></properties></object>\n"
        " </objectgroup>\n"
        "</map>";
    folder.Write("foes.tmx", tmx);
    EXPECT_FALSE(ImportTmx("foes.tmx", "util=pic"));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("no model has the property \"health\" (object 4)"),
              std::string::npos)
        << TestHost().boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder / "foes.lst.c"));
    // A negative index means that the project has no such element, so the refused import added
    // none.
    EXPECT_LT(FindElement(TYPE_LIST, "foes"), 0);
}

TEST_F(TmxExchange, ACellThatTurnsItsTileIsNamedAndNothingIsWritten) {
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "pic.tmx"));
    std::string tmx = FileText(folder / "pic.tmx");
    // Goes to the second number of the layer's data: past the opening tag, to the first comma and
    // one further. That number is the cell at x = 1, y = 0, the position the message is expected
    // to give.
    const size_t data = tmx.find("<data encoding=\"csv\">") + 22;
    const size_t second = tmx.find(',', data) + 1;
    // 0x20000000 is the TMX flag for a diagonal flip, here on gid 1. A console map entry has bits
    // for the two mirrorings but none for this, so the cell cannot be converted.
    tmx.replace(second, tmx.find(',', second) - second, std::to_string(0x20000001u));
    folder.Write("turned.tmx", tmx);
    EXPECT_FALSE(ImportTmx("turned.tmx", ""));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("the cell (1, 0) of the layer \"pic\" turns its tile"),
              std::string::npos)
        << TestHost().boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(folder / "turned.map.c"));
}

TEST_F(TmxExchange, AnExportNeverReplacesAFileOfTheProject) {
    // The tileset image an export of "pic" to pic.tmx writes would be that source image.
    Element source = MakeElement(TYPE_BITMAP, "title", "title.bmp.c", "art.tiles.png");
    AppendElement(source);
    folder.Write("art.tiles.png", "picture");
    // The image is named after the TMX file: level.tmx gave level.tiles.png earlier, so art.tmx
    // would give art.tiles.png, which the bitmap title uses as its source.
    EXPECT_FALSE(ExportElementsAsTmx({"pic"}, "art.tmx"));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("art.tiles.png is the source of the bitmap title"),
              std::string::npos)
        << TestHost().boxes[0].text;
    // The old content is still there and no TMX appears either, so the conflict is found before
    // the first file is written.
    EXPECT_EQ(folder.Read("art.tiles.png"), "picture");
    EXPECT_FALSE(std::filesystem::exists(folder / "art.tmx"));
}

TEST_F(TmxExchange, TheStatementsInEitherLanguage) {
    // Both spellings of the statement are run, once with the element's name in quotes and once
    // without.
    RunScript(nullptr, std::nullopt,
              "tmx.exporter \"pic\", \"fr.tmx\"; tmx.export pic, \"en.tmx\"");
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines().front();
    EXPECT_EQ(FileText(folder / "fr.tiles.png"), FileText(folder / "en.tiles.png"));
    // mapmode= alone converts nothing: the tiles stay the project's.
    RunScript(nullptr, std::nullopt, "tmx.importer \"fr.tmx\"; tmx.import \"en.tmx\", mapmode=16");
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines().front();
    EXPECT_EQ(ReadMap("fr.map.c").entries, original.entries);
    EXPECT_EQ(ReadMap("en.map.c").entries, original.entries);
    // Without the file in quotes the statement says how it is written.
    RunScript(nullptr, std::nullopt, "tmx.export pic, en.tmx");
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("tmx.export NAME, \"FILE.tmx\""), std::string::npos);
}

TEST_F(TmxExchange, OptionsTheImportCannotHonourWriteNothing) {
    ASSERT_TRUE(ExportElementsAsTmx({"pic"}, "pic.tmx"));
    // Each option text is refused for a reason of its own: one the import sets itself, one that
    // does not go with util=, a tileset the project lacks, a map layout that does not exist, or a
    // colour count the conversion rejects.
    struct Case {
        const char* options;
        const char* why;  // in the box, or "" when the conversion's own refusal is silent
    } cases[] = {
        {"src=other", "src=other is the import's to set"},
        {"+16c tdim=16x16", "tdim=16x16 is the import's to set"},
        {"util=pic +16c", "+16c does not apply"},
        {"util=nothing", "the project has no tileset nothing"},
        {"mapmode=12", "mapmode=12 is not a map layout"},
        {"+16c col=999", ""},
    };
    const int elements = Project.count();
    for (const Case& c : cases) {
        // Emptied for each case, so that the first box belongs to the options being tried.
        TestHost().boxes.clear();
        EXPECT_FALSE(ImportTmx("pic.tmx", c.options)) << c.options;
        if (*c.why) {
            ASSERT_FALSE(TestHost().boxes.empty()) << c.options;
            EXPECT_NE(TestHost().boxes[0].text.find(c.why), std::string::npos)
                << TestHost().boxes[0].text;
        }
        EXPECT_EQ(Project.count(), elements) << c.options;
        // An import that converts tiles gathers them in a NAME.sheet.png; a refused one must not
        // leave it behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "pic.sheet.png")) << c.options;
    }
    // The imported map would have gone into this very file, so its unchanged entries show that
    // none of the cases reached the writing.
    EXPECT_EQ(ReadMap("pic.map.c").entries, original.entries);
}

TEST_F(TmxExchange, TilesOfSeveralTilesetsAreConvertedIntoOneTileset) {
    // An embedded tileset of two tiles and a TSX of three after a margin and with spacing, in
    // few enough colours that the conversion keeps them all.
    WritePng(folder / "a.png", 16, 8, [](int x, int y) {
        return (x + y) % 3 == 0 ? 0 : Rgb(x % 4 * 60, 240 - y % 4 * 40, 60);
    });
    // The width is two margins of 1, three tiles of 8 and two gaps of 1, 28 in all. Tiles start at
    // x = 1, 10 and 19, and the gap columns, where (x - 1) % 9 is 8, are white, so a tile cut at
    // the wrong place would bring white into the picture.
    WritePng(folder / "b.png", 2 + 3 * 8 + 2 * 1, 10, [](int x, int y) {
        return x < 1 || y < 1 || (x - 1) % 9 == 8 ? Rgb(255, 255, 255)
                                                  : Rgb(200, x % 3 * 80, y % 3 * 80 + x / 9);
    });
    folder.Write("b.tsx",
                 "<tileset name=\"b\" tilewidth=\"8\" tileheight=\"8\" margin=\"1\" "
                 "spacing=\"1\" tilecount=\"3\" columns=\"3\"><image source=\"b.png\" "
                 "width=\"28\" height=\"10\"/></tileset>");
    // Tileset b starts at gid 10, leaving 3 to 9 unused, so its tiles are 10 to 12. 3221225484 is
    // 0xC000000C, tile 12 flipped both ways, and 2147483650 is 0x80000002, tile 2 flipped
    // horizontally.
    folder.Write("multi.tmx",
                 "<map orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"8\" "
                 "tileheight=\"8\">\n <tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" "
                 "tileheight=\"8\" tilecount=\"2\" columns=\"2\"><image source=\"a.png\" "
                 "width=\"16\" height=\"8\"/></tileset>\n <tileset firstgid=\"10\" "
                 "source=\"b.tsx\"/>\n <layer name=\"l\" width=\"4\" height=\"2\"><data "
                 "encoding=\"csv\">1,2,10,11,\n0,3221225484,2147483650,12</data></layer>\n</map>");
    ASSERT_TRUE(ImportTmx("multi.tmx", "")) << TestHost().BoxLines().size();
    const WrittenMap map = ReadMap("multi.map.c");
    ASSERT_TRUE(map.loaded);
    EXPECT_EQ(map.entries[4], 0u);  // gid 0, the empty tile
    // The tile numbers after the conversion are not known beforehand, so the test compares the
    // picture drawn from the new tileset with the one drawn from the two source images.
    EXPECT_EQ(ShownMap("multi.til.c", map), ShownTmx(ReadMapFile(folder / "multi.tmx")));
    // The tiles' picture is kept as the tileset's source; the converted map of it is not.
    EXPECT_EQ(Project[FindElement(TYPE_TILESET, "multi")].base, "multi.sheet.png");
    EXPECT_LT(FindElement(TYPE_MAP, "multi_sheet"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "multi_sheet.map.c"));
}

TEST_F(TmxExchange, LargerTilesGoOutAndComeBackWithTheirSize) {
    ASSERT_TRUE(RunConversionCommand("tset src=pic dst=big +16c col=32 tdim=16x16"));
    const WrittenMap big = ReadMap("big.map.c");
    // Puts the settings back to 8, so that the 16 found in the export can only come from the map
    // itself.
    Settings.convert.tilex = Settings.convert.tiley = 8;
    ASSERT_TRUE(ExportElementsAsTmx({"big"}, "big.tmx"));
    const TmxMap map = ReadMapFile(folder / "big.tmx");
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tilesets[0].tileWidth, 16);
    // With the file gone, the entries and the tile size read below must have been written by the
    // import.
    std::filesystem::remove(folder / "big.map.c");
    ASSERT_TRUE(ImportTmx("big.tmx", "")) << TestHost().BoxLines().size();
    const WrittenMap imported = ReadMap("big.map.c");
    // The size comes back in the map's own format, while the shared setting, checked last, still
    // says 8.
    EXPECT_EQ(imported.entries, big.entries);
    EXPECT_EQ(imported.format.tileWidth, 16);
    EXPECT_EQ(imported.format.tileHeight, 16);
    EXPECT_EQ(Settings.convert.tilex, 8);  // the person's setting is left as it was
}
