/*
 * Tests the image decoders and encoders on small files built in memory from fixture specs. Decoded
 * pixels are compared as 32-bit words with alpha in the top byte, then red, green and blue, in
 * rows from the top. Lossless formats must match exactly, while JPEG gets a tolerance per channel.
 * The encoders are tested by decoding their output again, so a failure there can come from either
 * side. The last test passes the decoders a memory limit on each side of what an image needs.
 */
#include "convert/image_codecs/image_codecs.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>

#include <jpeglib.h>

#include "image_fixtures.h"

namespace {
// The channels are not masked, so each must lie within 0 to 255. A larger value would spill into
// the channel above it.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t Opaque(const Rgb& c) {
    return Argb(255, c.r, c.g, c.b);
}

// A refused file is reported here and replaced by an empty image, so the caller carries on and
// fails in its own comparisons instead of reading an empty optional.
DecodedImage MustDecode(const std::string& bytes) {
    std::optional<DecodedImage> image = DecodeImage(bytes);
    EXPECT_TRUE(image.has_value());
    return image.value_or(DecodedImage{});
}

void ExpectPixels(const DecodedImage& image, int32_t width, int32_t height,
                  const std::vector<uint32_t>& expected) {
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    // The size must be asserted before the loop indexes both vectors. The assertion leaves only
    // this helper, and the calling test goes on.
    ASSERT_EQ(image.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(image.pixels[i], expected[i])
            << "pixel (" << i % width << ", " << i / width << ") " << std::hex << image.pixels[i]
            << " instead of " << expected[i];
    }
}

// Rounds to the nearest 8-bit level, since 65535 / 257 is exactly 255. Taking the high byte would
// differ: 0xFE00 / 257 is about 253.01 and gives 253, while its high byte is 254.
uint32_t Scale16(uint32_t v) {
    return static_cast<uint32_t>(std::lround(v / 257.0));
}
}  // namespace

struct PngCase {
    const char* name;
    PngSpec fixture;
    std::vector<uint32_t> expected;
    // The palette the decoder must report. It is compared in every case, so an empty one demands
    // that none is reported.
    std::vector<uint32_t> palette;
};

TEST(PngDecoder, EveryColourTypeGivesExactPixels) {
    const std::vector<Rgb> colours = {
        {9, 8, 7}, {250, 0, 3}, {1, 2, 3}, {0, 200, 100}, {50, 60, 70}};
    std::vector<PngCase> cases;
    // The third pixel has alpha 0 but must keep its blue: transparency does not clear the colour.
    cases.push_back(
        {"rgba",
         {2,
          2,
          PNG_COLOR_TYPE_RGB_ALPHA,
          8,
          false,
          {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
         {Argb(255, 255, 0, 0), Argb(128, 0, 255, 0), Argb(0, 0, 0, 255), Argb(40, 10, 20, 30)},
         {}});
    // The transparent colour matches only when all three channels are equal: 10, 20, 30 gets alpha
    // 0 and keeps its colour, while 10, 20, 31 stays opaque.
    PngSpec rgbKey{3, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 10, 20, 31, 0, 0, 0}};
    rgbKey.transparentRgb = std::vector<uint16_t>{10, 20, 30};
    cases.push_back(
        {"rgb with tRNS", rgbKey, {Argb(0, 10, 20, 30), Argb(255, 10, 20, 31), 0xFF000000}, {}});
    cases.push_back({"grey 8",
                     {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 200}},
                     {0xFF000000, Argb(255, 200, 200, 200)},
                     {}});
    // Nine one-bit pixels need a second byte in the row, so the last white pixel stands alone in
    // that byte.
    cases.push_back({"grey 1",
                     {9, 1, PNG_COLOR_TYPE_GRAY, 1, false, {1, 0, 1, 1, 0, 0, 0, 0, 1}},
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,
                      0xFF000000, 0xFF000000, 0xFFFFFFFF},
                     {}});
    // Four-bit levels widen by a factor of 17: 5 becomes 85, 15 becomes 255 and 7 becomes 119. The
    // transparent level is given at the file's own depth, as 7 and not as 119.
    PngSpec grey4{3, 1, PNG_COLOR_TYPE_GRAY, 4, false, {5, 15, 7}};
    grey4.transparentGrey = 7;
    cases.push_back({"grey 4 with tRNS",
                     grey4,
                     {Argb(255, 85, 85, 85), 0xFFFFFFFF, Argb(0, 119, 119, 119)},
                     {}});
    cases.push_back({"grey alpha",
                     {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {100, 7, 30, 255}},
                     {Argb(7, 100, 100, 100), Argb(255, 30, 30, 30)},
                     {}});
    cases.push_back({"grey 16",
                     {3, 1, PNG_COLOR_TYPE_GRAY, 16, false, {0x1234, 0x80FF, 0xFFFF}},
                     {Argb(255, Scale16(0x1234), Scale16(0x1234), Scale16(0x1234)),
                      Argb(255, Scale16(0x80FF), Scale16(0x80FF), Scale16(0x80FF)), 0xFFFFFFFF},
                     {}});
    cases.push_back({"rgba 16",
                     {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {0x0101, 0x7F7F, 0xFE00, 0x8000}},
                     {Argb(Scale16(0x8000), 1, 0x7F, Scale16(0xFE00))},
                     {}});
    PngSpec palette8{4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {4, 0, 3, 1}};
    palette8.palette = colours;
    // The alpha list may be shorter than the palette. Entry 1 keeps its colour with alpha 0, both
    // in the pixels and in the reported palette.
    palette8.paletteAlpha = {255, 0};  // entry 1 transparent, later entries opaque
    cases.push_back(
        {"palette 8 with tRNS",
         palette8,
         {Opaque(colours[4]), Opaque(colours[0]), Opaque(colours[3]), Argb(0, 250, 0, 3)},
         {Opaque(colours[0]), Argb(0, 250, 0, 3), Opaque(colours[2]), Opaque(colours[3]),
          Opaque(colours[4])}});
    // Five two-bit indexes take ten bits, so the fifth pixel comes from a second byte.
    PngSpec palette2{5, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {3, 2, 1, 0, 3}};
    palette2.palette = {colours[0], colours[1], colours[2], colours[3]};
    cases.push_back(
        {"palette 2",
         palette2,
         {Opaque(colours[3]), Opaque(colours[2]), Opaque(colours[1]), Opaque(colours[0]),
          Opaque(colours[3])},
         {Opaque(colours[0]), Opaque(colours[1]), Opaque(colours[2]), Opaque(colours[3])}});
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = MustDecode(MakePng(c.fixture));
        ExpectPixels(image, static_cast<int32_t>(c.fixture.width),
                     static_cast<int32_t>(c.fixture.height), c.expected);
        EXPECT_EQ(image.palette, c.palette);
    }
}

