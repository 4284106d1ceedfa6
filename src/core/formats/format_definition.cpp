/*
 * Reads output formats from the script being run and handles the statements that define or select
 * one. A definition statement passes through RunDefinitionStatement, which finds the name and
 * hands it to DefineFormat with the script file. Lines are then cleaned by PrepareDefinitionLine
 * and fed in order to a FormatDefinitionReader, which remembers the open section and writes
 * straight into the OutputFormat. The lines are consumed from the script's own file, so the script
 * goes on after the closing brace.
 */
#include "formats/format_definition.h"

#include <cstdlib>
#include <cstring>

#include "base/host.h"
#include "base/text_values.h"
#include "formats/output_format.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"

namespace {
constexpr size_t DEFINITION_LINE_MAX = 4095;
constexpr size_t KEY_MAX = 99;
// Template texts have no length limit of their own; a literal cannot be longer than its line.
constexpr size_t LITERAL_SIZE = DEFINITION_LINE_MAX + 1;

// Outside double and single quotes: "A" to "Z" folded, tabs made blanks, and an unquoted "#" or
// line feed ends the line. A quote preceded by a backslash does not close its literal.
std::string PrepareDefinitionLine(const std::string& raw) {
    // For instance `TYPE16 = "U16" # note` becomes `type16 = "U16" `: the key is folded, the
    // quoted text is kept and the remark is gone.
    std::string line;
    char quote = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (quote) {
            // A quote can be open only after an earlier character, so i is at least 1 and raw[i -
            // 1] exists.
            if (c == quote && raw[i - 1] != '\\') {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' || c == '\n') {
            break;
        } else if (c == '\t') {
            c = ' ';
        } else {
            c = FoldCase(c);
        }
        line += c;
    }
    return line;
}

// Capitals are absent because PrepareDefinitionLine has folded them already; the brackets serve
// keys such as user[1].
bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '[' || c == ']';
}

// Two spellings may give the same kind. An unknown name gives -1, on which ReadLine leaves the
// section as it is.
int SectionKind(const std::string& key) {
    static const struct {
        const char* name;
        int kind;
    } sections[] = {{"empty", KIND_EMPTY},     {"vide", KIND_EMPTY},      {"bitmap", KIND_BITMAP},
                    {"palette", KIND_PALETTE}, {"tileset", KIND_TILESET}, {"map", KIND_MAP},
                    {"list", KIND_LIST},       {"liste", KIND_LIST}};
    for (const auto& section : sections) {
        if (key == section.name) {
            return section.kind;
        }
    }
    return -1;
}

// These keys take a number, so they are kept apart from the text keys of SetField.
bool IsRepeatKey(const std::string& key) {
    return key == "n_every" || key == "n_chaque";
}

// The text field of a template set that a key names, or none.
std::string* SetField(TemplateSet& set, const std::string& key) {
    // The pointer leads into `set`, so the caller writes the field in place; Assign also uses the
    // null result to tell whether a key is known.
    if (key == "declaration")
        return &set.declaration;
    if (key == "every_x" || key == "chaque_x")
        return &set.every_x;
    if (key == "element")
        return &set.element;
    if (key == "element2")
        return &set.element2;
    if (key == "element3")
        return &set.element3;
    if (key == "line" || key == "ligne")
        return &set.line;
    if (key == "end" || key == "fin")
        return &set.end;
    if (key == "ext")
        return &set.ext;
    return nullptr;
}

// The format-wide text a key names (type8, typesd, user[1] ...), or none.
std::string* FormatField(OutputFormat& format, const std::string& key) {
    if (key == "type8")
        return &format.type8;
    if (key == "type16")
        return &format.type16;
    if (key == "type32")
        return &format.type32;
    if (key == "bits4")
        return &format.bits4;
    if (key == "bits8")
        return &format.bits8;
    if (key == "typesd")
        return &format.typesd;
    // Keys count from 1 and so does the index used here: user[1] fills format.user[1], and user[0]
    // matches nothing.
    for (int n = 1; n <= USER_TEXT_COUNT; ++n) {
        if (key == "user[" + std::to_string(n) + "]") {
            return &format.user[n];
        }
    }
    return nullptr;
}

