// The bitmap conversion: the source image becomes one bitmap element (one value per pixel) and,
// in a paletted mode, its palette.
#include <algorithm>
#include <new>
#include <vector>

#include "base/settings.h"
#include "convert/palette_reduction/source_pixels.h"
#include "convert/tile_conversion.h"
#include "convert/tile_conversion_palette.h"
#include "formats/platform.h"

namespace {
int Fail(ConversionFailure why) {
    LastConversionFailure = why;
    return 0;
}

int RunBitmap(ConversionJob& job, int colours) {
    const Platform& platform = CurrentPlatform();
    const ColourMode& mode = CurrentColourMode();
    Conversion.destWidth = 0;
    Conversion.destHeight = 0;
    const int width = Conversion.sourceWidth, height = Conversion.sourceHeight;
    if (width <= 0 || height <= 0) {
        return Fail(ConversionFailure::NoMemory);
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    std::vector<uint32_t> palette(static_cast<size_t>(platform.paletteSize) + 1, 0);
    // The reduction methods need room for 256 working entries.
    palette.resize(std::max<size_t>(palette.size(), 257), 0);
    ReductionJob reduction = CurrentReductionJob(pixels, palette, width, height, width, height);
    const bool paletted = mode.paletteKind != PALETTE_DIRECT;
    int count = colours;
    if (paletted) {
        int first = 0, start = 0;
        if (Conversion.useExistingPalette) {
            int loaded = LoadExistingPalette(job.palette(), palette);
            if (loaded <= 0) {
                return Fail(ConversionFailure::Unreadable);
            }
            first = loaded - 1;
            start = Conversion.sharePalette ? 0 : loaded - 1;
        }
        if (mode.firstTransparent) {
            DropFirstEntry(palette);
        }
        StandardParams params;
        params.firstFree = first;
        params.searchStart = start;
        params.limit = colours;
        params.paletteShared = Conversion.sharePalette;
        ConversionFailure failure = ConversionFailure::None;
        count = ReduceColours(reduction, StandardVariant::Bitmap, params, colours - 1, failure);
        if (count < 0) {
            return Fail(failure);
        }
        if (mode.firstTransparent) {
            InsertZeroColour(palette);
            ++count;
        }
    } else if (!CopySourcePixels(reduction, true)) {
        return Fail(ConversionFailure::NoMemory);
    }
    if (!WriteBitmapElement(job.target(), job.palette(), pixels, width, height)) {
        return Fail(ConversionFailure::Reported);
    }
    count = std::min<int>(count, static_cast<int>(palette.size()));
    if (paletted &&
        !WritePaletteElement(job.palette(), std::span<const uint32_t>(palette.data(), count))) {
        return Fail(ConversionFailure::Reported);
    }
    return 1;
}
}  // namespace

int ConvertBitmap(ConversionJob& job, int colours) {
    LastConversionFailure = ConversionFailure::None;
    try {
        return RunBitmap(job, colours);
    } catch (const std::bad_alloc&) {
        return Fail(ConversionFailure::NoMemory);
    }
}
