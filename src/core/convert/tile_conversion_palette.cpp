#include "convert/tile_conversion_palette.h"

#include <algorithm>

#include "base/host.h"
#include "base/settings.h"
#include "convert/palette_reduction/best_quantizer.h"
#include "convert/palette_reduction/dithered_quantizer.h"
#include "convert/palette_reduction/halftone.h"
#include "convert/palette_reduction/optimal_quantizer.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "formats/element_files.h"
#include "formats/platform.h"

int LoadExistingPalette(const Element& element, int mode, std::vector<uint32_t>& palette) {
    Platform& platform = CurrentPlatform();
    if (platform.loadPalette == nullptr) {
        return 0;
    }
    PaletteEntries entries{};
    // The loader reports the file's mode; the conversion keeps its own.
    int count = platform.loadPalette(0, mode, entries, element.file);
    count = std::min<int>(count, static_cast<int>(std::min(entries.size(), palette.size())));
    std::copy(entries.begin(), entries.begin() + std::max(count, 0), palette.begin());
    return std::max(count, 0);
}

void DropFirstEntry(std::vector<uint32_t>& palette) {
    std::copy(palette.begin() + 1, palette.end(), palette.begin());
    palette.back() = 0;
}

void InsertZeroColour(std::vector<uint32_t>& palette) {
    std::copy_backward(palette.begin(), palette.end() - 1, palette.end());
    palette[0] = Settings.convert.zerocolor.Word();
}

namespace {
bool HasOpaquePixel(const ReductionJob& job) {
    int32_t width = std::min(job.sourceWidth, job.source.target.width);
    int32_t height = std::min(job.sourceHeight, job.source.target.height);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = job.source.target.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            if (!IsTransparent(row[x])) {
                return true;
            }
        }
    }
    return false;
}
}  // namespace

ReducedColours ReduceColours(ReductionJob& job, ConversionMethod method, StandardVariant variant,
                             const StandardParams& params, int optimalBound, bool existingPalette) {
    int count = 0;
    bool withoutColours = false;  // the method may fit an image that has no opaque pixel
    if (method == ConversionMethod::Dithered && HalftoneFits(params, existingPalette)) {
        count = QuantizeHalftone(job);
    } else if (method == ConversionMethod::Optimal) {
        count = QuantizeOptimal(job, params.firstFree, optimalBound);
    } else {
        if (method == ConversionMethod::Dithered) {
            count = QuantizeDithered(job, variant, params);
        } else if (method == ConversionMethod::Best) {
            count = QuantizeBest(job, variant, params);
        } else {
            count = QuantizeStandardWithSearch(job, variant, params);
        }
        withoutColours = count == 0 && params.firstFree == 0 && job.stop != ReductionStop::Said;
    }
    // An image without an opaque pixel fits the exact pass with no colour at all.
    if (withoutColours && !HasOpaquePixel(job)) {
        return {0, ConversionFailure::None};
    }
    if (count > 0) {
        return {count, ConversionFailure::None};
    }
    // The methods fail after a message, when the person cancels their question, or when memory
    // runs out.
    switch (job.stop) {
        case ReductionStop::Said:
            return {-1, ConversionFailure::Reported};
        case ReductionStop::Cancelled:
            return {-1, ConversionFailure::Cancelled};
        default:
            return {-1, ConversionFailure::NoMemory};
    }
}

CNameScope::CNameScope(const ConversionCNames& names) {
    ElementFiles.cNameTileset = names.tileset;
    ElementFiles.cNameBitmap = names.bitmap;
    ElementFiles.cNamePalette = names.palette;
    ElementFiles.cNameMap = names.map;
}

CNameScope::~CNameScope() {
    ClearCNameOverrides();
}

bool WritePaletteElement(const Element& element, int mode, std::span<const uint32_t> palette) {
    Platform& platform = CurrentPlatform();
    return platform.savePalette != nullptr && platform.savePalette(0, mode, element, palette) != 0;
}

bool WriteTilesetElement(const Element& element, int mode, const Element& paletteElement,
                         std::span<const uint32_t> tiles, int tileCount, int tileWidth,
                         int tileHeight) {
    Platform& platform = CurrentPlatform();
    return platform.saveTileset != nullptr &&
           platform.saveTileset(0, mode, element, &paletteElement, tiles, tileCount, tileWidth,
                                tileHeight) != 0;
}

bool WriteMapElement(const Element& element, int mode, const Element& tilesetElement,
                     const Element& paletteElement, std::span<const uint32_t> map, int width,
                     int height) {
    Platform& platform = CurrentPlatform();
    return platform.saveMap != nullptr &&
           platform.saveMap(0, mode, element, &tilesetElement, &paletteElement, map, width,
                            height) != 0;
}

bool WriteBitmapElement(const Element& element, int mode, const Element& paletteElement,
                        std::span<const uint32_t> pixels, int width, int height) {
    Platform& platform = CurrentPlatform();
    return platform.saveBitmap != nullptr &&
           platform.saveBitmap(0, mode, element, &paletteElement, pixels, width, height) != 0;
}
