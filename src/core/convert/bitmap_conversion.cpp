// The bitmap conversion: the source image becomes one bitmap element (one value per pixel) and,
// in a paletted mode, its palette.
#include <algorithm>
#include <new>
#include <vector>

#include "base/write_group.h"
#include "convert/colour_tables.h"
#include "convert/conversion_request_check.h"
#include "convert/palette_fit.h"
#include "convert/palette_reduction/source_pixels.h"
#include "convert/set_header_output.h"
#include "convert/tile_conversion.h"
#include "convert/tile_conversion_palette.h"
#include "formats/element_files.h"
#include "formats/platform.h"

namespace {
ConversionFailure RunBitmap(const ConversionRequest& request, ConversionResult& result) {
    const Platform& platform = CurrentPlatform();
    const ColourMode& mode = ModeOf(request);
    ConversionRecords& records = result.records;  // from RecordsOf; binary files note their facts
    const int colours = request.colours;
    const int width = request.image.width, height = request.image.height;
    if (width <= 0 || height <= 0) {
        return ConversionFailure::NoMemory;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    std::vector<uint32_t> palette(static_cast<size_t>(platform.paletteSize) + 1, 0);
    // The reduction methods need room for 256 working entries.
    palette.resize(std::max<size_t>(palette.size(), 257), 0);
    ReductionJob reduction = ReductionJobFor(request.image, mode, pixels, palette, width, height);
    reduction.dither = request.dither;
    reduction.settings = request.settings.reduction;
    const bool paletted = Paletted(request);
    int count = colours;
    if (paletted) {
        int first = 0, start = 0;
        PaletteRoom room{{}, colours - 1};
        if (request.useExistingPalette) {
            int loaded = LoadExistingPalette(records.palette, ConversionFormat(request), palette);
            if (loaded <= 0) {
                return ConversionFailure::Unreadable;
            }
            first = loaded - 1;
            start = request.sharePalette ? 0 : loaded - 1;
            room = PaletteRoom{
                request.sharePalette ? PaletteColours(palette, loaded) : std::vector<uint32_t>{},
                colours - loaded};
        }
        if (request.exactColours && !PaletteKeepsEveryColour(reduction, room)) {
            return ConversionFailure::Reported;
        }
        if (mode.firstTransparent) {
            DropFirstEntry(palette);
        }
        StandardParams params;
        params.firstFree = first;
        params.searchStart = start;
        params.limit = colours;
        params.paletteShared = request.sharePalette;
        // The halftone palette keeps no colour of the image: +exact does without it.
        ReducedColours reduced =
            ReduceColours(reduction, request.method, StandardVariant::Bitmap, params, colours - 1,
                          request.useExistingPalette || request.exactColours);
        if (reduced.count < 0) {
            return reduced.failure;
        }
        count = reduced.count;
        if (mode.firstTransparent) {
            InsertZeroColour(palette, request.settings.zeroColour);
            ++count;
        }
    } else if (!CopySourcePixels(reduction, true)) {
        return ConversionFailure::NoMemory;
    }
    count = std::min<int>(count, static_cast<int>(palette.size()));
    NoteSetFacts(records, {.bits = mode.bits,
                           .width = width,
                           .height = height,
                           .paletteEntries = paletted ? count : 0});
    // The files in the order they are written, each C name said about before the first. A
    // template that names %tilex% shows the user's tile size in a bitmap's files.
    const ElementFormat format = ConversionFormat(request);
    const ElementFormat bitmapFormat = FormatToWrite(records.target, request.cNames.bitmap, format);
    const ElementFormat paletteFormat =
        paletted ? FormatToWrite(records.palette, request.cNames.palette, format) : format;
    if (!SaveBitmap(bitmapFormat, records.target, &records.palette, pixels, width, height)) {
        return ConversionFailure::Reported;
    }
    if (paletted && !SavePalette(paletteFormat, records.palette,
                                 std::span<const uint32_t>(palette.data(), count))) {
        return ConversionFailure::Reported;
    }
    result.width = width;
    result.height = height;
    result.colours = paletted ? count : 0;
    return ConversionFailure::None;
}
}  // namespace

ConversionResult ConvertBitmap(const ConversionRequest& request) {
    try {
        if (request.kind != ConversionKind::Bitmap || CheckConversionRequest(request)) {
            return {ConversionFailure::Refused};
        }
        BuildColourTablesFor(ModeOf(request).channels, request.settings.effects);
        // The bitmap and its palette (and their header) replace the old ones together or not at
        // all.
        WriteGroup files;
        ConversionHeader header(request);
        ConversionResult result;
        result.records = RecordsOf(request);
        result.failure = RunBitmap(request, result);
        if (result.failure == ConversionFailure::None &&
            !(header.Write(result.records) && files.Commit())) {
            result.failure = ConversionFailure::Reported;
        }
        return result;
    } catch (const std::bad_alloc&) {
        return {ConversionFailure::NoMemory};
    }
}