TEST(PngDecoder, InterlacedMatchesPlain) {
    // Neither 13 nor 11 is a multiple of 8, so the interlace passes end in incomplete 8 x 8 cells.
    PngSpec fixture{13, 11, PNG_COLOR_TYPE_RGB, 8, false, {}};
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 11; ++y) {
        for (uint32_t x = 0; x < 13; ++x) {
            // Red depends only on x and green only on y, and neither wraps (at most 228 and 230).
            // Every pixel therefore has its own colour, and one put in the wrong place is noticed.
            uint16_t r = static_cast<uint16_t>(x * 19), g = static_cast<uint16_t>(y * 23),
                     b = static_cast<uint16_t>((x * y) & 255);
            fixture.samples.insert(fixture.samples.end(), {r, g, b});
            expected.push_back(Argb(255, r, g, b));
        }
    }
    ExpectPixels(MustDecode(MakePng(fixture)), 13, 11, expected);
    fixture.interlaced = true;
    ExpectPixels(MustDecode(MakePng(fixture)), 13, 11, expected);
}

namespace {
// A 16 x 16 JPEG fixture: four flat 8 x 8 quadrants of the given samples.
std::vector<uint8_t> Quadrants(const std::vector<std::vector<uint8_t>>& quadrant) {
    std::vector<uint8_t> samples;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Quadrants are numbered left to right, then down: x = 3, y = 9 gives 1 * 2 + 0 = 2,
            // the lower left. Each holds one sample per component, so the same helper serves grey,
            // RGB and CMYK.
            const std::vector<uint8_t>& q = quadrant[(y / 8) * 2 + x / 8];
            samples.insert(samples.end(), q.begin(), q.end());
        }
    }
    return samples;
}

// The tolerance applies to each colour channel by itself. Alpha must be exactly 255, as JPEG
// stores none.
void ExpectNear(uint32_t pixel, uint32_t expected, int tolerance) {
    EXPECT_EQ(pixel >> 24, 255u);
    for (int shift : {16, 8, 0}) {
        int got = (pixel >> shift) & 255, want = (expected >> shift) & 255;
        EXPECT_NEAR(got, want, tolerance) << std::hex << pixel << " for " << expected;
    }
}

