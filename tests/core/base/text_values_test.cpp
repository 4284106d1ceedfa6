/*
 * Feeds literal script text to the readers and writers of argument values and compares the value,
 * the text left over and the point where long text is cut. TakeQuoted moves the caller's position,
 * while NextArgument and CopyEscaped return the place where reading goes on. WriteQuoted and
 * CopyEscaped are also tested as a pair, because what the first writes the second has to read back
 * unchanged.
 */
#include "base/text_values.h"

#include <gtest/gtest.h>

// Unreadable text gives 0 instead of an error, and a number ends at the first character that does
// not fit. Red is the low byte of a colour and blue the third, so rgb(0, 0, 255) is 255 * 65536 =
// 16711680.
TEST(ScriptValues, ParseValueReadsNumbersWordsAndColours) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"0x1f", 31},
        {"0x1F", 31},
        {"0x", 0},
        {"0b101", 5},
        {"0b", 0},
        {"-5", 0},
        {" 5", 0},
        {"", 0},
        {"true", 1},
        {"vrai", 1},
        {"t", 1},
        {"false", 0},
        {"faux", 0},
        {"yes", 0},
        {"non", 0},
        {"rgb(255,0,0)", 255},
        {"rgb(0, 0, 255)", 16711680},
        {"rgb( 255,1,0)", 130816},  // red 0; the blank then separates, so green is 255
        {"rgb(0x10,0x10,0x10)", 1048592},
        {"rgb(300,0,0)", 44},  // each component keeps its low 8 bits
        {"rgb 1,2,3", 0},      // no parenthesis
        {"4294967295", -1},    // wraps at 32 bits
        {"0xffffffff", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseValue(c.text), c.value) << c.text;
    }
}

