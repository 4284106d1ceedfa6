// The Dithered reduction: the image is mapped onto a fixed 256-colour halftone palette with
// Floyd-Steinberg error diffusion, and that palette, through the colour tables, becomes the
// working palette.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"

// The halftone palette as 0x00RRGGBB: the 16 VGA colours, a 6 x 6 x 6 colour cube (levels 0, 51,
// ..., 255; entry 16 + 36 r + 6 g + b), a ramp of 24 greys, then entry 245 white and entry 255
// (0, 0, 1). Entry 255 is the one lost when colour 0 is reserved and indexes move up by one.
const std::array<uint32_t, 256>& HalftonePalette();

// The entry nearest to the 8-bit colour among entries 0..entries-1 (squared distance, ties to
// the later entry). entries is 255 or 256.
int32_t NearestHalftoneEntry(int32_t red, int32_t green, int32_t blue, int32_t entries);

// Maps the view's width x height pixels, rows top-down, onto halftone entries 0..entries-1 with
// Floyd-Steinberg error diffusion (7/16 right, 3/16, 5/16 and 1/16 on the row below). Transparent
// pixels get 0 and neither take nor pass on error.
std::vector<uint8_t> DitherOntoHalftone(const PixelView& view, int32_t width, int32_t height,
                                        int32_t entries);

// Working entries 0..255 become the halftone colours through the colour tables and the hook
// (alpha bytes kept); each destination pixel gets its dithered entry (+ 1 when colour 0 is
// reserved), or 0 outside the source or where the loaded image is transparent. Returns 255, or 0
// when the buffers do not fit or memory runs out. When colour 0 is reserved the image is never
// mapped onto entry 255, whose index would fall outside the palette.
int32_t QuantizeHalftone(ReductionJob& job);
