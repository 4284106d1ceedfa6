/*
 * Cuts a project text into lines, recognises what a line says and words the messages about lines
 * that cannot be taken. Lines and key values are views, so the text must outlive them; section
 * names and messages are strings of their own. Indexes count from 0 in the code and from 1 in
 * messages.
 */
#include "project/project_lines.h"

#include "base/text_values.h"

namespace {
constexpr std::string_view kSectionWord = ".section";
constexpr std::size_t kShownLineLength = 80;

std::string_view WithoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

std::vector<TextLine> SplitLines(const std::string& text) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        // For "a\n\nb" this gives "a" with next 2, an empty line with next 3 and "b" with next 4.
        // A final line end adds no empty line after it, and an empty text gives no lines.
        lines.push_back(TextLine{std::string_view(text).substr(start, length), next});
        start = next;
    }
    return lines;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    return line;
}

bool IsBlankOrComment(std::string_view line) {
    std::string_view words = WithoutLeadingBlanks(line);
    return words.empty() || words.front() == '#';
}

std::optional<std::string> SectionNameOf(std::string_view line) {
    std::string_view start = WithoutLeadingBlanks(line);
    if (!StartsWithFolded(start, kSectionWord)) {
        return std::nullopt;
    }
    // The views below point into this local copy, which is why the name is returned as a new
    // string.
    std::string words = FoldCase(start);
    std::string_view rest = std::string_view(words).substr(kSectionWord.size());
    if (!rest.empty()) {
        // ".Section  Files " becomes "files", but ".sectionfiles" loses its f and becomes "iles".
        // That is still a section line, and ReadProjectLayout then refuses the name.
        rest.remove_prefix(1);  // the separating character, whatever it is
    }
    return std::string(WithoutTrailingBlanks(WithoutLeadingBlanks(rest)));
}

std::optional<std::string_view> ValueOfKey(std::string_view line, std::string_view key) {
    std::string_view words = WithoutLeadingBlanks(line);
    // Unlike section words, keys are matched in their exact letter case.
    if (!words.starts_with(key)) {
        return std::nullopt;
    }
    std::string_view rest = WithoutLeadingBlanks(words.substr(key.size()));
    // Keeps a key from matching a longer word: with key "File", the line "Files: x" leaves "s: x",
    // which does not start with a colon.
    if (rest.empty() || rest.front() != ':') {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    // Just one blank goes: "Element:  hero" gives " hero", so a value's own leading blank
    // survives.
    if (!rest.empty() && IsBlank(rest.front())) {
        rest.remove_prefix(1);
    }
    return rest;
}

std::string QuotedLine(std::string_view line) {
    std::string quoted = "\"";
    quoted.append(line.substr(0, kShownLineLength));
    // A line of exactly 80 characters is shown whole; from 81 on, dots mark the cut.
    if (line.size() > kShownLineLength) {
        quoted.append("...");
    }
    quoted.push_back('"');
    return quoted;
}

ProjectDamage DamagedLine(const std::vector<TextLine>& lines, std::size_t index,
                          const std::string& what) {
    int number = static_cast<int>(index) + 1;
    return ProjectDamage{number, "line " + std::to_string(number) + ", " +
                                     QuotedLine(lines[index].text) + ", " + what};
}

ProjectDamage CutShort(const std::vector<TextLine>& lines, const std::string& section) {
    // The number of lines is also the number of the last one, counted from 1.
    int last = static_cast<int>(lines.size());
    return ProjectDamage{last, "it ends at line " + std::to_string(last) + " inside the " +
                                   section +
                                   " section, before its End line (the file looks cut short)"};
}
