/*
 * Translates dither methods between text, numbers and the enum through one name table, whose order
 * must match the enum's values, and brings stored settings into range before they become options.
 */
#include "convert/palette_reduction/dither_options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/settings.h"
#include "base/text_values.h"

namespace {
const auto& kNames = kDitherNames;

std::string_view WithoutBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

std::optional<DitherMethod> DitherMethodNamed(std::string_view name) {
    const std::string folded = FoldCase(WithoutBlanks(name));
    for (int32_t method = 0; method < 4; ++method) {
        // The number is compared as text, so " 2 " gives Ordered4, while "02" and "4" give
        // nothing.
        if (folded == kNames[method] || folded == std::to_string(method)) {
            return static_cast<DitherMethod>(method);
        }
    }
    return std::nullopt;
}

const char* DitherMethodName(DitherMethod method) {
    const auto index = static_cast<int32_t>(method);
    return index >= 0 && index < 4 ? kNames[index] : kNames[0];
}

double ClampedDitherStrength(double strength) {
    // std::clamp would hand NaN through, since both its comparisons are false for it, so NaN is
    // tested first.
    return std::isnan(strength) ? 0.0 : std::clamp(strength, 0.0, 1.0);
}

DitherOptions DitherOfSettings() {
    DitherOptions options;
    const int32_t method = Settings.convert.dither;
    options.method =
        method >= 0 && method < 4 ? static_cast<DitherMethod>(method) : DitherMethod::None;
    options.strength = ClampedDitherStrength(Settings.convert.ditherStrength);
    return options;
}
