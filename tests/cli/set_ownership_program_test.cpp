// A conversion never replaces a file of another element's set unless sharing was asked for: the
// command line, with nobody to ask, refuses and writes nothing; converting a set again, as make
// does, stays silent.
#include <gtest/gtest.h>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "support/scratch_folder.h"

namespace {
// More colours than one 16-colour bank, so that a bitmap's palette differs from a tileset's.
uint32_t Gradient(int x, int y) {
    return Rgb(x * 8, y * 16, 128);
}

class SetOwnershipProgram : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        WritePng(folder / "hero.png", 32, 16, Gradient);
    }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(SetOwnershipProgram, ABitmapDoesNotReplaceATilemapsPalette) {
    ProgramResult tilemap = Run("-tset src=hero +16c col=16");
    ASSERT_EQ(tilemap.status, 0) << tilemap.err;
    const auto before = Snapshot(folder.path());

    ProgramResult bitmap = Run("-bmp src=hero col=256");
    EXPECT_EQ(bitmap.status, 1);
    EXPECT_EQ(bitmap.err,
              "Error: Unable to convert: hero.pal.c is the palette of the tileset hero; give "
              "upal=hero to share it, or pal= another name.\n");
    EXPECT_EQ(Snapshot(folder.path()), before);  // no C file, and the project as it was

    // The ways out: a palette of its own, or the tilemap's shared.
    ProgramResult own = Run("-bmp src=hero col=256 pal=hero_bitmap");
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(FileText(folder / "hero.pal.c"), before.at("hero.pal.c"));
    ProgramResult shared = Run("-bmp src=hero dst=shared col=256 upal=hero");
    ASSERT_EQ(shared.status, 0) << shared.err;
}

TEST_F(SetOwnershipProgram, ConvertingTheSameSetAgainStaysSilent) {
    // The rules a Makefile runs whenever the image changes, each run on its own.
    const char* rules[] = {"-tset src=hero +16c col=16", "-bmp src=hero col=256 pal=hero_bitmap",
                           "-tset src=hero dst=banks +16c col=64"};
    for (int round = 0; round < 2; ++round) {
        for (const char* rule : rules) {
            ProgramResult result = Run(rule);
            EXPECT_EQ(result.status, 0) << rule;
            EXPECT_EQ(result.err, "") << rule;
        }
    }
    EXPECT_EQ(ProjectElements(folder.Read("game.kpj")).size(), 8u);
}
