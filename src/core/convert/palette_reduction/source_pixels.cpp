/*
 * Copies source pixels as colour words, row by row, into the buffer that otherwise holds indexes.
 */
#include "convert/palette_reduction/source_pixels.h"

#include <algorithm>

#include "convert/colour_tables.h"

bool CopySourcePixels(ReductionJob& job, bool convert) {
    // No palette entries are asked for, because the copy never touches the working palette.
    if (!PrepareDestination(job, 0)) {
        return false;
    }
    const PixelView& view = job.source.target;
    int32_t width = std::min(job.sourceWidth, job.destWidth);
    int32_t height = std::min(job.sourceHeight, job.destHeight);
    for (int32_t y = 0; y < job.destHeight; ++y) {
        uint32_t* out = job.indexes.data() + size_t(y) * size_t(job.destWidth);
        for (int32_t x = 0; x < job.destWidth; ++x) {
            // PixelAt checks only the view's own bounds, so the source size is tested separately.
            uint32_t word = (x < width && y < height) ? PixelAt(view, x, y) : 0;
            if (convert && !IsTransparent(word)) {
                word = ConvertColour(word, job.rules.hook);
            }
            out[x] = word;
        }
    }
    return true;
}