void ExpectQuadrants(const DecodedImage& image, const std::vector<uint32_t>& expected,
                     int tolerance) {
    // Both sizes are asserted first because the loop reads fixed positions up to (12, 12).
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    for (int q = 0; q < 4; ++q) {
        // The centre of each quadrant, away from the edges' ringing.
        ExpectNear(image.At((q % 2) * 8 + 4, (q / 2) * 8 + 4), expected[q], tolerance);
    }
    EXPECT_TRUE(image.palette.empty());
}

uint32_t FromCmyk(int c, int m, int y, int k) {  // stored (Adobe, inverted) values
    // A stored 255 means no ink, so the product with k darkens each channel: 200, 100, 50 with k =
    // 220 gives 172, 86, 43 after integer division.
    return Argb(255, c * k / 255, m * k / 255, y * k / 255);
}
}  // namespace

TEST(JpegDecoder, ColourGreyCmykAndYcckGiveRgb) {
    std::vector<std::vector<uint8_t>> rgb = {
        {200, 30, 40}, {20, 180, 60}, {10, 20, 220}, {128, 128, 128}};
    // The samples are RGB but the file stores YCbCr. The colour conversion adds rounding to the
    // compression loss, hence a wider tolerance than for grey.
    ExpectQuadrants(MustDecode(MakeJpeg(16, 16, JCS_RGB, 3, Quadrants(rgb), JCS_YCbCr)),
                    {Argb(255, 200, 30, 40), Argb(255, 20, 180, 60), Argb(255, 10, 20, 220),
                     Argb(255, 128, 128, 128)},
                    6);
    std::vector<std::vector<uint8_t>> grey = {{0}, {90}, {180}, {255}};
    DecodedImage greyImage =
        MustDecode(MakeJpeg(16, 16, JCS_GRAYSCALE, 1, Quadrants(grey), JCS_GRAYSCALE));
    ExpectQuadrants(greyImage,
                    {0xFF000000, Argb(255, 90, 90, 90), Argb(255, 180, 180, 180), 0xFFFFFFFF}, 2);
    // Grey comes from one component, so the three channels must be equal in every pixel, even
    // where compression has blurred the quadrant borders.
    for (uint32_t p : greyImage.pixels) {
        EXPECT_TRUE(((p >> 16) & 255) == (p & 255) && ((p >> 8) & 255) == (p & 255));
    }
    std::vector<std::vector<uint8_t>> cmyk = {
        {255, 128, 0, 255}, {0, 255, 255, 255}, {255, 255, 255, 128}, {200, 100, 50, 220}};
    std::vector<uint32_t> expected = {FromCmyk(255, 128, 0, 255), FromCmyk(0, 255, 255, 255),
                                      FromCmyk(255, 255, 255, 128), FromCmyk(200, 100, 50, 220)};
    ExpectQuadrants(MustDecode(MakeJpeg(16, 16, JCS_CMYK, 4, Quadrants(cmyk), JCS_CMYK)), expected,
                    3);
    // The same CMYK samples are now stored as YCCK, so the expected colours stay and only the
    // tolerance grows, for the extra conversion.
    ExpectQuadrants(MustDecode(MakeJpeg(16, 16, JCS_CMYK, 4, Quadrants(cmyk), JCS_YCCK)), expected,
                    6);
}

TEST(GifDecoder, FirstFrameWithTransparencyAndFilePalette) {
    GifSpec fixture;
    fixture.screenWidth = 4;
    fixture.screenHeight = 3;
    fixture.globalColours = {{200, 0, 0},     {0, 0, 0},  {1, 2, 3},
                             {255, 255, 255}, {0, 90, 0}, {7, 7, 9}};
    GifFrame frame;
    frame.width = 4;
    frame.height = 3;
    // Index 7 lies past the six colours given but inside the eight stored, and must decode as
    // opaque black.
    frame.indexes = {5, 4, 3, 2, 1, 0, 2, 2, 0, 0, 0, 7};
    frame.transparentIndex = 2;
    fixture.frames.push_back(frame);
    // The second frame has the same size but is filled with white (entry 3). If it were drawn over
    // the first or taken instead of it, nearly every pixel would differ.
    GifFrame second = frame;
    second.indexes.assign(12, 3);
    second.transparentIndex = -1;
    fixture.frames.push_back(second);
    DecodedImage image = MustDecode(MakeGif(fixture));
    const std::vector<Rgb>& c = fixture.globalColours;
    // A transparent pixel keeps the colour of its table entry and only loses its alpha.
    uint32_t clear = Argb(0, 1, 2, 3);
    ExpectPixels(image, 4, 3,
                 {Opaque(c[5]), Opaque(c[4]), Opaque(c[3]), clear, Opaque(c[1]), Opaque(c[0]),
                  clear, clear, Opaque(c[0]), Opaque(c[0]), Opaque(c[0]), 0xFF000000});
    // The table is stored with 8 entries (a power of two): all of them, in file order.
    EXPECT_EQ(image.palette,
              (std::vector<uint32_t>{Opaque(c[0]), Opaque(c[1]), clear, Opaque(c[3]), Opaque(c[4]),
                                     Opaque(c[5]), 0xFF000000, 0xFF000000}));
}

