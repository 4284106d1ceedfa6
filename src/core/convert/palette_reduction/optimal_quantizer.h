// The Optimal reduction: an octree palette of the loaded image (the job's source.loaded), then
// every pixel mapped onto its nearest working entry.
#pragma once

#include <cstdint>

#include "convert/palette_reduction/reduction_job.h"

// Adds at most bound - firstFree octree colours from working entry firstFree on (callers pass
// bound = limit - 1), then gives each opaque destination pixel the nearest of entries
// 0..firstFree + count - 1 (ties to the later entry; + 1 when colour 0 is reserved), and 0 to
// transparent pixels and those outside the source. Returns firstFree + count; 0 after "The
// available color number is too low for this conversion." (title "Fatal error") when fewer than
// 2 colours are available, after "Unable to convert the bitmap because the required colors
// count cannot be reached." (title "Oops...") when the octree gives fewer than 2 (both set the
// job's stop to Said), and silently when the buffers do not fit or memory runs out.
int32_t QuantizeOptimal(ReductionJob& job, int32_t firstFree, int32_t bound);
