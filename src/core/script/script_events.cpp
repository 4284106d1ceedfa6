/*
 * Runs the project's script at fixed points of the program and turns its outcome into the answer
 * the caller acts on. The event functions start the file named in Settings.project.Script at a
 * label, then read what the run left in ScriptState, which the next run overwrites. The menu
 * builder only scans a script's lines for labels, and the prompt runs typed text through a
 * ScriptFile held in memory.
 */
#include "script/script_events.h"

#include "base/app_state.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "script/script_runner.h"
#include "script/script_state.h"

std::string ScriptPromptText;

namespace {
constexpr size_t kMaxPromptText = 10000;

bool RunGlobalScript(const std::string& label) {
    return RunScriptFile(Settings.project.Script, label) != 0;
}

// The text of a "_name:" line as the menu shows it, or nothing.
std::optional<std::string> ProcedureName(std::string line) {
    size_t cut = line.find_first_of("#;");
    if (cut != std::string::npos) {
        line.resize(cut);
        while (!line.empty() && IsBlank(line.back())) {
            line.pop_back();
        }
    } else if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    size_t start = line.find_first_not_of(" \t");
    // A found start means the line is not empty, so back() is valid here.
    if (start == std::string::npos || line.back() != ':' || line[start] != '_') {
        return std::nullopt;
    }
    // "  _Make All:  # note" is cut to 12 characters with start 2, so 8 characters from position 3
    // remain: "Make All".
    return line.substr(start + 1, line.size() - start - 2);
}
}  // namespace

bool RunStartEvent() {
    bool ran = RunGlobalScript("onstart");
    // ran is tested first because a script that could not be opened leaves stopCode as an earlier
    // run set it.
    return ran && (ScriptState.stopCode == 2 || ScriptState.returnValue == 0);
}

bool RunQuitEvent() {
    if (App.EditorOpenFlag) {
        return false;
    }
    // The result can be ignored: RunScriptFile sets returnValue to 1 before it tries the file, so
    // a missing script lets the program quit.
    RunGlobalScript("onquit");
    return ScriptState.returnValue != 0;
}

bool RunOpenEvent(const std::string& elementName, const std::string& elementFile) {
    RunScriptFile(ElementScriptName(elementFile), std::nullopt);
    // This run sets returnValue back to 1 first, so the companion script's value does not count in
    // the answer.
    RunGlobalScript("onopen " + elementName);
    return ScriptState.returnValue != 0;
}

void RunSaveEvent(const std::string& elementName) {
    RunGlobalScript("onsave " + elementName);
}

std::vector<ProcedureEntry> FillProceduresMenu(const std::string& scriptFile) {
    if (scriptFile.empty()) {
        return {{"(No script specified)", 0, false}};
    }
    std::optional<ScriptFile> file = ScriptFile::Open(scriptFile);
    if (!file) {
        return {{"(No script)", 0, false}};
    }
    std::vector<ProcedureEntry> entries;
    std::string line;
    bool endMet = false;
    while (file->ReadLine(line, kMaxStatementLength, &endMet)) {
        // A last line without a line break is never reached by a run either.
        if (endMet) {
            break;
        }
        if (std::optional<std::string> name = ProcedureName(line)) {
            // Only accepted labels are counted, so ids have no gaps: the third label gets 16384 +
            // 2 = 16386.
            const auto position = static_cast<int32_t>(entries.size());
            entries.push_back({*name, kFirstProcedureCommand + position, true});
        }
    }
    if (entries.empty()) {
        entries.push_back({"(None)", 0, false});
    }
    return entries;
}

void RunProcedure(const std::string& text) {
    RunGlobalScript(text.substr(0, 1000));
}

void RunScriptPrompt(const std::string& text) {
    ScriptPromptText = text.substr(0, kMaxPromptText);
    std::string body;
    for (char c : ScriptPromptText) {
        if (c != '\r') {
            body.push_back(c);
        }
    }
    body += "\nFin\n\n\n\n";
    ScriptFile file("", body);
    RunScript(&file);
}

void ResetScriptEvents() {
    ScriptPromptText.clear();
}
