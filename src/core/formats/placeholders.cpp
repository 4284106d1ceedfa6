/*
 * Keeps one global table, CData, that ties the names used in template commands to text targets,
 * 32-bit variables or numbers held in the table itself. A handler opens a PlaceholderScope, which
 * clears the table and can point entries at its own variables, and then adds its further targets
 * and values. SetPlaceholder goes the other way, turning text read from a file into whatever the
 * named entry can hold. The table holds bare pointers, so a target has to live until it is
 * replaced or the table is restored.
 */
#include "formats/placeholders.h"

#include <limits>

#include "base/host.h"
#include "base/text_values.h"
#include "formats/output_format.h"

// Until RestorePlaceholders has run, the entries have empty names and a lookup by a real name
// finds nothing.
CDataState CData;

namespace {
std::array<Placeholder, PLACEHOLDER_COUNT> StartupPlaceholders() {
    using K = PlaceholderKind;
    // Only name and kind are given, so targets start null and values 0. The list has to match
    // PLACEHOLDER_COUNT: a shorter one still compiles and leaves nameless entries at the end.
    return {{
        {"file", K::Text},      {"sizex", K::Variable},   {"sizey", K::Variable},
        {"size", K::Value},     {"memory", K::Value},     {"name", K::Text},
        {"link", K::Text},      {"tilex", K::Variable},   {"tiley", K::Variable},
        {"depth", K::Value},    {"type", K::Text},        {"null", K::Text},
        {"bits", K::Text},      {"gfxmask", K::Variable}, {"tilebase", K::Variable},
        {"model", K::Text},     {"bytes", K::Value},      {"words", K::Value},
        {"unpacked", K::Value}, {"compression", K::Text}, {"macro", K::Text},
        {"data", K::Text},
    }};
}

// Little-endian signed number of up to `width` bytes (fewer when the text is shorter).
int64_t RawBytes(std::string_view text, int width) {
    // Bytes are gathered unsigned, so one of 0x80 or more cannot spread its sign over the higher
    // ones. The sign comes from the width asked for, not from the bytes found: the single byte
    // 0xFF gives -1 at width 1 but 255 at width 2.
    uint32_t bits = 0;
    int n = std::min<int>(width, static_cast<int>(text.size()));
    for (int k = 0; k < n; ++k) {
        bits |= uint32_t(static_cast<unsigned char>(text[k])) << (8 * k);
    }
    if (width == 1) {
        return static_cast<int8_t>(bits);
    }
    if (width == 2) {
        return static_cast<int16_t>(bits);
    }
    return static_cast<int32_t>(bits);
}

// Clamps instead of wrapping: 5000000000 becomes 2147483647.
int32_t ToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}
}  // namespace

// The fresh state has nameless entries, so the table must be refilled after the assignment. Unlike
// RestorePlaceholders alone, this also empties the user texts and clears noErrorFlag.
void ResetCData() {
    CData = CDataState{};
    RestorePlaceholders();
}

void RestorePlaceholders() {
    CData.placeholders = StartupPlaceholders();
}

// The table receives addresses inside this object, which is why a scope cannot be copied. Scopes
// do not stack: the end of an inner one restores the start-up table, not the outer scope's
// targets.
PlaceholderScope::PlaceholderScope(const ElementFormat& format) {
    RestorePlaceholders();
    variables.tileX = format.tileWidth;
    variables.tileY = format.tileHeight;
    variables.gfxMask = format.displayMask;
    variables.tileBase = format.tileBase;
    PointPlaceholderVariable("sizex", &variables.sizeX);
    PointPlaceholderVariable("sizey", &variables.sizeY);
    PointPlaceholderVariable("tilex", &variables.tileX);
    PointPlaceholderVariable("tiley", &variables.tileY);
    PointPlaceholderVariable("gfxmask", &variables.gfxMask);
    PointPlaceholderVariable("tilebase", &variables.tileBase);
    PrepareUserTexts(format);
}

void PrepareUserTexts() {
    for (int n = 1; n <= USER_TEXT_BUFFERS; ++n) {
        // The output format's texts are indexed from 1 here, while an element format's own texts
        // are indexed from 0.
        SetUserText(n, Formats.templates.user[n]);
    }
}

void PrepareUserTexts(const ElementFormat& format) {
    if (!format.userTexts) {
        PrepareUserTexts();
        return;
    }
    for (int n = 1; n <= USER_TEXT_BUFFERS; ++n) {
        SetUserText(n, (*format.userTexts)[n - 1]);
    }
}

void SetUserText(int n, std::string_view text) {
    if (n < 1 || n > USER_TEXT_BUFFERS) {
        return;
    }
    CData.userTexts[n - 1].assign(text.substr(0, USER_TEXT_MAX));
}

// The pointer leads into the shared table, so a later restore resets the entry it refers to.
Placeholder* FindPlaceholder(std::string_view name) {
    for (Placeholder& p : CData.placeholders) {
        if (name == p.name) {
            return &p;
        }
    }
    return nullptr;
}

void PointPlaceholderText(std::string_view name, std::string* target) {
    for (Placeholder& p : CData.placeholders) {
        if (name == p.name && p.kind == PlaceholderKind::Text) {
            p.text = target;
        }
    }
}

void PointPlaceholderVariable(std::string_view name, int32_t* target) {
    for (Placeholder& p : CData.placeholders) {
        if (name == p.name && p.kind == PlaceholderKind::Variable) {
            p.variable = target;
        }
    }
}

