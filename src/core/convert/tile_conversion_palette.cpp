#include "convert/tile_conversion_palette.h"

#include <algorithm>

#include "base/host.h"
#include "base/settings.h"
#include "convert/palette_reduction/best_quantizer.h"
#include "convert/palette_reduction/dither_reduction.h"
#include "convert/palette_reduction/dithered_quantizer.h"
#include "convert/palette_reduction/halftone.h"
#include "convert/palette_reduction/optimal_quantizer.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "formats/element_files.h"
#include "formats/platform.h"

int LoadExistingPalette(const Element& element, const ElementFormat& format,
                        std::vector<uint32_t>& palette) {
    PaletteEntries entries{};
    // The loader reports the file's mode; the conversion keeps its own.
    const ElementReading reading = LoadPaletteScaled(format, entries, element.file, true);
    if (!reading.read) {
        return 0;
    }
    const int count =
        std::min<int>(reading.colours, static_cast<int>(std::min(entries.size(), palette.size())));
    std::copy(entries.begin(), entries.begin() + std::max(count, 0), palette.begin());
    return std::max(count, 0);
}

// The vector keeps its size: {A, B, C} becomes {B, C, 0}. It must hold at least one entry.
void DropFirstEntry(std::vector<uint32_t>& palette) {
    std::copy(palette.begin() + 1, palette.end(), palette.begin());
    palette.back() = 0;
}

void InsertZeroColour(std::vector<uint32_t>& palette, Rgb8 zeroColour) {
    std::copy_backward(palette.begin(), palette.end() - 1, palette.end());
    palette[0] = zeroColour.Word();
}

namespace {
// Looks only at the area that both the source size and the bitmap cover, so no read passes the end
// of a row, and stops at the first opaque pixel.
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
    // The Dithered method keeps its own diffusion.
    const bool dither = job.dither.Active() && method != ConversionMethod::Dithered;
    // The padding entries of "Always fill palettes" are no colours of the image: the dither
    // must only choose among the entries the method really built.
    const bool fillPalettes = job.settings.fillPalettes;
    if (dither) {
        job.settings.fillPalettes = false;
    }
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
    job.settings.fillPalettes = fillPalettes;
    if (dither && count > 0) {
        // The optimal method maps onto every entry, the others from the search start on.
        const int32_t from =
            method == ConversionMethod::Optimal ? 0 : std::clamp(params.searchStart, 0, count);
        if (!DitherReduction(job, from, std::clamp(params.firstFree, from, count), count,
                             method == ConversionMethod::Best)) {
            return {-1, ConversionFailure::NoMemory};
        }
        if (fillPalettes && method != ConversionMethod::Optimal) {
            count = std::min(params.limit - (job.rules.reservesColourZero ? 1 : 0), 256);
        }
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

ElementFormat ConversionFormat(const ConversionRequest& request) {
    ElementFormat format;
    format.colourMode = request.colourMode;
    format.tileWidth = request.settings.userTileWidth;
    format.tileHeight = request.settings.userTileHeight;
    if (request.kind == ConversionKind::Tileset) {
        format.mapType = request.mapType;
        format.tileWidth = request.tileWidth;
        format.tileHeight = request.tileHeight;
    }
    return format;
}

ElementFormat FormatToWrite(const Element& element, const std::string& cName,
                            const ElementFormat& format) {
    ElementFormat named = format;
    named.cName = cName;
    return CheckCNameBeforeWriting(element, std::move(named));
}
