// Pixel positions computed through the scroll rates, which scripts may set to any positive
// value: the result is truncated toward zero and kept within +-2^28, so no rate makes the
// conversion to an integer overflow.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t TruncPixels(double value) {
    constexpr double kLimit = 268435456.0;
    if (!(value > -kLimit)) {  // also NaN
        return -int32_t(kLimit);
    }
    return value < kLimit ? int32_t(std::trunc(value)) : int32_t(kLimit);
}