void SetPlaceholderValue(std::string_view name, int64_t value) {
    for (Placeholder& p : CData.placeholders) {
        if (name == p.name && p.kind == PlaceholderKind::Value) {
            p.value = value;
        }
    }
}

// An unknown name and a variable without a target also give 0, so the result alone cannot tell
// them from a real zero.
int64_t PlaceholderInteger(std::string_view name) {
    const Placeholder* p = FindPlaceholder(name);
    if (!p) {
        return 0;
    }
    if (p->kind == PlaceholderKind::Value) {
        return p->value;
    }
    if (p->kind == PlaceholderKind::Variable && p->variable) {
        return *p->variable;
    }
    return 0;
}

int64_t LeadingDecimal(std::string_view text) {
    size_t k = 0;
    while (k < text.size() && IsSpace(text[k])) {
        ++k;
    }
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
        negative = text[k] == '-';
        ++k;
    }
    // Accumulated as a negative number so that the most negative value fits.
    int64_t v = 0;
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        int digit = text[k] - '0';
        // Tests before multiplying, so the sum never overflows. With v at -922337203685477580, a
        // digit 8 still fits and gives exactly the lowest value, while a 9 saturates. Once there,
        // v stays at the lowest value however many digits follow.
        if (v < (lowest + digit) / 10) {
            v = lowest;
        } else {
            v = v * 10 - digit;
        }
    }
    if (negative) {
        return v;
    }
    // The lowest value has no positive counterpart, so negating it would overflow; the largest
    // positive value is returned instead.
    return v == lowest ? std::numeric_limits<int64_t>::max() : -v;
}

uint32_t LeadingHex(std::string_view text) {
    size_t k = 0;
    while (k < text.size() && IsSpace(text[k])) {
        ++k;
    }
    // The prefix is skipped only when a hexadecimal digit follows it. A bare "0x" is read as the
    // digit 0 and stops at the x.
    if (k + 2 < text.size() && text[k] == '0' && (text[k + 1] == 'x' || text[k + 1] == 'X') &&
        HexDigit(text[k + 2]) >= 0) {
        k += 2;
    }
    uint32_t v = 0;
    for (; k < text.size() && HexDigit(text[k]) >= 0; ++k) {
        // Older digits shift out at the top, so "123456789" gives 0x23456789.
        v = (v << 4) | uint32_t(HexDigit(text[k]));
    }
    return v;
}

void SetPlaceholder(std::string_view name, std::string_view valueText) {
    enum { Decimal, Hex, Raw } reading = Decimal;
    int rawWidth = 0;
    if (!name.empty() && name[0] == '$') {
        reading = Hex;
        // The marker is removed so that the rest can match a table name: "$gfxmask" becomes
        // "gfxmask" read as hexadecimal, "#2tilebase" becomes "tilebase" read as two raw bytes. A
        // "#" without a digit stays in the name, which then matches no entry.
        name.remove_prefix(1);
    } else if (name.size() >= 2 && name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
        rawWidth = name[1] - '0';
        name.remove_prefix(2);
        if (rawWidth != 1 && rawWidth != 2 && rawWidth != 4) {
            DebugBox("Binary tiping error");
            return;
        }
        reading = Raw;
    }
    // User texts are handled before any number is read, so a "$" or "#" marker has no effect on
    // the text stored.
    if (name.size() >= 6 && name.substr(0, 5) == "user[" && name[5] >= '1' && name[5] <= '8') {
        SetUserText(name[5] - '0', valueText);
        return;
    }
    int64_t number = 0;
    if (reading == Decimal) {
        number = LeadingDecimal(valueText);
    } else if (reading == Hex) {
        number = LeadingHex(valueText);
    } else {
        number = RawBytes(valueText, rawWidth);
    }
    for (Placeholder& p : CData.placeholders) {
        if (name != p.name) {
            continue;
        }
        switch (p.kind) {
            // A text target takes the characters unchanged, whichever marker the name had.
            case PlaceholderKind::Text:
                if (p.text) {
                    p.text->assign(valueText);
                }
                break;
            // "FFFFFFFF" read as hexadecimal stores -1, all bits set, while the decimal
            // "4294967295" is clamped to 2147483647.
            case PlaceholderKind::Variable:
                if (p.variable) {
                    // Hexadecimal and raw values are bit patterns (masks), decimal ones numbers.
                    *p.variable = reading == Decimal ? ToInt32(number)
                                                     : static_cast<int32_t>(uint32_t(number));
                }
                break;
            // Nothing is narrowed here: hexadecimal "FFFFFFFF" is kept as 4294967295, and a raw
            // byte 0xFF as -1.
            case PlaceholderKind::Value:
                p.value = number;
                break;
        }
    }
}

// Just after the next "%...%" command whose name starts with `prefix`, or the end of the text.
size_t SkipPastCommand(std::string_view text, size_t k, std::string_view prefix) {
    // Percent signs are taken in pairs, so k must start outside a command. In "a%size%b%+end%c"
    // with prefix "+end", the pair at 1 and 6 is passed over, the pair at 8 and 13 matches, and 14
    // is returned. Nested sections are not counted: the first match ends the search.
    while (k < text.size()) {
        size_t open = text.find('%', k);
        if (open == std::string_view::npos) {
            break;
        }
        size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            break;
        }
        if (text.substr(open + 1, close - open - 1).starts_with(prefix)) {
            return close + 1;
        }
        // Continuing after the closing sign keeps it from being taken as the start of the next
        // command.
        k = close + 1;
    }
    return text.size();
}
