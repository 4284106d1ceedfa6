#include "convert/palette_reduction/reduction_job.h"

#include "base/settings.h"
#include "convert/image_loading.h"
#include "convert/work_bitmap.h"

ReductionRules RulesOf(const ColourMode& mode) {
    return ReductionRules{mode.firstTransparent != 0, mode.bankAligned != 0, mode.colourHook};
}

ReductionSource CurrentReductionSource() {
    ReductionSource source;
    if (DrawTarget.pixels != nullptr) {
        source.target = PixelView{DrawTarget.Row(0), -static_cast<ptrdiff_t>(DrawTarget.stride),
                                  DrawTarget.clipWidth, DrawTarget.clipHeight};
    }
    source.loaded = ViewOf(LoadedImage);
    // For the Dithered method the loader leaves the drawing target blank and keeps the picture
    // in LoadedImage only; every path of the conversion (the source palette, the palette built
    // for a smaller count, the banks) must see the picture.
    if (Settings.convert.mode == 1 && source.loaded.top != nullptr) {
        source.target = source.loaded;
    }
    // Otherwise the loader keeps the picture in the drawing target alone.
    if (source.loaded.top == nullptr) {
        source.loaded = source.target;
    }
    source.palette = SourcePalette;
    source.paletteUsed = SourcePaletteUsed;
    return source;
}

ReductionJob CurrentReductionJob(std::span<uint32_t> indexes, std::span<uint32_t> palette,
                                 int32_t sourceWidth, int32_t sourceHeight, int32_t destWidth,
                                 int32_t destHeight) {
    ReductionJob job;
    job.indexes = indexes;
    job.palette = palette;
    job.sourceWidth = sourceWidth;
    job.sourceHeight = sourceHeight;
    job.destWidth = destWidth;
    job.destHeight = destHeight;
    job.rules = RulesOf(CurrentColourMode());
    job.source = CurrentReductionSource();
    return job;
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
