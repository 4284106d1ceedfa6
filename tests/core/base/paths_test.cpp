// Paths relative to the project folder, extensions after the first dot, element names from file
// names.
#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

// Folders are compared as whole names: /work/project2 begins with the text /work/proj but is a
// sibling. A path reaches at most one level up, as "../"; when the shared parent is only the root,
// it stays absolute.
TEST(Paths, MakeRelativePath) {
    struct Case {
        const char* current;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/work/proj", "/work/proj/gfx/a.png", "gfx/a.png"},
        {"/work/proj", "/work/other/a.png", "../other/a.png"},
        {"/work/proj", "/work/project2/a.png", "../project2/a.png"},
        {"/work/proj", "/elsewhere/a.png", "/elsewhere/a.png"},
        {"/work/proj/", "/work/proj/a.png", "a.png"},
        {"/proj", "/other/a.png", "/other/a.png"},  // the parent is the root
        {"/proj", "/proj/a.png", "a.png"},
        {"/work/proj", "gfx/a.png", "gfx/a.png"},
        {"/", "/a.png", "a.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeRelativePath(c.path, c.current), c.expected) << c.current << " " << c.path;
    }
    ScratchFolder dir;
    dir.Enter();
    // Without a second argument, the current folder is the base.
    EXPECT_EQ(MakeRelativePath(fs::current_path().string() + "/x/y.png"), "x/y.png");
}

// The extension is looked for in the whole path, so "old.d/hero" gives "d", though the dots of a
// leading "./" or "../" do not count. The name is what stands between the last separator and the
// next dot, cut to 30 characters: the 31-character name loses its final 4.
TEST(Paths, FileExtensionAndNames) {
    struct Case {
        const char* path;
        const char* extension;
        const char* name;
    } cases[] = {
        {"gfx/hero.til.c", "til.c", "hero"},
        {"gfx\\hero.til.c", "til.c", "hero"},
        {"hero", "", "hero"},
        {"../gfx/hero", "", "hero"},
        {"./hero.png", "png", "hero"},
        {"../hero.png", "png", "hero"},
        {"old.d/hero", "d", "hero"},
        {"a/b.c/", "c", ""},
        {"", "", ""},
        {"/x/abcdefghijklmnopqrstuvwxyz0123.png", "png", "abcdefghijklmnopqrstuvwxyz0123"},
        {"/x/abcdefghijklmnopqrstuvwxyz01234.png", "png", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(ElementNameFromPath(c.path), c.name) << c.path;
    }
}
