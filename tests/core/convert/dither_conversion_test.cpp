// Dithering in the conversions: convert.dither and the dither= token for every method but the
// Dithered one, in the 8-bit mode, with one bank of 16 colours and with several banks, for
// tilesets and bitmaps; the settings' statements and the token's checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/settings.h"
#include "conversion_test_files.h"
#include "convert/conversion_command.h"
#include "convert/palette_reduction/blurred_error.h"
#include "script/script_runner.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
constexpr int kWidth = 64, kHeight = 32;

// Smooth colours over the whole picture, with more colours than any request here holds.
uint32_t Smooth(int x, int y) {
    return Rgb(40 + x * 3, 230 - y * 6, 60 + (x + y) * 2);
}

// Pixel art of 12 colours in blocks, which every request here holds exactly.
uint32_t Blocks(int x, int y) {
    const int index = ((x / 5) * 7 + (y / 3) * 5) % 12;
    return Rgb(20 + index * 19, 200 - index * 15, (index * 53) % 256);
}

// The source as 5-bit colours, row by row.
std::vector<uint32_t> ReducedPicture(uint32_t (*picture)(int, int)) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels.push_back(Reduced(picture(x, y)));
        }
    }
    return pixels;
}

// The shown picture's blurred squared error against the source (blurred_error.h).
double BlurredError(const std::vector<uint32_t>& source, const std::vector<uint32_t>& shown) {
    EXPECT_EQ(shown.size(), source.size());
    DitheredPicture each;
    for (size_t i = 0; i < shown.size(); ++i) {
        each.entries.push_back(static_cast<int32_t>(i));
    }
    const DitherPicture picture{source.data(), nullptr, kWidth, kHeight, size_t(kWidth)};
    return BlurredSquaredError(picture, each, shown);
}

std::vector<uint32_t> Shown(const std::string& options) {
    return PictureOfFiles("p", 8, 8, options.find("col=48") != std::string::npos);
}

// The bitmap as shown: each pixel's palette entry. Its palette is pb.pal.c: p.pal.c is the
// tileset p's, which a bitmap conversion may not replace.
std::vector<uint32_t> ShownBitmap() {
    std::vector<uint32_t> values;
    LoadBitmap(CurrentElementFormat(), nullptr, values, "p.bmp.c", true);
    const std::vector<uint32_t> palette = ReadPalette("pb.pal.c");
    std::vector<uint32_t> shown;
    for (uint32_t index : values) {
        shown.push_back(index < palette.size() ? palette[index] : 0);
    }
    return shown;
}

std::string WrittenFiles(const char* kind) {
    std::string text;
    for (const char* file : {"p.til.c", "p.map.c", "p.pal.c", "p.bmp.c"}) {
        if (std::string(kind) == "bmp" ? file[2] != 't' && file[2] != 'm' : file[2] != 'b') {
            text += FileText(file);
        }
    }
    return text;
}

class DitherConversion : public testing::Test {
  protected:
    void SetUp() override { folder.Enter(); }
    ScratchFolder folder;
};

const char* const kRequests[] = {"col=8", "+16c col=8", "+16c col=48"};
}  // namespace

// Dithered, the shown picture is closer to the source as the eye sees it, with every method.
TEST_F(DitherConversion, DitheringBringsThePictureCloserAsTheEyeSeesIt) {
    WritePng(folder / "p.png", kWidth, kHeight, Smooth);
    const std::vector<uint32_t> source = ReducedPicture(Smooth);
    for (int method : {0, 2, 3}) {
        Settings.convert.mode = method;
        for (const char* request : kRequests) {
            const std::string options = request;
            ASSERT_TRUE(RunConversionCommand("tset src=p " + options));
            const double plain = BlurredError(source, Shown(options));
            for (const char* dither : {"floyd", "ord4", "ord8"}) {
                SCOPED_TRACE(testing::Message()
                             << "method " << method << " " << options << " " << dither);
                ASSERT_TRUE(RunConversionCommand("tset src=p " + options + " dither=" + dither));
                EXPECT_LT(BlurredError(source, Shown(options)), 0.8 * plain);
            }
        }
    }
    Settings.convert.mode = 3;
    ASSERT_TRUE(RunConversionCommand("bmp src=p pal=pb col=8"));
    const double plain = BlurredError(source, ShownBitmap());
    ASSERT_TRUE(RunConversionCommand("bmp src=p pal=pb col=8 dither=floyd"));
    EXPECT_LT(BlurredError(source, ShownBitmap()), 0.8 * plain);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
}

// An image whose colours fit keeps them exactly, dithered or not.
TEST_F(DitherConversion, ColoursThatFitStayExact) {
    WritePng(folder / "p.png", kWidth, kHeight, Blocks);
    const std::vector<uint32_t> source = ReducedPicture(Blocks);
    for (int method : {0, 2, 3}) {
        Settings.convert.mode = method;
        for (const char* request : {"col=256", "+16c col=16", "+16c col=48"}) {
            for (const char* dither : {"floyd", "ord8"}) {
                const std::string options = std::string(request) + " dither=" + dither;
                SCOPED_TRACE(testing::Message() << "method " << method << " " << options);
                ASSERT_TRUE(RunConversionCommand("tset src=p " + options));
                EXPECT_EQ(Shown(options), source);
            }
        }
    }
}

