// Maps that the console cannot show are refused before anything is written: a 16-bit text map
// entry names tiles 0 to 1023, an 8-bit rotation map entry 0 to 255. The real program converts
// pictures of more distinct tiles than that; the refusal says how many tiles the map needs and
// the ways out, and leaves the folder and the project byte for byte as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace {
// `columns` x `rows` tiles of 8x8, each spelling its own number: no two alike, none mirrored.
PixelFunction DistinctTiles(int columns) {
    return [columns](int x, int y) {
        return NumberedTilePixel((y / 8) * columns + x / 8 + 1, x % 8, y % 8, 8);
    };
}

class MapTileLimit : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        // An earlier set of files from a small picture, then the picture grows.
        WritePng(folder / "many.png", 16, 8, DistinctTiles(2));
        ProgramResult first = Run("-tset src=many");
        ASSERT_EQ(first.status, 0) << first.err;
        WritePng(folder / "many.png", 8 * 40, 8 * 26, DistinctTiles(40));  // 1040 tiles
    }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};

bool Says(const ProgramResult& result, const std::string& text) {
    return result.err.find(text) != std::string::npos;
}
}  // namespace

TEST_F(MapTileLimit, TextAndRotationMapsPastTheirTilesAreRefusedBeforeWriting) {
    struct Case {
        std::string command, needs, holds;
    } cases[] = {
        {"-tset src=many", "the map needs 1040 tiles",
         "a 16-bit text map entry holds tile numbers 0 to 1023 (1024 tiles)"},
        {"-tset src=many +16c", "the map needs 1040 tiles",
         "a 16-bit text map entry holds tile numbers 0 to 1023 (1024 tiles)"},
        {"-tset src=many mapmode=8", "the map needs 1040 tiles",
         "an 8-bit rotation map entry holds tile numbers 0 to 255 (256 tiles)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto before = Snapshot(folder.path());
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.starts_with("Error: Unable to convert: " + c.needs)) << result.err;
        EXPECT_TRUE(Says(result, c.holds)) << result.err;
        for (const char* way : {"fewer colours (col=)", "larger tiles (tdim=16x16)",
                                "mapmode=32 for a program that streams its tiles"}) {
            EXPECT_TRUE(Says(result, way)) << result.err;
        }
        // Mirror bits are only in text map entries.
        EXPECT_EQ(Says(result, "+flip"), c.command.find("mapmode=8") == std::string::npos);
        // The earlier set, the project and its elements are as they were, and no new file.
        EXPECT_EQ(Snapshot(folder.path()), before);
    }
}

TEST_F(MapTileLimit, NoMapThirtyTwoBitEntriesAndLargerTilesStillConvert) {
    ProgramResult noMap = Run("-tset src=many dst=nomap pal=nomap -gmap");
    ASSERT_EQ(noMap.status, 0) << noMap.err;
    EXPECT_EQ(noMap.err, "");
    EXPECT_EQ(ReadTiles("nomap.til.c").tiles8, 1040);
    EXPECT_FALSE(std::filesystem::exists(folder / "nomap.map.c"));

    ProgramResult wide = Run("-tset src=many dst=wide pal=wide map=wide mapmode=32");
    ASSERT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.err, "");
    WrittenMap map = ReadMap("wide.map.c");
    ASSERT_EQ(map.entries.size(), 1040u);
    for (uint32_t cell = 0; cell < 1040; ++cell) {
        ASSERT_EQ(map.entries[cell], cell);
    }

    // 16x16 tiles: 20 x 13 of them.
    ProgramResult large = Run("-tset src=many dst=large pal=large map=large tdim=16x16");
    ASSERT_EQ(large.status, 0) << large.err;
    EXPECT_EQ(ReadMap("large.map.c").entries.size(), 260u);
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")).size(), 3u + 2 + 3 + 3);
}

TEST_F(MapTileLimit, TheLastTileEachMapHoldsStillConverts) {
    struct Case {
        std::string command;
        int columns, rows;
    } cases[] = {{"-tset src=full dst=text pal=text map=text", 32, 32},
                 {"-tset src=full dst=rotation pal=rotation map=rotation mapmode=8", 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WritePng(folder / "full.png", 8 * c.columns, 8 * c.rows, DistinctTiles(c.columns));
        ProgramResult result = Run(c.command);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string base = c.command.substr(c.command.find("dst=") + 4);
        WrittenMap map = ReadMap(base.substr(0, base.find(' ')) + ".map.c");
        ASSERT_EQ(map.entries.size(), size_t(c.columns) * c.rows);
        EXPECT_EQ(map.entries.back(), uint32_t(c.columns * c.rows - 1));
    }
}
