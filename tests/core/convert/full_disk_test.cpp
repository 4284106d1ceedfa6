// Writes that meet a full disk: the old files stay as they were, byte for byte, and the person
// is told which file could not be saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_test_files.h"
#include "convert/conversion_command.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {
class FullDisk : public testing::Test {
  protected:
    void SetUp() override {
        if (!disk.mounted()) {
            GTEST_SKIP() << "this machine does not let the tests mount a small file system";
        }
        std::filesystem::current_path(disk.path());
    }
    bool SaidUnableToSave(const std::string& file) const {
        for (const MessageBoxSpec& box : TestHost().boxes) {
            if (box.title == "Error" &&
                box.text.find("Unable to save the file " + file) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    int TemporaryFiles() const { return TemporaryFilesIn(disk.path()); }

    ScratchFolder folder;
    SmallDisk disk{folder / "disk", 256 * 1024};
};

uint32_t Noise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return Rgb(static_cast<int>(h & 0xFF), static_cast<int>(h >> 8 & 0xFF),
               static_cast<int>(h >> 16 & 0xFF));
}
}  // namespace

TEST_F(FullDisk, AConversionThatCannotWriteEveryFileLeavesTheOldSetWhole) {
    // A first conversion writes a small set; the second one's tileset is far larger than what
    // is left, while its map would still fit.
    WritePng("pic.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 40); });
    ASSERT_TRUE(RunConversionCommand("tset src=pic"));
    const std::string oldMap = FileText("pic.map.c"), oldTiles = FileText("pic.til.c"),
                      oldPalette = FileText("pic.pal.c");
    WritePng("pic.png", 128, 128, Noise);
    disk.LeaveFree(16 * 1024);
    TestHost().boxes.clear();
    EXPECT_FALSE(RunConversionCommand("tset src=pic"));
    EXPECT_TRUE(SaidUnableToSave("pic.til.c")) << testing::PrintToString(TestHost().BoxLines());
    EXPECT_EQ(FileText("pic.map.c"), oldMap);
    EXPECT_EQ(FileText("pic.til.c"), oldTiles);
    EXPECT_EQ(FileText("pic.pal.c"), oldPalette);
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(FullDisk, ABitmapWrittenAsItIsMadeLeavesTheOldSetWhole) {
    // A bitmap's text goes to its temporary file as it is made: the disk fills half way.
    WritePng("pic.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 40); });
    ASSERT_TRUE(RunConversionCommand("bmp src=pic cmode=15"));
    const std::string oldBitmap = FileText("pic.bmp.c");
    // 8 bytes of text a pixel: more than the writer keeps in memory before sending it on.
    WritePng("pic.png", 400, 400, [](int x, int y) { return Rgb(x % 256, y % 256, 7); });
    disk.LeaveFree(16 * 1024);
    TestHost().boxes.clear();
    EXPECT_FALSE(RunConversionCommand("bmp src=pic cmode=15"));
    EXPECT_TRUE(SaidUnableToSave("pic.bmp.c")) << testing::PrintToString(TestHost().BoxLines());
    EXPECT_EQ(FileText("pic.bmp.c"), oldBitmap);
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(FullDisk, AProjectSaveThatDoesNotFitLeavesTheOldProject) {
    ProjectPath = (disk.path() / "game.kpj").string();
    ASSERT_TRUE(SaveProject(ProjectPath));
    const std::string old = FileText("game.kpj");
    // Enough elements that the project text outgrows the space left.
    for (int i = 0; i < 3000; ++i) {
        Element record;
        record.flags = TYPE_PALETTE;
        record.name = std::to_string(i);
        record.file = "a/long/folder/name/for/palette/number/";
        record.file += record.name;
        record.file += ".pal.c";
        AppendElement(record);
    }
    disk.LeaveFree(8 * 1024);
    EXPECT_FALSE(SaveProject(ProjectPath));
    EXPECT_TRUE(SaidUnableToSave(ProjectPath));
    EXPECT_EQ(FileText("game.kpj"), old);
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(FullDisk, WritesIntoAFolderThatBecameReadOnlyLeaveEveryOldFile) {
    WritePng("pic.png", 16, 16, [](int x, int y) { return Rgb(x * 16, y * 16, 40); });
    ASSERT_TRUE(RunConversionCommand("tset src=pic"));
    ProjectPath = (disk.path() / "game.kpj").string();
    ASSERT_TRUE(SaveProject(ProjectPath));
    const std::string oldMap = FileText("pic.map.c"), oldTiles = FileText("pic.til.c"),
                      oldProject = FileText("game.kpj");
    WritePng("pic.png", 16, 16, Noise);
    ASSERT_TRUE(disk.SetReadOnly(true));
    TestHost().boxes.clear();

    EXPECT_FALSE(RunConversionCommand("tset src=pic"));
    EXPECT_FALSE(SaveProject(ProjectPath));
    EXPECT_EQ(FileText("pic.map.c"), oldMap);
    EXPECT_EQ(FileText("pic.til.c"), oldTiles);
    EXPECT_EQ(FileText("game.kpj"), oldProject);
    EXPECT_EQ(TestHost().BoxLines(),
              (std::vector<std::string>{UnableToSaveLine("pic.map.c", DiskFault::ReadOnly),
                                        UnableToSaveLine(ProjectPath, DiskFault::ReadOnly)}));
}
