// The tokens of a conversion command ("tset src=hero +16c col=16"): blanks, an optional prefix
// "+", "-" or "!", a name up to a blank or "=", and optionally "=" followed by a value, either in
// double quotes (no escapes) or up to the next blank.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t CONVERSION_NAME_MAX = 100;   // longer names are cut
constexpr size_t CONVERSION_VALUE_MAX = 500;  // longer values are cut

// Flag values given by the prefix.
constexpr int FLAG_NONE = -1;  // no prefix: a flag identifier leaves its setting as it is
constexpr int FLAG_OFF = 0;    // "-"
constexpr int FLAG_ON = 1;     // "+"
constexpr int FLAG_BANG = 2;   // "!"

struct ConversionToken {
    int flag = FLAG_NONE;
    std::string name;
    bool hasValue = false;  // an "=" followed the name
    std::string value;
};

// Reads the token at `position` (leading spaces and tabs skipped) and moves `position` past it.
// False when only blanks are left. A lone prefix gives a token with an empty name.
bool NextConversionToken(const std::string& text, size_t& position, ConversionToken& token);
