/*
 * Runs scripts one statement at a time and routes each to what it changes. RunScript draws raw
 * statements from a source, prepares them, skips up to a sought label and passes the rest to
 * ExecuteStatement, which follows the identifier path through the tables to store a value, call a
 * handler or work a form control. Handlers steer the loop through ScriptState: a nonzero stopCode
 * ends the run, and a set labelSought makes it skip again. That state is global, so a nested run
 * resets it; only currentFile is put back afterwards.
 */
#include "script/script_runner.h"

#include <new>

#include "base/host.h"
#include "base/interrupts.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "script/script_identifiers.h"
#include "script/script_reader.h"

void ShowScriptError(const std::string& text) {
    ShowMessageBox(kScriptErrorTitle, text, MsgButtons::Ok, MsgIcon::Error);
}

namespace {
// Statements come from a file line by line or from memory up to each ";".
class StatementSource {
  public:
    // The source owns neither the file nor the characters behind text, so both must outlive it. A
    // null file selects the text.
    StatementSource(ScriptFile* file, std::string_view text) : file_(file), text_(text) {}

    // The next raw statement, with its line break; false when the run must stop.
    bool Next(std::string& statement) {
        if (file_) {
            bool endMet = false;
            if (!file_->ReadLine(statement, kMaxStatementLength, &endMet)) {
                return false;
            }
            // A last line without a line break is not executed.
            return !endMet;
        }
        if (position_ >= text_.size()) {
            return false;
        }
        size_t end = text_.find(';', position_);
        // Without a further ";" end is npos, and the minimum falls to the text's end or the length
        // limit. For "a;bc" the first call stops at 1 and moves on to 2, the second takes "bc" and
        // stops at 4.
        size_t stop = std::min({end, text_.size(), position_ + kMaxStatementLength});
        statement.assign(text_.substr(position_, stop - position_));
        position_ = stop;
        // A piece ended by the length limit has no separator to pass over; its remainder becomes
        // the next statement.
        if (position_ < text_.size() && text_[position_] == ';') {
            ++position_;
        }
        // Gives statements from memory the same ending as lines from a file, which is what
        // PrepareStatement takes off. Here the last statement needs no separator to be executed.
        statement.push_back('\n');
        return true;
    }

