/*
 * Builds an octree palette from the loaded image, appends it to the working entries already
 * present, and maps the destination pixels onto the whole set. The palette is drawn from
 * source.loaded but the mapped pixels come from source.target, both through the same colour hook.
 * Failures return 0, and those already reported to the user also set job.stop.
 */
#include "convert/palette_reduction/optimal_quantizer.h"

#include <climits>
#include <new>

#include "base/host.h"
#include "convert/palette_reduction/distinct_colours.h"
#include "convert/palette_reduction/nearest_entry.h"
#include "convert/palette_reduction/octree_palette.h"

int32_t QuantizeOptimal(ReductionJob& job, int32_t firstFree, int32_t bound) {
    try {
        if (!PrepareDestination(job, 256)) {
            return 0;
        }
        int32_t available = bound - firstFree;
        if (available < 2) {
            ShowMessageBox("Fatal error",
                           "The available color number is too low for this conversion.",
                           MsgButtons::Ok, MsgIcon::Error);
            job.stop = ReductionStop::Said;
            return 0;
        }
        std::vector<uint32_t> octree =
            BuildOctreePalette(job.source.loaded, available, 8, job.rules.hook);
        if (octree.size() < 2) {
            ShowMessageBox("Oops...",
                           "Unable to convert the bitmap because the required colors count cannot "
                           "be reached.",
                           MsgButtons::Ok, MsgIcon::Error);
            job.stop = ReductionStop::Said;
            return 0;
        }
        int32_t count = firstFree + int32_t(octree.size());
        // Checked before the copy, which would otherwise write outside the working palette.
        if (firstFree < 0 || size_t(count) > job.palette.size()) {
            return 0;
        }
        std::copy(octree.begin(), octree.end(), job.palette.begin() + firstFree);
        DistinctColourImage image =
            CollectDistinctColours(job.source.target, job.sourceWidth, job.sourceHeight,
                                   job.destWidth, job.destHeight, job.rules.hook);
        // The search starts at 0, so entries below firstFree can be chosen too, and INT_MAX sets
        // no distance limit. With firstFree 16 and 200 octree colours, count is 216.
        std::vector<int32_t> nearest = NearestEntries(image, job.palette, 0, count, INT_MAX);
        uint32_t reserved = job.rules.reservesColourZero ? 1 : 0;
        for (size_t i = 0; i < image.ids.size(); ++i) {
            uint32_t id = image.ids[i];
            // With colour 0 reserved, working entry 215 is written as 216, leaving 0 for
            // transparent pixels.
            job.indexes[i] =
                id == DistinctColourImage::kNone ? 0 : uint32_t(nearest[id]) + reserved;
        }
        return count;
    } catch (const std::bad_alloc&) {
        // job.stop is left alone here, though the palette may already hold the new colours.
        return 0;
    }
}
