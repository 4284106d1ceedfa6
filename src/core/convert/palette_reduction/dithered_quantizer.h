// The Dithered reduction where the fixed halftone palette does not fit the request (fewer than
// 256 colours, an existing palette, a bank of 16): the palette is built as the Standard method
// builds it, within the asked count, and the image's error is diffused onto that palette.
#pragma once

#include <cstdint>

#include "convert/palette_reduction/standard_quantizer.h"

// Runs the Standard method (the exact pass, then the variant's tolerance search) for the
// palette, then maps every opaque source pixel onto entries searchStart..n-1 with error
// diffusion (+ 1 when colour 0 is reserved). Transparent pixels and pixels outside the source
// keep the Standard method's fill index. Returns as QuantizeStandardWithSearch does.
int32_t QuantizeDithered(ReductionJob& job, StandardVariant variant, const StandardParams& params);

// Whether the fixed halftone palette is what the request asks for: 256 colours or more, nothing
// fixed before them.
bool HalftoneFits(const StandardParams& params, bool existingPalette);
