/*
 * Tests loading a library at run time and finding functions in it by name, with the problem text a
 * failure leaves, and then that the libraries for the five image formats are available on this
 * machine.
 */
#include "convert/image_codecs/shared_library.h"

#include <gtest/gtest.h>

#include "convert/image_codecs/image_codecs.h"

TEST(SharedLibrary, AMissingLibrarySaysWhichAndWhy) {
    SharedLibrary library("libtessellatrix-absent.so.9", "an absent library");
    EXPECT_FALSE(library.Open());
    EXPECT_FALSE(library.Open());  // asked again: the same answer, without a second try
    const std::string& problem = library.Problem();
    // Checked as a prefix: the reason that follows the colon is left open, so its wording may
    // differ between systems.
    EXPECT_EQ(problem.find("an absent library (libtessellatrix-absent.so.9) could not be loaded: "),
              0u)
        << problem;
    size_t (*length)(const char*) = nullptr;
    EXPECT_FALSE(library.Resolve("strlen", length));
    EXPECT_EQ(length, nullptr);
}

TEST(SharedLibrary, ResolvesFunctionsByNameAndNamesAMissingOne) {
    // The soname of glibc on Linux, so this test needs no extra library there.
    SharedLibrary library("libc.so.6", "the C library");
    ASSERT_TRUE(library.Open());
    size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(library.Resolve("strlen", length));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(library.Problem().empty());
    void (*missing)() = nullptr;
    EXPECT_FALSE(library.Resolve("tessellatrix_no_such_function", missing));
    EXPECT_EQ(library.Problem(),
              "the C library (libc.so.6) has no function tessellatrix_no_such_function");
}

TEST(ImageLibraries, EveryFormatCanBeReadHere) {
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Gif,
                               ImageFormat::Tiff, ImageFormat::Bmp}) {
        EXPECT_EQ(ImageLibraryProblem(format), "") << static_cast<int>(format);
    }
}
