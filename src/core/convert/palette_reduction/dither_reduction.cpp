/*
 * Converts the source pixels once, optionally refines the palette on them, and then dithers the
 * same converted pixels onto the result. The palette is changed in place before the mapping, so
 * the indexes always refer to its final colours. The converted pixels are packed to the shared
 * area's width, while the job's indexes keep the destination's width.
 */
#include "convert/palette_reduction/dither_reduction.h"

#include <algorithm>
#include <new>

#include "convert/colour_tables.h"
#include "convert/palette_reduction/dither_palette_refine.h"
#include "convert/palette_reduction/dither_picture.h"

ConvertedSource ConvertedSourceOf(const ReductionJob& job) {
    ConvertedSource source;
    // A negative size becomes 0 here, as the cast to size_t below would turn it into a huge
    // allocation.
    source.width = std::max(std::min(job.sourceWidth, job.destWidth), 0);
    source.height = std::max(std::min(job.sourceHeight, job.destHeight), 0);
    source.colours.assign(size_t(source.width) * size_t(source.height), 0);
    for (int32_t y = 0; y < source.height; ++y) {
        for (int32_t x = 0; x < source.width; ++x) {
            const uint32_t word = PixelAt(job.source.target, x, y);
            source.colours[size_t(y) * size_t(source.width) + size_t(x)] =
                IsTransparent(word) ? 0 : ConvertColour(word, job.rules.hook);
        }
    }
    return source;
}

void DitherReducedPixels(ReductionJob& job, const ConvertedSource& source, int32_t from,
                         int32_t to) {
    if (from >= to) {
        return;
    }
    const DitherPicture picture{source.colours.data(), nullptr, source.width, source.height,
                                size_t(source.width)};
    const PaletteRange range{from, to};
    const DitheredPicture dithered = DitherOntoPalettes(
        picture, job.palette, std::span<const PaletteRange>(&range, 1), job.dither);
    // Palette entries are counted without the reserved colour, so entry 0 is written as index 1
    // when there is one.
    const uint32_t offset = job.rules.reservesColourZero ? 1 : 0;
    for (int32_t y = 0; y < source.height; ++y) {
        for (int32_t x = 0; x < source.width; ++x) {
            const int32_t entry = dithered.entries[size_t(y) * size_t(source.width) + size_t(x)];
            if (entry >= 0) {
                // With a source 100 wide and a destination 240 wide, pixel (5, 2) is read at 205
                // and written at 485.
                job.indexes[size_t(y) * size_t(job.destWidth) + size_t(x)] =
                    uint32_t(entry) + offset;
            }
        }
    }
}

bool DitherReduction(ReductionJob& job, int32_t from, int32_t movable, int32_t to, bool refine) {
    try {
        const ConvertedSource source = ConvertedSourceOf(job);
        if (refine && movable < to) {
            const DitherPicture picture{source.colours.data(), nullptr, source.width, source.height,
                                        size_t(source.width)};
            // Entries from..movable-1 keep their colours but still take pixels while the others
            // are tried.
            const PaletteRange range{from, to}, moving{movable, to};
            RefinePaletteForDither(picture, job.palette, std::span<const PaletteRange>(&range, 1),
                                   std::span<const PaletteRange>(&moving, 1), job.dither);
        }
        DitherReducedPixels(job, source, from, to);
        return true;
    } catch (const std::bad_alloc&) {
        // No index has changed by now, since they are written only after the dithering has
        // returned; the movable entries may already hold refined colours.
        return false;
    }
}
