// Images whose header declares a size beyond the conversion's limits: each decoder refuses them
// from the header alone, naming the size, before anything is allocated for the pixels.
#include "convert/image_limits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/app_state.h"
#include "base/settings.h"
#include "convert/conversion_command.h"
#include "convert/image_loading.h"
#include "convert/source_image.h"
#include "drawing/work_bitmap.h"
#include "formats/platform.h"
#include "huge_images.h"
#include "image_fixtures.h"
#include "project/elements.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

// The same bytes go through two sets of limits, one strict about sides and one about memory, so
// that each reason for refusal is met on its own. The smallest picture here has a side of 30000,
// well over 8192.
TEST(ImageLimits, EveryDecoderRefusesAHugeDeclaredSizeFromTheHeader) {
    // With 1 TiB allowed here, the side is meant to be what stops each picture.
    DecodeLimits sides(uint64_t{1} << 40);
    sides.maxSide = 8192;
    // The smallest picture, 30000 x 30000, has 900 million pixels, so two bytes a pixel already
    // pass 1 GiB.
    DecodeLimits memory(uint64_t{1} << 30);  // any side, but a machine of 1 GiB
    memory.bytesPerPixel = kConversionBytesPerPixel;
    for (const HugeImage& image : kHugeImages) {
        SCOPED_TRACE(image.name);
        const std::string bytes = HugeImageBytes(image);
        // One report serves both decodes, so the second refusal has to replace the failure left by
        // the first.
        DecodeReport report;
        EXPECT_FALSE(DecodeImage(bytes, sides, &report).has_value());
        EXPECT_EQ(report.failure, DecodeFailure::SideTooLong);
        EXPECT_EQ(report.width, image.width);
        EXPECT_EQ(report.height, image.height);
        EXPECT_FALSE(DecodeImage(bytes, memory, &report).has_value());
        EXPECT_EQ(report.failure, DecodeFailure::TooMuchMemory);
        EXPECT_EQ(report.width, image.width);
    }
}

// Plain numbers go in here, without any image file, so the exact boundaries and the arithmetic
// near overflow can be tested.
TEST(ImageLimits, TheLimitsAndTheirMessages) {
    DecodeLimits limits(uint64_t{1} << 30);
    limits.maxSide = 8192;
    limits.bytesPerPixel = 16;
    // The fixed bytes are added to the work for the pixels: 8192 x 8192 x 16 is exactly 1 GiB,
    // which these 64 MiB push over. 7920 x 7920 comes to 1,070,731,264 bytes, just under the
    // 1,073,741,824 allowed.
    limits.fixedBytes = uint64_t{64} << 20;
    struct Case {
        uint64_t width, height;
        DecodeFailure failure;
    } cases[] = {
        {8192, 1, DecodeFailure::None},
        {8193, 1, DecodeFailure::SideTooLong},
        {1, 8193, DecodeFailure::SideTooLong},
        {0, 5, DecodeFailure::Damaged},
        {8192, 8192, DecodeFailure::TooMuchMemory},  // 1 GiB of work and 64 MiB more
        {7920, 7920, DecodeFailure::None},           // 0.93 GiB and the 64 MiB
        {uint64_t{1} << 40, uint64_t{1} << 40, DecodeFailure::SideTooLong},
    };
    // A side equal to the limit passes, and a zero side counts as damage. The last case breaks
    // both limits and must answer with the side; its pixel count, 2^80, would not fit 64 bits.
    for (const Case& c : cases) {
        EXPECT_EQ(limits.Check(c.width, c.height), c.failure) << c.width << " x " << c.height;
    }
    // Without a configured side limit a ceiling remains: 2^31 is one more than a signed 32-bit
    // integer holds.
    limits.maxSide = 0;
    EXPECT_EQ(limits.Check(uint64_t{1} << 31, 1), DecodeFailure::SideTooLong);
    // 2^60 pixels of 16 bytes make 2^64, which wraps to 0 in 64 bits. A wrapped product would
    // leave just the fixed 64 MiB and let the picture through.
    EXPECT_EQ(limits.Check(uint64_t{1} << 30, uint64_t{1} << 30), DecodeFailure::TooMuchMemory);
    // Work too large to count stays at the highest value instead of wrapping round to a smaller
    // one.
    EXPECT_EQ(limits.WorkBytes(UINT64_MAX, 2), UINT64_MAX);

    // The refusal text quotes the side limit, so it must be set again after the 0 above.
    limits.maxSide = 8192;
    EXPECT_EQ(PictureRefusalText("image a.gif", {DecodeFailure::SideTooLong, 65535, 65535}, limits),
              "The image a.gif is 65535 x 65535 pixels; the largest side allowed is 8192 "
              "(system.maxImageSide).");
    // The sizes are in binary units: 1 GiB and 64 MiB are 1.0625, shown as 1.062.
    EXPECT_EQ(PictureRefusalText("map", {DecodeFailure::TooMuchMemory, 8192, 8192}, limits),
              "The map is 8192 x 8192 pixels; converting it needs about 1.062 GB, more than the "
              "1 GB of memory this machine has.");
    EXPECT_EQ(PictureRefusalText("image a.png", {DecodeFailure::OutOfMemory, 40, 30}, limits),
              "Not enough memory to load the image a.png (40 x 30 pixels).");
    // A size of 0 x 0 means that the size is not known, and the text leaves it out.
    EXPECT_EQ(PictureRefusalText("image a.png", {DecodeFailure::OutOfMemory, 0, 0}, limits),
              "Not enough memory to load the image a.png.");
    // Damage is no matter of limits, so there is no text for it even when the size is known.
    EXPECT_EQ(PictureRefusalText("image a.png", {DecodeFailure::Damaged, 40, 30}, limits), "");
}

