/*
 * Checks how the preview bitmap becomes an image file or a clipboard picture, and what the person
 * is told when that fails or would be incomplete. The tests put known pixels into the shared
 * PreviewBitmap, call an export function, then decode the written file and compare it with those
 * pixels. Dialogs and message boxes go through TestHost, so an answer has to be queued before the
 * call that asks for it. The mask colour comes from the shared Settings and is set before each
 * call that swaps the background for it.
 */
#include "preview/image_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/settings.h"
#include "convert/palette_reduction/octree_palette.h"
#include "drawing/work_bitmap.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// The preview as a w x h picture of the given pixels (row-major, top-down).
void MakePreview(int32_t w, int32_t h, const std::vector<uint32_t>& pixels) {
    ASSERT_TRUE(PreviewBitmap.Resize(w, h, true));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The vector must hold w * h pixels. Pixel (1, 1) of a picture 3 wide is element 1 * 3
            // + 1 = 4; the cast makes the product a size_t before it can overflow 32 bits.
            PreviewBitmap.Row(y)[x] = pixels[static_cast<size_t>(y) * w + x];
        }
    }
}

// Same row-major order as MakePreview takes, so the result compares directly with a vector given
// to it.
std::vector<uint32_t> PreviewPixels() {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < PreviewBitmap.height; ++y) {
        for (int32_t x = 0; x < PreviewBitmap.width; ++x) {
            out.push_back(PreviewBitmap.PixelAt(x, y));
        }
    }
    return out;
}

// A file that cannot be decoded is reported here and comes back as an empty image, so the caller's
// comparisons fail instead of reading an empty optional.
DecodedImage ReadBack(const ScratchFolder& folder, const std::string& name) {
    std::optional<DecodedImage> image = DecodeImage(folder.Read(name));
    EXPECT_TRUE(image.has_value()) << name;
    return image.value_or(DecodedImage{});
}

std::vector<uint32_t> Opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& p : pixels) {
        // Alpha is overwritten, not blended: 0x80A0B0C0 becomes 0xFFA0B0C0 with its colour
        // untouched.
        p |= 0xFF000000;
    }
    return pixels;
}
}  // namespace

TEST(ImageExport, EncoderByExactLowerCaseExtension) {
    struct Case {
        const char* path;
        const char* mime;
    };
    // A null mime means that no encoder may be found. The last rows cover a dot that belongs to a
    // folder name and a name that ends in a dot, where nothing follows the last dot.
    const Case cases[] = {
        {"a.png", "image/png"},   {"a.jpg", "image/jpeg"}, {"a.jpeg", "image/jpeg"},
        {"x/a.bmp", "image/bmp"}, {"a.gif", "image/gif"},  {"a.tif", "image/tiff"},
        {"a.tiff", "image/tiff"}, {"a.PNG", nullptr},      {"a", nullptr},
        {"dir.png/a", nullptr},   {"a.png.", nullptr}};
    for (const Case& c : cases) {
        const ImageEncoder* encoder = EncoderForPath(c.path);
        if (c.mime == nullptr) {
            EXPECT_EQ(encoder, nullptr) << c.path;
        } else {
            ASSERT_NE(encoder, nullptr) << c.path;
            EXPECT_STREQ(encoder->mimeType, c.mime) << c.path;
        }
    }
}

