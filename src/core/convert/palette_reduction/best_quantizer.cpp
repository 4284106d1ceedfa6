#include "convert/palette_reduction/best_quantizer.h"

#include <algorithm>
#include <new>

#include "convert/palette_reduction/continuous_kmeans.h"
#include "convert/palette_reduction/kmeans_refine.h"
#include "convert/palette_reduction/tolerance_search.h"
#include "convert/palette_reduction/weighted_colours.h"
#include "convert/palette_reduction/wu_quantizer.h"

namespace {
// Swaps pay off for small palettes, where one badly placed entry costs most: up to 100 of them
// for a bank's 16 colours or fewer, fewer as the image's colours grow. Larger palettes are served
// well by the refinement alone, and each swap there costs most.
int32_t SwapsWorthTrying(const WeightedColours& colours, int32_t entries) {
    constexpr int64_t kWork = 12'000'000;  // colour-entry distances all the swaps may cost
    if (entries > 16) {
        return 0;
    }
    int64_t perSwap = int64_t(colours.colours.size()) * std::max(entries, 1) * 3;
    return int32_t(std::min<int64_t>(100, kWork / std::max<int64_t>(perSwap, 1)));
}

// The palette refined by k-means and swaps. A bank's worth of entries is cheap to refine twice,
// so a second start, the means left unrounded until they converge (continuous_kmeans.h), is
// tried too and the better palette kept: for small palettes it often ends in a better optimum.
void RefineSmallOrLarge(const WeightedColours& colours, std::span<uint32_t> palette,
                        const RefineRange& range) {
    const int32_t swaps = SwapsWorthTrying(colours, range.to - range.movable);
    if (range.to - range.movable > 16) {
        SwapRefinePalette(colours, palette, range, swaps);
        return;
    }
    std::vector<uint32_t> unrounded(palette.begin(), palette.end());
    const int64_t error = SwapRefinePalette(colours, palette, range, swaps);
    ContinuousRefinePalette(colours, unrounded, range);
    if (SwapRefinePalette(colours, unrounded, range, swaps) < error) {
        std::copy(unrounded.begin(), unrounded.end(), palette.begin());
    }
}
}  // namespace

int32_t QuantizeBest(ReductionJob& job, StandardVariant variant, const StandardParams& params) {
    try {
        if (!PrepareDestination(job, 256)) {
            return 0;
        }
        const int32_t reserved = job.rules.reservesColourZero ? 1 : 0;
        const int32_t maxEntries = std::min<int32_t>(params.limit - reserved, 256);
        const int32_t first = std::max(params.firstFree, 0);
        if (maxEntries - first < 1) {
            return QuantizeStandardWithSearch(job, variant, params);
        }
        DistinctColourImage image =
            CollectDistinctColours(job.source.target, job.sourceWidth, job.sourceHeight,
                                   job.destWidth, job.destHeight, job.rules.hook);
        // Colours that fit are kept exactly, in the order the Standard method gives them. A
        // fixed entry matches one distinct colour at most, so more distinct colours than
        // entries can never fit and need no exact pass.
        if (image.colours.size() <= size_t(maxEntries)) {
            StandardQuantizer exact(job, variant);
            StandardParams atZero = params;
            atZero.tolerance = 0;
            StandardQuantizer::PassResult pass = exact.Pass(atZero, true);
            if (pass.colours >= 0) {
                return pass.result;
            }
        }
        WeightedColours colours = CountColours(image);
        std::vector<uint32_t> start = WuPalette(colours, maxEntries - first);
        std::fill(job.palette.begin() + first, job.palette.begin() + 256, 0u);
        std::copy(start.begin(), start.end(), job.palette.begin() + first);
        const int32_t used = first + int32_t(start.size());
        const int32_t from = std::clamp(params.searchStart, 0, first);
        RefineSmallOrLarge(colours, job.palette, RefineRange{from, first, used});

        std::vector<int32_t> nearest = NearestEntriesOf(colours.colours, job.palette, from, used);
        const uint32_t fill = StandardFillIndex(job, variant, params);
        for (size_t i = 0; i < image.ids.size(); ++i) {
            uint32_t id = image.ids[i];
            job.indexes[i] = id == DistinctColourImage::kNone
                                 ? fill
                                 : uint32_t(nearest[id]) + uint32_t(reserved);
        }
        return job.settings.fillPalettes ? maxEntries : used;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