TEST(ImageLimits, TheSettingBoundsLoadsAndMapSizesAndZeroLetsAnySideThrough) {
    ScratchFolder folder;
    // The loads and the command below use bare file names, so the scratch folder has to be the
    // current one.
    folder.Enter();
    folder.Write("huge.png", HugeImageBytes(kHugeImages[0]));
    GifSpec gif;
    gif.screenWidth = 40;
    gif.screenHeight = 24;
    gif.globalColours = {{0, 0, 0}, {200, 10, 10}};
    GifFrame frame;
    frame.width = 40;
    frame.height = 24;
    frame.indexes.assign(40 * 24, 1);
    gif.frames.push_back(frame);
    folder.Write("small.gif", MakeGif(gif));
    // Loads for a conversion in the current colour mode, as the conversion does.
    auto load = [](const std::string& path, DecodeReport& report) {
        // The limits are read again at each call, so a change to the settings between two loads
        // takes effect at the next.
        return LoadSourceImage(path, CurrentColourMode(), Settings.convert.maskColor,
                               ConversionLimits(), &report);
    };
    DecodeReport report;
    EXPECT_FALSE(load("huge.png", report));
    EXPECT_EQ(report.failure, DecodeFailure::SideTooLong);

    // The width of 40 is over this limit while the height of 24 is not: one long side is enough to
    // refuse.
    Settings.system.maxImageSide = 32;
    EXPECT_FALSE(load("small.gif", report));
    EXPECT_EQ(report.failure, DecodeFailure::SideTooLong);
    EXPECT_EQ(report.width, 40u);
    EXPECT_EQ(PreviewBitmap.width, 1);  // nothing was filled

    // The limit includes its own value, so a side of exactly 40 loads, and the reused report must
    // go back to no failure.
    Settings.system.maxImageSide = 40;
    std::optional<SourceImage> image = load("small.gif", report);
    ASSERT_TRUE(image);
    EXPECT_EQ(report.failure, DecodeFailure::None);
    EXPECT_EQ(image->width, 40);

    // The map a conversion makes has the same limit, and the conversion writes nothing.
    App.batchMode = true;
    // The source is within the limit, and it is the requested map width of 64 that exceeds 40.
    EXPECT_FALSE(RunConversionCommand("tset src=small.gif mdim=64x16"));
    EXPECT_EQ(TestHost().BoxLines().back(),
              "Error: The map is 64 x 16 pixels; the largest side allowed is 40 "
              "(system.maxImageSide).");
    EXPECT_EQ(Project.count(), 0);
    EXPECT_FALSE(std::filesystem::exists("small.til.c"));

    // 0 lets any side through; the machine's memory still bounds the image.
    Settings.system.maxImageSide = 0;
    // Taken after the setting became 0, so that these are the limits the load below works with.
    const DecodeLimits limits = ConversionLimits();
    // The answer depends on the machine: where the memory would hold the work for 10,000,000,000
    // pixels, this part does not run.
    if (limits.WorkBytes(100000, 100000) > MachineMemoryBytes()) {
        EXPECT_FALSE(load("huge.png", report));
        EXPECT_EQ(report.failure, DecodeFailure::TooMuchMemory);
        // The amounts differ between machines, so the expected text is built from the same
        // figures.
        EXPECT_EQ(PictureRefusalText("image huge.png", report, limits),
                  "The image huge.png is 100000 x 100000 pixels; converting it needs about " +
                      FormatMemorySize(limits.WorkBytes(100000, 100000)) + ", more than the " +
                      FormatMemorySize(MachineMemoryBytes()) + " of memory this machine has.");
    }
}
