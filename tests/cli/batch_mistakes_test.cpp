// Mistakes a Makefile user makes every day, run through the real program: each one says what went
// wrong, exits with the right status, and leaves every file it may not write byte for byte as it
// was, so the next make does not take stale or wrong data for up to date.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Four tiles with five colours: red, green, blue, white and grey.
uint32_t FiveColours(int x, int y) {
    static const uint32_t colours[] = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                       Rgb(255, 255, 255), Rgb(128, 128, 128)};
    // The colour moves on by one for each tile to the right and again halfway down a tile. In a 32
    // x 8 image the first tile is red over green (0, 1) and the fourth white over grey (3, 4), so
    // the four tiles differ and all five colours occur.
    return colours[(x / 8 + y / 4) % 5];
}

// The folder and its game.kpj last for a whole test, so a later Run sees the files and elements
// left by the earlier ones. The palette and C name clashes below depend on that.
class BatchMistakes : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    // The command travels as one argument, however many tokens and spaces it holds, as it would
    // between quotes in a shell.
    ProgramResult Run(const std::string& command) {
        return RunTessellatrix({"game.kpj", command}, folder.path());
    }
    // A first good conversion, then the image changes as it does before the next make.
    void ConvertedOnce() {
        // ASSERT_EQ below leaves the function with a bare return, so this helper has to return
        // void.
        WritePng(folder / "hero.png", 32, 8, FiveColours);
        ProgramResult first = Run("-tset src=hero +16c");
        ASSERT_EQ(first.status, 0) << first.err;
        // Moved by one tile, the image keeps its size and its five colours, but the first tile is
        // now green over blue. A command that converts after this changes the written files, so a
        // refusal that wrote anyway shows up in a snapshot.
        WritePng(folder / "hero.png", 32, 8, [](int x, int y) { return FiveColours(x + 8, y); });
    }
    ScratchFolder folder;
};
}  // namespace

