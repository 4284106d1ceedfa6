/*
 * Hands out a script file's text piece by piece from one moving read position, so that callers
 * taking turns with ReadLine on the same object go on where the last one stopped, and puts the
 * shared run state back to its defaults.
 */
#include "script/script_state.h"

#include "base/file_io.h"

ScriptStateValues ScriptState;
ScriptWindowHooks ScriptWindows;

ScriptFile::ScriptFile(std::string path, std::string text, size_t position)
    : path_(std::move(path)), text_(std::move(text)), position_(position) {}

std::optional<ScriptFile> ScriptFile::Open(const std::string& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return ScriptFile(path, TextFromFile(*bytes));
}

bool ScriptFile::ReadLine(std::string& line, size_t maxChars, bool* endMet) {
    line.clear();
    if (endMet) {
        *endMet = false;
    }
    if (AtEnd()) {
        if (endMet) {
            *endMet = true;
        }
        return false;
    }
    size_t start = position_;
    size_t limit = std::min(text_.size(), start + maxChars);
    size_t newline = text_.find('\n', start);
    size_t end = (newline != std::string::npos && newline < limit) ? newline + 1 : limit;
    line.assign(text_, start, end - start);
    position_ = end;
    bool hasBreak = !line.empty() && line.back() == '\n';
    // A last piece of exactly maxChars characters leaves endMet false, because the length limit
    // stopped the read; the next call then reports the end.
    if (endMet && !hasBreak && line.size() < maxChars) {
        *endMet = true;
    }
    return true;
}

void ResetScriptState() {
    ScriptState = ScriptStateValues{};
    ScriptWindows = ScriptWindowHooks{};
}
