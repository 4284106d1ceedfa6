/*
 * Turns the attribute text of pugixml nodes into typed values with three outcomes: the fallback
 * when the attribute is absent, the value when the whole text parses, and nothing when the text is
 * malformed. A caller can therefore tell an omitted attribute from a bad one. The numeric readers
 * share one template over std::from_chars, while colours and properties have parsers of their own.
 */
#include "interchange/tmx_xml_values.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "interchange/tmx_limits.h"

namespace {
// The parse must end exactly at the terminator, so "12px" is refused, as is an empty text.
// std::from_chars skips no white space and takes no plus sign, so " 5" and "+5" are refused too. A
// value too large for T comes back as an error instead of wrapping, and a minus sign is refused
// when T is unsigned.
template <typename T>
std::optional<T> WholeNumber(const char* text) {
    const char* end = text + std::strlen(text);
    T value{};
    auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || stop == text) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::optional<int32_t> IntAttribute(const pugi::xml_node& node, const char* name,
                                    int32_t fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? WholeNumber<int32_t>(attribute.value()) : fallback;
}

std::optional<uint32_t> UnsignedAttribute(const pugi::xml_node& node, const char* name,
                                          uint32_t fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? WholeNumber<uint32_t>(attribute.value()) : fallback;
}

std::optional<double> RealAttribute(const pugi::xml_node& node, const char* name, double fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return fallback;
    }
    std::optional<double> value = WholeNumber<double>(attribute.value());
    // std::from_chars reads "inf" and "nan" as valid doubles, so they have to be turned away here.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> BoolAttribute(const pugi::xml_node& node, const char* name, bool fallback) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return fallback;
    }
    const std::string text = attribute.value();
    // The comparison is exact: "True" or an empty value gives nothing, not the fallback.
    if (text == "0" || text == "false") {
        return false;
    }
    if (text == "1" || text == "true") {
        return true;
    }
    return std::nullopt;
}

std::optional<uint32_t> ParseColourText(const std::string& text) {
    std::string digits = text.starts_with('#') ? text.substr(1) : text;
    if (digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    // Base 16 takes no "0x" prefix: "0x1234" has six characters, but parsing stops at the x and
    // the text is refused.
    auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || stop != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // Drops the alpha of the eight-digit form: "#80FF0000" gives 0xFF0000.
    return value & 0xFFFFFFu;
}

std::optional<int64_t> ParseWholeInteger(const std::string& text) {
    std::optional<int64_t> value = WholeNumber<int64_t>(text.c_str());
    if (!value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return value;
}

std::optional<TmxProperties> ReadProperties(const pugi::xml_node& node, std::string& error) {
    TmxProperties properties;
    for (const pugi::xml_node& property : node.child("properties").children("property")) {
        // Tested before adding, so exactly kTmxMaxProperties are accepted and one more fails the
        // whole read. Without a <properties> child the loop never runs and the result is an empty
        // list.
        if (properties.size() == kTmxMaxProperties) {
            error = "more than " + std::to_string(kTmxMaxProperties) + " properties";
            return std::nullopt;
        }
        TmxProperty read;
        read.name = property.attribute("name").value();
        if (const pugi::xml_attribute type = property.attribute("type")) {
            read.type = type.value();
        }
        // A long text keeps its value in the element's text instead of the attribute.
        const pugi::xml_attribute value = property.attribute("value");
        read.value = value ? value.value() : property.text().get();
        properties.push_back(std::move(read));
    }
    return properties;
}
