/*
 * Holds the one global set of settings and turns single values into display text. The start-up
 * values live in the member initialisers, so a reset simply assigns a fresh object.
 */
#include "base/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

SettingsValues Settings;

void ResetSettings() {
    Settings = SettingsValues{};
}

const char* BoolText(int32_t flag) {
    return flag ? "true" : "false";
}

std::string FormatMemorySize(uint64_t bytes) {
    static const char* const units[] = {"B", "kB", "MB", "GB", "TB"};
    for (int k = 0; k < 5; ++k) {
        uint64_t scale = uint64_t{1} << (10 * k);
        // A unit is left at 1000, not 1024, to keep at most three digits before the point: 1000
        // bytes become 1000 / 1024 = 0.976562, shown as "0.976 kB".
        if (bytes >= 1000 * scale) {
            continue;
        }
        // The value goes through single precision, as the options dialog always showed it.
        float value = static_cast<float>(bytes) / static_cast<float>(scale);
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        std::string digits = text;
        size_t point = digits.find('.');
        if (point != std::string::npos) {
            digits.resize(std::min(digits.size(), point + 4));  // cut, not rounded
            // The point stops this loop, so zeros of the whole part survive: "100.000" ends as
            // "100".
            while (digits.back() == '0') {
                digits.pop_back();
            }
            if (digits.back() == '.') {
                digits.pop_back();
            }
        }
        return digits + " " + units[k];
    }
    return std::to_string(bytes / (uint64_t{1} << 40)) + " TB";
}