// The cases share one folder without a reset, which works because a refused command has to leave
// it as it found it. The accepted command writes files and therefore comes after the loop.
TEST_F(BatchMistakes, RefusedCommandsWriteNothing) {
    ConvertedOnce();
    // The common end of the four bank messages; it starts with a space because it follows "map
    // entries" or "palettemask=0". The bank counts before it are the colours divided by 16,
    // rounded up: 64 gives 4 and 20 gives 2.
    const char* const kBankAdvice =
        " have no bank bits; give mapmode=16 with palettemask=1, "
        "col=16 or fewer, or -gmap.\n";
    // The messages are compared whole, spelling included, so rewording one in the program means
    // changing it here. Two unknown tokens expect two lines: reading goes on after the first. err
    // is a std::string because some messages are joined with kBankAdvice at run time.
    struct Case {
        const char* command;
        std::string err;
    } cases[] = {
        {"-tset src=hero +16c colr=16", "Debuging: Unrecognized convertion identifier: colr\n"},
        {"-tst src=hero +16c", "Debuging: Unrecognized convertion identifier: tst\n"},
        {"-tset src=hero +16", "Debuging: Unrecognized convertion identifier: 16\n"},
        {"-tset zork src=hero +16c wibble",
         "Debuging: Unrecognized convertion identifier: zork\n"
         "Debuging: Unrecognized convertion identifier: wibble\n"},
        {"-tset src=hero +16c align=4 zork",
         "Debuging: Unrecognized convertion identifier: zork\n"},
        {"-tset src=hero mapmode=12",
         "Error: Unable to convert: mapmode=12 is not a map layout; mapmode takes 8, 16 or 32.\n"},
        {"-tset src=hero mapmode=7",
         "Error: Unable to convert: mapmode=7 is not a map layout; mapmode takes 8, 16 or 32.\n"},
        {"-tset src=hero cmode=5",
         "Error: Unable to convert: cmode=5 is not a colour mode; cmode takes 4, 8, 15 or 32.\n"},
        {"-bmp src=hero cmode=16",
         "Error: Unable to convert: cmode=16 is not a colour mode; cmode takes 4, 8, 15 or "
         "32.\n"},
        {"-tset src=hero mdim=abc",
         "Error: Unable to convert: mdim=abc is not a size; mdim takes N or NxM in pixels, such "
         "as mdim=256x256.\n"},
        {"-tset src=hero mdim=256x",
         "Error: Unable to convert: mdim=256x is not a size; mdim takes N or NxM in pixels, such "
         "as mdim=256x256.\n"},
        {"-tset src=hero tdim=8x8x8",
         "Error: Unable to convert: tdim=8x8x8 is not a tile size; tdim takes N or NxM, such as "
         "tdim=16x16 (tdim=16 is 16x8).\n"},
        {"-tset src=hero tdim=72x8",
         "Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)\n"},
        // A bitmap of the same image would replace the tileset's palette.
        {"-bmp src=hero",
         "Error: Unable to convert: hero.pal.c is the palette of the tileset hero; give upal=hero "
         "to share it, or pal= another name.\n"},
        {"-tset +16c col=64 src=hero mapmode=8",
         "Error: Unable to convert: 64 colours need 4 palette banks, and 8-bit map entries" +
             std::string(kBankAdvice)},
        {"-tset +16c col=20 src=hero mapmode=32",
         "Error: Unable to convert: 20 colours need 2 palette banks, and 32-bit map entries" +
             std::string(kBankAdvice)},
        {"-tset +16c col=20 src=hero palettemask=0",
         "Error: Unable to convert: 20 colours need 2 palette banks, and 16-bit map entries with "
         "palettemask=0" +
             std::string(kBankAdvice)},
        {"-tset +16c col=20 src=hero -txt",
         "Error: Unable to convert: 20 colours need 2 palette banks, and 8-bit map entries" +
             std::string(kBankAdvice)},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that one command that does write fails alone and does not
        // make the cases after it fail too.
        auto before = Snapshot(folder.path());
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 1) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
        // The comparison covers the whole folder, so it also catches an option such as align=4,
        // which the project saves, being kept from a refused command.
        EXPECT_EQ(Snapshot(folder.path()), before) << c.command;
    }
    // The prefix rule stays: mapmode=16bit is the 16-bit layout, and banks fit in it.
    ProgramResult banks = Run("-tset +16c col=20 src=hero mapmode=16bit");
    // The same 20 colours were refused with 32-bit entries and with palettemask=0. Success here
    // also shows that the palettemask=0 of the refused command did not stay in the project, where
    // it would have had this one refused as well.
    EXPECT_EQ(banks.status, 0) << banks.err;
    EXPECT_EQ(banks.err, "");
}

// The same wrong token is given as a direct statement and through an included script; both must
// print the same single line, and an error inside the include must still reach the exit status.
TEST_F(BatchMistakes, RefusedInScriptsAndIncludesToo) {
    ConvertedOnce();
    // Written before the loop, so the script file is part of both snapshots and does not count as
    // a change.
    folder.Write("more.spt", "conv tset src=hero +16c colr=16\r\n");
    const char* const statements[] = {"conv tset src=hero +16c colr=16", "include \"more.spt\""};
    for (const char* statement : statements) {
        auto before = Snapshot(folder.path());
        ProgramResult result = Run(statement);
        EXPECT_EQ(result.status, 1) << statement;
        EXPECT_EQ(result.err, "Debuging: Unrecognized convertion identifier: colr\n") << statement;
        EXPECT_EQ(Snapshot(folder.path()), before) << statement;
    }
}