// Reads up to the first character that is no digit and gives 0 when there is no number: "12 lines"
// gives 12, "x" gives 0. The clamp matters where long is wider than 32 bits: 5000000000 gives
// 2147483647.
int32_t LeadingDecimalNumber(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// What a line does once its key is read; a line with an unexpected character after its key
// does what the line before it did.
enum class LineAction { Nothing, Assignment, Opening };

// Keeps a reference to the format, which must outlive the reader. Sections are not stacked:
// opening one replaces the one before, and a single "}" leaves it.
class FormatDefinitionReader {
  public:
    explicit FormatDefinitionReader(OutputFormat& format) : format_(format) {}

    // Handles one prepared line; false when it ends the definition.
    bool ReadLine(const std::string& line) {
        const char* p = SkipBlanks(line.c_str());
        std::string key;
        while (IsKeyCharacter(*p) && key.size() < KEY_MAX) {
            key += *p++;
        }
        p = SkipBlanks(p);
        // Starting from the previous action makes the default case repeat it: after an assignment,
        // `ext : ".c"` is reported and then still assigned. Before the first "=" or "{" such a
        // line is reported and does nothing.
        LineAction action = previous_;
        switch (*p) {
            case '=':
                action = LineAction::Assignment;
                break;
            case '{':
                action = LineAction::Opening;
                break;
            case '}':
                // Inside a section the brace closes just that section; outside, it ends the
                // definition.
                if (section_ < 0) {
                    return false;
                }
                section_ = -1;
                return true;
            // Blank lines and lone keys stop here, before p + 1 below would step past the
            // terminating zero.
            case '\0':
                return true;
            default:
                DebugBox(std::string("Unexpected character: ") + *p);
                break;
        }
        previous_ = action;
        p = SkipBlanks(p + 1);
        if (action == LineAction::Assignment) {
            Assign(key, p);
        } else if (action == LineAction::Opening) {
            int kind = SectionKind(key);
            if (kind >= 0) {
                section_ = kind;
            }
        }
        return true;
    }

  private:
    // Format-wide keys are tried first and are accepted inside or outside a section; the remaining
    // known keys need an open one.
    void Assign(const std::string& key, const char* value) {
        if (std::string* text = FormatField(format_, key)) {
            StoreLiteral(*text, key, value);
            return;
        }
        if (std::string* text = GameReadyFormatField(format_.gameReady, key)) {
            StoreLiteral(*text, key, value);
            return;
        }
        if (IsGameReadyRepeatKey(key)) {
            format_.gameReady.packedEvery = LeadingDecimalNumber(value);
            return;
        }
        // The scratch objects serve to ask whether a key is known, so that an unknown key is
        // dropped before the section check can complain about it. Kind 0 will do for the question,
        // as the key names are the same for all kinds.
        TemplateSet scratch;
        GameReadyTemplates scratchGameReady;
        const bool gameReadyKey = GameReadyKindField(scratchGameReady, 0, key) != nullptr;
        if (!IsRepeatKey(key) && SetField(scratch, key) == nullptr && !gameReadyKey) {
            return;  // other keys are ignored, so newer definitions still read
        }
        if (section_ < 0) {
            DebugBox("Field definition must be defined in a section (" + key + "=" + value + ")");
            return;
        }
        if (gameReadyKey) {
            // Relies on the section's kind being below kGameReadyKindSlots, since
            // GameReadyKindField returns null beyond it.
            StoreLiteral(*GameReadyKindField(format_.gameReady, section_, key), key, value);
            return;
        }
        TemplateSet& set = format_.sets[section_];
        if (IsRepeatKey(key)) {
            set.n_every = LeadingDecimalNumber(value);
        } else {
            StoreLiteral(*SetField(set, key), key, value);
        }
    }

    // A text field takes a quoted literal with escapes; anything else keeps the field as it was.
    static void StoreLiteral(std::string& field, const std::string& key, const char* value) {
        std::string text;
        // A returned pointer that has not moved means no literal was read. Decoding into a local
        // leaves the field untouched in that case.
        if (CopyEscaped(text, value, LITERAL_SIZE) == value) {
            DebugBox("Field value must be a quoted text (" + key + "=" + value + ")");
            return;
        }
        field = text;
    }

    OutputFormat& format_;
    int section_ = -1;
    LineAction previous_ = LineAction::Nothing;
};

// Stops at the closing brace or at the end of the file; fields stored up to then stay stored.
void ReadFormatDefinition(ScriptFile& file, OutputFormat& format) {
    FormatDefinitionReader reader(format);
    std::string raw;
    while (file.ReadLine(raw, DEFINITION_LINE_MAX)) {
        if (!reader.ReadLine(PrepareDefinitionLine(raw))) {
            break;
        }
    }
}
const ScriptRegistration kFormatStatements({
    HandlerProperty("defformat", DefFormatStatement),
    HandlerProperty("definefmt", DefFormatStatement),
    HandlerProperty("selformat", SetFormatStatement),
    HandlerProperty("setformat", SetFormatStatement),
});
}  // namespace

