// Image decoders and encoders (BMP, PNG, JPEG, GIF, TIFF), all working on memory buffers.
//
// Pixels are 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha in memory), alpha 0 fully
// transparent and 255 opaque. A decoded image's rows run top-down, `width` words each, nothing
// between rows (unlike a WorkBitmap, whose storage is bottom-up).
//
// A decoder never throws, prints or aborts: a damaged, truncated or hostile buffer gives
// nothing, and so does a declared size beyond the decode's limits (DecodeLimits), refused as soon
// as the file's header gives it, before anything is allocated for the pixels. A DecodeReport,
// when given, says which of these it was and what size the file declared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/machine_memory.h"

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

// Why a decode gave no image.
enum class DecodeFailure {
    None,
    Damaged,      // not a file of its format, cut, corrupt, or of a kind this reader does not take
    SideTooLong,  // a side beyond DecodeLimits::maxSide
    TooMuchMemory,  // the work the size asks for is beyond DecodeLimits::memoryBytes
    OutOfMemory,    // an allocation failed
};

// The sizes a decode takes on. The work of a w x h image is costed at
// fixedBytes + w * h * bytesPerPixel; the default costs the decoded pixels alone.
struct DecodeLimits {
    // Implicit, so that a plain byte count is a limit of that much memory.
    DecodeLimits(uint64_t memory = MachineMemoryBytes()) : memoryBytes(memory) {}  // NOLINT

    uint64_t memoryBytes;
    uint32_t maxSide = 0;  // the longest side taken; 0: any
    uint64_t bytesPerPixel = 4;
    uint64_t fixedBytes = 0;

    // None when a w x h image fits these limits, else SideTooLong or TooMuchMemory (a side of 0
    // is Damaged). Sides beyond 2^31 - 1 are too long whatever maxSide says.
    DecodeFailure Check(uint64_t width, uint64_t height) const;
    // The work of a w x h image in bytes (saturating).
    uint64_t WorkBytes(uint64_t width, uint64_t height) const;
};

// What a decode met: the size the file declared (0 x 0 when it gave none) and why it failed.
struct DecodeReport {
    DecodeFailure failure = DecodeFailure::None;
    uint64_t width = 0;
    uint64_t height = 0;
};

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif, Tiff };

// The format by the buffer's signature (file names are not trusted).
ImageFormat DetectImageFormat(std::string_view bytes);

// Empty when the format can be read and written; else why not: the library that does it (opened
// when the first image of its kind is met) is not installed or lacks a function.
std::string ImageLibraryProblem(ImageFormat format);

std::optional<DecodedImage> DecodeImage(std::string_view bytes,
                                        const DecodeLimits& limits = DecodeLimits(),
                                        DecodeReport* report = nullptr);
// Any palette, grey, grey + alpha, RGB, RGBA; 1 to 16 bits (16 scaled to 8 with rounding);
// interlaced; tRNS. Only palette images report a palette.
std::optional<DecodedImage> DecodePng(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report = nullptr);
// Colour, greyscale, CMYK and YCCK (converted to RGB); every pixel opaque.
std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, const DecodeLimits& limits,
                                       DecodeReport* report = nullptr);
// The first frame on the logical screen (the area outside the frame is transparent black), its
// transparent index as alpha 0, the frame's colour table (local, else global) as the palette.
// Both the screen and the frame must fit the limits.
std::optional<DecodedImage> DecodeGif(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report = nullptr);
// The first page: RGB(A), palette, grey and whatever else libtiff's RGBA reader takes.
std::optional<DecodedImage> DecodeTiff(std::string_view bytes, const DecodeLimits& limits,
                                       DecodeReport* report = nullptr);
// 1, 4, 8, 16, 24 and 32 bits; uncompressed, RLE4, RLE8, bit fields; top-down or bottom-up.
std::optional<DecodedImage> DecodeBmp(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report = nullptr);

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
