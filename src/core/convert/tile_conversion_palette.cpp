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

int LoadExistingPalette(const Element& element, std::vector<uint32_t>& palette) {
    PaletteEntries entries{};
    const ElementReading reading =
        LoadPaletteScaled(CurrentElementFormat(), entries, element.file, true);
    if (!reading.read) {
        return 0;
    }
    const int count =
        std::min<int>(reading.colours, static_cast<int>(std::min(entries.size(), palette.size())));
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

int ReduceColours(ReductionJob& job, StandardVariant variant, const StandardParams& params,
                  int optimalBound, bool existingPalette, ConversionFailure& failure) {
    int errorsBefore = ErrorBoxCount();
    int count = 0;
    const int method = Settings.convert.mode;
    bool withoutColours = false;  // the method may fit an image that has no opaque pixel
    if (method == 1 && HalftoneFits(params, existingPalette)) {
        count = QuantizeHalftone(job);
    } else if (method == 2) {
        count = QuantizeOptimal(job, params.firstFree, optimalBound);
    } else {
        if (method == 1) {
            count = QuantizeDithered(job, variant, params);
        } else if (method == 3) {
            count = QuantizeBest(job, variant, params);
        } else {
            count = QuantizeStandardWithSearch(job, variant, params);
        }
        withoutColours = count == 0 && params.firstFree == 0 && ErrorBoxCount() == errorsBefore;
    }
    // An image without an opaque pixel fits the exact pass with no colour at all.
    if (withoutColours && !HasOpaquePixel(job)) {
        return 0;
    }
    if (count <= 0) {
        // The methods fail after a message, when the person cancels their question, or when
        // memory runs out; questions are only asked where a person answers them.
        if (ErrorBoxCount() > errorsBefore) {
            failure = ConversionFailure::Reported;
        } else {
            failure =
                Settings.messages ? ConversionFailure::Cancelled : ConversionFailure::NoMemory;
        }
        return -1;
    }
    return count;
}

ElementFormat ConversionFormat(int mapType, int32_t tileWidth, int32_t tileHeight) {
    ElementFormat format = CurrentElementFormat();
    format.mapType = mapType;
    format.tileWidth = tileWidth;
    format.tileHeight = tileHeight;
    return format;
}

ElementFormat FormatToWrite(const Element& element, const std::string& cName,
                            const ElementFormat& format) {
    ElementFormat named = format;
    named.cName = cName;
    return CheckCNameBeforeWriting(element, std::move(named));
}
