// A second image converted into several banks with the first image's palette: the palette keeps
// every entry where it was, so the first image still shows its own colours, and the second shows
// its own. Checked by decoding the written map, tiles and palette as the console does.
#include <gtest/gtest.h>

#include <vector>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kTile = 8;

// Colour i (0 to 2) of picture tile t, at channel values that 5 bits hold exactly.
uint32_t TileColour(int t, int i) {
    return Rgb((t * 5 + i * 11) % 32 * 8, (t * 13 + i * 7) % 32 * 8, (t * 3 + i * 17 + 1) % 32 * 8);
}

// A strip of tiles; tile k is picture tile tiles[k], three colours in diagonal stripes.
PixelFunction Strip(std::vector<int> tiles) {
    return [tiles](int x, int y) { return TileColour(tiles[x / kTile], (x + y) % 3); };
}

// Each pixel's colour as the console draws the map: the entry's tile, the entry's bank of 16.
std::vector<uint32_t> Decode(const std::string& map, const std::string& tiles,
                             const std::string& palette) {
    WrittenMap cells = ReadMap(map);
    WrittenTiles pixels = ReadTiles(tiles);
    std::vector<uint32_t> colours = ReadPalette(palette);
    std::vector<uint32_t> shown;
    for (int y = 0; y < kTile; ++y) {
        for (uint32_t entry : cells.entries) {
            for (int x = 0; x < kTile; ++x) {
                size_t tile = entry & 0x3FF, bank = entry >> 12;
                uint32_t index = pixels.values.at(tile * 64 + y * kTile + x);
                shown.push_back(index == 0 ? 0 : colours.at(bank * 16 + index));
            }
        }
    }
    return shown;
}

std::vector<uint32_t> Expected(const std::vector<int>& tiles) {
    std::vector<uint32_t> colours;
    PixelFunction pixel = Strip(tiles);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < static_cast<int>(tiles.size()) * kTile; ++x) {
            colours.push_back(Reduced(pixel(x, y)));
        }
    }
    return colours;
}

class SharedPalette : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};

const std::vector<int> kBackground = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> kSecond = {1, 5, 20, 21, 22};  // two tiles of the background, three new
}  // namespace

TEST_F(SharedPalette, SeveralBanksKeepTheExistingEntries) {
    struct Case {
        const char* first;
        const char* command;
        const char* secondTiles;  // the file the second image's map draws from
    } cases[] = {
        {"-tset src=bg +16c col=32", "-tset src=fg +16c col=64 upal=bg", "fg.til.c"},
        {"-tset src=bg +16c col=32", "-tset src=fg +16c col=64 upal=bg util=bg", "bg.til.c"},
        {"-tset src=bg +16c col=32", "-tset src=fg +16c col=64 !upal=bg", "fg.til.c"},
        {"-tset src=bg +16c col=32", "-tset src=fg +16c col=48 upal=bg", "fg.til.c"},
        // The 8-bit mode keeps them too.
        {"-tset src=bg col=256", "-tset src=fg col=256 upal=bg", "fg.til.c"},
        {"-tset src=bg col=256", "-tset src=fg col=256 upal=bg util=bg", "bg.til.c"},
    };
    for (const Case& c : cases) {
        WritePng(folder / "bg.png", 64, 8, Strip(kBackground));
        WritePng(folder / "fg.png", 40, 8, Strip(kSecond));
        ProgramResult first = Run(c.first);
        ASSERT_EQ(first.status, 0) << first.err;
        std::vector<uint32_t> paletteBefore = ReadPalette("bg.pal.c");
        std::vector<uint32_t> background = Decode("bg.map.c", "bg.til.c", "bg.pal.c");
        ASSERT_EQ(background, Expected(kBackground));

        ProgramResult second = Run(c.command);
        ASSERT_EQ(second.status, 0) << c.command << "\n" << second.err;
        EXPECT_EQ(second.err, "") << c.command;
        std::vector<uint32_t> paletteAfter = ReadPalette("bg.pal.c");
        ASSERT_GE(paletteAfter.size(), paletteBefore.size()) << c.command;
        EXPECT_TRUE(std::equal(paletteBefore.begin(), paletteBefore.end(), paletteAfter.begin()))
            << c.command;
        EXPECT_LE(paletteAfter.size(), 64u) << c.command;
        EXPECT_EQ(Decode("bg.map.c", "bg.til.c", "bg.pal.c"), background) << c.command;
        EXPECT_EQ(Decode("fg.map.c", c.secondTiles, "bg.pal.c"), Expected(kSecond)) << c.command;
        for (const auto& file : {"bg.til.c", "bg.map.c", "bg.pal.c", "fg.til.c", "fg.map.c"}) {
            std::filesystem::remove(folder / file);
        }
        std::filesystem::remove(folder / "game.kpj");
    }
}