// A command that converts nothing is no error: the status is 0 and nothing is printed. The "::" at
// the end of the third case leaves empty commands behind a real one, which must still run.
TEST_F(BatchMistakes, EmptyCommandsAndKindsWithoutConversionStayAsTheyWere) {
    ConvertedOnce();
    struct Case {
        const char* command;
        bool converts;
    } cases[] = {{"-b8", false}, {"-b16 src=hero", false}, {"-tset src=hero +16c::", true}};
    for (const Case& c : cases) {
        auto before = Snapshot(folder.path());
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 0) << c.command << result.err;
        EXPECT_EQ(result.err, "") << c.command;
        // The changed image reaches the tiles only when something converts.
        EXPECT_EQ(Snapshot(folder.path()) == before, !c.converts) << c.command;
    }
}

// These are warnings, so the status stays 0 and the conversion goes through. +16c and -16c act in
// their place in the command, so the advice is to move col= behind them; cmode= acts after all
// tokens, so there a new place for col= would not help and the advice differs.
TEST_F(BatchMistakes, ALaterTokenReplacingColSaysSo) {
    WritePng(folder / "hero.png", 32, 8, FiveColours);
    struct Case {
        const char* command;
        const char* err;
    } cases[] = {
        {"-tset src=hero col=64 +16c",
         "Warning: col=64 is replaced by the later +16c, which sets 16 colours; give col= after "
         "it to keep your count.\n"},
        {"-tset src=hero col=8 -16c",
         "Warning: col=8 is replaced by the later -16c, which sets 256 colours; give col= after "
         "it to keep your count.\n"},
        {"-tset src=hero col=4 cmode=4",
         "Warning: col=4 is replaced by cmode=4, which sets 16 colours after every other token; "
         "give +16c or -16c before col= instead to keep your count.\n"},
        // The same count, or col= after the mode: nothing to say.
        {"-tset src=hero col=16 +16c", ""},
        {"-tset src=hero +16c col=6", ""},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.command);
        EXPECT_EQ(result.status, 0) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
}

// The C name comes from the file name without its folder, so a/hero and b/hero both give hero
// although their files and elements are distinct.
TEST_F(BatchMistakes, ImagesOfOneNameInTwoFoldersWarnOfTheSharedCName) {
    fs::create_directory(folder / "a");
    fs::create_directory(folder / "b");
    WritePng(folder / "a/hero.png", 8, 8, FiveColours);
    WritePng(folder / "b/hero.png", 8, 8, FiveColours);
    ASSERT_EQ(Run("-tset src=a/hero +16c").status, 0);
    ProgramResult second = Run("-tset src=b/hero +16c");
    EXPECT_EQ(second.status, 0);
    std::string expected;
    // One warning is expected for each file of the set, in the order tileset, palette, map; the
    // order counts because the whole output is compared.
    for (const char* kind : {"til", "pal", "map"}) {
        expected += std::string("Warning: The C name hero written in b/hero.") + kind +
                    ".c is already used by the element hero (a/hero." + kind +
                    ".c): both files declare it, so the program will not link; give name= to "
                    "tell them apart.\n";
    }
    EXPECT_EQ(second.err, expected);
    // Told apart, the third folder's image says nothing.
    fs::create_directory(folder / "c");
    WritePng(folder / "c/hero.png", 8, 8, FiveColours);
    ProgramResult named = Run("-tset src=c/hero +16c name=hero_c");
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "");
    // Converting the first image again is the same element, not a clash.
    ProgramResult again = Run("-tset src=a/hero +16c");
    // b/hero is still in the project with the same C name, and yet this repeated conversion is
    // expected to stay silent.
    EXPECT_EQ(again.err, "");
}

