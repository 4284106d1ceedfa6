/*
 * Reads values back from text by walking a template or a value format along a buffer held in
 * memory. In a template, literal pieces are searched for and the text lying before the next piece
 * becomes the value of the name in between, stored through SetPlaceholder as it is met. Single
 * numbers are read strictly at the given position, with separators matched between them, each step
 * starting from the position the previous one returned. A result of buffer.size() + 1 means
 * failure or no more values, so functions that take a position check it before touching the
 * buffer.
 */
#include "formats/template_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "base/host.h"
#include "formats/placeholders.h"

namespace {
constexpr size_t npos = std::string_view::npos;
constexpr size_t CONDITION_TEXT_MAX = 99;

bool IsCrLf(std::string_view text, size_t k) {
    return text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n';
}

// With no further percent sign the piece runs to the end of the text, so callers can subtract k
// without testing for npos.
size_t PieceEnd(std::string_view text, size_t k) {
    size_t end = text.find('%', k);
    return end == npos ? text.size() : end;
}

// "=c" holds when the buffer has c at the position, "<>c" when it does not. Any other operator
// counts as false, which sends the match to the else branch. Nothing is consumed.
bool ConditionHolds(std::string_view condition, std::string_view buffer, size_t position) {
    bool wanted;
    if (condition.starts_with("<>")) {
        condition.remove_prefix(2);
        wanted = false;
    } else if (condition.starts_with("=")) {
        condition.remove_prefix(1);
        wanted = true;
    } else {
        return false;
    }
    condition = condition.substr(0, CONDITION_TEXT_MAX);
    bool startsWith = MatchLiteralAt(buffer, position, condition) != npos;
    return startsWith == wanted;
}

// The name of a binary placeholder's width ("#2size" gives 2), or 0.
int BinaryWidth(std::string_view name) {
    if (name.size() >= 2 && name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
        return name[1] - '0';
    }
    return 0;
}
}  // namespace

// Compares in place, without searching. The buffer index j moves apart from i because a CR LF may
// cover one byte or two: "a\r\nb" returns 4 against the same text and 3 against "a\nb". An empty
// literal matches with 0, so failure must be tested as npos.
size_t MatchLiteralAt(std::string_view buffer, size_t position, std::string_view literal) {
    if (position > buffer.size()) {
        return npos;
    }
    const size_t n = buffer.size();
    size_t j = position;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (IsCrLf(literal, i)) {
            if (j + 1 < n && buffer[j] == '\r' && buffer[j + 1] == '\n') {
                j += 2;
            } else if (j < n && buffer[j] == '\n') {
                j += 1;
            } else {
                return npos;
            }
            ++i;
            continue;
        }
        if (j >= n || buffer[j] != literal[i]) {
            return npos;
        }
        ++j;
    }
    return j - position;
}

// Searches for the text before the literal's first CR LF, then lets MatchLiteralAt confirm the
// rest, as the file may have bare LFs there. A literal that begins with a line break is found
// through its LF instead. An empty literal is found at once, at from.
size_t FindLiteral(std::string_view buffer, size_t from, std::string_view literal) {
    if (from > buffer.size()) {
        return npos;
    }
    if (literal.empty()) {
        return from;
    }
    size_t crlf = literal.find("\r\n");
    std::string_view head = literal.substr(0, crlf);
    const char* base = buffer.data();
    const size_t n = buffer.size();
    if (!head.empty()) {
        // Every match starts with the piece's text before its first line break.
        size_t k = from;
        while (k < n) {
            const void* hit = memmem(base + k, n - k, head.data(), head.size());
            if (!hit) {
                return npos;
            }
            size_t at = static_cast<const char*>(hit) - base;
            if (crlf == npos || MatchLiteralAt(buffer, at, literal) != npos) {
                return at;
            }
            k = at + 1;
        }
        return npos;
    }
    // The piece starts with a line break: look for each LF, with its CR when there is one.
    size_t k = from;
    while (k < n) {
        const void* hit = std::memchr(base + k, '\n', n - k);
        if (!hit) {
            return npos;
        }
        size_t at = static_cast<const char*>(hit) - base;
        // The CR joins the match only when it is not before from; otherwise the match starts on
        // the LF, which is accepted alone.
        size_t start = (at > from && buffer[at - 1] == '\r') ? at - 1 : at;
        if (MatchLiteralAt(buffer, start, literal) != npos) {
            return start;
        }
        k = at + 1;
    }
    return npos;
}

