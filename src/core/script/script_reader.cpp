/*
 * Turns a raw script line into a form the runner can match and split. PrepareStatement must come
 * first, since the label comparison and the name lookup expect folded text without comment or line
 * break. SplitIdentifier then takes one name per call, so a path is read by calling it again on
 * what it returned.
 */
#include "script/script_reader.h"

#include <cstring>

#include "base/text_values.h"

bool PrepareStatement(std::string& statement) {
    char quote = 0;
    bool commentCut = false;
    for (size_t i = 0; i < statement.size(); ++i) {
        char c = statement[i];
        if (quote) {
            // Only the character that opened the literal closes it, and not after a backslash.
            // Within it, case, "#" and ";" are left alone.
            if (c == quote && statement[i - 1] != '\\') {
                quote = 0;
            }
            continue;
        }
        if (IsQuoteCharacter(c)) {
            quote = c;
            continue;
        }
        if (c == '#' || c == ';') {
            size_t end = i;
            while (end > 0 && IsBlank(statement[end - 1])) {
                --end;
            }
            statement.resize(end);
            commentCut = true;
            break;
        }
        statement[i] = FoldCase(c);
    }
    // Only a line break is removed: a piece of an over-long line keeps its last character.
    if (!commentCut && !statement.empty() && statement.back() == '\n') {
        statement.pop_back();
    }
    return !statement.empty() && statement.back() == ':';
}

bool IsLabelLine(const std::string& statement, const std::string& label) {
    const char* start = SkipBlanks(statement.c_str());
    if (*start == '_') {
        ++start;
    }
    size_t length = std::strlen(start);
    if (length == 0 || start[length - 1] != ':') {
        return false;
    }
    // The whole text must match: "_show map:" is the line of "show map" but not of "show".
    return std::string_view(start, length - 1) == label;
}

// For maps[2].grid 8 8 the first call gives "maps", index 1 and the rest "grid 8 8"; the second
// gives "grid", leaves the index at 1 and returns "8 8".
const char* SplitIdentifier(const char* text, std::string& identifier, int32_t& index) {
    const char* p = SkipBlanks(text);
    const char* start = p;
    while (*p && !IsBlank(*p) && *p != '.' && *p != '=' && *p != '[') {
        ++p;
    }
    identifier.assign(start, p);
    for (;;) {
        p = SkipBlanks(p);
        if (*p == '.' || *p == '=') {
            ++p;
        } else if (*p == '[') {
            // Written from 1; wraps rather than overflows for absurd values.
            index = static_cast<int32_t>(static_cast<uint32_t>(ParseValue(p + 1)) - 1u);
            const char* close = std::strchr(p, ']');
            // Without a closing bracket the argument text is empty.
            p = close ? close + 1 : p + std::strlen(p);
        } else {
            return p;
        }
    }
}
