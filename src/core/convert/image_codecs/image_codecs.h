// Image decoders and encoders (BMP, PNG, JPEG, GIF, TIFF), all working on memory buffers.
//
// Pixels are 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in memory), alpha 0 fully
// transparent and 255 opaque. A decoded image's rows run top-down, `width` words each, nothing
// between rows (unlike a WorkBitmap, whose storage is bottom-up).
//
// A decoder never throws, prints or aborts: a damaged, truncated or hostile buffer gives
// nothing, and so does a declared size whose pixels need more than memoryLimit bytes, refused
// before anything is allocated for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/machine_memory.h"

class WorkBitmap;

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // width * height words, top-down
    // The file's palette in file order (0xAARRGGBB; alpha 0 for a transparent entry), for
    // images stored with one (palette PNG, GIF, indexed BMP and TIFF); empty for the others.
    std::vector<uint32_t> palette;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Read access to rows of pixels held elsewhere, top-down: row y starts at top + y * rowStep
// words (rowStep is negative for bottom-up storage).
struct PixelView {
    const uint32_t* top = nullptr;
    ptrdiff_t rowStep = 0;
    int32_t width = 0;
    int32_t height = 0;

    const uint32_t* Row(int32_t y) const { return top + y * rowStep; }
};

PixelView ViewOf(const DecodedImage& image);
// A 32-bit WorkBitmap's pixels (its width x height, whatever its stride).
PixelView ViewOf(const WorkBitmap& bitmap);

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Tiff };

// The format by the buffer's signature (file names are not trusted).
ImageFormat DetectImageFormat(std::string_view bytes);

// Empty when the format can be read and written; else why not: the library that does it (opened
// when the first image of its kind is met) is not installed or lacks a function.
std::string ImageLibraryProblem(ImageFormat format);

std::optional<DecodedImage> DecodeImage(std::string_view bytes,
                                        uint64_t memoryLimit = MachineMemoryBytes());
// Any palette, grey, grey + alpha, RGB, RGBA; 1 to 16 bits (16 scaled to 8 with rounding);
// interlaced; tRNS. Only palette images report a palette.
std::optional<DecodedImage> DecodePng(std::string_view bytes, uint64_t memoryLimit);
// Colour, greyscale, CMYK and YCCK (converted to RGB); every pixel opaque.
std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, uint64_t memoryLimit);
// The first frame on the logical screen (the area outside the frame is transparent black), its
// transparent index as alpha 0, the frame's colour table (local, else global) as the palette.
std::optional<DecodedImage> DecodeGif(std::string_view bytes, uint64_t memoryLimit);
// The first page: RGB(A), palette, grey and whatever else libtiff's RGBA reader takes.
std::optional<DecodedImage> DecodeTiff(std::string_view bytes, uint64_t memoryLimit);
// 1, 4, 8, 16, 24 and 32 bits; uncompressed, RLE4, RLE8, bit fields; top-down or bottom-up.
std::optional<DecodedImage> DecodeBmp(std::string_view bytes, uint64_t memoryLimit);

// Encoders: the file's bytes, or nothing when the library failed. withAlpha keeps each pixel's
// alpha; without it every pixel is written opaque.
std::optional<std::string> EncodePng(const PixelView& image, bool withAlpha);
std::optional<std::string> EncodeJpeg(const PixelView& image, int quality = 75);
// 24 bits, or 32 bits with an alpha bit field when withAlpha.
std::optional<std::string> EncodeBmp(const PixelView& image, bool withAlpha);
std::optional<std::string> EncodeTiff(const PixelView& image, bool withAlpha);
// Each pixel takes the nearest of the (at most 256) palette entries (0x..RRGGBB, alpha
// ignored). withAlpha: pixels with alpha below 128 take an extra transparent entry, so the
// palette may then hold at most 255 entries.
std::optional<std::string> EncodeGif(const PixelView& image, const std::vector<uint32_t>& palette,
                                     bool withAlpha);

// The distinct colours (red, green, blue; alpha ignored) of the image in order of first
// appearance, or nothing when there are more than maxColours.
std::optional<std::vector<uint32_t>> CollectColours(const PixelView& image, size_t maxColours);
