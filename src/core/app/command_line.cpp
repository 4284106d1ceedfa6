/*
 * Turns the command text, or the words of the arguments, into a project path and a rest, then
 * finds the launch mode from a rest and cuts a conversion batch into commands. Both splitters fill
 * the same CommandLineParts. The functions keep no state and open no file, so a result depends on
 * the arguments alone.
 */
#include "app/command_line.h"

namespace {
const char kDefaultProject[] = "projet.kpj";

std::string JoinWords(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t i = first; i < words.size(); ++i) {
        if (i > first) {
            text += ' ';
        }
        text += words[i];
    }
    return text;
}
}  // namespace

const char kEditOption[] = "--edit";

CommandLineParts SplitCommandLine(const std::string& text) {
    if (!text.empty() && text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos) {
            return {text.substr(1), ""};
        }
        // The blank after the closing quote stays in the rest: "a b.kpj" -x, with its quotes,
        // gives a rest of " -x", whose leading blank ChooseLaunchMode skips.
        return {text.substr(1, close - 1), text.substr(close + 1)};
    }
    if (text.empty() || text[0] == '-') {
        return {kDefaultProject, text};
    }
    size_t space = text.find(' ');
    if (space == std::string::npos) {
        return {text, ""};
    }
    return {text.substr(0, space), text.substr(space + 1)};
}

CommandLineParts CommandLineFromArguments(const std::vector<std::string>& words) {
    CommandLineParts parts{kDefaultProject, ""};
    size_t first = 0;
    // An empty first word is used up but leaves the default path, so the words "" and "-a" give
    // projet.kpj and "-a".
    if (!words.empty() && (words[0].empty() || words[0][0] != '-')) {
        if (!words[0].empty()) {
            parts.projectPath = words[0];
        }
        first = 1;
    }
    if (first < words.size() && words[first] == kEditOption) {
        parts.edit = true;
        parts.editElement = JoinWords(words, first + 1);
        return parts;
    }
    parts.rest = JoinWords(words, first);
    return parts;
}

LaunchMode ChooseLaunchMode(const std::string& rest) {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return LaunchMode::Interactive;
    }
    return rest[start] == '-' ? LaunchMode::ConversionBatch : LaunchMode::ScriptBatch;
}

std::vector<std::string> CutConversionBatch(const std::string& rest) {
    std::vector<std::string> commands;
    size_t start = 0;
    while (true) {
        size_t i = start;
        bool quoted = false;
        // A colon inside quotes does not cut: -a "x:y":-b gives -a "x:y" and -b. An unclosed quote
        // takes the text to its end.
        while (i < rest.size() && (quoted || rest[i] != ':')) {
            if (rest[i] == '"') {
                quoted = !quoted;
            }
            ++i;
        }
        commands.push_back(rest.substr(start, i - start));
        if (i >= rest.size() || i + 1 >= rest.size()) {
            break;  // end of text, or a final ":" that adds no command
        }
        start = i + 1;
    }
    return commands;
}
