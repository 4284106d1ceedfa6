#include "convert/image_loading.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "base/file_io.h"
#include "base/host.h"
#include "convert/image_codecs/image_codecs.h"

namespace {
// An image that could not be read because its library is not installed says so: the caller's
// own message would only say that the file could not be loaded.
void SayLibraryMissing(const std::string& path, const std::string& problem) {
    if (!problem.empty()) {
        ShowMessageBox("Error",
                       "Unable to read the image " + path + ": " + problem +
                           ". Install the package that provides it.",
                       MsgButtons::Ok, MsgIcon::Error);
    }
}

std::optional<DecodedImage> Decode(const std::string& path, const DecodeLimits& limits,
                                   DecodeReport& report) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        report = DecodeReport{DecodeFailure::Damaged, 0, 0};
        return std::nullopt;
    }
    std::optional<DecodedImage> decoded = DecodeImage(*bytes, limits, &report);
    if (!decoded || decoded->width < 1 || decoded->height < 1) {
        SayLibraryMissing(path, ImageLibraryProblem(DetectImageFormat(*bytes)));
        if (report.failure == DecodeFailure::None) {
            report.failure = DecodeFailure::Damaged;
        }
        return std::nullopt;
    }
    return decoded;
}
}  // namespace

int32_t CountUsedPaletteEntries(const PixelView& pixels, const std::vector<uint32_t>& palette) {
    if (palette.empty() || pixels.top == nullptr) {
        return 0;
    }
    // The first entry of each colour; later duplicates never get marked.
    std::unordered_map<uint32_t, int32_t> firstEntry;
    for (size_t i = palette.size(); i-- > 0;) {
        firstEntry[palette[i] & 0x00FFFFFF] = static_cast<int32_t>(i);
    }
    int32_t highest = -1;
    uint32_t lastColour = 0xFFFFFFFF;  // never equal to a colour with alpha masked off
    for (int32_t y = 0; y < pixels.height; ++y) {
        const uint32_t* row = pixels.Row(y);
        for (int32_t x = 0; x < pixels.width; ++x) {
            uint32_t colour = row[x] & 0x00FFFFFF;
            if (colour == lastColour) {
                continue;
            }
            lastColour = colour;
            auto entry = firstEntry.find(colour);
            if (entry != firstEntry.end()) {
                highest = std::max(highest, entry->second);
            }
        }
    }
    return highest + 1;
}

void ApplyTransparency(std::vector<uint32_t>& pixels, bool maskColourSupported, Rgb8 maskColour) {
    if (!maskColourSupported) {
        return;  // pixels keep the alpha the file gave them
    }
    const uint32_t mask = maskColour.Word();
    for (uint32_t& p : pixels) {
        bool transparent = (p & 0x00FFFFFF) == mask || (p >> 24) < 128;
        p = transparent ? 0 : (p | 0xFF000000);
    }
}

std::optional<SourceImage> LoadSourceImage(const std::string& path, const ColourMode& mode,
                                           Rgb8 maskColour, const DecodeLimits& limits,
                                           DecodeReport* report) {
    DecodeReport own;
    DecodeReport& said = report != nullptr ? *report : own;
    said = DecodeReport{};
    try {
        std::optional<DecodedImage> decoded = Decode(path, limits, said);
        if (!decoded) {
            return std::nullopt;
        }
        // The decoded pixels are moved, not copied: the image is the picture's one full-size copy.
        SourceImage image;
        image.width = decoded->width;
        image.height = decoded->height;
        image.pixels = std::move(decoded->pixels);
        image.palette = std::move(decoded->palette);
        image.paletteUsed = CountUsedPaletteEntries(image.View(), image.palette);
        ApplyTransparency(image.pixels, mode.maskColour != 0, maskColour);
        return image;
    } catch (const std::bad_alloc&) {
        said.failure = DecodeFailure::OutOfMemory;
        return std::nullopt;
    }
}
