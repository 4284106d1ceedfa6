/*
 * Checks the file layer on real scratch folders: safe writes that put a finished temporary file in
 * the target's place, the streamed form of the same, whole-file reads, line end conversion, and
 * the lookup of Windows-style paths on a case-sensitive file system. WriteFileSafely reports a
 * failure in a box by itself, while SafeFileStream keeps an error number for its caller. A stream
 * goes through Open, Append and Finish, and the target changes only at Finish.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

TEST(FileIo, SafeWriteReplacesContentsAndKeepsMode) {
    ScratchFolder dir;
    dir.Write("a.c", "old");
    ::chmod((dir / "a.c").c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely((dir / "a.c").string(), "new contents"));
    EXPECT_EQ(dir.Read("a.c"), "new contents");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "a.c").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Renaming a temporary file onto the link itself would turn the link into a plain file and leave
// real.kpj old, so the write has to go to the link's target.
TEST(FileIo, SafeWriteFollowsSymlinks) {
    ScratchFolder dir;
    dir.Write("real.kpj", "old");
    fs::create_symlink("real.kpj", dir / "link.kpj");
    ASSERT_TRUE(WriteFileSafely((dir / "link.kpj").string(), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.kpj"));
    EXPECT_EQ(dir.Read("real.kpj"), "new");
}

TEST(FileIo, FailedWriteKeepsOldFileAndSaysSo) {
    ScratchFolder dir;
    // The folder does not exist, so not even a temporary file can be made beside the target.
    std::string path = (dir / "missing-folder/x.c").string();
    EXPECT_FALSE(WriteFileSafely(path, "data"));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    // Outside batch mode the system's reason is the box's second line.
    EXPECT_EQ(TestHost().BoxLines()[0],
              "Error: Unable to save the file " + path + ".\nNo such file or directory.");
    EXPECT_EQ(TestHost().boxes[0].icon, MsgIcon::Error);
}

TEST(FileIo, AStreamedFileReplacesTheOldOneOnlyWhenWhole) {
    ScratchFolder dir;
    dir.Write("big.c", "old");
    // Counts the folder's entries: 1 is the target alone, 2 means a temporary file is beside it.
    auto entries = [&dir] {
        return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator());
    };
    {
        SafeFileStream file;
        ASSERT_TRUE(file.Open((dir / "big.c").string()));
        EXPECT_TRUE(file.Append("new "));
        EXPECT_TRUE(file.Append("contents"));
        // The pieces wait in a temporary file beside the old one.
        EXPECT_EQ(dir.Read("big.c"), "old");
        EXPECT_EQ(entries(), 2);
        ASSERT_TRUE(file.Finish());
        EXPECT_EQ(file.error(), 0);
    }
    EXPECT_EQ(dir.Read("big.c"), "new contents");
    EXPECT_EQ(entries(), 1);
    {
        // A stream that never finishes (a writer that failed half way) leaves the file alone.
        SafeFileStream file;
        // The block ends without Finish, so the stream's destructor has to remove the temporary
        // file.
        ASSERT_TRUE(file.Open((dir / "big.c").string()));
        EXPECT_TRUE(file.Append("half"));
    }
    EXPECT_EQ(dir.Read("big.c"), "new contents");
    EXPECT_EQ(entries(), 1);
    SafeFileStream nowhere;
    EXPECT_FALSE(nowhere.Open((dir / "missing-folder/x.c").string()));
    EXPECT_EQ(nowhere.error(), ENOENT);
    // After a failed Open the later calls fail too instead of writing elsewhere, and no box is
    // shown: the caller decides how to report error().
    EXPECT_FALSE(nowhere.Append("data"));
    EXPECT_FALSE(nowhere.Finish());
    EXPECT_TRUE(TestHost().boxes.empty());
}

// The flag picks a space or a line break before the system's reason. Error 0 means no reason is
// known, and the text then ends after the file name.
TEST(FileIo, SaveFailureTextCarriesTheReason) {
    struct Case {
        int error;
        bool oneLine;
        const char* text;
    } cases[] = {
        {EACCES, true, "Unable to save the file a.c. Permission denied."},
        {ENOSPC, false, "Unable to save the file a.c.\nNo space left on device."},
        {ENOENT, true, "Unable to save the file a.c. No such file or directory."},
        {0, true, "Unable to save the file a.c."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFailureText("a.c", c.error, c.oneLine), c.text) << c.error;
    }
}

TEST(FileIo, ReadsWholeFilesAndResolvesWindowsPaths) {
    ScratchFolder dir;
    std::string big(9 * 1024 * 1024, 'x');  // beyond any fixed buffer size
    dir.Write("Gfx/Hero.PNG", big);
    dir.Enter();
    // Backslashes become slashes and each part takes the spelling found on disk, so gfx\hero.png
    // finds Gfx/Hero.PNG.
    EXPECT_EQ(ResolvePath("gfx\\hero.png"), "Gfx/Hero.PNG");
    auto bytes = ReadWholeFile("GFX\\HERO.png");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), big.size());
    EXPECT_FALSE(ReadWholeFile("gfx/nothing.png").has_value());
    // A folder can be found by name but has no contents to read, so it counts as a failure.
    EXPECT_FALSE(ReadWholeFile("Gfx").has_value());
    // A path that matches nothing still comes back with its slashes turned, so it can be used to
    // create the file.
    EXPECT_EQ(ResolvePath("nope\\file.c"), "nope/file.c");
}

TEST(FileIo, TextModeLineEnds) {
    // Only a carriage return directly before a line feed is dropped, and just one of them:
    // "c\r\r\n" becomes "c\r\n", and the lone one at the end stays.
    EXPECT_EQ(TextFromFile("a\r\nb\nc\r\r\n\r"), "a\nb\nc\r\n\r");
    EXPECT_EQ(TextForFile("a\nb\n"), "a\r\nb\r\n");
}

// FirstExistingFile lists each folder once; it gives what asking ResolvePath and stat for each
// path in turn gives.
TEST(FileIo, FirstExistingFileFindsWhatResolvePathFinds) {
    ScratchFolder dir;
    dir.Enter();
    fs::create_directories(dir / "Pics");
    for (const char* name : {"Hero.BMP", "hero.png", "Pics/Villain.Png", "other.tif"}) {
        dir.Write(name, "x");
    }
    // A dangling link: the folder listing shows ghost.gif, but stat follows the link and fails, so
    // it must not count as existing.
    fs::create_symlink("nowhere.gif", dir / "ghost.gif");
    // The slow reference: the index of the first path that stat accepts once resolved, or nothing.
    auto oneByOne = [](const std::vector<std::string>& paths) -> std::optional<size_t> {
        for (size_t i = 0; i < paths.size(); ++i) {
            struct stat info {};
            if (::stat(ResolvePath(paths[i]).c_str(), &info) == 0) {
                return i;
            }
        }
        return std::nullopt;
    };
    const std::vector<std::string> extensions = {".bmp", ".png", ".jpg", ".gif", ".tif"};
    // For "hero" the first path, hero.bmp, matches Hero.BMP and gives 0; "pics/villain" gives 1
    // through Villain.Png, and "other" gives 4 through other.tif.
    for (const char* base : {"hero", "HERO", "pics/villain", "Pics\\villain", "ghost", "other",
                             "none", "pics/none", "nofolder/hero"}) {
        std::vector<std::string> paths;
        for (const std::string& extension : extensions) {
            paths.push_back(base + extension);
        }
        EXPECT_EQ(FirstExistingFile(paths), oneByOne(paths)) << base;
    }
    // A fixed expectation, independent of the reference: the order of the list decides, so
    // Hero.BMP wins although hero.png matches in exact case.
    EXPECT_EQ(FirstExistingFile({"hero.bmp", "hero.png"}), std::optional<size_t>(0));
}