TEST_F(SharedPalette, SharedTilesUseTheExistingBanksAsTheyAre) {
    // The background takes all four banks; a second image made of its tiles needs none more.
    WritePng(folder / "bg.png", 64, 8, Strip(kBackground));
    WritePng(folder / "fg.png", 24, 8, Strip({5, 1, 7}));
    ASSERT_EQ(Run("-tset src=bg +16c col=64").status, 0);
    std::vector<uint32_t> paletteBefore = ReadPalette("bg.pal.c");
    ProgramResult second = Run("-tset src=fg +16c col=64 upal=bg");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(ReadPalette("bg.pal.c"), paletteBefore);
    EXPECT_EQ(Decode("fg.map.c", "fg.til.c", "bg.pal.c"), Expected({5, 1, 7}));
}

TEST_F(SharedPalette, NoRoomLeftWritesNothing) {
    WritePng(folder / "bg.png", 64, 8, Strip(kBackground));
    WritePng(folder / "fg.png", 40, 8, Strip(kSecond));
    ASSERT_EQ(Run("-tset src=bg +16c col=32").status, 0);
    // col= counts the whole palette: 32 colours are the background's two banks already. The
    // message names the tiles that find no bank: shared, the three new ones, with the merges
    // into the background's colours; not shared, every tile, and no bank is left.
    const struct {
        const char* command;
        std::vector<const char*> named;
        const char* last;
    } cases[] = {
        {"-tset src=fg +16c col=32 upal=bg",
         {"fg.png 2,0: ", "fg.png 3,0: ", "fg.png 4,0: "},
         "These merges in those tiles would make them fit (closest first):\n"},
        {"-tset src=fg +16c col=32 !upal=bg util=bg",
         {"fg.png 0,0: ", "fg.png 1,0: ", "fg.png 2,0: ", "fg.png 3,0: ", "fg.png 4,0: "},
         "No bank of the palette is left for their colours.\n"},
    };
    const std::string failure =
        "Oops...: Unable to convert the bitmap because the required colors count cannot be "
        "reached.\nThese tiles fit no palette bank (image column,row in tiles):\n";
    for (const auto& c : cases) {
        auto before = Snapshot(folder.path());
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err.substr(0, failure.size()), failure) << c.command;
        for (const char* place : c.named) {
            EXPECT_NE(result.err.find(std::string("\n- ") + place), std::string::npos)
                << c.command << "\n"
                << result.err;
        }
        size_t namedTiles = 0;
        for (size_t at = result.err.find("\n- fg.png "); at != std::string::npos;
             at = result.err.find("\n- fg.png ", at + 1)) {
            ++namedTiles;
        }
        EXPECT_EQ(namedTiles, c.named.size()) << "no other tile is named\n" << result.err;
        EXPECT_NE(result.err.find(c.last), std::string::npos) << result.err;
        EXPECT_EQ(Snapshot(folder.path()), before) << c.command;
    }
}