// A run of blanks counts as one separator, and commas inside parentheses do not separate. Without
// a further argument the result is an empty string, not a null pointer.
TEST(ScriptValues, NextArgumentSkipsOneSeparatorAndParenthesisedGroups) {
    struct Case {
        const char* text;
        const char* rest;
    } cases[] = {
        {"1,2", "2"},
        {"1  2", "2"},
        {"1 , 2", ", 2"},  // a blank before a comma leaves the comma for the next argument
        {"rgb(1, 2, 3) 4", "4"},
        {"1) 2", "2"},
        {"lonely", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(NextArgument(c.text), c.rest) << c.text;
    }
}

TEST(ScriptValues, TakeQuotedNeedsAClosedLiteralAtThePosition) {
    // A doubled quote is no escape here: it closes one literal and opens the next, so two calls
    // are needed to read it.
    const char* text = "'it''s' rest";
    const char* position = text;
    EXPECT_EQ(TakeQuoted(position), "it");
    EXPECT_EQ(TakeQuoted(position), "s");
    EXPECT_STREQ(position, " rest");

    for (const char* bad : {" \"x\"", "\"open", "plain"}) {
        const char* p = bad;
        EXPECT_FALSE(TakeQuoted(p)) << bad;
        // Compares addresses, not text: after a failure the position must not have moved, so the
        // caller can try another reading from the same place.
        EXPECT_EQ(p, bad);
    }
    const char* star = "*a\\*b";  // no escapes: the literal ends at the next star
    EXPECT_EQ(TakeQuoted(star), "a\\");
    EXPECT_STREQ(star, "b");
}

TEST(ScriptValues, CopyEscapedTranslatesEscapesAndReportsUnclosedLiterals) {
    struct Case {
        const char* source;
        const char* copied;
        const char* rest;  // nullptr: the source position comes back
    } cases[] = {
        {"\"a\\nb\" x", "a\r\nb", " x"},
        {"\"\\b\\\\\\\"q\"", "\b\\\"q", ""},
        {"'it\\'s'", "it's", ""},
        {"\"unclosed", "unclosed", nullptr},
        {"\"ends in a backslash\\", "ends in a backslash", nullptr},
        {"no quote", "", nullptr},
    };
    for (const Case& c : cases) {
        std::string copied;
        // An unclosed literal still fills the copy. The caller can tell the failure just by the
        // returned pointer being the source itself.
        const char* rest = CopyEscaped(copied, c.source, 100);
        EXPECT_EQ(copied, c.copied) << c.source;
        EXPECT_STREQ(rest, c.rest ? c.rest : c.source) << c.source;
    }
    std::string cut;
    // The limit counts the end of text, so 4 leaves room for three characters.
    CopyEscaped(cut, "\"abcdef\"", 4);
    EXPECT_EQ(cut, "abc");
}

TEST(ScriptValues, WriteQuotedIsReadBackByCopyEscaped) {
    const std::string texts[] = {
        "plain", "back\\slash", "say \"hi\"", "line\r\nend", "", "\bformat\b};\r\n",
    };
    for (const std::string& text : texts) {
        std::string written = WriteQuoted(text, '"', 1024);
        std::string read;
        const char* rest = CopyEscaped(read, written.c_str(), 1024);
        EXPECT_EQ(read, text) << written;
        // An empty rest proves that the closing quote was the last character read, so no quote
        // inside the text ended the literal early.
        EXPECT_STREQ(rest, "") << written;
    }
    EXPECT_EQ(WriteQuoted("a\nb", '"', 1024), "\"a\\nb\"");  // a bare line feed reads as CR LF
    EXPECT_EQ(WriteQuoted("it's", '\'', 1024), "'it\\'s'");
    // The quotes and the end of text always fit; no escape is cut in half.
    EXPECT_EQ(WriteQuoted("abcdef", '"', 6), "\"abc\"");
    // Two quotes, a, b and the end of text take 5 of the 6 places. The escaped backslash needs two
    // more, so it is dropped whole and one place stays free.
    EXPECT_EQ(WriteQuoted("ab\\cd", '"', 6), "\"ab\"");
}

TEST(ScriptValues, ParseRealAndParsePercentUseTheCLocale) {
    EXPECT_DOUBLE_EQ(ParseReal("  -1.5e2x"), -150.0);
    EXPECT_DOUBLE_EQ(ParseReal("+.25"), 0.25);
    EXPECT_DOUBLE_EQ(ParseReal("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(ParseReal("abc"), 0.0);
    EXPECT_DOUBLE_EQ(ParseReal("+-1"), 0.0);
    // A percentage is taken of 255: 50 * 255 / 100 = 127.5. The sign must directly follow the
    // number.
    EXPECT_DOUBLE_EQ(ParsePercent("50%"), 127.5);
    EXPECT_DOUBLE_EQ(ParsePercent("50 %"), 50.0);  // the % comes after a blank
    EXPECT_DOUBLE_EQ(ParsePercent("50,%"), 50.0);
    EXPECT_DOUBLE_EQ(ParsePercent("0.5"), 0.5);
}

// With a unit from k upwards the result is larger by 1/1024 of that unit: 1.5 kB is 1536 + 1 =
// 1537. Plain numbers and sizes in "o" get no addition.
TEST(ScriptValues, ParseMemorySizeReadsUnits) {
    struct Case {
        const char* text;
        uint32_t bytes;
    } cases[] = {
        {"64 MB", 64 * 1048576u + 1024},
        {"32 MB", 32 * 1048576u + 1024},
        {"32mo", 32 * 1048576u + 1024},
        {"512k", 512 * 1024u + 1},
        {"1.5 kB", 1537},
        {"1000", 1000},
        {"100 o", 100},
        {"5 GB", 0},  // 2^32 or more
        {"3 GB", 3221225472u + 1048576u},
        {"1000 bytes", 0},  // the "t" of bytes means terabytes
        {"-5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMemorySize(c.text), c.bytes) << c.text;
    }
}

// An extension is replaced just when another one stands before it; with a single extension or
// none, .spt is appended.
TEST(ScriptValues, ElementScriptNameReplacesTheLastOfTwoExtensions) {
    EXPECT_EQ(ElementScriptName("maps\\level1.map.c"), "maps\\level1.map.spt");
    EXPECT_EQ(ElementScriptName("level1.map.c"), "level1.map.spt");
    EXPECT_EQ(ElementScriptName("data.c"), "data.c.spt");
    EXPECT_EQ(ElementScriptName("noext"), "noext.spt");
    EXPECT_EQ(ElementScriptName("a.b.c.d"), "a.b.c.spt");
}