namespace {
// What FindTemplateValue looks for while it matches: the first value of one placeholder. A
// match made to find it shows no box.
struct ValueCapture {
    std::string_view name;
    std::optional<TemplateValue> found;
};

// t walks the template and pos the buffer. Each round matches the piece at pos, reads the name
// after it and searches for the following piece; what lies between is the value, and pos moves
// onto that piece. In "%user[2]%%name%_map[" the piece after user[2] is empty, so user[2] is not
// stored and name takes the text up to "_map[".
size_t MatchTemplateCapturing(size_t position, std::string_view buffer, std::string_view text,
                              ValueCapture* capture) {
    const size_t failed = buffer.size() + 1;
    if (position > buffer.size()) {
        return failed;
    }
    size_t t = 0;
    // Leading backspaces took characters back during writing, so they have no counterpart in the
    // file.
    while (t < text.size() && text[t] == '\b') {
        ++t;
    }
    size_t found = FindLiteral(buffer, position, text.substr(t, PieceEnd(text, t) - t));
    size_t pos = found == npos ? buffer.size() : found;
    for (;;) {
        size_t literalEnd = PieceEnd(text, t);
        size_t used = MatchLiteralAt(buffer, pos, text.substr(t, literalEnd - t));
        if (used == npos) {
            if (!capture) {
                DebugBox("The file format doesn't match with the expected one.");
            }
            return failed;
        }
        pos += used;
        t = literalEnd;
        if (t >= text.size()) {
            return pos;
        }
        ++t;
        size_t nameEnd = PieceEnd(text, t);
        std::string_view name = text.substr(t, std::min(nameEnd - t, PLACEHOLDER_NAME_MAX));
        t = nameEnd < text.size() ? nameEnd + 1 : text.size();

        bool command = name.starts_with("+");
        if (command) {
            if (name == "+noerror") {
                CData.noErrorFlag = 1;
            } else if (name == "+endnoerror") {
                CData.noErrorFlag = 0;
            } else if (name.starts_with("+if")) {
                if (ConditionHolds(name.substr(3), buffer, pos)) {
                    // The chosen branch must match right at pos, since continue bypasses the
                    // forward search below.
                    continue;
                }
                t = SkipPastCommand(text, t, "+else");
            } else if (name.starts_with("+else")) {
                // Meeting +else in sequence means that the first branch was taken, so the other is
                // stepped over.
                t = SkipPastCommand(text, t, "+end");
            }
        }

        size_t pieceEnd = PieceEnd(text, t);
        found = FindLiteral(buffer, pos, text.substr(t, pieceEnd - t));
        if (found == npos) {
            if (!CData.noErrorFlag && !capture) {
                DebugBox("Attempts to recover from a fatal reading error...");
            }
            // Look for the first later piece of the template, stepping over placeholders.
            size_t k = t + 1;
            // Later starts inside a piece are tried too, so one whose first characters were
            // altered can still be found by its tail. Tails under RECOVERY_PIECE_MIN are ignored,
            // as a short text like ", " could match almost anywhere.
            while (k < text.size() && found == npos) {
                if (text[k] == '%') {
                    size_t close = text.find('%', k + 1);
                    k = close == npos ? text.size() : close + 1;
                    continue;
                }
                size_t end = PieceEnd(text, k);
                if (end - k >= RECOVERY_PIECE_MIN) {
                    found = FindLiteral(buffer, pos, text.substr(k, end - k));
                    if (found != npos) {
                        // Matching resumes here: the current placeholder still receives the text
                        // up to this piece, and those stepped over are not stored.
                        t = k;
                        break;
                    }
                }
                ++k;
            }
            if (found == npos) {
                // This counts as a match that ended early, not as a failure; the current value is
                // not stored.
                return pos;
            }
        }

        std::string_view value = buffer.substr(pos, found - pos);
        if (!command) {
            int width = BinaryWidth(name);
            // A binary placeholder with no literal piece after it finds an empty value, so its
            // length comes from its name: "#2size" takes two bytes, or fewer at the end of the
            // buffer.
            if (value.empty() && width > 0) {
                value = buffer.substr(pos, width);
                SetPlaceholder(name, value);
                found = pos + value.size();
            } else if (!value.empty()) {
                SetPlaceholder(name, value);
            }
            // The name is compared with its prefix, as written in the template, and a later value
            // of the same name does not replace the first.
            if (capture && !capture->found && name == capture->name && !value.empty()) {
                capture->found =
                    TemplateValue{static_cast<size_t>(value.data() - buffer.data()), value.size()};
            }
        }
        pos = found;
    }
}
}  // namespace

size_t MatchTemplate(size_t position, std::string_view buffer, std::string_view text) {
    return MatchTemplateCapturing(position, buffer, text, nullptr);
}

std::optional<TemplateValue> FindTemplateValue(size_t position, std::string_view buffer,
                                               std::string_view text, std::string_view name) {
    ValueCapture capture{name, std::nullopt};
    if (MatchTemplateCapturing(position, buffer, text, &capture) > buffer.size()) {
        return std::nullopt;
    }
    return capture.found;
}

size_t MatchSeparator(size_t position, std::string_view buffer, std::string_view text) {
    if (position > buffer.size()) {
        return buffer.size() + 1;
    }
    // An empty separator is a match of no length: values then follow one another directly, as
    // between the rows of Standard's tilesets.
    if (text.empty()) {
        return position;
    }
    size_t t = 0;
    while (t < text.size() && text[t] == '\b') {
        ++t;
    }
    if (FindLiteral(buffer, position, text.substr(t, PieceEnd(text, t) - t)) == npos) {
        return buffer.size() + 1;
    }
    return MatchTemplate(position, buffer, text);
}

