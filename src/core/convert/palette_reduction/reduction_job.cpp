#include "convert/palette_reduction/reduction_job.h"

ReductionRules RulesOf(const ColourMode& mode) {
    return ReductionRules{mode.firstTransparent != 0, mode.bankAligned != 0, mode.colourHook};
}

bool PrepareDestination(ReductionJob& job, size_t paletteEntries) {
    if (job.destWidth <= 0) {
        job.destWidth = job.sourceWidth;
    }
    if (job.destHeight <= 0) {
        job.destHeight = job.sourceHeight;
    }
    if (job.destWidth < 0 || job.destHeight < 0 || job.sourceWidth < 0 || job.sourceHeight < 0) {
        return false;
    }
    uint64_t pixels = uint64_t(job.destWidth) * uint64_t(job.destHeight);
    return job.indexes.size() >= pixels && job.palette.size() >= paletteEntries;
}
