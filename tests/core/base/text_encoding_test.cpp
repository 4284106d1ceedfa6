#include "base/text_encoding.h"

#include <gtest/gtest.h>

TEST(TextEncoding, EngineTextKeepsUtf8AndReadsTheRestAsWindows1252) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain", "plain"},
        // The engine's own texts: Windows-1252 accents and quotes.
        {"M\xE9moire", "M\xC3\xA9moire"},
        {"\x93hero\x94 \x80", "\xE2\x80\x9Chero\xE2\x80\x9D \xE2\x82\xAC"},
        // UTF-8 from the system: kept as it is, also beside Windows-1252 text.
        {"\xE2\x80\x9Chero\xE2\x80\x9D", "\xE2\x80\x9Chero\xE2\x80\x9D"},
        {"h\xC3\xA9ros \xF0\x9F\x8E\xAE", "h\xC3\xA9ros \xF0\x9F\x8E\xAE"},
        {"ex\xE9"
         "cution: \xE2\x80\x9Ctram\xC3\xA9\xE2\x80\x9D",
         "ex\xC3\xA9"
         "cution: \xE2\x80\x9Ctram\xC3\xA9\xE2\x80\x9D"},
        // No well-formed sequence: a cut one, an overlong form, a surrogate, a lone continuation.
        {"\xE2\x80", "\xC3\xA2\xE2\x82\xAC"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"\xA9", "\xC2\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngineTextToUtf8(c.text), c.shown) << c.text;
    }
}
