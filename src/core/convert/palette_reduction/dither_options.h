// How a picture is dithered onto the palette a reduction built (convert.dither,
// convert.ditherStrength, the conversion token dither=): not at all, by Floyd-Steinberg error
// diffusion, or by ordered dithering with a 4 x 4 or an 8 x 8 threshold matrix.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class DitherMethod : int32_t { None = 0, FloydSteinberg = 1, Ordered4 = 2, Ordered8 = 3 };

struct DitherOptions {
    DitherMethod method = DitherMethod::None;
    double strength = 1.0;  // 0 (no dithering) to 1 (the whole error)
    bool Active() const { return method != DitherMethod::None && strength > 0; }
};

// "none", "floyd", "ord4", "ord8" (any case, blanks around ignored), or the method's number
// 0 to 3; nothing for any other text.
std::optional<DitherMethod> DitherMethodNamed(std::string_view name);
// The name DitherMethodNamed reads back: "none", "floyd", "ord4" or "ord8".
const char* DitherMethodName(DitherMethod method);

// A strength within 0 to 1 (a value that is no number counts as 0).
double ClampedDitherStrength(double strength);

// convert.dither and convert.ditherStrength as options (a stored method out of range is none).
DitherOptions DitherOfSettings();