TEST(ImageExport, EachFormatWritesThePreviewOpaque) {
    ScratchFolder folder;
    // Alpha 0 as the preview's colour references have it: the file is opaque all the same.
    std::vector<uint32_t> pixels = {0x00102030, 0xFF405060, 0x00708090,
                                    0x80A0B0C0, 0x00FFFFFF, 0x00000000};
    MakePreview(3, 2, pixels);
    // These formats must give the pixels back exactly. That holds for GIF too, because the six
    // colours stay distinct once opaque and fit its palette.
    for (const char* name : {"p.png", "p.bmp", "p.tif", "p.tiff", "p.gif"}) {
        std::optional<std::string> written = SaveImageFile((folder / name).string());
        ASSERT_EQ(written, (folder / name).string());
        DecodedImage image = ReadBack(folder, name);
        EXPECT_EQ(image.width, 3) << name;
        EXPECT_EQ(image.pixels, Opaque(pixels)) << name;
    }
    EXPECT_EQ(DetectImageFormat(folder.Read("p.tif")), ImageFormat::Tiff);
    // JPEG is lossy, so only its format and size are checked, not its pixels.
    ASSERT_TRUE(SaveImageFile((folder / "p.jpg").string()));
    EXPECT_EQ(DetectImageFormat(folder.Read("p.jpg")), ImageFormat::Jpeg);
    EXPECT_EQ(ReadBack(folder, "p.jpg").height, 2);
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(ImageExport, UnknownExtensionWritesBmpWithBmpAppended) {
    ScratchFolder folder;
    MakePreview(1, 1, {0xFF112233});
    // The match is case-sensitive, so .PNG counts as unknown and stays part of the name.
    std::optional<std::string> written = SaveImageFile((folder / "shot.PNG").string());
    EXPECT_EQ(written, (folder / "shot.PNG.bmp").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.PNG"));
    EXPECT_EQ(DetectImageFormat(folder.Read("shot.PNG.bmp")), ImageFormat::Bmp);
    EXPECT_EQ(ReadBack(folder, "shot.PNG.bmp").pixels, (std::vector<uint32_t>{0xFF112233}));
}

TEST(ImageExport, GifOfManyColoursTakesTheOctreePalette) {
    ScratchFolder folder;
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 24; ++y) {
        for (uint32_t x = 0; x < 24; ++x) {
            // The factor 11 keeps each component within a byte (23 * 11 = 253) and makes every red
            // and green pair different, which gives 24 * 24 = 576 colours, more than the 256 a GIF
            // palette can hold.
            pixels.push_back(0xFF000000 | (x * 11) << 16 | (y * 11) << 8 | ((x * y) & 255));
        }
    }
    MakePreview(24, 24, pixels);
    ASSERT_TRUE(SaveImageFile((folder / "many.gif").string()));
    DecodedImage image = ReadBack(folder, "many.gif");
    // Fed with the same pixels in the same order as the preview holds them, this tree yields the
    // palette the file is expected to carry.
    OctreeQuantizer tree(256, 8);
    for (uint32_t p : pixels) {
        tree.AddColour(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                       static_cast<uint8_t>(p));
    }
    std::vector<uint32_t> expected = tree.Palette();
    ASSERT_LE(expected.size(), 256u);
    // The file's palette may be longer, as GIF colour tables come in powers of two; entries past
    // the expected ones are not compared.
    ASSERT_GE(image.palette.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(image.palette[i], expected[i]) << i;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        bool inPalette =
            std::find(expected.begin(), expected.end(), image.pixels[i]) != expected.end();
        EXPECT_TRUE(inPalette) << i;
        for (int shift : {16, 8, 0}) {
            // Reduction moves colours, so each component may be off by up to 24. The shift binds
            // tighter than the mask, so each expression picks out one byte.
            EXPECT_NEAR(int(image.pixels[i] >> shift & 255), int(pixels[i] >> shift & 255), 24);
        }
    }
}

TEST(ImageExport, FailedWriteSaysWhy) {
    ScratchFolder folder;
    MakePreview(1, 1, {0xFF000000});
    // The folder missing is never created, so the file cannot be opened.
    const std::string path = (folder / "missing" / "x.png").string();
    EXPECT_FALSE(SaveImageFile(path).has_value());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Unable to save the file " + path +
                                       ".\nNo such file or directory."});
}

TEST(ReplaceColour, ComparesRedGreenBlueAndWritesTheWholeWord) {
    MakePreview(3, 2, {0xFF010203, 0x00010203, 0xFF010204, 0x7F010203, 0xFF010203, 0xFF000000});
    PreviewBitmap.Select();
    // Height 6 from row -5 reaches rows -5 to 0. In row 0, column 0 has the colour but lies
    // outside, column 1 matches although its alpha is 0, and column 2 differs by one in blue.
    ReplaceColour(1, -5, 10, 6, 0x00010203, 0x12345678);  // clipped to columns 1-2, row 0
    EXPECT_EQ(PreviewPixels(), (std::vector<uint32_t>{0xFF010203, 0x12345678, 0xFF010204,
                                                      0x7F010203, 0xFF010203, 0xFF000000}));
    // Alpha plays no part in the match, so the 0x7F010203 pixel is replaced as well, and the 0
    // written clears alpha along with the colour.
    ReplaceColour(0, 0, 3, 2, 0xFF010203, 0);
    EXPECT_EQ(PreviewPixels(),
              (std::vector<uint32_t>{0, 0x12345678, 0xFF010204, 0, 0, 0xFF000000}));
}

