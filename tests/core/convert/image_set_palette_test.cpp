// The decoders' palette of several images loaded as one source: kept only when every image has
// that palette, so that an indexed image keeps its order only where all of them agree.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "convert/image_set.h"
#include "image_fixtures.h"
#include "support/scratch_folder.h"

namespace {
void WriteIndexedPng(const std::filesystem::path& file, const std::vector<Rgb>& palette) {
    PngSpec png(8, 8, PNG_COLOR_TYPE_PALETTE, 8, false, {});
    for (int i = 0; i < 64; ++i) {
        png.samples.push_back(static_cast<uint16_t>(i % palette.size()));
    }
    png.palette = palette;
    std::ofstream(file, std::ios::binary) << MakePng(png);
}
}  // namespace

TEST(ImageSet, TheDecodersPaletteStaysOnlyWhenEveryImageHasIt) {
    ScratchFolder dir;
    dir.Enter();
    const std::vector<Rgb> one = {{255, 0, 254}, {32, 48, 64}, {80, 96, 112}};
    WriteIndexedPng(dir / "a.png", one);
    WriteIndexedPng(dir / "b.png", one);
    WriteIndexedPng(dir / "c.png", {{16, 32, 48}, {64, 80, 96}});
    ImageSetLayout layout;
    int failed = -1;
    const ColourMode& mode = CurrentColourMode();
    const Rgb8 mask = Settings.convert.maskColor;
    std::optional<SourceImage> same = LoadImageSet({"a.png", "b.png"}, mode, mask,
                                                   ConversionLimits(), 8, 8, 0, 0, layout, failed);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->palette.size(), one.size());
    EXPECT_EQ(same->paletteUsed, 3);
    std::optional<SourceImage> different = LoadImageSet(
        {"a.png", "c.png"}, mode, mask, ConversionLimits(), 8, 8, 0, 0, layout, failed);
    ASSERT_TRUE(different);
    EXPECT_TRUE(different->palette.empty());
    EXPECT_EQ(different->paletteUsed, 0);
}
