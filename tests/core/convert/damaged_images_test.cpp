// Inputs that must be refused cleanly: truncated, corrupted, declaring sizes beyond any machine,
// or random. The sanitizer build runs these too, so a read or write outside a buffer shows.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <random>

#include "convert/image_codecs/image_codecs.h"
#include "convert/image_limits.h"
#include "convert/image_loading.h"
#include "drawing/work_bitmap.h"
#include "image_fixtures.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
// Builds small image files in memory, damages them in chosen ways, and checks that decoding
// refuses them or yields a consistent image. ValidFixtures makes the intact files. MustFailInputs
// patches single header fields or data bytes in copies of them, at offsets taken from each
// format's layout, and the first test expects every result to be refused. The last two tests use
// cut, flipped and random bytes, where either outcome is allowed, so they go through
// ExpectRefusedOrWellFormed. ValidFixturesStillLoad backs the others by proving that the starting
// files decode.
struct NamedInput {
    // Shown in failure messages, and also the key by which MustFailInputs looks up a fixture.
    std::string name;
    std::string bytes;
};

// The reflected CRC-32 that PNG chunks use, computed bit by bit without a table: it starts from
// all ones and is complemented at the end. The caller must keep from + count within the string.
uint32_t Crc32(const std::string& bytes, size_t from, size_t count) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < from + count; ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only when a 1 is shifted out.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first as PNG stores numbers. The string must already
// reach at + 4, since nothing is appended.
void PutBigEndian32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
    }
}

// Overwrites the count lowest bytes of v, lowest first; higher bytes are dropped. With count 2,
// 0xFFF0 becomes F0 FF.
void PutLittle(std::string& bytes, size_t at, uint32_t v, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + i] = static_cast<char>(v >> (8 * i));
    }
}

uint32_t GetLittle(const std::string& bytes, size_t at, int count) {
    uint32_t v = 0;
    // Goes from the last byte down, so the byte at the lowest offset ends up lowest in the value.
    // The cast to uint8_t stops bytes above 0x7F from being sign-extended.
    for (int i = count - 1; i >= 0; --i) {
        v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    }
    return v;
}

// Valid files of every kind, 40 x 30, to cut and damage.
std::vector<NamedInput> ValidFixtures() {
    std::vector<NamedInput> files;
    PngSpec rgb(40, 30, PNG_COLOR_TYPE_RGB, 8, false, {});
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < 40 * 30; ++i) {
        uint16_t r = static_cast<uint16_t>(i * 7 % 256), g = static_cast<uint16_t>(i % 251),
                 b = static_cast<uint16_t>(i * 13 % 256);
        // The same colours are kept twice, as 16-bit values for the PNG and as bytes for the JPEG,
        // TIFF and BMP.
        rgb.samples.insert(rgb.samples.end(), {r, g, b});
        samples.insert(samples.end(),
                       {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)});
    }
    files.push_back({"png", MakePng(rgb)});
    PngSpec interlaced = rgb;
    interlaced.interlaced = true;
    files.push_back({"interlaced png", MakePng(interlaced)});
    files.push_back({"jpeg", MakeJpeg(40, 30, JCS_RGB, 3, samples, JCS_YCbCr)});
    GifSpec gif;
    gif.screenWidth = 40;
    gif.screenHeight = 30;
    gif.globalColours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    GifFrame frame;
    frame.width = 40;
    frame.height = 30;
    for (uint32_t i = 0; i < 40 * 30; ++i) {
        frame.indexes.push_back(static_cast<uint8_t>(i * 7 % 4));
    }
    gif.frames.push_back(frame);
    files.push_back({"gif", MakeGif(gif)});
    TiffPage page{40, 30, PHOTOMETRIC_RGB, 8, 3, -1, false, COMPRESSION_NONE, {}, samples};
    files.push_back({"tiff", MakeTiff({page})});
    page.compression = COMPRESSION_LZW;
    files.push_back({"lzw tiff", MakeTiff({page})});
    std::vector<std::string> rows;
    for (int y = 0; y < 30; ++y) {
        // A row is 40 pixels of 3 bytes, hence 120.
        rows.push_back(std::string(reinterpret_cast<const char*>(samples.data()) + y * 120, 120));
    }
    files.push_back({"bmp", MakeBmp({40, 30, 24, 0, 40, 0, {}, {}, PadRows(rows)})});
    std::string rle;
    for (int y = 0; y < 30; ++y) {
        // Each row is a run of 20 (0x14) pixels of index 1, a run of 20 of index 2, and the
        // end-of-line mark 00 00. The explicit length keeps the zero bytes.
        rle += std::string("\x14\x01\x14\x02\x00\x00", 6);
    }
    // The end-of-bitmap mark. With the last row's 00 00 it forms the four final bytes that
    // MustFailInputs later replaces.
    rle += std::string("\x00\x01", 2);
    files.push_back(
        {"rle8 bmp", MakeBmp({40, 30, 8, 1, 40, 3, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {}, rle})});
    return files;
}

