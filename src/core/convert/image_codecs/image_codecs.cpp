/*
 * Chooses a decoder by the buffer's first bytes and passes the buffer, limits and report on to it.
 * It also holds the size arithmetic behind DecodeLimits, the views that let encoders read top-down
 * and bottom-up storage alike, and the collection of an image's distinct colours. Nothing here
 * keeps state between calls.
 */
#include "convert/image_codecs/image_codecs.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "convert/image_codecs/gif_library.h"
#include "convert/image_codecs/jpeg_library.h"
#include "convert/image_codecs/png_library.h"
#include "convert/image_codecs/tiff_library.h"
#include "drawing/work_bitmap.h"

uint64_t DecodeLimits::WorkBytes(uint64_t width, uint64_t height) const {
    // The decoded pixels alone take 4 bytes each, whatever a smaller figure says.
    uint64_t perPixel = std::max<uint64_t>(bytesPerPixel, 4);
    // Dividing tests the product without computing it, and the zero test keeps the division valid.
    if (width != 0 && height > UINT64_MAX / width) {
        return UINT64_MAX;
    }
    uint64_t pixels = width * height;
    // Taking fixedBytes off first keeps both the product and the later sum from wrapping. With the
    // defaults, 1000 x 500 costs 0 + 500000 * 4 = 2000000 bytes.
    if (pixels > (UINT64_MAX - fixedBytes) / perPixel) {
        return UINT64_MAX;
    }
    return fixedBytes + pixels * perPixel;
}

DecodeFailure DecodeLimits::Check(uint64_t width, uint64_t height) const {
    if (width == 0 || height == 0) {
        return DecodeFailure::Damaged;
    }
    uint64_t longest = std::max(width, height);
    // The INT32_MAX bound lets an accepted size fit the int32_t sides of DecodedImage. A side
    // equal to maxSide still passes, and an image too long and too costly is reported as
    // SideTooLong.
    if (longest > INT32_MAX || (maxSide != 0 && longest > maxSide)) {
        return DecodeFailure::SideTooLong;
    }
    if (WorkBytes(width, height) > memoryBytes) {
        return DecodeFailure::TooMuchMemory;
    }
    return DecodeFailure::None;
}

// The view borrows the vector's storage, so it must not outlive the image or a resize of its
// pixels.
PixelView ViewOf(const DecodedImage& image) {
    return PixelView{image.pixels.data(), image.width, image.width, image.height};
}

PixelView ViewOf(const WorkBitmap& bitmap) {
    // Other bitmaps give a 0 x 0 view, over which row loops do nothing.
    if (!bitmap.HasStorage() || bitmap.bitsPerPixel != 32) {
        return PixelView{};
    }
    // The stride counts 32-bit words here, as rowStep does. It is cast before being negated so
    // that the minus works on a signed value.
    return PixelView{bitmap.Row(0), -static_cast<ptrdiff_t>(bitmap.stride), bitmap.width,
                     bitmap.height};
}

ImageFormat DetectImageFormat(std::string_view bytes) {
    auto startsWith = [bytes](std::string_view signature) {
        // substr clamps to the buffer's end, so a buffer shorter than the signature compares
        // unequal.
        return bytes.substr(0, signature.size()) == signature;
    };
    if (startsWith("\x89PNG\r\n\x1a\n")) {
        return ImageFormat::Png;
    }
    if (startsWith("\xFF\xD8\xFF")) {
        return ImageFormat::Jpeg;
    }
    if (startsWith("GIF87a") || startsWith("GIF89a")) {
        return ImageFormat::Gif;
    }
    // The explicit length keeps the zero byte: without it "MM\0*" would end at "MM" and match far
    // too much. The forms with '+' are BigTIFF.
    if (startsWith(std::string_view("II*\0", 4)) || startsWith(std::string_view("MM\0*", 4)) ||
        startsWith(std::string_view("II+\0", 4)) || startsWith(std::string_view("MM\0+", 4))) {
        return ImageFormat::Tiff;
    }
    if (startsWith("BM")) {
        return ImageFormat::Bmp;
    }
    return ImageFormat::Unknown;
}

std::string ImageLibraryProblem(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return LibpngProblem();
        case ImageFormat::Jpeg:
            return LibjpegProblem();
        case ImageFormat::Gif:
            return GiflibProblem();
        case ImageFormat::Tiff:
            return LibtiffProblem();
        // BMP needs no library. Unknown also gives an empty string, though DecodeImage refuses it.
        case ImageFormat::Bmp:
        case ImageFormat::Unknown:
            break;
    }
    return {};
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, const DecodeLimits& limits,
                                        DecodeReport* report) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, limits, report);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, limits, report);
        case ImageFormat::Gif:
            return DecodeGif(bytes, limits, report);
        case ImageFormat::Tiff:
            return DecodeTiff(bytes, limits, report);
        case ImageFormat::Bmp:
            return DecodeBmp(bytes, limits, report);
        case ImageFormat::Unknown:
            break;
    }
    if (report != nullptr) {
        *report = DecodeReport{DecodeFailure::Damaged, 0, 0};
    }
    return std::nullopt;
}

std::optional<std::vector<uint32_t>> CollectColours(const PixelView& image, size_t maxColours) {
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint32_t> seen;
    uint32_t last = 0xFFFFFFFF;  // no colour has these high bits once alpha is masked off
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* row = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t colour = row[x] & 0x00FFFFFF;
            if (colour == last) {
                continue;
            }
            last = colour;
            // emplace reports true just for a colour not met before; runs of one colour never get
            // this far, thanks to last.
            if (seen.emplace(colour, 0).second) {
                // Tested before adding, so exactly maxColours colours still succeed. With a limit
                // of 2, red, red, blue passes and a following green gives nothing.
                if (colours.size() == maxColours) {
                    return std::nullopt;
                }
                colours.push_back(colour);
            }
        }
    }
    return colours;
}