TEST(GifDecoder, InterlacedAndPlacedFramesWithLocalTable) {
    GifSpec fixture;
    fixture.screenWidth = 3;
    fixture.screenHeight = 10;
    fixture.globalColours = {{0, 0, 0},  {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0},
                             {60, 0, 0}, {70, 0, 0}, {80, 0, 0}, {90, 0, 0}, {100, 0, 0}};
    GifFrame frame;
    frame.width = 3;
    frame.height = 10;
    // An interlaced GIF stores these ten rows in the order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. Each row
    // is filled with its own number, so a row left in stored order shows up as a wrong red level.
    frame.interlaced = true;
    std::vector<uint32_t> expected;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 3; ++x) {
            frame.indexes.push_back(static_cast<uint8_t>(y));
            expected.push_back(Argb(255, y * 10, 0, 0));
        }
    }
    fixture.frames.push_back(frame);
    ExpectPixels(MustDecode(MakeGif(fixture)), 3, 10, expected);

    GifSpec placed;
    placed.screenWidth = 4;
    placed.screenHeight = 3;
    placed.globalColours = {{1, 1, 1}, {2, 2, 2}};
    GifFrame small;
    small.left = 1;
    small.top = 1;
    small.width = 2;
    small.height = 2;
    // The frame's own table must win over the global one, both for the pixels and for the palette
    // that is reported.
    small.localColours = {{0, 0, 250}, {0, 250, 0}};
    small.indexes = {0, 1, 1, 0};
    placed.frames.push_back(small);
    DecodedImage image = MustDecode(MakeGif(placed));
    uint32_t blue = Argb(255, 0, 0, 250), green = Argb(255, 0, 250, 0);
    // The 2 x 2 frame sits at (1, 1) on a 4 x 3 screen. The image has the size of the screen, and
    // what the frame does not cover is 0, fully transparent.
    ExpectPixels(image, 4, 3, {0, 0, 0, 0, 0, blue, green, 0, 0, green, blue, 0});
    EXPECT_EQ(image.palette, (std::vector<uint32_t>{blue, green}));
}

namespace {
// A TIFF colour map holds all reds, then all greens, then all blues, as 16-bit values. Multiplying
// by 257 repeats the byte in both halves, so 77 becomes 0x4D4D and scales back to exactly 77.
std::vector<uint16_t> GreyRampMap(int entries) {  // red ramp, green fixed, blue reversed
    std::vector<uint16_t> map(3 * entries);
    for (int i = 0; i < entries; ++i) {
        map[i] = static_cast<uint16_t>((i * 17 % 256) * 257);
        map[entries + i] = static_cast<uint16_t>(77 * 257);
        map[2 * entries + i] = static_cast<uint16_t>((255 - i) * 257);
    }
    return map;
}
}  // namespace

