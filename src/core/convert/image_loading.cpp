#include "convert/image_loading.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "base/file_io.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/image_codecs/image_codecs.h"
#include "convert/work_bitmap.h"
#include "formats/platform.h"

std::vector<uint32_t> SourcePalette;
int32_t SourcePaletteUsed = 0;

namespace {
constexpr int32_t HALFTONE_METHOD = 1;  // convert.mode

void CopyIntoBitmap(const DecodedImage& image, WorkBitmap& bitmap) {
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* from = image.pixels.data() + static_cast<size_t>(y) * image.width;
        std::copy(from, from + image.width, bitmap.Row(y));
    }
}

void CopyBitmap(const WorkBitmap& from, WorkBitmap& to) {
    int32_t w = std::min(from.width, to.width), h = std::min(from.height, to.height);
    for (int32_t y = 0; y < h; ++y) {
        std::copy(from.Row(y), from.Row(y) + w, to.Row(y));
    }
}

void ClearBitmap(WorkBitmap& bitmap) {
    for (int32_t y = 0; y < bitmap.height; ++y) {
        std::fill(bitmap.Row(y), bitmap.Row(y) + bitmap.width, 0u);
    }
}

bool Decode(const std::string& path, DecodedImage& image) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return false;
    }
    std::optional<DecodedImage> decoded = DecodeImage(*bytes);
    if (!decoded || decoded->width < 1 || decoded->height < 1) {
        return false;
    }
    image = std::move(*decoded);
    return true;
}
}  // namespace

int32_t CountUsedPaletteEntries(const WorkBitmap& bitmap, const std::vector<uint32_t>& palette) {
    if (palette.empty() || !bitmap.HasStorage() || bitmap.bitsPerPixel != 32) {
        return 0;
    }
    // The first entry of each colour; later duplicates never get marked.
    std::unordered_map<uint32_t, int32_t> firstEntry;
    for (size_t i = palette.size(); i-- > 0;) {
        firstEntry[palette[i] & 0x00FFFFFF] = static_cast<int32_t>(i);
    }
    int32_t highest = -1;
    uint32_t lastColour = 0xFFFFFFFF;  // never equal to a colour with alpha masked off
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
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

void ApplyTransparency(WorkBitmap& bitmap, bool maskColourSupported) {
    if (!maskColourSupported) {
        return;  // pixels keep the alpha the file gave them
    }
    uint32_t mask = Settings.convert.maskColor.Word();
    for (int32_t y = 0; y < bitmap.height; ++y) {
        uint32_t* row = bitmap.Row(y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
            uint32_t p = row[x];
            bool transparent = (p & 0x00FFFFFF) == mask || (p >> 24) < 128;
            row[x] = transparent ? 0 : (p | 0xFF000000);
        }
    }
}

bool LoadImageFile(WorkBitmap& destination, const std::string& path, int32_t& width,
                   int32_t& height) {
    try {
        DecodedImage image;
        if (!Decode(path, image)) {
            return false;
        }
        // The conversion source is never shrunk by the preview memory limit.
        if (!LoadedImage.Create(image.width, image.height, 32, true) ||
            !destination.Resize(image.width, image.height, true)) {
            return false;
        }
        width = image.width;
        height = image.height;
        CopyIntoBitmap(image, LoadedImage);
        SourcePalette = std::move(image.palette);
        image.pixels = std::vector<uint32_t>();
        LoadedImage.Select();
        SourcePaletteUsed = CountUsedPaletteEntries(LoadedImage, SourcePalette);
        const ColourMode& mode = CurrentColourMode();
        ApplyTransparency(LoadedImage, mode.maskColour != 0);
        ShowLoadedImageIn(destination);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void ShowLoadedImageIn(WorkBitmap& destination) {
    const ColourMode& mode = CurrentColourMode();
    // The halftone method reads LoadedImage itself when the mode has a palette.
    if (Settings.convert.mode == HALFTONE_METHOD && mode.paletteKind != PALETTE_DIRECT) {
        ClearBitmap(destination);
    } else {
        CopyBitmap(LoadedImage, destination);
    }
    destination.Select();
}

void ResetImageLoading() {
    SourcePalette.clear();
    SourcePaletteUsed = 0;
}
