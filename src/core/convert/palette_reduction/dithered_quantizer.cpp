/*
 * Builds a palette with the Standard method, then replaces the indexes of the opaque pixels by
 * diffusing the error over that palette. The first pass also supplies the number of entries the
 * diffusion may choose from and the indexes that transparent and uncovered pixels keep, so it has
 * to run first.
 */
#include "convert/palette_reduction/dithered_quantizer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "convert/colour_tables.h"
#include "convert/palette_reduction/error_diffusion.h"
#include "convert/palette_reduction/tolerance_search.h"

bool HalftoneFits(const StandardParams& params, bool existingPalette) {
    return !existingPalette && params.firstFree == 0 && params.limit >= 256;
}

int32_t QuantizeDithered(ReductionJob& job, StandardVariant variant, const StandardParams& params) {
    // The padding entries of "Always fill palettes" are no colours of the image: the diffusion
    // must only choose among the entries the pass really built.
    const bool fillPalettes = job.settings.fillPalettes;
    job.settings.fillPalettes = false;
    int32_t used = QuantizeStandardWithSearch(job, variant, params);
    // Restored before the early return, so the caller's setting survives a failed pass too.
    job.settings.fillPalettes = fillPalettes;
    if (used <= 0) {
        return used;
    }
    try {
        const int32_t width = std::min(job.sourceWidth, job.destWidth);
        const int32_t height = std::min(job.sourceHeight, job.destHeight);
        const size_t stride = size_t(job.destWidth);
        // Laid out at the destination's width because DiffusionArea has one stride for both
        // colours and indexes.
        std::vector<uint32_t> colours(stride * size_t(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                uint32_t word = PixelAt(job.source.target, x, y);
                colours[size_t(y) * stride + size_t(x)] =
                    IsTransparent(word) ? 0 : ConvertColour(word, job.rules.hook);
            }
        }
        DiffusionArea area{colours.data(), job.indexes.data(), width, height, stride};
        // When searchStart reaches used, the range is empty and the diffusion returns at once,
        // leaving the Standard indexes.
        const int32_t start = std::clamp(params.searchStart, 0, used);
        DiffuseOntoPalette(area, job.palette, start, used, job.rules.reservesColourZero ? 1 : 0);
        // The count then covers the padding as well: a limit of 256 with colour 0 reserved gives
        // 255, however few entries were built.
        if (fillPalettes) {
            return params.limit - (job.rules.reservesColourZero ? 1 : 0);
        }
        return used;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