TEST_F(BatchMistakes, BitmapMemoryCommentStatesTheArrayBytes) {
    // Neither side is a multiple of 8, so a size rounded up to whole tiles would give another
    // number than the 60 pixels counted here: 120 bytes with cmode=15, 240 with cmode=32 and 60
    // with the palette.
    WritePng(folder / "pic.png", 10, 6, FiveColours);
    struct Case {
        const char* command;
        int bytesPerPixel;  // of the C type the array is declared with
    } cases[] = {{"-bmp src=pic cmode=15", 2}, {"-bmp src=pic cmode=32", 4}, {"-bmp src=pic", 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.command).status, 0) << c.command;
        // Read inside the loop because the three commands write the same pic.bmp.c, one over the
        // other.
        std::string text = FileText(folder / "pic.bmp.c");
        // \xE9 is the accented e as a single Latin-1 byte, not UTF-8. The escape ends there
        // because the m after it is no hexadecimal digit. The ": " before the number keeps 60 from
        // matching the end of a longer number.
        std::string comment =
            "//M\xE9moire: " + std::to_string(10 * 6 * c.bytesPerPixel) + " octets";
        EXPECT_NE(text.find(comment), std::string::npos) << c.command << "\n" << text;
    }
}

TEST_F(BatchMistakes, SayWhatWentWrong) {
    WritePng(folder / "hero.png", 8, 8, FiveColours);
    // With this folder present, a command line that forgets the project name, "tset -tset
    // src=hero", has its first word taken for the project, which is the first case below.
    fs::create_directory(folder / "tset");
    struct Case {
        // The cases carry their whole argument list, not a command for Run, because the first one
        // has another word in the place of game.kpj.
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"tset", "-tset", "src=hero"},
         "Error: The project " + (folder / "tset").string() +
             " is a folder: give the project file, for example " + (folder / "tset").string() +
             "/projet.kpj.\n"},
        {{"game.kpj", "-tset src=hero dst=nofolder/hero"},
         "Error: Unable to save the file nofolder/hero.map.c. No such file or directory.\n"},
        {{"game.kpj", "-tset src=nothere"},
         "Error: Conversion stopped: no image file nothere.bmp, nothere.png, nothere.jpg, "
         "nothere.gif or nothere.tif.\n"},
    };
    for (const Case& c : cases) {
        auto before = Snapshot(folder.path());
        ProgramResult result = RunTessellatrix(c.arguments, folder.path());
        EXPECT_EQ(result.status, 1) << c.arguments.back();
        EXPECT_EQ(result.err, c.err) << c.arguments.back();
        // No project appears for a run that failed having added nothing.
        EXPECT_EQ(Snapshot(folder.path()), before) << c.arguments.back();
    }
}

TEST_F(BatchMistakes, AFailedRunKeepsAnExistingProjectAndItsElements) {
    WritePng(folder / "hero.png", 8, 8, FiveColours);
    ASSERT_EQ(Run("-tset src=hero +16c").status, 0);
    // Taken after a successful run, so it holds game.kpj with the elements of hero: the failing
    // run must neither remove the project nor rewrite it differently.
    auto before = Snapshot(folder.path());
    ProgramResult result = Run("-tset src=nothere");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST_F(BatchMistakes, HelpAloneIsNoCommand) {
    for (const char* word : {"-h", "--help"}) {
        ProgramResult result = RunTessellatrix({word}, folder.path());
        EXPECT_EQ(result.status, 0) << word;
        EXPECT_EQ(result.err, "") << word;
        // The text has to arrive on standard output, where it can be piped to a pager; standard
        // error stays empty.
        EXPECT_TRUE(result.out.starts_with("usage: tessellatrix")) << word;
        // The tokens and where the files go.
        for (const char* token :
             {"tset",        "bmp",      "src=",     "dst=",           "map=",    "pal=",
              "col=",        "+16c",     "cmode=",   "upal=",          "util=",   "-gmap",
              "-opt",        "+txt",     "mapmode=", "tdim=",          "mdim=",   "name=",
              "nametil=",    "namepal=", "namemap=", "namebmp=",       "align=4", "palettemask=",
              "mirrormask=", "+flip",    "+share",   "pics/hero.til.c"}) {
            EXPECT_NE(result.out.find(token), std::string::npos) << word << " " << token;
        }
        // No project name is given, so a run that went past the help would use projet.kpj; the
        // empty folder shows that it was not created.
        EXPECT_TRUE(Snapshot(folder.path()).empty()) << word;
    }
}
