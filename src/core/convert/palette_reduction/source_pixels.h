// Copying the source pixels themselves instead of indexes: the modes without a palette keep
// colours, and the optimal method maps the copied colours afterwards.
#pragma once

#include "convert/palette_reduction/reduction_job.h"

// Fills the index buffer with the drawing target's pixels over the destination area (0 outside
// the source). With `convert`, every opaque pixel goes through the colour tables and the mode's
// hook, its alpha kept; transparent pixels are copied as they are. False when the buffer cannot
// hold the destination.
bool CopySourcePixels(ReductionJob& job, bool convert);
