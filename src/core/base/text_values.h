// Turning script argument text into values, and the quoted literals of scripts, templates and
// models. Every function works on a position inside a NUL-terminated text (a statement, a line
// of a file, a dialog field) and never fails: text that is not a number reads as 0.
//
// Text is Windows-1252 bytes; case folding changes only "A" to "Z".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three characters that open a literal closed by the same character.
bool IsQuoteCharacter(char c);
// Space or tab.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
const char* SkipBlanks(const char* text);
// The white space of the C locale: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// The value of a hexadecimal digit (either case), or -1 for any other character.
int HexDigit(char c);
// "A" to "Z" become "a" to "z"; every other byte is kept.
char FoldCase(char c);
std::string FoldCase(std::string_view text);
// Whether text starts with prefix (in lower case) once its letters are folded, without folding
// the rest of it.
bool StartsWithFolded(std::string_view text, std::string_view prefix);

// A 32-bit integer from the start of text: decimal digits, "0x" hexadecimal, "0b" binary; "t"
// or "v" (true, vrai) give 1, "f" 0; "rgb(r, g, b)" gives r + g * 256 + b * 65536 (the colour
// reference layout 0x00BBGGRR, green read as a plain decimal). Anything else, including a minus
// sign or a leading blank, gives 0.
int32_t ParseValue(const char* text);

// The start of the next argument: after the first ",", blank or ")" outside parentheses and the
// blanks after it; the end of the text when there is none.
const char* NextArgument(const char* text);

// The literal that starts exactly at position (no blanks skipped), without escapes, up to the
// next same quote character; position moves past the closing quote. Nothing, with position
// unchanged, when position holds no quote character or the literal is not closed.
std::optional<std::string> TakeQuoted(const char*& position);

// Copies the literal that starts at source into destination with the escapes backslash-n (CR LF),
// backslash-b (backspace, 8) and backslash-other (that character), storing at most size - 1
// bytes. Returns the position after the closing quote, or source itself when source holds no
// quote character or the literal is not closed.
const char* CopyEscaped(std::string& destination, const char* source, size_t size);

// The inverse of CopyEscaped: quote, text with "\" doubled, a line end written as backslash-n and
// the quote escaped, closing quote; the result (with its end of text) fits in size bytes. A CR LF
// pair is written as one backslash-n, so a text read by CopyEscaped is written back unchanged.
std::string WriteQuoted(std::string_view text, char quote, size_t size);

// The decimal reading of a double in the C locale: blanks skipped, optional sign, fraction and
// exponent; 0 when nothing is read.
double ParseReal(const char* text);
// ParseReal, times 255 * 0.01 when a "%" comes before the first blank, tab, "," or the end.
double ParsePercent(const char* text);

// A byte count from "64 MB", "32mo", "512k" or "1000": the number times 2^(10p), plus
// 2^(10(p-1)), for the first of the unit letters t, g, m, k, o (p = 4 .. 0) found after the
// leading digits. A result of 2^32 or more, or below 0, gives 0.
uint32_t ParseMemorySize(const char* text);

// The companion script of an element file: level1.map.c gives level1.map.spt, data.c gives
// data.c.spt (a name with two or more "." loses its last extension before ".spt" is added).
std::string ElementScriptName(const std::string& fileName);
