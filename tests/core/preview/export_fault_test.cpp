// Exports that cannot be written: the old image file keeps its bytes and the person is told
// which file and why, instead of the export failing without a word.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/settings.h"
#include "drawing/work_bitmap.h"
#include "preview/image_export.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {
// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a failed
// Resize ends the helper but not the calling test.
void FillPreview(int32_t w, int32_t h, uint32_t pixel) {
    ASSERT_TRUE(PreviewBitmap.Resize(w, h, true));
    for (int32_t y = 0; y < h; ++y) {
        std::fill_n(PreviewBitmap.Row(y), w, pixel);
    }
}

class ExportFault : public testing::TestWithParam<DiskFault> {
  protected:
    void SetUp() override {
        if (!disk.mounted()) {
            GTEST_SKIP() << "this machine does not let the tests mount a small file system";
        }
        // Bare names such as shot.png now land on the small disk, and Bytes reads the same files
        // through the scratch folder.
        std::filesystem::current_path(disk.path());
    }
    std::string Bytes(const std::string& file) const { return folder.Read("disk/" + file); }

    ScratchFolder folder;
    // Declared after folder because its mount point lies inside it: members are built in this
    // order and destroyed in reverse, so the disk goes before the folder that holds it.
    SmallDisk disk{folder / "disk", 256 * 1024};
};

TEST_P(ExportFault, TheOldImageStaysAndTheBoxSaysWhy) {
    // Each encoder's file, and a name without a known extension (written as name.bmp).
    for (const char* name : {"shot.png", "shot.jpg", "shot.gif", "shot.tif", "shot.bmp", "shot"}) {
        SCOPED_TRACE(name);
        // The round before left its fault on the disk, and the first save below has to succeed.
        disk.Clear();
        FillPreview(32, 32, 0xFF204080);
        // Later checks go by the returned name, since shot is written as shot.bmp.
        const std::optional<std::string> first = SaveImageFile(name);
        ASSERT_TRUE(first.has_value());
        const std::string old = Bytes(*first);
        // Another colour, so a file overwritten in spite of the fault would differ from the old
        // bytes.
        FillPreview(32, 32, 0xFF806040);
        ASSERT_TRUE(disk.Cause(GetParam()));
        TestHost().boxes.clear();

        EXPECT_FALSE(SaveImageFile(name).has_value());
        EXPECT_EQ(Bytes(*first), old);
        EXPECT_EQ(TestHost().BoxLines(),
                  std::vector<std::string>{UnableToSaveLine(*first, GetParam())});
        EXPECT_EQ(TemporaryFilesIn(disk.path()), 0);
    }
}

TEST_P(ExportFault, TheExportCommandSaysWhyAndRestoresThePreview) {
    Settings.convert.maskColor = {255, 0, 254};
    const uint32_t background = 0xFFC0C0C0;
    FillPreview(4, 4, background);
    TestHost().saveDialogAnswers.push_back("out.png");
    ExportPreview(background);
    const std::string old = Bytes("out.png");
    ASSERT_TRUE(disk.Cause(GetParam()));
    TestHost().boxes.clear();

    TestHost().saveDialogAnswers.push_back("out.png");
    ExportPreview(background);
    EXPECT_EQ(Bytes("out.png"), old);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{UnableToSaveLine("out.png", GetParam())});
    // The whole preview was background, so one pixel is enough: without the restore it would read
    // as the mask colour, 0xFFFF00FE.
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), background);
}

INSTANTIATE_TEST_SUITE_P(Faults, ExportFault, testing::Values(DiskFault::Full, DiskFault::ReadOnly),
                         DiskFaultName());

TEST(ExportFailure, AnEncoderThatRefusesThePictureLeavesTheOldFileAndSaysSo) {
    // GIF sizes are 16-bit: a picture 65536 pixels wide cannot be encoded.
    ScratchFolder folder;
    folder.Enter();
    folder.Write("wide.gif", "old bytes");
    FillPreview(65536, 1, 0xFF000000);
    EXPECT_FALSE(SaveImageFile("wide.gif").has_value());
    EXPECT_EQ(folder.Read("wide.gif"), "old bytes");
    // The text ends after the file name, with no second line giving a system reason.
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to save the file wide.gif."});
}
}  // namespace