// Offset of the first TIFF directory entry with this tag (little-endian files only).
size_t TiffEntry(const std::string& bytes, uint16_t tag) {
    // Bytes 4 to 7 of a TIFF hold the offset of the first directory: a 2-byte count, then 12-byte
    // entries of tag (2), type (2), value count (4) and value or offset (4).
    size_t directory = GetLittle(bytes, 4, 4);
    uint32_t count = GetLittle(bytes, directory, 2);
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = directory + 2 + 12 * i;
        if (GetLittle(bytes, entry, 2) == tag) {
            return entry;
        }
    }
    // Marks the test as failed but lets it run on; the 0 returned is then the file header's
    // offset, not an entry.
    ADD_FAILURE() << "no tag " << tag;
    return 0;
}

std::vector<NamedInput> MustFailInputs() {
    std::vector<NamedInput> inputs = {{"empty", ""},
                                      {"png signature", "\x89PNG\r\n\x1a\n"},
                                      {"jpeg signature", "\xFF\xD8\xFF"},
                                      {"gif signature", "GIF89a"},
                                      {"tiff signature", std::string("II*\0", 4)},
                                      {"bmp signature", "BM"},
                                      {"text", "not an image at all\n"}};
    for (const NamedInput& file : ValidFixtures()) {
        // For the PNG, 20 bytes end just after the width: 8 of signature, 4 of length, 4 of chunk
        // type and 4 of width.
        inputs.push_back({file.name + " cut in the header", file.bytes.substr(0, 20)});
        inputs.push_back({file.name + " cut in half", file.bytes.substr(0, file.bytes.size() / 2)});
    }
    std::vector<NamedInput> valid = ValidFixtures();
    // Returns a copy, so each kind of damage starts from intact bytes. A name that ValidFixtures
    // doesn't use gives an empty string.
    auto fixture = [&valid](const std::string& name) {
        for (const NamedInput& file : valid) {
            if (file.name == name) {
                return file.bytes;
            }
        }
        return std::string();
    };

    // PNG: a data byte changed (the chunk's checksum no longer matches).
    std::string png = fixture("png");
    size_t idat = png.find("IDAT");
    // The chunk's data starts 4 bytes after the start of "IDAT", so this is data byte 26. XOR with
    // a non-zero value is sure to change it.
    png[idat + 30] = static_cast<char>(png[idat + 30] ^ 0x55);
    inputs.push_back({"png with a damaged data chunk", png});
    // PNG declaring 2^31 - 1 x 2^31 - 1 pixels, with a correct checksum.
    std::string hugePng = fixture("png");
    PutBigEndian32(hugePng, 16, 0x7FFFFFFF);
    PutBigEndian32(hugePng, 20, 0x7FFFFFFF);
    // Must follow the two size writes. The checksum covers the chunk type and its 13 data bytes,
    // 12 to 28, and is stored at 29; left stale, it would get the file refused for the checksum
    // instead of the size.
    PutBigEndian32(hugePng, 29, Crc32(hugePng, 12, 17));
    inputs.push_back({"png of 2^31 - 1 squared", hugePng});

    // JPEG: a frame of height 0; a frame of 65500 x 65500 whose data is that of 40 x 30.
    std::string jpeg = fixture("jpeg");
    // The baseline frame header: marker (2), length (2), precision (1), then height at +5 and
    // width at +7, high byte first. 0xFFDC is 65500, the largest dimension libjpeg accepts.
    size_t sof = jpeg.find("\xFF\xC0");
    std::string flat = jpeg;
    flat[sof + 5] = 0;
    flat[sof + 6] = 0;
    inputs.push_back({"jpeg of height 0", flat});
    std::string hugeJpeg = jpeg;
    hugeJpeg[sof + 5] = static_cast<char>(0xFF);
    hugeJpeg[sof + 6] = static_cast<char>(0xDC);
    hugeJpeg[sof + 7] = static_cast<char>(0xFF);
    hugeJpeg[sof + 8] = static_cast<char>(0xDC);
    inputs.push_back({"jpeg of 65500 x 65500 with little data", hugeJpeg});

    // GIF: an LZW code size beyond 8 bits (the byte after the image descriptor).
    std::string gif = fixture("gif");
    // 6 bytes of signature, 7 of screen descriptor and 4 colours of 3 bytes put the image
    // descriptor at 25. The check on the comma catches a fixture laid out differently.
    size_t descriptor = 13 + 3 * 4;
    EXPECT_EQ(gif[descriptor], ',');
    gif[descriptor + 10] = 15;
    inputs.push_back({"gif with a 15-bit code size", gif});

    // TIFF: a directory claiming 65535 entries; a width of 2^32 - 1.
    std::string tiff = fixture("tiff");
    PutLittle(tiff, GetLittle(tiff, 4, 4), 0xFFFF, 2);
    inputs.push_back({"tiff with an overlong directory", tiff});
    std::string wideTiff = fixture("tiff");
    size_t width = TiffEntry(wideTiff, TIFFTAG_IMAGEWIDTH);
    // The type becomes LONG first, because a SHORT could not hold 2^32 - 1. With a count of 1 the
    // value sits in the entry itself, at +8.
    PutLittle(wideTiff, width + 2, TIFF_LONG, 2);
    PutLittle(wideTiff, width + 4, 1, 4);
    PutLittle(wideTiff, width + 8, 0xFFFFFFFF, 4);
    inputs.push_back({"tiff 2^32 - 1 wide", wideTiff});
    std::string stripTiff = fixture("tiff");
    size_t strips = TiffEntry(stripTiff, TIFFTAG_STRIPOFFSETS);
    // The entry's last field is an offset to the strip table only when the values take more than
    // four bytes, so this relies on the fixture having enough strips.
    size_t table = GetLittle(stripTiff, strips + 8, 4);
    int valueBytes = GetLittle(stripTiff, strips + 2, 2) == TIFF_SHORT ? 2 : 4;
    PutLittle(stripTiff, table, valueBytes == 2 ? 0xFFF0 : 0x7FFFFFF0, valueBytes);
    inputs.push_back({"tiff strip beyond the end", stripTiff});

    // BMP: an unknown depth, a header size out of range, a negative width, sizes beyond
    // memory (uncompressed with little data, and run-length that ends at once).
    std::string bmp = fixture("bmp");
    std::string depth = bmp;
    // The info header follows the 14-byte file header: its own size at 14, width at 18, height at
    // 22 and bits per pixel at 28.
    PutLittle(depth, 28, 7, 2);
    inputs.push_back({"bmp of 7 bits", depth});
    std::string header = bmp;
    PutLittle(header, 14, 1000000, 4);
    inputs.push_back({"bmp with a huge header", header});
    std::string negative = bmp;
    PutLittle(negative, 18, static_cast<uint32_t>(-40), 4);
    inputs.push_back({"bmp of negative width", negative});
    std::string wide = bmp;
    PutLittle(wide, 18, 100000, 4);
    PutLittle(wide, 22, 100000, 4);
    inputs.push_back({"bmp of 100000 squared with little data", wide});
    inputs.push_back(
        {"rle8 bmp of 2^31 - 1 squared",
         MakeBmp(
             {0x7FFFFFFF, 0x7FFFFFFF, 8, 1, 40, 1, {{1, 2, 3}}, {}, std::string("\x00\x01", 2)})});
    std::string literal = fixture("rle8 bmp");
    // The last row's end and the end of the bitmap become 255 literals that are not there.
    literal.replace(literal.size() - 4, 4, std::string("\x00\xFF", 2));
    inputs.push_back({"rle8 bmp with a literal past the end", literal});
    return inputs;
}