// Without dithering, at strength 0 or with the Dithered method (which diffuses in its own way),
// dither= changes no byte.
TEST_F(DitherConversion, NoDitheringWritesTheFilesOfTheNearestColour) {
    WritePng(folder / "p.png", kWidth, kHeight, Smooth);
    for (int method : {1, 3}) {
        Settings.convert.mode = method;
        for (const char* request : {"col=8", "+16c col=48"}) {
            SCOPED_TRACE(testing::Message() << "method " << method << " " << request);
            const std::string command = std::string("tset src=p ") + request;
            ASSERT_TRUE(RunConversionCommand(command));
            const std::string plain = WrittenFiles("tset");
            ASSERT_TRUE(RunConversionCommand(command + " dither=none"));
            EXPECT_EQ(WrittenFiles("tset"), plain);
            Settings.convert.ditherStrength = 0;
            ASSERT_TRUE(RunConversionCommand(command + " dither=floyd"));
            Settings.convert.ditherStrength = 1;
            EXPECT_EQ(WrittenFiles("tset"), plain);
            ASSERT_TRUE(RunConversionCommand(command + " dither=ord4"));
            EXPECT_EQ(WrittenFiles("tset") == plain, method == 1);
        }
    }
}

// convert.dither (French convert.tramage) is every command's dithering, dither= one command's;
// a value that names no dithering is refused before anything is written.
TEST_F(DitherConversion, TheSettingAndTheToken) {
    WritePng(folder / "p.png", kWidth, kHeight, Smooth);
    Settings.convert.mode = 3;
    ASSERT_TRUE(RunConversionCommand("tset src=p col=8"));
    const std::string plain = WrittenFiles("tset");
    ASSERT_TRUE(RunConversionCommand("tset src=p col=8 dither=floyd"));
    const std::string floyd = WrittenFiles("tset");
    EXPECT_NE(floyd, plain);
    EXPECT_EQ(Settings.convert.dither, 0);  // the token is for its command only

    RunScript(nullptr, std::nullopt, "convert.tramage floyd");
    EXPECT_EQ(Settings.convert.dither, 1);
    ASSERT_TRUE(RunConversionCommand("tset src=p col=8"));
    EXPECT_EQ(WrittenFiles("tset"), floyd);
    ASSERT_TRUE(RunConversionCommand("tset src=p col=8 dither=none"));
    EXPECT_EQ(WrittenFiles("tset"), plain);

    RunScript(nullptr, std::nullopt, "convert.dither ORD8; convert.ditherStrength 0.25");
    EXPECT_EQ(Settings.convert.dither, 3);
    EXPECT_EQ(Settings.convert.ditherStrength, 0.25);
    RunScript(nullptr, std::nullopt, "convert.forcetramage 7; convert.dither 2");
    EXPECT_EQ(Settings.convert.ditherStrength, 1);
    EXPECT_EQ(Settings.convert.dither, 2);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    RunScript(nullptr, std::nullopt, "convert.dither sierra");
    EXPECT_EQ(Settings.convert.dither, 2);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_NE(TestHost().boxes[0].text.find("sierra"), std::string::npos);

    std::filesystem::remove_all(folder / "p.til.c");
    TestHost().boxes.clear();
    EXPECT_FALSE(RunConversionCommand("tset src=p col=8 dither=atkinson"));
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].text,
              "Unable to convert: dither=atkinson is not a dithering; dither takes none, floyd, "
              "ord4 or ord8.");
    EXPECT_FALSE(std::filesystem::exists(folder / "p.til.c"));
}

// An existing palette that ends within a bank (20 entries of an 8-bit palette): tiles drawn
// with the colours of its last bank keep them, dithered or not.
TEST_F(DitherConversion, TheLastBankOfAnExistingPaletteKeepsItsColours) {
    auto colour = [](int i) { return Rgb(30 + i * 11, 200 - i * 9, (i * 37) % 256); };
    WritePng(folder / "a.png", 19, 1, [&](int x, int) { return colour(x); });
    ASSERT_TRUE(RunConversionCommand("tset src=a col=256"));
    ASSERT_EQ(ReadPalette("a.pal.c").size(), 20u);
    // Entries 17 to 19 of the palette: bank 1 of the 4-bit mode.
    WritePng(folder / "b.png", 16, 8, [&](int x, int y) { return colour(16 + (x + y) % 3); });
    std::vector<uint32_t> source;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            source.push_back(Reduced(colour(16 + (x + y) % 3)));
        }
    }
    for (const char* dither : {"none", "floyd", "ord4"}) {
        SCOPED_TRACE(dither);
        ASSERT_TRUE(
            RunConversionCommand(std::string("tset src=b upal=a +16c col=48 dither=") + dither));
        EXPECT_EQ(PictureOfFiles("b", 8, 8, true, "b", "a"), source);
    }
}
