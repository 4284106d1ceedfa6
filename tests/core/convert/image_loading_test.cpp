#include "convert/image_loading.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "base/settings.h"
#include "convert/image_limits.h"
#include "drawing/work_bitmap.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "image_fixtures.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// A w x h RGBA PNG of the given pixels (0xAARRGGBB, row-major), written into the folder.
std::string WriteRgbaPng(const ScratchFolder& folder, const std::string& name, uint32_t w,
                         uint32_t h, const std::vector<uint32_t>& pixels) {
    PngSpec fixture(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {});
    for (uint32_t p : pixels) {
        // PNG keeps alpha last while the pixel value keeps it on top: 0x80102030 is appended as
        // 0x10, 0x20, 0x30, 0x80.
        fixture.samples.insert(
            fixture.samples.end(),
            {static_cast<uint16_t>((p >> 16) & 255), static_cast<uint16_t>((p >> 8) & 255),
             static_cast<uint16_t>(p & 255), static_cast<uint16_t>(p >> 24)});
    }
    folder.Write(name, MakePng(fixture));
    return (folder / name).string();
}

// Loads path for a conversion in the current colour mode with the mask colour of the settings.
std::optional<SourceImage> Load(const std::string& path) {
    return LoadSourceImage(path, CurrentColourMode(), Settings.convert.maskColor,
                           ConversionLimits());
}

uint32_t PixelAt(const SourceImage& image, int32_t x, int32_t y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// The palette count straight from its definition: mark, for every pixel, the first entry of
// the same red, green and blue; 1 + the highest mark.
int32_t ReferenceUsedEntries(const WorkBitmap& bitmap, const std::vector<uint32_t>& palette) {
    std::vector<bool> marked(palette.size(), false);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            for (size_t i = 0; i < palette.size(); ++i) {
                if ((palette[i] & 0xFFFFFF) == (bitmap.PixelAt(x, y) & 0xFFFFFF)) {
                    marked[i] = true;
                    // Stopping at the first match means a repeated later entry is never marked; a
                    // pixel that matches no entry marks nothing.
                    break;
                }
            }
        }
    }
    // Testing i before decrementing it keeps the unsigned index from wrapping, also for an empty
    // palette, which gives 0.
    for (size_t i = palette.size(); i-- > 0;) {
        if (marked[i]) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}
}  // namespace

TEST(LoadSourceImage, PaletteImageKeepsFileOrderAndCountsUsedEntries) {
    ScratchFolder folder;
    PngSpec fixture(6, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {5, 0, 1, 3, 2, 7});
    for (int i = 0; i < 256; ++i) {
        fixture.palette.push_back({static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 9});
    }
    fixture.palette[7] = fixture.palette[4];  // entry 7 repeats entry 4: its pixels count for 4
    folder.Write("p.png", MakePng(fixture));
    std::optional<SourceImage> image = Load((folder / "p.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 1);
    ASSERT_EQ(image->palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(image->palette[i], Argb(255, fixture.palette[i].r, fixture.palette[i].g, 9));
    }
    EXPECT_EQ(image->paletteUsed, 6);
    EXPECT_EQ(PixelAt(*image, 5, 0), Argb(255, 251, 4, 9));
    // The image is the request's own: no drawing surface is touched.
    EXPECT_EQ(DrawTarget.bitmap, nullptr);
    EXPECT_EQ(PreviewBitmap.width, 1);

    // A file without a palette has none.
    image = Load(WriteRgbaPng(folder, "rgb.png", 1, 1, {0xFF102030}));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->palette.empty());
    EXPECT_EQ(image->paletteUsed, 0);
}

TEST(LoadSourceImage, CountUsedEntriesMatchesItsDefinition) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint32_t> palette;
        size_t entries = 1 + random() % 40;
        for (size_t i = 0; i < entries; ++i) {
            palette.push_back(Argb(random() % 2 ? 255 : 0, random() % 4, random() % 4, 7));
        }
        WorkBitmap bitmap;
        bitmap.Create(1 + random() % 17, 1 + random() % 9, 32, true);
        for (int32_t y = 0; y < bitmap.height; ++y) {
            for (int32_t x = 0; x < bitmap.width; ++x) {
                bitmap.Row(y)[x] = Argb(random() % 256, random() % 5, random() % 5, 7);
            }
        }
        EXPECT_EQ(CountUsedPaletteEntries(ViewOf(bitmap), palette),
                  ReferenceUsedEntries(bitmap, palette));
    }
}

