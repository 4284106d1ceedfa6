#include "convert/image_loading.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "base/settings.h"
#include "convert/work_bitmap.h"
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
        fixture.samples.insert(
            fixture.samples.end(),
            {static_cast<uint16_t>((p >> 16) & 255), static_cast<uint16_t>((p >> 8) & 255),
             static_cast<uint16_t>(p & 255), static_cast<uint16_t>(p >> 24)});
    }
    folder.Write(name, MakePng(fixture));
    return (folder / name).string();
}

std::vector<uint32_t> PixelsOf(const WorkBitmap& bitmap) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < bitmap.height; ++y) {
        for (int32_t x = 0; x < bitmap.width; ++x) {
            out.push_back(bitmap.PixelAt(x, y));
        }
    }
    return out;
}

bool Load(const std::string& path) {
    int32_t w = 0, h = 0;
    bool loaded = LoadImageFile(PreviewBitmap, path, w, h);
    if (loaded) {
        EXPECT_EQ(w, PreviewBitmap.width);
        EXPECT_EQ(h, PreviewBitmap.height);
    }
    return loaded;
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
                    break;
                }
            }
        }
    }
    for (size_t i = palette.size(); i-- > 0;) {
        if (marked[i]) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}
}  // namespace

TEST(LoadImageFile, PaletteImageKeepsFileOrderAndCountsUsedEntries) {
    ScratchFolder folder;
    PngSpec fixture(6, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {5, 0, 1, 3, 2, 7});
    for (int i = 0; i < 256; ++i) {
        fixture.palette.push_back({static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 9});
    }
    fixture.palette[7] = fixture.palette[4];  // entry 7 repeats entry 4: its pixels count for 4
    folder.Write("p.png", MakePng(fixture));
    ASSERT_TRUE(Load((folder / "p.png").string()));
    ASSERT_EQ(SourcePalette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(SourcePalette[i], Argb(255, fixture.palette[i].r, fixture.palette[i].g, 9));
    }
    EXPECT_EQ(SourcePaletteUsed, 6);
    EXPECT_EQ(PreviewBitmap.PixelAt(5, 0), Argb(255, 251, 4, 9));
    EXPECT_EQ(DrawTarget.bitmap, &PreviewBitmap);

    // A file without a palette leaves none.
    ASSERT_TRUE(Load(WriteRgbaPng(folder, "rgb.png", 1, 1, {0xFF102030})));
    EXPECT_TRUE(SourcePalette.empty());
    EXPECT_EQ(SourcePaletteUsed, 0);
}

TEST(LoadImageFile, CountUsedEntriesMatchesItsDefinition) {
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
        EXPECT_EQ(CountUsedPaletteEntries(bitmap, palette), ReferenceUsedEntries(bitmap, palette));
    }
}

TEST(LoadImageFile, MaskColourAndAlphaBecomeTransparencyInPaletteModes) {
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
        ASSERT_TRUE(Load(path));
        EXPECT_EQ(PixelsOf(PreviewBitmap), expected);
        // The destination holds the one full-size copy of the picture.
        EXPECT_FALSE(LoadedImage.HasStorage());
    }
    // The 32-bit mode keeps the file's alpha, mask colour included.
    Platforms.currentMode = GBA_MODE_32BIT;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(PixelsOf(PreviewBitmap), pixels);
}

TEST(LoadImageFile, HalftoneWithAPaletteLeavesTheDestinationEmpty) {
    ScratchFolder folder;
    std::string path =
        WriteRgbaPng(folder, "h.png", 2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404});
    PreviewBitmap.Resize(2, 2, true);
    PreviewBitmap.Row(0)[0] = 0xFFABCDEF;  // same size: a resize alone would keep this
    Settings.convert.mode = 1;
    Platforms.currentMode = GBA_MODE_8BIT;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(PixelsOf(PreviewBitmap), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(PixelsOf(LoadedImage),
              (std::vector<uint32_t>{0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404}));
    // Without a palette the halftone method does not apply: the image is copied.
    Platforms.currentMode = GBA_MODE_15BIT;
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(PreviewBitmap.PixelAt(1, 1), 0xFF040404u);
}

TEST(LoadImageFile, ConversionSourceIgnoresThePreviewMemoryLimit) {
    ScratchFolder folder;
    Settings.system.MaxMemory = 400;  // 100 pixels
    std::vector<uint32_t> pixels(40 * 30, 0xFF336699);
    pixels[40 * 30 - 1] = 0xFF000001;
    ASSERT_TRUE(Load(WriteRgbaPng(folder, "big.png", 40, 30, pixels)));
    EXPECT_EQ(PreviewBitmap.width, 40);
    EXPECT_EQ(PreviewBitmap.height, 30);
    EXPECT_EQ(PreviewBitmap.PixelAt(39, 29), 0xFF000001u);
    EXPECT_EQ(PreviewMemoryNeeded, 0u);
}

TEST(LoadImageFile, MissingOrUnreadableFileFailsSilently) {
    ScratchFolder folder;
    folder.Write("bad.png", "\x89PNG\r\n\x1a\nnonsense");
    EXPECT_FALSE(Load((folder / "nothing.png").string()));
    EXPECT_FALSE(Load((folder / "bad.png").string()));
    EXPECT_TRUE(TestHost().boxes.empty());
    EXPECT_EQ(PreviewBitmap.width, 1);
}

TEST(LoadImageFile, EveryFormatLoadsByContentNotName) {
    ScratchFolder folder;
    BmpSpec bmp{2, 1, 24, 0, 40, 0, {}, {}, PadRows({"\x03\x02\x01\x06\x05\x04"})};
    folder.Write("really-a-bmp.png", MakeBmp(bmp));
    ASSERT_TRUE(Load((folder / "really-a-bmp.png").string()));
    EXPECT_EQ(PixelsOf(PreviewBitmap), (std::vector<uint32_t>{0xFF010203, 0xFF040506}));
}