TEST(ImageExport, ExportShowsTheBackgroundInTheMaskColourAndRestoresThePreview) {
    ScratchFolder folder;
    Settings.convert.maskColor = {255, 0, 254};
    const uint32_t background = 0x00C0C0C0;
    // Background, a drawn pixel, and a pixel that already had the mask colour.
    MakePreview(3, 1, {background, 0xFF102030, 0xFFFF00FE});
    TestHost().saveDialogAnswers.push_back((folder / "out.png").string());
    ExportPreview(background);
    // Has to stop the test on failure, because the next lines index the first dialog.
    ASSERT_EQ(TestHost().dialogs.size(), 1u);
    EXPECT_EQ(TestHost().dialogs[0].title, "To save a file");
    ASSERT_EQ(TestHost().dialogs[0].filters.size(), 1u);
    EXPECT_EQ(TestHost().dialogs[0].filters[0].first, "Image files (.bmp, .png, .jpg, .gif, .tif)");
    EXPECT_EQ(ReadBack(folder, "out.png").pixels,
              (std::vector<uint32_t>{0xFFFF00FE, 0xFF102030, 0xFFFF00FE}));
    // Putting the background back also turns the picture's own mask-coloured pixels into it.
    EXPECT_EQ(PreviewPixels(), (std::vector<uint32_t>{background, 0xFF102030, background}));

    TestHost().saveDialogAnswers.push_back("");  // Cancel
    ExportPreview(background);
    // The folder still holds out.png alone, so the cancelled export wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ImageExport, ClipboardPictureHasTheMaskColourWithAlphaZero) {
    Settings.convert.maskColor = {255, 0, 254};
    const uint32_t background = 0xFF808080;
    MakePreview(2, 2, {background, 0xFF010101, 0xFF020202, background});
    DecodedImage picture = PreviewClipboardPicture(background);
    EXPECT_EQ(picture.width, 2);
    // The mask colour has alpha 0 here, while the exported file has it opaque.
    EXPECT_EQ(picture.pixels,
              (std::vector<uint32_t>{0x00FF00FE, 0xFF010101, 0xFF020202, 0x00FF00FE}));
    EXPECT_EQ(PreviewPixels(),
              (std::vector<uint32_t>{background, 0xFF010101, 0xFF020202, background}));
}

TEST(ImageExport, ShortfallWarningAsksForEnoughMegabytes) {
    struct Case {
        uint64_t shortfall;
        const char* megabytes;
    };
    // The figure is rounded so that it covers the shortfall: 1 asks for 1 rather than 0, and 1 <<
    // 21 = 2097152 asks for 3.
    const Case cases[] = {{1, "1"}, {uint64_t{1} << 21, "3"}, {16000000, "16"}};
    for (const Case& c : cases) {
        TestHost().boxes.clear();
        TestHost().answers.push_back(MsgAnswer::Ok);
        EXPECT_TRUE(ConfirmIncompletePreview(c.shortfall));
        ASSERT_EQ(TestHost().boxes.size(), 1u);
        const MessageBoxSpec& box = TestHost().boxes[0];
        EXPECT_EQ(box.title, "Warning");
        EXPECT_EQ(
            box.text,
            std::string("The image can't be saved completely because the allocated memory is "
                        "insufficient. Please increase the maximum memory for previews in the "
                        "general options (at least ") +
                c.megabytes + " MB are required).");
        EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
    }
    TestHost().answers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(ConfirmIncompletePreview(5));
    TestHost().boxes.clear();
    // Nothing is missing, so the call returns true without asking, and no answer is queued for it.
    EXPECT_TRUE(ConfirmIncompletePreview(0));
    EXPECT_TRUE(TestHost().boxes.empty());
}
