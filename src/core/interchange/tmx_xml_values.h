// Reading the attribute values and custom properties of TMX and TSX elements: numbers are read
// whole (a value with other characters is refused, not cut), in the C locale.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "interchange/tmx_document.h"

// The attribute as a whole decimal integer; `fallback` when the attribute is absent, nothing
// when it holds anything else than an integer of 32 bits.
std::optional<int32_t> IntAttribute(const pugi::xml_node& node, const char* name, int32_t fallback);
// The same for an unsigned 32-bit value.
std::optional<uint32_t> UnsignedAttribute(const pugi::xml_node& node, const char* name,
                                          uint32_t fallback);
// A decimal number ("1", "-2.5", "1e3"); `fallback` when absent, nothing for other text or a
// value that is not finite.
std::optional<double> RealAttribute(const pugi::xml_node& node, const char* name, double fallback);
// "0" is false, "1" (or "true") true; absent: `fallback`.
std::optional<bool> BoolAttribute(const pugi::xml_node& node, const char* name, bool fallback);
// A colour "#rrggbb", "rrggbb" or "#aarrggbb" as 0xRRGGBB; nothing for other text.
std::optional<uint32_t> ParseColourText(const std::string& text);
// The whole text as an integer of 32 bits (for property values).
std::optional<int64_t> ParseWholeInteger(const std::string& text);

// The <properties> child of node, at most kTmxMaxProperties of them; nothing (and `error` set)
// when there are more.
std::optional<TmxProperties> ReadProperties(const pugi::xml_node& node, std::string& error);