TEST(TiffDecoder, RgbAlphaPaletteGreyAndTiles) {
    // RGB, uncompressed and LZW.
    TiffPage rgb{3,
                 2,
                 PHOTOMETRIC_RGB,
                 8,
                 3,
                 -1,
                 false,
                 COMPRESSION_NONE,
                 {},
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
    std::vector<uint32_t> rgbPixels = {Argb(255, 1, 2, 3),    Argb(255, 4, 5, 6),
                                       Argb(255, 7, 8, 9),    Argb(255, 10, 11, 12),
                                       Argb(255, 13, 14, 15), Argb(255, 16, 17, 18)};
    ExpectPixels(MustDecode(MakeTiff({rgb})), 3, 2, rgbPixels);
    // Only the compression changes, so the expected pixels are the same.
    TiffPage lzw = rgb;
    lzw.compression = COMPRESSION_LZW;
    ExpectPixels(MustDecode(MakeTiff({lzw})), 3, 2, rgbPixels);

    // Unassociated alpha stays exact.
    TiffPage rgba{2,
                  1,
                  PHOTOMETRIC_RGB,
                  8,
                  4,
                  EXTRASAMPLE_UNASSALPHA,
                  false,
                  COMPRESSION_NONE,
                  {},
                  {200, 100, 50, 77, 9, 8, 7, 0}};
    // Colours must not be multiplied by alpha on the way: 200, 100, 50 at alpha 77 would come back
    // as about 60, 30, 15, and the pixel with alpha 0 would lose its colour altogether.
    ExpectPixels(MustDecode(MakeTiff({rgba})), 2, 1, {Argb(77, 200, 100, 50), Argb(0, 9, 8, 7)});

    // Palette images report their colour map, 4 and 8 bits.
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        int entries = 1 << bits;
        TiffPage palette{
            4, 1, PHOTOMETRIC_PALETTE, bits, 1, -1, false, COMPRESSION_NONE, GreyRampMap(entries),
            {}};
        // Both forms hold the indexes 3, 0, 15, 2. At four bits the high nibble is the left pixel,
        // so they pack into 0x30 and 0xF2.
        palette.data =
            bits == 8 ? std::vector<uint8_t>{3, 0, 15, 2} : std::vector<uint8_t>{0x30, 0xF2};
        DecodedImage image = MustDecode(MakeTiff({palette}));
        std::vector<uint32_t> expectedPalette;
        // The whole map is expected, 16 or 256 entries, although the pixels use only four of them.
        for (int i = 0; i < entries; ++i) {
            expectedPalette.push_back(Argb(255, i * 17 % 256, 77, 255 - i));
        }
        EXPECT_EQ(image.palette, expectedPalette);
        ExpectPixels(
            image, 4, 1,
            {expectedPalette[3], expectedPalette[0], expectedPalette[15], expectedPalette[2]});
    }

    // Grey; only the first page of two.
    TiffPage grey{2, 1, PHOTOMETRIC_MINISBLACK, 8, 1, -1, false, COMPRESSION_NONE, {}, {0, 130}};
    // The second page is 3 x 2 and coloured, so reading it instead would already fail on the size.
    ExpectPixels(MustDecode(MakeTiff({grey, rgb})), 2, 1, {0xFF000000, Argb(255, 130, 130, 130)});

    // Tiles go through libtiff's RGBA reader.
    TiffPage tiled{20, 18, PHOTOMETRIC_RGB, 8, 3, -1, true, COMPRESSION_NONE, {}, {}};
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 18; ++y) {
        for (uint32_t x = 0; x < 20; ++x) {
            // Red grows with x and green with y, without wrapping, so a flipped image or a
            // misplaced tile gives wrong pixels.
            uint8_t r = static_cast<uint8_t>(x * 12), g = static_cast<uint8_t>(y * 13), b = 99;
            tiled.data.insert(tiled.data.end(), {r, g, b});
            expected.push_back(Argb(255, r, g, b));
        }
    }
    DecodedImage tiles = MustDecode(MakeTiff({tiled}));
    ExpectPixels(tiles, 20, 18, expected);
    EXPECT_TRUE(tiles.palette.empty());
}

struct BmpCase {
    const char* name;
    // The initialisers give width, height (negative for top-down), bits per pixel, compression (0
    // none, 1 RLE8, 2 RLE4, 3 bit fields), header size, colours used, palette, channel masks and
    // the pixel bytes.
    BmpSpec fixture;
    std::vector<uint32_t> expected;
    bool reportsPalette;
};