  private:
    ScriptFile* file_;
    std::string_view text_;
    size_t position_ = 0;
};

std::string ArrayHolderName(const ScriptObject* object) {
    return object ? object->name : "script";
}

void StoreText(std::string& slot, const std::string& text) {
    slot = text.substr(0, kMaxScriptText);
}

// The quoted argument of text, combo, string and string array targets, or the missing-argument
// message.
std::optional<std::string> QuotedArgument(const std::string& identifier, const char* arguments) {
    const char* position = arguments;
    std::optional<std::string> text = TakeQuoted(position);
    if (!text) {
        ShowScriptError("Object " + identifier +
                        ".\nIt is missing arguments and/or their type is wrong.");
    }
    return text;
}

void SetArrayElement(const ScriptArray& array, const std::string& identifier,
                     const ScriptObject* holder, int32_t index, const char* arguments) {
    // index is 0-based: with a count of 4, "[4]" arrives as 3 and is accepted, while "[5]" arrives
    // as 4 and "[0]" as -1, and both are refused.
    if (index < 0 || index >= array.count) {
        // The message shows the number as the script wrote it. The sum is made in 64 bits because
        // adding 1 to the largest int32_t would overflow.
        ShowScriptError("Table " + identifier + " of object " + ArrayHolderName(holder) +
                        ".\nThe array index (" + std::to_string(int64_t{index} + 1) +
                        ") is out of bounds.");
        return;
    }
    // Both the kind and the stored pointer type must agree. std::get on the wrong alternative
    // throws std::bad_variant_access, which RunScript does not catch.
    if (array.kind == PROP_INT && std::holds_alternative<int32_t*>(array.storage)) {
        std::get<int32_t*>(array.storage)[index] = ParseValue(arguments);
    } else if (array.kind == PROP_REAL && std::holds_alternative<double*>(array.storage)) {
        std::get<double*>(array.storage)[index] = ParseReal(arguments);
    } else if (array.kind == PROP_STRING && std::holds_alternative<std::string*>(array.storage)) {
        if (std::optional<std::string> text = QuotedArgument(identifier, arguments)) {
            StoreText(std::get<std::string*>(array.storage)[index], *text);
        }
    } else {
        ShowScriptError("The table " + identifier + " of object " + ArrayHolderName(holder) +
                        " as an unrecognized type.");
    }
}

// The variable of an int, real or string target: its fixed address, or what its resolver gives
// for this statement's index (null when nothing holds it now).
template <typename T, typename Resolver>
T* TargetVariable(const ScriptTarget& target, int32_t index) {
    if (T* const* variable = std::get_if<T*>(&target)) {
        return *variable;
    }
    if (const Resolver* resolve = std::get_if<Resolver>(&target)) {
        // A null resolver counts like one that finds nothing: callers get null and store nothing.
        return *resolve ? (*resolve)(index) : nullptr;
    }
    return nullptr;
}

void SetControl(const ScriptProperty& entry, const char* arguments) {
    // Execute has already checked that the target holds a ScriptControl, so this std::get cannot
    // throw.
    int32_t id = std::get<ScriptControl>(entry.target).id;
    switch (entry.kind) {
        case PROP_TREE:
            if (ScriptControls.selectTreeItem) {
                ScriptControls.selectTreeItem(id);
            }
            break;
        case PROP_TEXT:
            // The argument is read before the hook is tested, so a missing one is reported even
            // when no form is installed.
            if (std::optional<std::string> text = QuotedArgument(entry.name, arguments)) {
                if (ScriptControls.setText) {
                    ScriptControls.setText(id, *text);
                }
            }
            break;
        case PROP_CHECK:
        case PROP_RADIO:
            if (ScriptControls.setCheck) {
                ScriptControls.setCheck(id, ParseValue(arguments));
            }
            break;
        case PROP_COMBO:
            if (std::optional<std::string> text = QuotedArgument(entry.name, arguments)) {
                // The not-found message needs an installed hook that answered false; without a
                // form nothing is shown.
                if (ScriptControls.selectCombo && !ScriptControls.selectCombo(id, *text)) {
                    ShowScriptError("Object: " + entry.name +
                                    ".\nThe searched text into the combobox has not been found (" +
                                    *text + ").");
                }
            }
            break;
        default:
            break;
    }
}

// Carries out one level of the path and calls itself for the next. index is shared by reference so
// that it survives the descent: in "maps[2].grid 8 8" the first level reads "maps" and sets index
// to 1, the second reads "grid", finds no brackets and keeps 1 for the handler, whose argument is
// "8 8".
void Execute(const char* text, const ScriptObject* object, int32_t& index) {
    std::string identifier;
    const char* arguments = SplitIdentifier(text, identifier, index);
    if (identifier.empty()) {
        return;
    }
    const ScriptProperty* entry = LookupIdentifier(object, identifier);
    if (!entry) {
        ShowScriptError(object ? "The property " + identifier + " doesn't exist."
                               : "The identifier " + identifier + " doesn't exist.");
        return;
    }
    // Must be set before the dispatch, since handlers take no index parameter and read it from
    // here.
    ScriptState.currentIndex = index;
    const ScriptTarget& target = entry->target;
    switch (entry->kind) {
        case PROP_OBJECT:
            // As in the other cases, get_if makes an entry whose target does not fit its kind do
            // nothing instead of throwing.
            if (ScriptObject* const* inner = std::get_if<ScriptObject*>(&target)) {
                Execute(arguments, *inner, index);
            }
            break;
        case PROP_ARRAY:
            if (ScriptArray* const* array = std::get_if<ScriptArray*>(&target)) {
                SetArrayElement(**array, identifier, object, index, arguments);
            }
            break;
        case PROP_HANDLER:
            if (const ScriptHandler* handler = std::get_if<ScriptHandler>(&target)) {
                (*handler)(arguments);
            }
            break;
        case PROP_INT:
            if (int32_t* variable = TargetVariable<int32_t, IntResolver>(target, index)) {
                *variable = ParseValue(arguments);
            }
            break;
        case PROP_REAL:
            if (double* variable = TargetVariable<double, RealResolver>(target, index)) {
                *variable = ParseReal(arguments);
            }
            break;
        case PROP_STRING:
            if (std::string* variable = TargetVariable<std::string, TextResolver>(target, index)) {
                if (std::optional<std::string> value = QuotedArgument(identifier, arguments)) {
                    StoreText(*variable, *value);
                }
            }
            break;
        // The tree, text, check, radio and combo kinds all arrive here and are told apart in
        // SetControl.
        default:
            if (std::holds_alternative<ScriptControl>(target)) {
                SetControl(*entry, arguments);
            }
            break;
    }
}

void BeginRun(const std::optional<std::string>& label) {
    // Only a run started at depth 0 clears the count, so it keeps adding up across the runs nested
    // inside that one.
    if (ScriptState.nestingDepth == 0) {
        ScriptState.nestedRuns = 0;
    }
    // A stop left from an earlier run would otherwise end this one after its first statement.
    ScriptState.stopCode = 0;
    ScriptState.returnValue = 1;
    // PrepareStatement folds the label lines to lower case, so the sought label is folded too;
    // otherwise "OnStart" would not match its own line.
    ScriptState.labelSought = label ? std::optional<std::string>(FoldCase(*label)) : std::nullopt;
    Settings.messages = 0;
    if (ScriptWindows.setTreeReactions) {
        ScriptWindows.setTreeReactions(false);
    }
}

void EndRun() {
    // However often the flag was set during the run, the window is refreshed once here. It is
    // cleared before the call, so a request raised by the refresh itself is not lost.
    if (ScriptState.bitsRefreshPending) {
        ScriptState.bitsRefreshPending = false;
        if (ScriptWindows.refreshBitsWindow) {
            ScriptWindows.refreshBitsWindow();
        }
    }
    Settings.messages = 1;
    if (ScriptWindows.setTreeReactions) {
        ScriptWindows.setTreeReactions(true);
    }
    if (ScriptWindows.setMainWindowVisible) {
        ScriptWindows.setMainWindowVisible(true);
    }
}
}  // namespace

