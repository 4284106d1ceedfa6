/*
 * Converts patterns to and from hexadecimal text, limiting typed values to the map type's width.
 */
#include "editor/hex_pattern.h"

#include <cstdio>

#include "base/text_values.h"

uint32_t PatternMask(int32_t mapType) {
    switch (mapType) {
        case 0:
            return 0xFF;
        case 1:
            return 0xFFFF;
        default:
            return 0xFFFFFFFF;
    }
}

uint32_t PatternFromHexText(std::string_view text, int32_t mapType) {
    uint32_t value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        // Each digit moves the earlier ones up four bits: "1A3" becomes 0x1A3, which an 8-bit map
        // then cuts to 0xA3.
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value & PatternMask(mapType);
}

std::string HexPatternText(uint32_t pattern) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", pattern);
    return text;
}