TEST(BmpDecoder, EveryDepthAndCompression) {
    const std::vector<Rgb> colours = {{10, 20, 30}, {200, 0, 1}, {0, 255, 0}, {5, 5, 5}};
    const uint32_t c0 = Opaque(colours[0]), c1 = Opaque(colours[1]), c2 = Opaque(colours[2]),
                   c3 = Opaque(colours[3]);
    // In the pixel bytes below, values are little-endian, 24-bit and plain 32-bit pixels start
    // with blue, and uncompressed rows are filled up to a multiple of four bytes.
    std::vector<BmpCase> cases;
    // 1 bit, bottom-up: the first stored row is the bottom one.
    cases.push_back(
        {"1 bit",
         {10,
          2,
          1,
          0,
          40,
          0,
          {colours[0], colours[1]},
          {},
          PadRows({std::string("\x80\x40", 2), std::string("\x01\xC0", 2)})},
         {c0, c0, c0, c0, c0, c0, c0, c1, c1, c1, c1, c0, c0, c0, c0, c0, c0, c0, c0, c1},
         true});
    // The high nibble is the left pixel: 0x21 0x00 holds the indexes 2, 1, 0. The palette is in a
    // different order from the colour list, so these are c1, c0, c2. The count of three also
    // limits the reported palette.
    cases.push_back({"4 bits, three colours used",
                     {3,
                      1,
                      4,
                      0,
                      40,
                      3,
                      {colours[2], colours[0], colours[1]},
                      {},
                      PadRows({std::string("\x21\x00", 2)})},
                     {c1, c0, c2},
                     true});
    // The negative height makes the first stored row the top one, so 3, 2 comes before 1, 7.
    cases.push_back({"8 bits top-down",
                     {2, -2, 8, 0, 40, 0, colours, {}, PadRows({"\x03\x02", "\x01\x07"})},
                     {c3, c2, c1, 0xFF000000},  // index 7 lies beyond the palette
                     true});
    // The two words are 0x001F, the lowest five bits for blue, and 0x7C00, the highest five for
    // red.
    cases.push_back({"16 bits 5-5-5",
                     {2, 1, 16, 0, 40, 0, {}, {}, PadRows({std::string("\x1F\x00\x00\x7C", 4)})},
                     {Argb(255, 0, 0, 255), Argb(255, 255, 0, 0)},
                     false});
    // The second word, 0x0821, has the value 1 in each field. A five-bit 1 scales to 255 / 31,
    // about 8, and a six-bit 1 to 255 / 63, about 4.
    cases.push_back({"16 bits 5-6-5 fields",
                     {2,
                      1,
                      16,
                      3,
                      40,
                      0,
                      {},
                      {0xF800, 0x07E0, 0x001F},
                      PadRows({std::string("\xE0\x07\x21\x08", 4)})},
                     {Argb(255, 0, 255, 0), Argb(255, 8, 4, 8)},
                     false});
    cases.push_back(
        {"24 bits padded",
         {3, 1, 24, 0, 40, 0, {}, {}, PadRows({"\x01\x02\x03\x04\x05\x06\x07\x08\x09"})},
         {Argb(255, 3, 2, 1), Argb(255, 6, 5, 4), Argb(255, 9, 8, 7)},
         false});
    // This case and the next fix one rule: the fourth byte counts as alpha only if some pixel sets
    // it. With all of them zero the image is opaque; with one set, a zero really means
    // transparent.
    cases.push_back(
        {"32 bits, alpha bytes all zero",
         {2, 1, 32, 0, 40, 0, {}, {}, std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8)},
         {Argb(255, 3, 2, 1), Argb(255, 6, 5, 4)},
         false});
    cases.push_back(
        {"32 bits, alpha bytes set",
         {2, 1, 32, 0, 40, 0, {}, {}, std::string("\x01\x02\x03\x80\x04\x05\x06\x00", 8)},
         {Argb(128, 3, 2, 1), Argb(0, 6, 5, 4)},
         false});
    // The bytes form the word 0x03020140. The masks take red 1 from the second byte, green 2 from
    // the third, blue 3 from the highest and alpha 0x40 from the lowest.
    cases.push_back({"32 bits, version 4 header with alpha field",
                     {1,
                      1,
                      32,
                      3,
                      108,
                      0,
                      {},
                      {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
                      std::string("\x40\x01\x02\x03", 4)},
                     {Argb(0x40, 1, 2, 3)},
                     false});
    // The 12-byte header goes with palette entries of three bytes, without the fourth byte of
    // later headers. Reading four would shift every entry after the first.
    cases.push_back({"OS/2 header, three-byte palette",
                     {2, 1, 8, 0, 12, 0, {colours[3], colours[1]}, {}, PadRows({"\x01\x00"})},
                     {c1, c3},
                     true});
    // RLE8, bottom row first: a run, an odd literal (padded), end of line; then a delta over
    // the start of the top row, a run, end of bitmap. Pixels never written stay transparent.
    std::string rle8 = std::string("\x02\x01", 2) + std::string("\x00\x03\x02\x00\x03\x00", 6) +
                       std::string("\x00\x00", 2) + std::string("\x00\x02\x02\x00", 4) +
                       std::string("\x01\x03", 2) + std::string("\x00\x01", 2);
    // The bottom row decodes to 1, 1, 2, 0, 3. The delta then moves two to the right and none up,
    // so the single pixel of index 3 lands at x = 2 of the top row and its four neighbours stay 0.
    cases.push_back({"RLE8",
                     {5, 2, 8, 1, 40, 0, colours, {}, rle8},
                     {0, 0, c3, 0, 0, c1, c1, c2, c0, c3},
                     true});
    // RLE4: a run alternates two nibbles; a literal of three nibbles fills two bytes.
    std::string rle4 = std::string("\x05\x12", 2) + std::string("\x00\x03\x30\x20", 4) +
                       std::string("\x00\x01", 2);
    // The run 0x05 0x12 gives 1, 2, 1, 2, 1. The literal 0x30 0x20 gives 3, 0, 2, and its last
    // nibble is only filling.
    cases.push_back(
        {"RLE4", {8, 1, 4, 2, 40, 0, colours, {}, rle4}, {c1, c2, c1, c2, c1, c3, c0, c2}, true});
    for (const BmpCase& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage image = MustDecode(MakeBmp(c.fixture));
        // A top-down case has a negative height in its spec, while the decoded height is positive.
        ExpectPixels(image, c.fixture.width, std::abs(c.fixture.height), c.expected);
        if (c.reportsPalette) {
            ASSERT_FALSE(image.palette.empty());
            for (size_t i = 0; i < image.palette.size(); ++i) {
                EXPECT_EQ(image.palette[i], Opaque(c.fixture.palette[i]));
            }
            // A colour count of 0 in the header stands for no explicit count, and the palette must
            // then be as long as the fixture's.
            EXPECT_EQ(image.palette.size(),
                      c.fixture.coloursUsed ? c.fixture.coloursUsed : c.fixture.palette.size());
        } else {
            EXPECT_TRUE(image.palette.empty());
        }
    }
}

