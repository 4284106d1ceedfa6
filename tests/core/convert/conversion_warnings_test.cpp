// Every warning of a conversion comes before its first file is written, so that no box stands
// open over half a set of new files and no warning follows a write that failed on a full disk:
// each box is shown while the folder still holds exactly what it held before the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "conversion_test_files.h"
#include "convert/conversion_command.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Every file under the folder, hidden temporary files included.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

// Notes, with every box, the files the folder holds at that moment.
class FolderWatchingHost : public RecordingHost {
  public:
    explicit FolderWatchingHost(fs::path folder) : folder_(std::move(folder)) {}
    MsgAnswer MessageBox(const MessageBoxSpec& box) override {
        filesAtEachBox.push_back(FilesIn(folder_));
        return RecordingHost::MessageBox(box);
    }
    std::vector<std::set<std::string>> filesAtEachBox;

  private:
    fs::path folder_;
};

uint32_t Colours(int x, int y) {
    return Rgb(x * 8, y * 8, (x + y) * 4);
}

class ConversionWarnings : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        for (const char* image : {"a/hero.png", "b/hero.png", "my hero.png"}) {
            fs::create_directories((folder / image).parent_path());
            WritePng(folder / image, 32, 16, Colours);
        }
    }
    void TearDown() override { SetHost(&TestHost()); }
    ScratchFolder folder;
};
}  // namespace

TEST_F(ConversionWarnings, EveryWarningComesBeforeTheFirstFileIsWritten) {
    // The element whose C name the image of the other folder also gives.
    ASSERT_TRUE(RunConversionCommand("tset src=a/hero +16c"));
    struct Case {
        const char* command;
        const char* warning;
    } cases[] = {
        {"tset src=b/hero +16c", "is already used by the element hero"},
        // "my hero" gives the C name my_hero: said once as a notice, no warning at all.
        {"bmp src=\"my hero\" dst=\"my picture\" col=256 name=hero", "is already used by"},
        {"tset src=b/hero dst=b/other pal=b/other map=b/other col=64 +16c", "col=64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        FolderWatchingHost host(folder.path());
        SetHost(&host);
        const std::set<std::string> before = FilesIn(folder.path());
        EXPECT_TRUE(RunConversionCommand(c.command));
        SetHost(&TestHost());
        bool warned = false;
        for (const MessageBoxSpec& box : host.boxes) {
            warned |= box.title == "Warning" && box.text.find(c.warning) != std::string::npos;
        }
        EXPECT_TRUE(warned) << testing::PrintToString(host.BoxLines());
        ASSERT_EQ(host.filesAtEachBox.size(), host.boxes.size());
        for (size_t i = 0; i < host.boxes.size(); ++i) {
            EXPECT_EQ(host.filesAtEachBox[i], before) << host.boxes[i].text;
        }
        EXPECT_NE(FilesIn(folder.path()), before);  // and then it wrote its files
    }
}
