/*
 * Splits a conversion command into prefix, name and value, one token per call, with the caller's
 * position as the only state carried between calls.
 */
#include "convert/conversion_command_tokens.h"

#include <algorithm>

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

// A successful call moves the position by at least one character, so a loop that runs until false
// ends. A lone "=" gives an empty name with hasValue set.
bool NextConversionToken(const std::string& text, size_t& position, ConversionToken& token) {
    size_t i = position;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i >= text.size()) {
        position = i;
        return false;
    }
    token = ConversionToken{};
    switch (text[i]) {
        case '+':
            token.flag = FLAG_ON;
            ++i;
            break;
        case '-':
            token.flag = FLAG_OFF;
            ++i;
            break;
        case '!':
            token.flag = FLAG_BANG;
            ++i;
            break;
        default:
            break;
    }
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != '=') {
        ++i;
    }
    // Only the stored name is cut; i is already past the whole word, so the excess never becomes
    // another token.
    token.name = text.substr(start, std::min(i - start, CONVERSION_NAME_MAX));
    if (i < text.size() && text[i] == '=') {
        token.hasValue = true;
        ++i;
        if (i < text.size() && text[i] == '"') {
            ++i;
            size_t end = text.find('"', i);
            // Without a closing quote the value runs to the end of the text.
            size_t stop = end == std::string::npos ? text.size() : end;
            token.value = text.substr(i, std::min(stop - i, CONVERSION_VALUE_MAX));
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            start = i;
            while (i < text.size() && !IsBlank(text[i])) {
                ++i;
            }
            token.value = text.substr(start, std::min(i - start, CONVERSION_VALUE_MAX));
        }
    }
    position = i;
    return true;
}