TEST(ImageEncoders, RoundTripThroughTheDecoders) {
    // A picture with every alpha class and enough colours to be photo-like in a corner.
    DecodedImage picture;
    picture.width = 37;
    picture.height = 21;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Three alpha classes are mixed: 0, 100 and 255. Pixels with alpha 0 still get a
            // colour below, which the encoders must preserve.
            uint32_t alpha = (x + y) % 3 == 0 ? 0 : (x % 5 == 0 ? 100 : 255);
            picture.pixels.push_back(Argb(alpha, x * 7, y * 12, (x * y) % 256));
        }
    }
    PixelView view = ViewOf(picture);
    // Without alpha the encoders must write the plain colour, neither blended nor cleared, so the
    // expected pixels differ from the source only in their top byte.
    auto opaque = [&picture] {
        std::vector<uint32_t> out = picture.pixels;
        for (uint32_t& p : out) {
            p |= 0xFF000000;
        }
        return out;
    }();
    for (bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha ? "with alpha" : "opaque");
        const std::vector<uint32_t>& expected = withAlpha ? picture.pixels : opaque;
        for (auto encode : {EncodePng, EncodeBmp, EncodeTiff}) {
            std::optional<std::string> bytes = encode(view, withAlpha);
            ASSERT_TRUE(bytes.has_value());
            DecodedImage back = MustDecode(*bytes);
            ExpectPixels(back, 37, 21, expected);
            // All 777 pixels differ in red or green, more than a 256-entry table could hold, so no
            // palette may come back.
            EXPECT_TRUE(back.palette.empty());
        }
    }
    // GIF: the exact colours when there are at most 256 (here 37 * 21 = 777 pixels, fewer
    // colours after masking alpha), transparency through an extra entry.
    DecodedImage few;
    few.width = 5;
    few.height = 2;
    few.pixels = {0xFF0000FF, 0xFF00FF00, 0x00FF0000, 0xFF123456, 0xFF0000FF,
                  0xFF123456, 0xFF123456, 0xFF00FF00, 0x00000000, 0xFFFFFFFF};
    // The limit of 255 leaves one of GIF's 256 entries for transparency. Colours are listed
    // without alpha in the order they first appear, including those of the two transparent pixels.
    std::optional<std::vector<uint32_t>> colours = CollectColours(ViewOf(few), 255);
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(*colours,
              (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x000000, 0xFFFFFF}));
    std::optional<std::string> gif = EncodeGif(ViewOf(few), *colours, true);
    ASSERT_TRUE(gif.has_value());
    DecodedImage back = MustDecode(*gif);
    ASSERT_EQ(back.pixels.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // GIF pixels are either opaque or clear, so for the clear ones only the alpha is compared:
        // they share the extra entry and lose their own colour.
        if ((few.pixels[i] >> 24) < 128) {
            EXPECT_EQ(back.pixels[i] >> 24, 0u) << i;
        } else {
            EXPECT_EQ(back.pixels[i], few.pixels[i]) << i;
        }
    }
    // JPEG: close on a smooth picture, opaque.
    DecodedImage smooth;
    smooth.width = 64;
    smooth.height = 48;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Every odd column has alpha 0. JPEG cannot store that, so these pixels must come back
            // opaque with their colour unchanged, which the comparison below covers along with the
            // others.
            smooth.pixels.push_back(Argb(x % 2 ? 0 : 255, x * 4, y * 5, 128));
        }
    }
    std::optional<std::string> jpeg = EncodeJpeg(ViewOf(smooth), 95);
    ASSERT_TRUE(jpeg.has_value());
    DecodedImage photo = MustDecode(*jpeg);
    ASSERT_EQ(photo.pixels.size(), smooth.pixels.size());
    // The largest difference is collected and checked once, instead of reporting each of the 64 *
    // 48 * 3 channel values.
    int worst = 0;
    for (size_t i = 0; i < smooth.pixels.size(); ++i) {
        EXPECT_EQ(photo.pixels[i] >> 24, 255u);
        for (int shift : {16, 8, 0}) {
            int got = (photo.pixels[i] >> shift) & 255, want = (smooth.pixels[i] >> shift) & 255;
            worst = std::max(worst, std::abs(got - want));
        }
    }
    EXPECT_LE(worst, 6);
}