void DefineFormat(ScriptFile& file, const std::string& name) {
    int existing = FindFormat(name);
    if (existing >= 0) {
        // Changes the existing entry in place, so fields the new definition does not name keep
        // their texts.
        ReadFormatDefinition(file, Formats.formats[existing]);
        if (existing == Formats.current) {
            SelectFormat(existing);  // the current templates follow the new texts
        }
        return;
    }
    OutputFormat format = Formats.templates;
    format.sets[KIND_EMPTY] = TemplateSet{};
    format.name = name;
    ReadFormatDefinition(file, format);
    // Added once it is fully read, and not selected: Formats.current stays as it was.
    Formats.formats.push_back(std::move(format));
}

bool DefinitionName(const char* arguments, std::string& name) {
    // With quotes the brace is not looked for, and a missing closing quote takes the rest of the
    // line as the name.
    if (*arguments == '"') {
        const char* end = std::strchr(arguments + 1, '"');
        name = end ? std::string(arguments + 1, end) : std::string(arguments + 1);
        return true;
    }
    const char* brace = std::strchr(arguments, '{');
    if (brace == nullptr) {
        ShowScriptError("You have forgotten the format opening { (on the same line).");
        return false;
    }
    name.assign(arguments, brace);
    // If there are only blanks before the brace, find_last_not_of gives npos, npos + 1 wraps to 0
    // and the name becomes empty.
    name.erase(name.find_last_not_of(" \t") + 1);
    return true;
}

void RunDefinitionStatement(const char* arguments, const char* what, size_t maxLength,
                            void (*skipBlock)(ScriptFile& file),
                            void (*define)(ScriptFile& file, const std::string& name)) {
    ScriptFile* file = ScriptState.currentFile;
    if (file == nullptr) {
        return;  // no following lines to read the definition from
    }
    std::string name;
    // On failure no following line has been consumed.
    if (!DefinitionName(arguments, name)) {
        return;
    }
    if (name.size() > maxLength) {
        ShowScriptError(std::string("The ") + what + " name is longer than " +
                        std::to_string(maxLength) + " characters: " + name);
        skipBlock(*file);
        return;
    }
    define(*file, name);
}

void DefFormatStatement(const char* arguments) {
    RunDefinitionStatement(
        arguments, "format", FORMAT_NAME_MAX,
        [](ScriptFile& file) {
            // The same parser runs into a throwaway format, so the end of the block is found by
            // the same rules as for a real definition; syntax errors in it are still reported.
            OutputFormat ignored;
            ReadFormatDefinition(file, ignored);
        },
        DefineFormat);
}

void SetFormatStatement(const char* arguments) {
    const char* position = arguments;
    // An argument without a quoted name leaves the selected format alone.
    if (std::optional<std::string> name = TakeQuoted(position)) {
        ChoisitFormat(*name);
    }
}
