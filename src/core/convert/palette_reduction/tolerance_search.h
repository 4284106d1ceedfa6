// Tolerance searches: after the exact Standard pass (tolerance 0) overflowed, find a tolerance
// whose pass fits the limit. The tile conversion searches by halving (FindToleranceBinary); the
// bitmap conversion walks down from the job's maxPrecision and keeps the tolerance that gives
// the most colours (FindToleranceDescending). When the job's settings allow questions, the
// person is asked first and may cancel.
//
// Each returns what the final pass returned (at least 1), or 0 when the person cancelled, when
// no tolerance fits (after "Unable to convert the bitmap because the required colors count
// cannot be reached.", title "Oops...") or when memory ran out; the job's `stop` then tells a
// message (Said) from a cancelled question. `chosen`, when given, receives the tolerance of the
// final pass. params.tolerance is not used.
#pragma once

#include <cstdint>

#include "convert/palette_reduction/standard_quantizer.h"

int32_t FindToleranceBinary(ReductionJob& job, const StandardParams& params,
                            int32_t* chosen = nullptr);
int32_t FindToleranceDescending(ReductionJob& job, const StandardParams& params,
                                int32_t* chosen = nullptr);

// The same searches on a prepared quantizer (tiles variant for the binary search, bitmap
// variant for the descending one).
int32_t FindToleranceBinary(StandardQuantizer& quantizer, const StandardParams& params,
                            int32_t* chosen = nullptr);
int32_t FindToleranceDescending(StandardQuantizer& quantizer, const StandardParams& params,
                                int32_t* chosen = nullptr);

// What the conversions run: the exact pass and, when it overflows, the variant's search (binary
// for tiles, descending for bitmaps), sharing one preparation of the source. Returns as the
// searches do; `chosen` receives 0 when the exact pass fitted.
int32_t QuantizeStandardWithSearch(ReductionJob& job, StandardVariant variant,
                                   const StandardParams& params, int32_t* chosen = nullptr);