TEST(ImageEncoders, GifTakesTheNearestPaletteEntry) {
    DecodedImage picture;
    picture.width = 3;
    picture.height = 1;
    // None of these is in the palette. The third is 1, 1 and 15 away from 0x7F7F7F, a squared
    // distance of 227, and far from black and white.
    picture.pixels = {0xFF0A0A0A, 0xFFF0F0F0, 0xFF808070};
    std::optional<std::string> gif =
        EncodeGif(ViewOf(picture), {0x000000, 0xFFFFFF, 0x7F7F7F}, false);
    ASSERT_TRUE(gif.has_value());
    ExpectPixels(MustDecode(*gif), 3, 1, {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F});
    // The picture has three colours, so a limit of 2 must give no list at all, not a shortened
    // one.
    EXPECT_FALSE(CollectColours(ViewOf(picture), 2).has_value());
}

TEST(ImageDecoders, SizesBeyondTheMemoryLimitAreRefusedBeforeAllocating) {
    // A run-length bitmap that ends at once is valid at any size: only the limit stops it.
    BmpSpec rle{4096, 4096, 8, 1, 40, 0, {{1, 2, 3}}, {}, std::string("\x00\x01", 2)};
    std::string bytes = MakeBmp(rle);
    // At four bytes a pixel, 4096 * 4096 pixels take 64 MiB, which fits in the limit of 1 GiB but
    // not in that of 1 MiB.
    EXPECT_TRUE(DecodeBmp(bytes, uint64_t{1} << 30).has_value());
    EXPECT_FALSE(DecodeBmp(bytes, uint64_t{1} << 20).has_value());

    GifSpec wide;
    wide.screenWidth = 65535;
    wide.screenHeight = 65535;
    wide.globalColours = {{0, 0, 0}, {1, 1, 1}};
    // The frame carries a single index. It is the screen of 65535 x 65535, about 17 GB when
    // decoded, that must be refused.
    GifFrame dot;
    dot.indexes = {1};
    wide.frames.push_back(dot);
    EXPECT_FALSE(DecodeGif(MakeGif(wide), uint64_t{1} << 30).has_value());

    // The limit is held against the decoded size and not the file's: at one bit a pixel the rows
    // are small, but nine million pixels decode to 36,000,000 bytes, between the two limits below.
    PngSpec png{3000, 3000, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<uint16_t>(9000000, 0)};
    std::string pngBytes = MakePng(png);
    EXPECT_FALSE(DecodePng(pngBytes, 30000000).has_value());
    EXPECT_TRUE(DecodePng(pngBytes, 40000000).has_value());

    // Four million pixels decode to 16,000,000 bytes, over the first limit and under the second,
    // although the file has only one grey component.
    std::vector<uint8_t> samples(2000 * 2000, 128);
    std::string jpeg = MakeJpeg(2000, 2000, JCS_GRAYSCALE, 1, samples, JCS_GRAYSCALE, 50);
    EXPECT_FALSE(DecodeJpeg(jpeg, 10000000).has_value());
    EXPECT_TRUE(DecodeJpeg(jpeg, 100000000).has_value());
}
