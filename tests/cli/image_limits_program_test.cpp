// Images that would take the machine, converted by the real program as make runs it: a file of a
// few bytes declaring a huge size is refused at once and in little memory, with a message naming
// its size and the limit; the limit is a setting the project keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/folder_snapshot.h"
#include "cli/run_program.h"
#include "core/convert/conversion_test_files.h"
#include "core/convert/huge_images.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(ImageLimitsProgram, AHugeDeclaredSizeIsRefusedAtOnceInLittleMemory) {
    ScratchFolder folder;
    WritePng(folder / "small.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 9); });
    struct Case {
        std::string command;
        std::string err;
    };
    std::vector<Case> cases;
    for (const HugeImage& image : kHugeImages) {
        folder.Write(image.name, HugeImageBytes(image));
        const std::string size =
            std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels";
        cases.push_back({std::string("-tset src=") + image.name + " +16c col=16",
                         std::string("Error: The image ") + image.name + " is " + size +
                             "; the largest side allowed is 8192 (system.maxImageSide).\n"});
        cases.push_back({std::string("-bmp src=") + image.name + " cmode=15", cases.back().err});
    }
    // A map asked larger than any image may be.
    cases.push_back({"-tset src=small mdim=60000x60000",
                     "Error: The map is 60000 x 60000 pixels; the largest side allowed is 8192 "
                     "(system.maxImageSide).\n"});
    const auto before = Snapshot(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ProgramResult run = RunTessellatrix({"game.kpj", c.command}, folder.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_LT(run.seconds, 1.0);
        // Under 100 MB; a test program larger than that (the sanitizer build's) hides the
        // program's peak below its own, which the program must then not pass.
        EXPECT_LT(run.peakKiB, std::max(100L * 1024, run.launcherKiB + 1024));
        // Nothing written, not even a project.
        EXPECT_EQ(Snapshot(folder.path()), before);
    }
}

TEST(ImageLimitsProgram, TheLimitIsKeptInTheProjectWhenChanged) {
    ScratchFolder folder;
    WritePng(folder / "wide.png", 64, 16, [](int x, int y) { return Rgb(x * 4, y * 16, 9); });
    auto run = [&folder](const std::string& words) {
        return RunTessellatrix({"game.kpj", words}, folder.path());
    };
    ASSERT_EQ(run("system.maxImageSide 32").status, 0);
    EXPECT_NE(folder.Read("game.kpj").find("  system.maxImageSide = 32\r\n"), std::string::npos);
    // A later run reads the limit back from the project.
    ProgramResult refused = run("-tset src=wide");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "Error: The image wide.png is 64 x 16 pixels; the largest side allowed is 32 "
              "(system.maxImageSide).\n");
    EXPECT_FALSE(fs::exists(folder / "wide.til.c"));

    // Back at its start value, the setting leaves the project file.
    ASSERT_EQ(run("system.coteimagemax 8192").status, 0);
    EXPECT_EQ(folder.Read("game.kpj").find("maxImageSide"), std::string::npos);
    ProgramResult converted = run("-tset src=wide");
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_TRUE(fs::exists(folder / "wide.til.c"));
}
