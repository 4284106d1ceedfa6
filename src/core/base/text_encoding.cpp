/*
 * Converts text between Windows-1252 and UTF-8. CodePointOf turns a byte into its code point, and
 * ByteForCodePoint searches that same mapping backwards, so the two directions agree.
 * EngineTextToUtf8 asks Utf8SequenceAt whether a sequence can be kept and otherwise reads one byte
 * as Windows-1252, while Utf8ToCp1252 does its own decoding. No function reports an error: each
 * input byte is kept, converted or replaced.
 */
#include "base/text_encoding.h"

#include <cstdint>

namespace {
// Code points of bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves undefined, which
// are mapped to the C1 control of the same value.
const char32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        char32_t cp = kHighControls[byte - 0x80];
        return cp ? cp : byte;
    }
    return byte;
}

// Three bytes are enough because the callers pass only what CodePointOf returns, at most 0x2122.
// For 0xE9 the middle branch writes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int ByteForCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) {
        return static_cast<int>(cp);
    }
    // Code point 0x80 finds no byte, since byte 0x80 stands for 0x20AC, while 0x81 finds byte
    // 0x81, one of the undefined five.
    for (int i = 0; i < 32; ++i) {
        if (CodePointOf(static_cast<unsigned char>(0x80 + i)) == cp) {
            return 0x80 + i;
        }
    }
    return -1;
}
// The length of the well-formed UTF-8 sequence of two to four bytes at text[i], or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
size_t Utf8SequenceAt(const std::string& text, size_t i) {
    auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // 0xC0 and 0xC1 could start only overlong forms, and leads above 0xF4 would pass U+10FFFF;
    // they get 0, as do ASCII bytes and stray continuations.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    // The second byte's range depends on the lead; the others are plain continuations.
    unsigned char low = 0x80, high = 0xBF;
    // Overlong forms lie below 0xA0 after 0xE0 and below 0x90 after 0xF0, surrogates above 0x9F
    // after 0xED, and values past U+10FFFF above 0x8F after 0xF4.
    if (lead == 0xE0) {
        low = 0xA0;
    } else if (lead == 0xED) {
        high = 0x9F;
    } else if (lead == 0xF0) {
        low = 0x90;
    } else if (lead == 0xF4) {
        high = 0x8F;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}
}  // namespace

std::string EngineTextToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8SequenceAt(text, i);
        if (length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            // ASCII comes this way too and is written unchanged, as Utf8SequenceAt gives 0 for it.
            AppendUtf8(out, CodePointOf(static_cast<unsigned char>(text[i])));
            ++i;
        }
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        AppendUtf8(out, CodePointOf(c));
    }
    return out;
}

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = length > 1 && i + length <= text.size();
        char32_t cp = 0;
        if (valid) {
            // Keeps the payload bits of the lead: mask 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
            // The bytes 0xE2 0x82 0xAC give 0x2, then 0x82, then 0x20AC, which is written as byte
            // 0x80.
            cp = c & (0x7F >> length);
            for (int k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = valid && (next & 0xC0) == 0x80;
                cp = (cp << 6) | (next & 0x3F);
            }
        }
        if (length == 1 || !valid) {
            // Only one byte is passed over, so a valid sequence that follows a broken one is still
            // decoded.
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int byte = ByteForCodePoint(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += length;
    }
    return out;
}
