/*
 * Handlers for statements that steer a script run. Several act by setting ScriptState, which the
 * loop in RunScript looks at between statements: a label in labelSought makes it skip ahead, a
 * non-zero stopCode ends it. The include and do handlers start a further run inside the current
 * one through RunNestedFile, exec hands the words of a quoted command line to the host, and format
 * and model just keep a name for later.
 */
#include "script/script_commands.h"

#include <cstring>

#include "base/host.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "script/script_runner.h"
#include "script/script_state.h"

std::string PendingFormatName;
std::string PendingModelName;

namespace {
// Runs a file for include and do, within the nesting bound. False when it did not run.
bool RunNestedFile(const std::string& name, const std::optional<std::string>& label) {
    // nestingDepth bounds how deep files run each other, while nestedRuns counts all nested runs
    // since the outermost one began, so a file that includes itself twice cannot multiply runs
    // within the allowed depth.
    if (ScriptState.nestingDepth >= kMaxScriptNesting || ScriptState.nestedRuns >= kMaxNestedRuns) {
        return false;
    }
    ++ScriptState.nestedRuns;
    // Raised before the run, because BeginRun clears nestedRuns when it finds the depth at 0.
    ++ScriptState.nestingDepth;
    int ran = RunScriptFile(name, label);
    --ScriptState.nestingDepth;
    return ran != 0;
}

// Without a quoted literal the destination keeps its earlier value; name serves the message alone.
void RecordQuotedName(std::string& destination, const char* name, const char* arguments) {
    const char* position = arguments;
    std::optional<std::string> text = TakeQuoted(position);
    if (!text) {
        ShowScriptError(std::string("Object ") + name +
                        ".\nIt is missing arguments and/or their type is wrong.");
        return;
    }
    destination = text->substr(0, 511);
}
}  // namespace

// For the arguments "Go on?", "Check" else goto skip, the text is Go on?, the title is Check, and
// Cancel makes the run look for the label skip.
void CommandMsgBox(const char* arguments) {
    const char* p = arguments;
    std::string text = "Breakpoint defined here (MsgBox without argument).";
    std::string title = "User message";
    if (std::optional<std::string> literal = TakeQuoted(p)) {
        text = *literal;
    }
    for (;;) {
        const char* next = p;
        if (*next == ',') {
            ++next;
        }
        next = SkipBlanks(next);
        std::optional<std::string> literal = TakeQuoted(next);
        if (!literal) {
            // The comma and blanks before the jump words are passed over all the same.
            p = next;
            break;
        }
        // Each further literal overwrites the title, so the last one counts.
        title = *literal;
        p = next;
    }
    std::optional<std::string> jumpLabel;
    // Lower case is enough here, since PrepareStatement has folded everything outside quotes. The
    // label is the whole rest of the text.
    if (std::strncmp(p, "sinon goto ", 11) == 0) {
        jumpLabel = std::string(p + 11);
    } else if (std::strncmp(p, "else goto ", 10) == 0) {
        jumpLabel = std::string(p + 10);
    }
    MsgAnswer answer = ShowMessageBox(title, text, MsgButtons::OkCancel, MsgIcon::Information);
    if (answer == MsgAnswer::Cancel) {
        if (jumpLabel) {
            ScriptState.labelSought = jumpLabel;
        } else {
            ScriptState.stopCode = 1;
        }
    }
}

// The search continues with the statements after this one. RunScript does not rewind, so a label
// above the goto is not found and the rest of the script is skipped.
void CommandGoto(const char* arguments) {
    ScriptState.labelSought = std::string(arguments);
}

void CommandEnd(const char*) {
    ScriptState.stopCode = 1;
}

void CommandQuit(const char*) {
    // Ends the loop just as 1 does, but RunStartEvent also takes 2 as a request to close, whatever
    // the return value.
    ScriptState.stopCode = 2;
}

void CommandReturn(const char* arguments) {
    ScriptState.returnValue = ParseValue(arguments);
    ScriptState.stopCode = 1;
}

void CommandInclude(const char* arguments) {
    const char* p = arguments;
    std::optional<std::string> file = TakeQuoted(p);
    if (!file) {
        ShowScriptError(
            "Function: include\nFilename incorrectly defined (don't forget quote marks)");
        return;
    }
    // The nested run leaves its stopCode set, so an end, return or quit in the included file also
    // stops the script that includes it.
    if (!RunNestedFile(*file, std::nullopt)) {
        ShowScriptError("Unable to include the specified file: " + *file);
    }
}

void CommandDo(const char* arguments) {
    const char* p = arguments;
    std::optional<std::string> file = TakeQuoted(p);
    if (!file) {
        ShowScriptError("Function: Do\nFile name not defined correctly (don't forget quote marks)");
        return;
    }
    // The separator is optional: without one the search for the label's opening quote starts right
    // after the file name.
    if (const char* separator = std::strpbrk(p, ",:")) {
        p = separator + 1;
    }
    std::optional<std::string> label;
    if (const char* open = std::strchr(p, '"')) {
        label = TakeQuoted(open);
    }
    if (!RunNestedFile(*file, label)) {
        ShowScriptError("Unable to execute the specified file: " + *file);
    }
}

void CommandExec(const char* arguments) {
    const char* p = arguments;
    std::optional<std::string> commandLine = TakeQuoted(p);
    if (!commandLine) {
        return;
    }
    std::vector<std::string> words = SplitShellWords(*commandLine);
    if (!words.empty()) {
        // A program that cannot be started is not reported.
        CurrentHost().StartProgram(words);
    }
}

void CommandVisible(const char* arguments) {
    if (ScriptWindows.setMainWindowVisible) {
        // Hiding lasts until a run ends at the latest, as EndRun shows the window again.
        ScriptWindows.setMainWindowVisible(ParseValue(arguments) != 0);
    }
}

void CommandFormat(const char* arguments) {
    RecordQuotedName(PendingFormatName, "format", arguments);
}

void CommandModel(const char* arguments) {
    RecordQuotedName(PendingModelName, "model", arguments);
}

std::vector<std::string> SplitShellWords(const std::string& commandLine) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word at all: a '' b gives three words, the second one
    // empty.
    bool inWord = false;
    for (size_t i = 0; i < commandLine.size(); ++i) {
        char c = commandLine[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c == '\\') {
            // A backslash that ends the command line is dropped.
            if (i + 1 < commandLine.size()) {
                ++i;
                if (commandLine[i] != '\n') {
                    word.push_back(commandLine[i]);
                }
            }
        } else if (c == '\'') {
            size_t close = commandLine.find('\'', i + 1);
            if (close == std::string::npos) {
                // An unclosed quote takes the rest of the line.
                close = commandLine.size();
            }
            word.append(commandLine, i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i; i < commandLine.size() && commandLine[i] != '"'; ++i) {
                char inner = commandLine[i];
                if (inner == '\\' && i + 1 < commandLine.size() &&
                    std::strchr("$`\"\\\n", commandLine[i + 1])) {
                    ++i;
                    if (commandLine[i] != '\n') {
                        word.push_back(commandLine[i]);
                    }
                } else {
                    // A backslash before any other character stays in the word, so "a\b" keeps all
                    // three characters.
                    word.push_back(inner);
                }
            }
        } else {
            word.push_back(c);
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}
