// The lines of a project file's text and what each kind of line says: section lines, key lines
// ("Element: hero"), blank and comment lines. Blanks around the words of section and key lines
// do not matter, so a file edited by hand reads as the program wrote it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a text (LF line ends): its characters without the line end, and the position just
// after it (after its line end).
struct TextLine {
    std::string_view text;
    std::size_t next = 0;
};

// The first line of a project file that the reader could not take, and why.
struct ProjectDamage {
    int line = 0;        // counted from 1
    std::string reason;  // what follows "Unable to read the project file PATH: " in the message
};

// The damage "line N, "TEXT", what" of lines[index].
ProjectDamage DamagedLine(const std::vector<TextLine>& lines, std::size_t index,
                          const std::string& what);
// The damage of a text that ends inside section before the line that closes it.
ProjectDamage CutShort(const std::vector<TextLine>& lines, const std::string& section);

// Every line of text, whole however long it is; a last line without a line end is a line too.
// The views point into text.
std::vector<TextLine> SplitLines(const std::string& text);

// line without the blanks (spaces and tabs) at its start.
std::string_view WithoutLeadingBlanks(std::string_view line);

// True for a line of blanks only, or one whose first character after them is "#".
bool IsBlankOrComment(std::string_view line);

// The name of a section line (".section files", in any letter case): the text after ".section"
// and one separating character, lower-cased, without the blanks around it. None for any other
// line.
std::optional<std::string> SectionNameOf(std::string_view line);

// The value of a key line: line (its leading blanks skipped) starts with key, then blanks may
// come, then ":", then one blank that separates the value (none when the value follows the
// colon directly). The value is the rest of the line, kept as it is, so a value that starts or
// ends with blanks reads back as it was written (a view into line).
std::optional<std::string_view> ValueOfKey(std::string_view line, std::string_view key);

// The line as a message shows it: in double quotes, cut to 80 characters.
std::string QuotedLine(std::string_view line);
