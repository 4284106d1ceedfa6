#include "convert/image_codecs/image_codecs.h"

#include <unordered_map>

#include "convert/image_codecs/gif_library.h"
#include "convert/image_codecs/jpeg_library.h"
#include "convert/image_codecs/png_library.h"
#include "convert/image_codecs/tiff_library.h"
#include "convert/work_bitmap.h"

PixelView ViewOf(const DecodedImage& image) {
    return PixelView{image.pixels.data(), image.width, image.width, image.height};
}

PixelView ViewOf(const WorkBitmap& bitmap) {
    if (!bitmap.HasStorage() || bitmap.bitsPerPixel != 32) {
        return PixelView{};
    }
    return PixelView{bitmap.Row(0), -static_cast<ptrdiff_t>(bitmap.stride), bitmap.width,
                     bitmap.height};
}

ImageFormat DetectImageFormat(std::string_view bytes) {
    auto startsWith = [bytes](std::string_view signature) {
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
        case ImageFormat::Bmp:
        case ImageFormat::Unknown:
            break;
    }
    return {};
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, uint64_t memoryLimit) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, memoryLimit);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, memoryLimit);
        case ImageFormat::Gif:
            return DecodeGif(bytes, memoryLimit);
        case ImageFormat::Tiff:
            return DecodeTiff(bytes, memoryLimit);
        case ImageFormat::Bmp:
            return DecodeBmp(bytes, memoryLimit);
        case ImageFormat::Unknown:
            break;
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
            if (seen.emplace(colour, 0).second) {
                if (colours.size() == maxColours) {
                    return std::nullopt;
                }
                colours.push_back(colour);
            }
        }
    }
    return colours;
}