// A decode either fails or gives a consistent image. A damaged size field can make a valid
// image of a gigabyte; the limit keeps the tests small.
void ExpectRefusedOrWellFormed(const std::string& bytes, const std::string& what) {
    // An empty result counts as a pass; only an image that does come back is checked.
    std::optional<DecodedImage> image = DecodeImage(bytes, uint64_t{64} << 20);
    if (image) {
        EXPECT_GE(image->width, 1) << what;
        EXPECT_GE(image->height, 1) << what;
        EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height) << what;
        EXPECT_LE(image->palette.size(), 256u) << what;
    }
}
}  // namespace

// Each input is tried twice, from memory and as a file through LoadSourceImage. Files are named by
// index, so both loops must see the same list in the same order.
TEST(DamagedImages, EveryInputOfTheFolderIsRefused) {
    ScratchFolder folder;
    std::vector<NamedInput> inputs = MustFailInputs();
    for (size_t i = 0; i < inputs.size(); ++i) {
        folder.Write("input" + std::to_string(i), inputs[i].bytes);
    }
    PreviewBitmap.Resize(3, 2, true);
    // A marker in the last pixel of a 3 x 2 preview: a refused load must leave both the size and
    // this pixel as they were.
    PreviewBitmap.Row(1)[2] = 0xFF00FF00;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].name);
        EXPECT_FALSE(DecodeImage(inputs[i].bytes).has_value());
        EXPECT_FALSE(LoadSourceImage((folder / ("input" + std::to_string(i))).string(),
                                     CurrentColourMode(), Settings.convert.maskColor,
                                     ConversionLimits()));
        EXPECT_EQ(PreviewBitmap.width, 3);
        EXPECT_EQ(PreviewBitmap.PixelAt(2, 1), 0xFF00FF00u);
    }
    // Refusal is reported through the return value alone, without a message box.
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST(DamagedImages, ValidFixturesStillLoad) {
    // The folder above is only meaningful if the files it was cut from are good.
    for (const NamedInput& file : ValidFixtures()) {
        std::optional<DecodedImage> image = DecodeImage(file.bytes);
        // Ends the whole test at the first fixture that fails, before the empty result would be
        // dereferenced.
        ASSERT_TRUE(image.has_value()) << file.name;
        EXPECT_EQ(image->width, 40) << file.name;
        EXPECT_EQ(image->height, 30) << file.name;
    }
}