namespace {
// Digit values for the element reader: 0-9, a-f and A-F (a file edited by hand in the other
// letter case must not be read as a shorter number); 0xFF for anything else.
struct DigitTable {
    uint8_t value[256];
    constexpr DigitTable() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = 0xFF;
        }
        for (int c = '0'; c <= '9'; ++c) {
            value[c] = static_cast<uint8_t>(c - '0');
        }
        for (int c = 'a'; c <= 'f'; ++c) {
            value[c] = static_cast<uint8_t>(c - 'a' + 10);
            value[c - 'a' + 'A'] = static_cast<uint8_t>(c - 'a' + 10);
        }
    }
};
constexpr DigitTable kDigits;

// The part of `literal` that the text matches, character by character; a CR LF of the literal
// also takes a bare LF. Returns the end of the matched text and whether all of it matched.
const char* WalkLiteral(const char* p, const char* end, std::string_view literal, bool& whole) {
    if (static_cast<size_t>(end - p) >= literal.size() &&
        std::memcmp(p, literal.data(), literal.size()) == 0) {
        whole = true;
        return p + literal.size();
    }
    for (size_t i = 0; i < literal.size(); ++i) {
        if (p < end && *p == literal[i]) {
            ++p;
            continue;
        }
        if (literal[i] == '\r' && i + 1 < literal.size() && literal[i + 1] == '\n' && p < end &&
            *p == '\n') {
            ++p;
            ++i;
            continue;
        }
        whole = false;
        return p;
    }
    whole = true;
    return p;
}
}  // namespace

// For the text "0x1f,\r\n" and the format "0x%02x, " the prefix matches, the digits give 31, and
// the last literal matches only its comma before the walk stops; the value is kept and 5 is
// returned. That is how a value whose trailing space was taken back still reads. Width and padding
// do not limit text digits, and with several conversions the last value read wins.
size_t MatchElement(std::string_view text, const ValueFormat& format, uint32_t& value) {
    const char* const start = text.data();
    const char* p = start;
    const char* const end = start + text.size();
    bool read = false;
    uint32_t result = 0;
    for (const ValuePiece& piece : format.pieces) {
        switch (piece.kind) {
            case ValuePiece::Literal: {
                bool whole;
                p = WalkLiteral(p, end, format.Literal(piece), whole);
                if (!whole) {
                    goto stop;
                }
                break;
            }
            case ValuePiece::Decimal: {
                const char* first = p;
                uint32_t v = 0;
                while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
                    v = v * 10 + uint32_t(*p - '0');
                    ++p;
                }
                if (p == first) {
                    goto stop;
                }
                result = v;
                read = true;
                break;
            }
            case ValuePiece::HexLower:
            case ValuePiece::HexUpper: {
                const char* first = p;
                uint32_t v = 0;
                for (; p < end; ++p) {
                    uint32_t digit = kDigits.value[static_cast<unsigned char>(*p)];
                    if (digit > 15) {
                        break;
                    }
                    // Digits beyond eight push the highest ones out: 123456789 leaves 0x23456789.
                    v = (v << 4) | digit;
                }
                if (p == first) {
                    goto stop;
                }
                result = v;
                read = true;
                break;
            }
            case ValuePiece::Binary: {
                int width = piece.width;
                if (width != 1 && width != 2 && width != 4) {
                    if (!format.binaryErrorShown) {
                        format.binaryErrorShown = true;
                        DebugBox("Binary tiping error");
                    }
                    // A bad width gives no value, but its bytes are still skipped, as far as the
                    // buffer goes, so that later pieces keep their place.
                    p += std::min<std::ptrdiff_t>(width, end - p);
                    break;
                }
                if (end - p < width) {
                    goto stop;
                }
                uint32_t bits = 0;
                for (int k = 0; k < width; ++k) {
                    bits |= uint32_t(static_cast<unsigned char>(p[k])) << (8 * k);
                }
                p += width;
                // Short binary values are sign-extended: the byte FE becomes 0xFFFFFFFE, whereas
                // the hexadecimal text fe gives 0xFE.
                if (width == 1) {
                    bits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bits)));
                } else if (width == 2) {
                    bits = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(bits)));
                }
                result = bits;
                read = true;
                break;
            }
        }
    }
stop:
    // Reading a value takes at least one character, so 0 cannot be mistaken for success, even when
    // a literal matched first.
    if (!read) {
        return 0;
    }
    value = result;
    return static_cast<size_t>(p - start);
}

// The format is compiled again on each call and its binaryErrorShown flag goes with it, so loops
// are better served by the overload above.
size_t MatchElement(std::string_view text, std::string_view format, uint32_t& value) {
    return MatchElement(text, CompileValueFormat(format), value);
}

size_t ReadElement(size_t position, std::string_view buffer, const ValueFormat& format,
                   uint32_t& value) {
    // substr throws for a position past the end, and an earlier step that failed hands on exactly
    // such a position.
    if (position > buffer.size()) {
        return buffer.size() + 1;
    }
    size_t used = MatchElement(buffer.substr(position), format, value);
    if (used == 0) {
        return buffer.size() + 1;
    }
    return position + used;
}
