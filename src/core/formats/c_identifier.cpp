/*
 * Checks whether a name can stand in C source, proposes a replacement when it cannot, and words
 * the messages about it. A name is split into a prefix of attribute groups, which is kept as
 * written, and the rest, which has to be a plain identifier. IsCIdentifier and CIdentifierFrom
 * both use AttributePrefixLength, so they agree on where the split lies. CNameNotices builds the
 * texts and SayCNameNotices shows them as a separate step.
 */
#include "formats/c_identifier.h"

#include <algorithm>
#include <new>
#include <set>

#include "base/host.h"
#include "base/text_encoding.h"
#include "base/text_values.h"

namespace {
// The ranges cover ASCII letters alone, so the bytes of an accented UTF-8 letter fail whether char
// is signed or not.
bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || IsDigit(c);
}

// The length of the leading __attribute__((...)) groups and the blanks around them; npos when
// a group's parentheses do not close.
size_t AttributePrefixLength(std::string_view name) {
    constexpr std::string_view attribute = "__attribute__";
    size_t start = 0;
    for (;;) {
        while (start < name.size() && IsBlank(name[start])) {
            ++start;
        }
        if (name.substr(start, attribute.size()) != attribute) {
            return start;
        }
        size_t k = start + attribute.size();
        while (k < name.size() && IsBlank(name[k])) {
            ++k;
        }
        // The word without a parenthesis after it is no group, so it stays part of the name.
        if (k >= name.size() || name[k] != '(') {
            return start;
        }
        int depth = 0;
        for (; k < name.size(); ++k) {
            // The depth returns to 0 at the group's last parenthesis: "((aligned(4)))" runs 1, 2,
            // 3, 2, 1, 0. Running off the end instead means the group is unclosed.
            depth += name[k] == '(' ? 1 : name[k] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        if (k >= name.size()) {
            return std::string_view::npos;
        }
        start = k + 1;
    }
}

bool IsPlainIdentifier(std::string_view name) {
    return !name.empty() && IsIdentifierStart(name.front()) &&
           std::all_of(name.begin(), name.end(), IsIdentifierChar);
}

// The bytes of the UTF-8 character at `at`: 2 to 4 for a well-formed sequence, else 1.
size_t CharacterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 begin no valid UTF-8 character, so they count as
    // single bytes, as does a sequence cut short by the end of the text.
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 1;
    if (length == 1 || at + length > text.size()) {
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

// Each character that is not allowed becomes one underscore, however many bytes it has, and a
// leading digit gets one in front: "2nd-map" becomes "_2nd_map".
std::string PlainIdentifierFrom(std::string_view name) {
    std::string identifier;
    identifier.reserve(name.size() + 1);
    if (!name.empty() && IsDigit(name.front())) {
        identifier += '_';
    }
    for (size_t i = 0; i < name.size();) {
        if (IsIdentifierChar(name[i])) {
            identifier += name[i++];
        } else {
            identifier += '_';
            i += CharacterLength(name, i);
        }
    }
    return identifier;
}
}  // namespace

bool IsCIdentifier(std::string_view name) {
    const size_t prefix = AttributePrefixLength(name);
    return prefix != std::string_view::npos && IsPlainIdentifier(name.substr(prefix));
}

std::string CIdentifierFrom(std::string_view name) {
    if (IsCIdentifier(name)) {
        return std::string(name);
    }
    size_t prefix = AttributePrefixLength(name);
    if (prefix == std::string_view::npos) {
        prefix = 0;  // an unclosed group is part of the name, and becomes "_" with the rest
    }
    // The attribute groups are copied unchanged: "__attribute__((aligned(4))) 2nd" becomes
    // "__attribute__((aligned(4))) _2nd".
    return std::string(name.substr(0, prefix)) + PlainIdentifierFrom(name.substr(prefix));
}

std::string NotACIdentifierText(const std::string& name) {
    std::string text = "\"";
    text.append(Utf8ToCp1252(name));
    text.append(
        "\" is not a C identifier: a C name takes letters, digits and _ and does not "
        "start with a digit (");
    // The proposal is made from the UTF-8 name, not the converted one, because CharacterLength
    // reads UTF-8 sequences.
    text.append(CIdentifierFrom(name));
    text.append(" would do).");
    return text;
}

std::vector<std::string> CNameNotices(const std::vector<std::string>& names) {
    std::set<std::string> said;
    std::vector<std::string> notices;
    for (const std::string& name : names) {
        // The insertion comes last in the condition, so only names that need a notice are
        // remembered, and a repeated name is reported once.
        if (name.empty() || IsCIdentifier(name) || !said.insert(name).second) {
            continue;
        }
        std::string text = "C name of ";
        text.append(Utf8ToCp1252(name));
        text.append(": ");
        text.append(CIdentifierFrom(name));
        notices.push_back(text);
    }
    return notices;
}

void SayCNameNotices(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices) {
        try {
            ShowNotice(notice);
        } catch (const std::bad_alloc&) {
            // Running out of memory while showing a notice drops the remaining ones instead of
            // passing the failure to the caller.
            return;
        }
    }
}
