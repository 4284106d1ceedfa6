/*
 * Builds a reduction job from a source image and a colour mode, and settles its destination size
 * before a method runs. ReductionJobFor leaves dither, settings and stop at their defaults.
 * PrepareDestination may have changed the job's size even when it returns false.
 */
#include "convert/palette_reduction/reduction_job.h"

ReductionRules RulesOf(const ColourMode& mode) {
    return ReductionRules{mode.firstTransparent != 0, mode.bankAligned != 0, mode.colourHook};
}

ReductionSource SourceOf(const SourceImage& image) {
    ReductionSource source;
    source.target = image.View();
    source.loaded = image.View();
    source.palette = image.palette;
    source.paletteUsed = image.paletteUsed;
    return source;
}

ReductionJob ReductionJobFor(const SourceImage& image, const ColourMode& mode,
                             std::span<uint32_t> indexes, std::span<uint32_t> palette,
                             int32_t destWidth, int32_t destHeight) {
    ReductionJob job;
    job.indexes = indexes;
    job.palette = palette;
    job.sourceWidth = image.width;
    job.sourceHeight = image.height;
    job.destWidth = destWidth;
    job.destHeight = destHeight;
    job.rules = RulesOf(mode);
    job.source = SourceOf(image);
    return job;
}

bool PrepareDestination(ReductionJob& job, size_t paletteEntries) {
    // Width and height are replaced separately: 0 x 40 on a 64 x 32 source becomes 64 x 40.
    if (job.destWidth <= 0) {
        job.destWidth = job.sourceWidth;
    }
    if (job.destHeight <= 0) {
        job.destHeight = job.sourceHeight;
    }
    if (job.destWidth < 0 || job.destHeight < 0 || job.sourceWidth < 0 || job.sourceHeight < 0) {
        return false;
    }
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the size test.
    uint64_t pixels = uint64_t(job.destWidth) * uint64_t(job.destHeight);
    return job.indexes.size() >= pixels && job.palette.size() >= paletteEntries;
}