TEST(DamagedImages, EveryPrefixAndEveryFlippedByteIsHandled) {
    for (const NamedInput& file : ValidFixtures()) {
        // Lengths run 0, 7, 14 and so on, always short of the full file.
        for (size_t length = 0; length < file.bytes.size(); length += 7) {
            ExpectRefusedOrWellFormed(file.bytes.substr(0, length), file.name + " prefix");
        }
        for (size_t at = 0; at < file.bytes.size(); at += 5) {
            std::string flipped = file.bytes;
            // 0xA5 inverts four bits of the byte. A hit on pixel data may still leave a readable
            // image, so refusal can't be demanded.
            flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
            ExpectRefusedOrWellFormed(flipped, file.name + " flipped at " + std::to_string(at));
        }
    }
}

TEST(DamagedImages, RandomBytesAfterEachSignatureAreHandled) {
    const std::string signatures[] = {"",       "\x89PNG\r\n\x1a\n",     "\xFF\xD8\xFF",
                                      "GIF89a", std::string("II*\0", 4), std::string("MM\0*", 4),
                                      "BM"};
    // The fixed seed makes failures repeatable. All signatures draw from one generator, so adding
    // or reordering them changes the bytes of those that follow.
    std::mt19937 random(1234);
    for (const std::string& signature : signatures) {
        for (int n = 0; n < 60; ++n) {
            std::string bytes = signature;
            size_t length = random() % 600;
            for (size_t i = 0; i < length; ++i) {
                bytes.push_back(static_cast<char>(random()));
            }
            ExpectRefusedOrWellFormed(bytes, "random after " + std::to_string(signature.size()));
        }
    }
}
