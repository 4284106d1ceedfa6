// The pattern value typed in hexadecimal (hex mode's pattern box) and the mask that keeps a
// pattern within what a map type can store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// 0xFF for 8-bit maps (type 0), 0xFFFF for 16-bit text maps (type 1), all bits for 32-bit maps.
uint32_t PatternMask(int32_t mapType);
// The leading run of hexadecimal digits (either case, no "0x" prefix), masked for the map type;
// 0 when the text starts with anything else. Digits past the eighth push the first ones out.
uint32_t PatternFromHexText(std::string_view text, int32_t mapType);
// The box's text for a pattern: lower-case hexadecimal without prefix.
std::string HexPatternText(uint32_t pattern);
