/*
 * Formats a double with std::to_chars, which ignores the locale, in a 400-character stack buffer.
 */
#include "editor/text_format.h"

#include <charconv>

std::string FormatFixed(double value, int precision) {
    char text[400];
    std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    return std::string(text, result.ptr);
}