void ExecuteStatement(const std::string& statement) {
    // SplitIdentifier leaves index alone when there are no brackets, so this 0 is what a plain
    // statement uses.
    int32_t index = 0;
    Execute(statement.c_str(), nullptr, index);
}

void RunScript(ScriptFile* file, const std::optional<std::string>& label, std::string_view text) {
    // A handler may start another run while this one is in progress, so the outer file is kept to
    // be put back at the end.
    ScriptFile* outerFile = ScriptState.currentFile;
    ScriptState.currentFile = file;
    BeginRun(label);
    StatementSource source(file, text);
    std::string statement;
    while (source.Next(statement)) {
        if (statement.empty()) {
            continue;
        }
        bool labelLine = PrepareStatement(statement);
        // While a label is sought nothing is executed, and the matching line only ends the search.
        // If it is not found, the run reaches its end with returnValue still 1 from BeginRun. A
        // handler that sets labelSought resumes the search at the source's current read position.
        if (ScriptState.labelSought) {
            if (IsLabelLine(statement, *ScriptState.labelSought)) {
                ScriptState.labelSought.reset();
            }
            continue;
        }
        if (labelLine) {
            continue;
        }
        try {
            ExecuteStatement(statement);
        } catch (const std::bad_alloc&) {
            // The statement could not get its memory; it has no effect and the script goes on.
        }
        // A termination signal waits for the files being written: the script ends instead.
        if (ScriptState.stopCode != 0 || InterruptRequested()) {
            break;
        }
    }
    EndRun();
    // Restored after EndRun, so that an outer handler or statement goes on reading from its own
    // file.
    ScriptState.currentFile = outerFile;
}

int RunScriptFile(const std::string& name, const std::optional<std::string>& label) {
    ScriptState.returnValue = 1;
    if (name.empty()) {
        return 0;
    }
    std::optional<ScriptFile> file = ScriptFile::Open(name);
    if (!file) {
        return 0;
    }
    RunScript(&*file, label);
    // 1 means that the file was opened and run, even if the label was not found in it.
    return 1;
}
