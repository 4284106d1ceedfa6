// The bitmap conversion: the source image becomes one bitmap element (one value per pixel) and,
// in a paletted mode, its palette.
#include <algorithm>
#include <new>
#include <vector>

#include "base/settings.h"
#include "base/write_group.h"
#include "convert/palette_reduction/source_pixels.h"
#include "convert/set_header_output.h"
#include "convert/tile_conversion.h"
#include "convert/tile_conversion_palette.h"
#include "formats/element_files.h"
#include "formats/platform.h"

namespace {
ConversionFailure RunBitmap(ConversionJob& job, int colours) {
    const Platform& platform = CurrentPlatform();
    const ColourMode& mode = CurrentColourMode();
    ConversionParameters& parameters = job.parameters;
    parameters.destWidth = 0;
    parameters.destHeight = 0;
    const int width = parameters.sourceWidth, height = parameters.sourceHeight;
    if (width <= 0 || height <= 0) {
        return ConversionFailure::NoMemory;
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
        if (parameters.useExistingPalette) {
            int loaded = LoadExistingPalette(job.palette(), palette);
            if (loaded <= 0) {
                return ConversionFailure::Unreadable;
            }
            first = loaded - 1;
            start = parameters.sharePalette ? 0 : loaded - 1;
        }
        if (mode.firstTransparent) {
            DropFirstEntry(palette);
        }
        StandardParams params;
        params.firstFree = first;
        params.searchStart = start;
        params.limit = colours;
        params.paletteShared = parameters.sharePalette;
        ConversionFailure failure = ConversionFailure::None;
        count = ReduceColours(reduction, StandardVariant::Bitmap, params, colours - 1,
                              parameters.useExistingPalette, failure);
        if (count < 0) {
            return failure;
        }
        if (mode.firstTransparent) {
            InsertZeroColour(palette);
            ++count;
        }
    } else if (!CopySourcePixels(reduction, true)) {
        return ConversionFailure::NoMemory;
    }
    count = std::min<int>(count, static_cast<int>(palette.size()));
    NoteSetFacts(job, {.bits = mode.bits,
                       .width = width,
                       .height = height,
                       .paletteEntries = paletted ? count : 0});
    std::vector<const Element*> written = {&job.target()};
    if (paletted) {
        written.push_back(&job.palette());
    }
    WarnOfCNamesBeforeWriting(written);
    if (!WriteBitmapElement(job.target(), job.palette(), pixels, width, height)) {
        return ConversionFailure::Reported;
    }
    if (paletted &&
        !WritePaletteElement(job.palette(), std::span<const uint32_t>(palette.data(), count))) {
        return ConversionFailure::Reported;
    }
    return ConversionFailure::None;
}
}  // namespace

ConversionFailure ConvertBitmap(ConversionJob& job, int colours) {
    try {
        CNameScope names(job.cNames);
        // The bitmap and its palette (and their header) replace the old ones together or not at
        // all.
        WriteGroup files;
        ConversionHeader header(job);
        ConversionFailure failure = RunBitmap(job, colours);
        if (failure != ConversionFailure::None) {
            return failure;
        }
        return header.Write(job) && files.Commit() ? ConversionFailure::None
                                                   : ConversionFailure::Reported;
    } catch (const std::bad_alloc&) {
        return ConversionFailure::NoMemory;
    }
}
