// C names as a Makefile user meets them, through the real program: images whose file names are
// no C identifiers (a hyphen, a leading digit, an accent) give files that compile, each derived
// name said once on standard output; a C name the user gives must be an identifier, or nothing
// is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
uint32_t Squares(int x, int y) {
    return (x / 8 + y / 8) % 2 ? Rgb(240, 40, 16) : Rgb(16, 80, 248);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class CNamesProgram : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    ScratchFolder folder;
};
}  // namespace

TEST_F(CNamesProgram, NamesThatAreNoIdentifiersAreSaidOnceAndCompile) {
    for (const char* image : {"astronaut-240x160.png", "1pic.png", "h\xC3\xA9ros.png"}) {
        WritePng(folder / image, 16, 16, Squares);
    }
    ProgramResult result = Run(
        "-tset src=astronaut-240x160 +16c col=16:-tset src=1pic col=16 +16c:-bmp src=h\xC3\xA9ros "
        "col=16");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");  // no box, not even a warning
    // One line for each name, however many files it gives.
    EXPECT_EQ(result.out,
              "C name of astronaut-240x160: astronaut_240x160\n"
              "C name of 1pic: _1pic\n"
              "C name of h\xC3\xA9ros: h_ros\n");
    struct Written {
        std::string file, declaration;
    } written[] = {
        {"astronaut-240x160.til.c", "const unsigned char astronaut_240x160_tiles["},
        {"astronaut-240x160.pal.c", "const unsigned short astronaut_240x160_palette["},
        {"astronaut-240x160.map.c", "const unsigned short astronaut_240x160_map["},
        {"1pic.til.c", "const unsigned char _1pic_tiles["},
        {"1pic.pal.c", "const unsigned short _1pic_palette["},
        {"1pic.map.c", "const unsigned short _1pic_map["},
        {"h\xC3\xA9ros.bmp.c", "const unsigned char h_ros_bitmap8["},
        {"h\xC3\xA9ros.pal.c", "const unsigned short h_ros_palette["},
    };
    std::string all;
    for (const Written& w : written) {
        EXPECT_TRUE(Contains(FileText(folder / w.file), w.declaration)) << w.file;
        all += "#include \"" + w.file + "\"\n";
    }
    folder.Write("all.c", all);
    const std::string compile = "cd " + Quoted(folder.path()) +
                                " && gcc -std=c99 -Wall -Wextra -Wno-missing-braces -Werror -c "
                                "all.c -o all.o > gcc.log 2>&1";
    EXPECT_EQ(std::system(compile.c_str()), 0) << folder.Read("gcc.log");
    // The elements keep the names of their files.
    const std::vector<std::string> elements = ProjectElements(folder.Read("game.kpj"));
    EXPECT_EQ(elements.front(), "astronaut-240x160:tileset:astronaut-240x160.til.c");
    EXPECT_EQ(elements.back(), "h\xC3\xA9ros:palette:h\xC3\xA9ros.pal.c");
}

TEST_F(CNamesProgram, AnExistingPaletteIsFoundByItsElementName) {
    WritePng(folder / "bg-1.png", 16, 16, Squares);
    WritePng(folder / "fg-1.png", 16, 16, [](int x, int y) { return Squares(y, x + 8); });
    ProgramResult result = Run("-tset src=bg-1 +16c col=16:-tset src=fg-1 +16c col=32 upal=bg-1");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Each conversion says the names of the files it writes, the shared palette's among them.
    EXPECT_EQ(result.out, "C name of bg-1: bg_1\nC name of fg-1: fg_1\nC name of bg-1: bg_1\n");
    // The shared palette keeps the name of its own element; the new files take theirs.
    EXPECT_TRUE(Contains(FileText(folder / "bg-1.pal.c"), "const unsigned short bg_1_palette["));
    EXPECT_TRUE(Contains(FileText(folder / "fg-1.til.c"), "const unsigned char fg_1_tiles["));
    EXPECT_FALSE(fs::exists(folder / "fg-1.pal.c"));
}

TEST_F(CNamesProgram, AGivenCNameThatIsNoIdentifierIsRefusedBeforeWriting) {
    WritePng(folder / "hero.png", 16, 16, Squares);
    ASSERT_EQ(Run("-tset src=hero +16c").status, 0);
    const auto before = Snapshot(folder.path());
    struct Case {
        const char* command;
        const char* name;
        const char* instead;
    } cases[] = {
        {"-tset src=hero +16c name=my-hero", "my-hero", "my_hero"},
        {"-tset src=hero +16c nametil=2hero", "2hero", "_2hero"},
        {"-tset src=hero +16c namepal=\"my hero\"", "my hero", "my_hero"},
        {"-tset src=hero +16c namemap=h\xC3\xA9ros", "h\xC3\xA9ros", "h_ros"},
        {"-bmp src=hero namebmp=hero.bmp", "hero.bmp", "hero_bmp"},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, std::string("Error: Unable to convert: \"") + c.name +
                                  "\" is not a C identifier: a C name takes letters, digits and _ "
                                  "and does not start with a digit (" +
                                  c.instead + " would do).\n")
            << c.command;
        EXPECT_EQ(result.out, "") << c.command;
        // No file written or replaced, no element added (the project is as it was).
        EXPECT_EQ(Snapshot(folder.path()), before) << c.command;
    }
}

TEST_F(CNamesProgram, TwoNamesGivingOneIdentifierWarnOfTheSharedCName) {
    WritePng(folder / "hero-1.png", 8, 8, Squares);
    WritePng(folder / "hero_1.png", 8, 8, Squares);
    ASSERT_EQ(Run("-tset src=hero-1 +16c -gmap").status, 0);
    ProgramResult second = Run("-tset src=hero_1 +16c -gmap");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "");
    std::string expected;
    for (const char* kind : {"til", "pal"}) {
        expected += std::string("Warning: The C name hero_1 written in hero_1.") + kind +
                    ".c is already used by the element hero-1 (hero-1." + kind +
                    ".c): both files declare it, so the program will not link; give name= to "
                    "tell them apart.\n";
    }
    EXPECT_EQ(second.err, expected);
}
