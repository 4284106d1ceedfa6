// Small image files for the codec tests, made with the imaging libraries themselves (PNG, JPEG,
// GIF, TIFF) or byte by byte (BMP), so each test states exactly what the file holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

// PNG: samples row-major, channels per pixel as the colour type says, each at bitDepth bits.
struct PngSpec {
    PngSpec(uint32_t w, uint32_t h, int type, int depth, bool interlace,
            std::vector<uint16_t> values)
        : width(w),
          height(h),
          colourType(type),
          bitDepth(depth),
          interlaced(interlace),
          samples(std::move(values)) {}

    uint32_t width = 1, height = 1;
    int colourType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples;
    std::vector<Rgb> palette;
    std::vector<uint8_t> paletteAlpha;                    // tRNS of a palette image
    std::optional<uint16_t> transparentGrey;              // tRNS of a grey image
    std::optional<std::vector<uint16_t>> transparentRgb;  // tRNS of an RGB image
};
std::string MakePng(const PngSpec& layout);

// JPEG from 8-bit samples of `components` channels in the input colour space, stored in the
// given JPEG colour space (JCS_* values as ints to keep jpeglib out of the tests' headers).
std::string MakeJpeg(int width, int height, int inputSpace, int components,
                     const std::vector<uint8_t>& samples, int storedSpace, int quality = 95);

struct GifFrame {
    int left = 0, top = 0, width = 1, height = 1;
    bool interlaced = false;
    std::vector<Rgb> localColours;  // empty: the global table
    std::vector<uint8_t> indexes;   // row-major
    int transparentIndex = -1;
};
struct GifSpec {
    int screenWidth = 1, screenHeight = 1;
    std::vector<Rgb> globalColours;
    std::vector<GifFrame> frames;
};
std::string MakeGif(const GifSpec& layout);

struct TiffPage {
    uint32_t width = 1, height = 1;
    int photometric = 2;  // PHOTOMETRIC_RGB
    int bitsPerSample = 8;
    int samplesPerPixel = 3;
    int extraSample = -1;             // EXTRASAMPLE_* of a last, extra sample, or -1
    bool tiled = false;               // 16 x 16 tiles
    int compression = 1;              // COMPRESSION_NONE
    std::vector<uint16_t> colourMap;  // red, then green, then blue (3 << bitsPerSample values)
    std::vector<uint8_t> data;        // packed rows as stored (contiguous samples)
};
std::string MakeTiff(const std::vector<TiffPage>& pages);

// BMP written byte by byte.
struct BmpSpec {
    int32_t width = 1, height = 1;  // negative height: top-down
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;  // 12 (OS/2), 40, 56, 108, 124
    uint32_t coloursUsed = 0;
    std::vector<Rgb> palette;
    std::vector<uint32_t>
        masks;              // red, green, blue (, alpha): in the header, or after a 40-byte one
    std::string pixelData;  // rows as stored, already padded
};
std::string MakeBmp(const BmpSpec& layout);

// Pixel data helpers for BMP rows: each row padded to four bytes.
std::string PadRows(const std::vector<std::string>& rows);
