// The best-quality reduction (convert.mode 3): when the image's colours fit, the exact pass
// keeps them as they are; otherwise Wu's quantiser on the histogram of the converted colours
// gives a start that k-means passes refine until the error stops falling, and every pixel takes
// its nearest entry. Fixed colours of an existing palette stay where and what they are.
#pragma once

#include <cstdint>

#include "convert/palette_reduction/standard_quantizer.h"

// Parameters, fill index and result as the Standard method's (standard_quantizer.h): new colours
// from firstFree on, pixels matching entries searchStart..n-1, at most limit entries with the
// reserved colour 0. Falls back to the Standard method with its search when fewer than one new
// colour is free. Returns the working entries used (the limit less the reserved colour with
// the job's fillPalettes), 0 when the buffers do not fit or memory runs out.
int32_t QuantizeBest(ReductionJob& job, StandardVariant variant, const StandardParams& params);
