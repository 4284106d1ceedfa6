/*
 * Reads numbers, colours, sizes and quoted literals out of NUL-terminated script text, and writes
 * literals back. ParseValue picks the reading from the first characters and hands colours to
 * ParseColour, which calls ParseValue again for red and blue and uses NextArgument to step between
 * components. ParseReal does the same groundwork for ParsePercent and ParseMemorySize, which then
 * look for a unit in the text. Callers walk a statement by passing on the positions that
 * NextArgument, TakeQuoted and CopyEscaped give them.
 */
#include "base/text_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

bool IsQuoteCharacter(char c) {
    return c == '"' || c == '\'' || c == '*';
}

const char* SkipBlanks(const char* text) {
    while (IsBlank(*text)) {
        ++text;
    }
    return text;
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldCase(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

namespace {
// The start of a number as the C library reads one: white space, then at most one sign.
const char* SkipSpaceAndSign(const char* text, bool& negative) {
    while (IsSpace(*text)) {
        ++text;
    }
    negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    return text;
}

// Integer arithmetic wraps at 32 bits, as the stored value does.
int32_t ParseDigits(const char* text, unsigned base) {
    // Unsigned, so that overflow wraps instead of being undefined: "4294967295" comes out as -1.
    uint32_t value = 0;
    for (;; ++text) {
        int digit = HexDigit(*text);
        // HexDigit serves every base; a digit too large for the base ends the number just as the
        // end of the text does, so "12a" in base 10 gives 12.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) {
            break;
        }
        value = value * base + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

// The plain decimal reading used for the green component: blanks, a sign, digits.
int32_t ParseDecimal(const char* text) {
    bool negative = false;
    text = SkipSpaceAndSign(text, negative);
    uint32_t value = static_cast<uint32_t>(ParseDigits(text, 10));
    // Negated while unsigned, because the negation of the lowest 32-bit integer does not fit in a
    // signed one.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t ParseColour(const char* text) {
    const char* open = std::strchr(text, '(');
    if (!open) {
        return 0;
    }
    // Starting inside the parenthesis lets NextArgument count depth from 0 and stop at the commas
    // between components. "rgb(255, 0, 254)" gives 255 + 0 + 254 * 65536 = 16646399. Each
    // component keeps its low 8 bits, so 256 becomes 0.
    const char* component = open + 1;
    uint32_t red = static_cast<uint32_t>(ParseValue(component)) & 0xFF;
    component = NextArgument(component);
    uint32_t green = static_cast<uint32_t>(ParseDecimal(component)) & 0xFF;
    component = NextArgument(component);
    uint32_t blue = static_cast<uint32_t>(ParseValue(component)) & 0xFF;
    return static_cast<int32_t>(red + green * 256 + blue * 65536);
}
}  // namespace

int32_t ParseValue(const char* text) {
    char first = text[0];
    if (IsDigit(first)) {
        if (first == '0' && text[1] == 'x') {
            return ParseDigits(text + 2, 16);
        }
        if (first == '0' && text[1] == 'b') {
            return ParseDigits(text + 2, 2);
        }
        return ParseDigits(text, 10);
    }
    if (first == 't' || first == 'v') {
        return 1;
    }
    if (std::strncmp(text, "rgb", 3) == 0) {
        return ParseColour(text);
    }
    return 0;
}

// The depth hides separators within parentheses: from "rgb(1, 2, 3), 7" the result is "7". At the
// end of the text the same position comes back, so repeated calls stay there.
const char* NextArgument(const char* text) {
    int depth = 0;
    for (; *text; ++text) {
        char c = *text;
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0 && (c == ',' || IsBlank(c) || c == ')')) {
            return SkipBlanks(text + 1);
        }
    }
    return text;
}

std::optional<std::string> TakeQuoted(const char*& position) {
    char quote = *position;
    if (!IsQuoteCharacter(quote)) {
        return std::nullopt;
    }
    // Backslashes mean nothing here: a quote after one still closes the literal.
    const char* close = std::strchr(position + 1, quote);
    if (!close) {
        return std::nullopt;
    }
    std::string literal(position + 1, close);
    position = close + 1;
    return literal;
}

const char* CopyEscaped(std::string& destination, const char* source, size_t size) {
    // Cleared before the quote test, so the destination is empty when there is no literal; an
    // unclosed one leaves what was read so far.
    destination.clear();
    char quote = *source;
    if (!IsQuoteCharacter(quote)) {
        return source;
    }
    // Size 0 is treated apart because size - 1 would wrap to a huge value.
    size_t room = size > 0 ? size - 1 : 0;
    // Bytes beyond the room are dropped while the scan goes on, so the returned position does not
    // depend on size.
    auto store = [&](char c) {
        if (destination.size() < room) {
            destination.push_back(c);
        }
    };
    for (const char* p = source + 1; *p; ++p) {
        if (*p == quote) {
            return p + 1;
        }
        if (*p != '\\') {
            store(*p);
            continue;
        }
        ++p;
        // After a backslash at the very end, the loop's own ++p would step past the end of the
        // text.
        if (*p == '\0') {
            break;
        }
        if (*p == 'n') {
            store('\r');
            store('\n');
        } else if (*p == 'b') {
            store('\b');
        } else {
            store(*p);
        }
    }
    return source;
}

std::string WriteQuoted(std::string_view text, char quote, size_t size) {
    std::string written(1, quote);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Each piece is written whole or not at all, so a cut never splits an escape. With size 5,
        // the text abc gives the quoted ab: four bytes and the end of text.
        std::string piece;
        if (c == '\\') {
            piece = "\\\\";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            piece = "\\n";
            ++i;
        } else if (c == quote) {
            piece = {'\\', quote};
        } else {
            piece = std::string(1, c);
        }
        // The closing quote and the end of text must still fit.
        if (written.size() + piece.size() + 2 > size) {
            break;
        }
        written += piece;
    }
    written.push_back(quote);
    return written;
}

double ParseReal(const char* text) {
    bool negative = false;
    text = SkipSpaceAndSign(text, negative);
    // from_chars accepts a minus itself, so without this test "--5" would read as 5.
    if (*text == '+' || *text == '-') {
        return 0.0;
    }
    double value = 0.0;
    const char* end = text + std::strlen(text);
    std::from_chars_result result = std::from_chars(text, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow; strtod gives infinity or 0.
        value = std::strtod(text, nullptr);
    }
    return negative ? -value : value;
}

double ParsePercent(const char* text) {
    double value = ParseReal(text);
    // "50%" gives 127.5, but "50 %" gives 50, as the blank ends the search.
    for (const char* p = text; *p && !IsBlank(*p) && *p != ','; ++p) {
        if (*p == '%') {
            return value * 255 * 0.01;
        }
    }
    return value;
}

uint32_t ParseMemorySize(const char* text) {
    double number = ParseReal(text);
    const char* rest = text;
    while (IsDigit(*rest)) {
        ++rest;
    }
    std::string unit = FoldCase(rest);
    static const char letters[] = "tgmko";  // p = 4, 3, 2, 1, 0
    double bytes = number;
    // The order of the letters decides, not their place in the text, so "mo" counts as m. "32 MB"
    // gives 32 * 1048576 + 1024 = 33555456.
    for (int k = 0; k < 5; ++k) {
        if (unit.find(letters[k]) == std::string::npos) {
            continue;
        }
        int p = 4 - k;
        bytes = number * std::ldexp(1.0, 10 * p) + (p > 0 ? std::ldexp(1.0, 10 * (p - 1)) : 0.0);
        break;
    }
    bytes = std::trunc(bytes);
    // Written as a negated test so that NaN gives 0 too. Both limits come before the cast, which
    // is undefined for a value that does not fit.
    if (!(bytes >= 0.0) || bytes >= 4294967296.0) {
        return 0;
    }
    return static_cast<uint32_t>(bytes);
}

std::string ElementScriptName(const std::string& fileName) {
    std::string name = fileName;
    size_t last = name.rfind('.');
    // Without last > 0, a name whose only dot comes first would make last - 1 wrap, and the second
    // search would find the same dot again.
    if (last != std::string::npos && last > 0 && name.rfind('.', last - 1) != std::string::npos) {
        name.resize(last);
    }
    return name + ".spt";
}