TEST(LoadSourceImage, MaskColourAndAlphaBecomeTransparencyInPaletteModes) {
    ScratchFolder folder;
    Settings.convert.maskColor = {255, 0, 254};
    std::vector<uint32_t> pixels = {
        Argb(255, 255, 0, 254),  // the mask colour: transparent
        Argb(10, 255, 0, 254),   // the mask colour whatever its alpha
        Argb(0, 255, 0, 255),    // not the mask colour, but transparent in the file
        Argb(127, 1, 2, 3),      // below half: transparent
        Argb(128, 1, 2, 3),      // half and above: opaque, colour kept
        Argb(255, 255, 0, 255),  // one off the mask colour: opaque
    };
    std::string path = WriteRgbaPng(folder, "a.png", 6, 1, pixels);
    std::vector<uint32_t> expected = {0, 0, 0, 0, Argb(255, 1, 2, 3), Argb(255, 255, 0, 255)};
    for (int mode : {GBA_MODE_4BIT, GBA_MODE_8BIT, GBA_MODE_15BIT}) {
        SCOPED_TRACE(mode);
        Platforms.currentMode = mode;
        std::optional<SourceImage> image = Load(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, expected);
        // The returned image holds the one full-size copy of the picture: no bitmap holds another.
        EXPECT_EQ(image->pixels.size(), expected.size());
        EXPECT_EQ(PreviewBitmap.width, 1);
    }
    // The 32-bit mode keeps the file's alpha, mask colour included.
    Platforms.currentMode = GBA_MODE_32BIT;
    std::optional<SourceImage> image = Load(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, pixels);
    // Another mask colour is the caller's to give.
    image = LoadSourceImage(path, CurrentPlatform().modes[GBA_MODE_8BIT], Rgb8{1, 2, 3},
                            ConversionLimits());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], Argb(255, 255, 0, 254));
    EXPECT_EQ(image->pixels[4], 0u);
}

TEST(LoadSourceImage, EveryMethodGetsTheWholeImage) {
    // The halftone method reads the loaded image as every other method does: what is loaded does
    // not depend on the method, with or without a palette.
    ScratchFolder folder;
    const std::vector<uint32_t> pixels = {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404};
    std::string path = WriteRgbaPng(folder, "h.png", 2, 2, pixels);
    for (int method : {0, 1, 2, 3}) {
        Settings.convert.mode = method;
        for (int mode : {GBA_MODE_8BIT, GBA_MODE_15BIT}) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(mode));
            Platforms.currentMode = mode;
            std::optional<SourceImage> image = Load(path);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixels, pixels);
        }
    }
}

TEST(LoadSourceImage, ConversionSourceIgnoresThePreviewMemoryLimit) {
    ScratchFolder folder;
    Settings.system.MaxMemory = 400;  // 100 pixels
    std::vector<uint32_t> pixels(40 * 30, 0xFF336699);
    pixels[40 * 30 - 1] = 0xFF000001;
    std::optional<SourceImage> image = Load(WriteRgbaPng(folder, "big.png", 40, 30, pixels));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 30);
    EXPECT_EQ(image->pixels.size(), 40u * 30u);
    EXPECT_EQ(PixelAt(*image, 39, 29), 0xFF000001u);
    EXPECT_EQ(PreviewBitmap.memoryNeeded, 0u);
}

TEST(LoadSourceImage, MissingOrUnreadableFileFailsSilently) {
    ScratchFolder folder;
    folder.Write("bad.png", "\x89PNG\r\n\x1a\nnonsense");
    EXPECT_FALSE(Load((folder / "nothing.png").string()));
    EXPECT_FALSE(Load((folder / "bad.png").string()));
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(PreviewBitmap.width, 1);
}

TEST(LoadSourceImage, EveryFormatLoadsByContentNotName) {
    ScratchFolder folder;
    BmpSpec bmp{2, 1, 24, 0, 40, 0, {}, {}, PadRows({"\x03\x02\x01\x06\x05\x04"})};
    folder.Write("really-a-bmp.png", MakeBmp(bmp));
    std::optional<SourceImage> image = Load((folder / "really-a-bmp.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF010203, 0xFF040506}));
}
