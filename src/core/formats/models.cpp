/*
 * Holds the table of parameter models and the index of the current one in the global Models, and
 * moves them to and from project text. Script statements arrive as raw argument text and end in
 * DefineModel, ChoisitModele or AddParam, while ModelsProjectLines writes the definitions out
 * again. A model's recordSize is derived from its parameters, so it is recomputed after they
 * change. ResetModels has to run before CurrentModel is used, since that indexes the table without
 * a check.
 */
#include "formats/models.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/host.h"
#include "base/text_values.h"
#include "formats/format_definition.h"
#include "script/script_identifiers.h"
#include "script/script_runner.h"
#include "script/script_state.h"

ModelState Models;

namespace {
constexpr size_t MODEL_LINE_MAX = 1023;
constexpr size_t PARAM_NAME_READ_SIZE = 100;  // a name is read whole up to 99 characters
constexpr size_t PROJECT_QUOTED_SIZE = 1024;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsAlphaNumeric(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Passes over blanks, one "," and the blanks after it.
const char* SkipSeparator(const char* p) {
    p = SkipBlanks(p);
    if (*p == ',') {
        p = SkipBlanks(p + 1);
    }
    return p;
}

// One parameter line: type, size, "name", "default".
void ReadParamLine(ParamModel& model, const char* p) {
    // ParseValue does not move p, so the loop after it steps over the number. Passing over letters
    // as well as digits also covers a spelling such as 0x10. The line `1, 4, "speed", "10"` gives
    // type 1, size 4, name speed and default 10.
    int32_t type = ParseValue(p);
    while (IsAlphaNumeric(*p))
        ++p;
    // Whatever stands between type and size is passed over up to the next digit; the test for the
    // zero byte stops this at the end of a short line.
    while (*p && !IsDigit(*p))
        ++p;
    int32_t size = ParseValue(p);
    while (IsAlphaNumeric(*p))
        ++p;
    p = SkipSeparator(p);
    std::string name;
    p = CopyEscaped(name, p, PARAM_NAME_READ_SIZE);
    p = SkipSeparator(p);
    std::string defaultValue;
    CopyEscaped(defaultValue, p, PARAM_DEFAULT_MAX + 1);
    AddParam(model, name, type, size, defaultValue);
}

void ReadModelDefinition(ScriptFile& file, ParamModel& model) {
    std::string line;
    // Reading ends at a line that starts with "}" or at the end of the file. That closing line is
    // consumed, so the caller goes on with the line after the definition.
    while (file.ReadLine(line, MODEL_LINE_MAX)) {
        size_t lineEnd = line.find('\n');
        if (lineEnd != std::string::npos) {
            line.erase(lineEnd);
        }
        const char* p = SkipBlanks(line.c_str());
        if (*p == '}') {
            break;
        }
        // A line starting with "{" is dropped whole, so a parameter on the same line as the
        // opening brace is not read.
        if (*p == '\0' || *p == '{') {
            continue;
        }
        ReadParamLine(model, p);
    }
}

std::optional<std::string> QuotedArgument(const char* arguments) {
    const char* position = arguments;
    return TakeQuoted(position);
}

// Both spellings of a statement share one handler, so they behave alike.
const ScriptRegistration kModelStatements({
    HandlerProperty("defmodele", DefModelStatement),
    HandlerProperty("definemodel", DefModelStatement),
    HandlerProperty("selmodele", SetModelStatement),
    HandlerProperty("setmodel", SetModelStatement),
});
const ScriptRegistration kListStatements(
    "list", {
                HandlerProperty("reinitparams", ListResetParamsStatement),
                HandlerProperty("resetparams", ListResetParamsStatement),
                HandlerProperty("ajparam", ListAddParamStatement),
                HandlerProperty("addparam", ListAddParamStatement),
            });
}  // namespace

void ResetModels() {
    // The whole table is replaced, which leaves references obtained from CurrentModel before this
    // point dangling.
    Models = ModelState{};
    ParamModel first;
    first.name = "Default";
    Models.models.push_back(first);
}

// The reference points into the vector of models. Adding or erasing a model can invalidate it, so
// fetch it again after such a change.
ParamModel& CurrentModel() {
    return Models.models[Models.current];
}

int FindModel(const std::string& name) {
    for (size_t i = 0; i < Models.models.size(); ++i) {
        if (Models.models[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int32_t EffectiveParamSize(int32_t type, int32_t size) {
    switch (type) {
        case PARAM_INTEGER:
            return std::max(size, 4);
        case PARAM_RAW:
            return std::max(size, 1);
        default:
            return std::max(size, 0);
    }
}

void ComputeRecordSize(ParamModel& model) {
    // The sum is kept in 64 bits and capped, because a few huge sizes from a file would overflow
    // 32 bits. Parameters of 4 and 16 bytes give 12 + 4 + 16 = 32.
    int64_t size = OBJECT_HEADER_SIZE;
    for (const ModelParam& param : model.params) {
        size += param.size;
    }
    model.recordSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
}

bool ChoisitModele(const std::string& name) {
    int model = FindModel(name);
    if (model < 0) {
        ShowMessageBox("Error in ChoisitModele", "Model " + name + " not found");
        return false;
    }
    // Only the index changes here; object lists that already exist keep their records as they are.
    Models.current = model;
    return true;
}

int SelectModelQuiet(const std::string& name) {
    int model = FindModel(name);
    if (model < 0) {
        return 0;
    }
    Models.current = model;
    ComputeRecordSize(Models.models[model]);
    return 1;
}

void AddParam(ParamModel& model, const std::string& name, int32_t type, int32_t size,
              const std::string& defaultValue) {
    if (name.empty()) {
        return;
    }
    // The name is cut before the search below, so two long names that agree in their first 31
    // characters count as the same parameter.
    ModelParam param{type, EffectiveParamSize(type, size), name.substr(0, PARAM_NAME_MAX),
                     defaultValue.substr(0, PARAM_DEFAULT_MAX)};
    auto same = std::find_if(model.params.begin(), model.params.end(),
                             [&](const ModelParam& p) { return p.name == param.name; });
    // A replaced parameter keeps its place in the order, and replacing still works when the model
    // is full. If its size changes, the offsets of the parameters after it move.
    if (same != model.params.end()) {
        *same = param;
    } else if (model.params.size() < MODEL_PARAM_MAX) {
        model.params.push_back(param);
    } else {
        return;
    }
    ComputeRecordSize(model);
}

// Counts from the end of the 12-byte header, unlike ParamRecordOffset, which includes it. With
// sizes 4, 16 and 4, parameter 2 is at 20. A k past the end gives the total size of all
// parameters.
int32_t ParamOffset(int k) {
    const ParamModel& model = CurrentModel();
    int32_t offset = 0;
    for (int i = 0; i < k && i < static_cast<int>(model.params.size()); ++i) {
        offset += model.params[i].size;
    }
    return offset;
}

void NameDecoration(const std::string& name, std::string& prefix, std::string& suffix) {
    size_t close = name.find('>');
    // Searching backwards from the first ">" finds the nearest "<" before it. The name
    // "a<b<speed>c" therefore has the prefix "a<b" and the suffix "c". A ">" with no "<" before it
    // counts as no decoration.
    size_t open = close == std::string::npos ? std::string::npos : name.rfind('<', close);
    if (open == std::string::npos) {
        prefix.clear();
        suffix.clear();
        return;
    }
    prefix = name.substr(0, open);
    suffix = name.substr(close + 1);
}

std::string DisplayName(const std::string& name) {
    // This must stay the same search as in NameDecoration, so that prefix, display name and suffix
    // fit together around the two brackets.
    size_t close = name.find('>');
    size_t open = close == std::string::npos ? std::string::npos : name.rfind('<', close);
    if (open == std::string::npos) {
        return name;
    }
    return name.substr(open + 1, close - open - 1);
}

std::string ModelsProjectLines() {
    std::string out;
    for (const ParamModel& model : Models.models) {
        out += "  DefineModel \"" + model.name + "\"\t\t{\n";
        for (const ModelParam& param : model.params) {
            out += "  \t" + std::to_string(param.type) + ", " + std::to_string(param.size) + ", " +
                   WriteQuoted(param.name, '"', PROJECT_QUOTED_SIZE) + ", " +
                   WriteQuoted(param.defaultValue, '"', PROJECT_QUOTED_SIZE) + "\n";
        }
        out += "  }\n";
    }
    // The current model is named after all the definitions, so that it is already in the table
    // when a reader of these lines selects it.
    out += "  Model = \"" + CurrentModel().name + "\"\n\n";
    return out;
}

void DefineModel(ScriptFile& file, const std::string& name) {
    int existing = FindModel(name);
    ParamModel defined;
    // An existing model is refilled in place and keeps its index, so Models.current stays valid. A
    // new one is built in the local variable and joins the table only once it has been read.
    ParamModel& model = existing >= 0 ? Models.models[existing] : defined;
    model.params.clear();
    ReadModelDefinition(file, model);
    model.name = name;
    ComputeRecordSize(model);
    if (existing < 0) {
        Models.models.push_back(std::move(defined));
    }
}

void DefModelStatement(const char* arguments) {
    // The first callback reads the definition into a model that is thrown away, which still moves
    // the file past the closing brace. DefineModel is the callback that stores it.
    RunDefinitionStatement(
        arguments, "model", MODEL_NAME_MAX,
        [](ScriptFile& file) {
            ParamModel ignored;
            ReadModelDefinition(file, ignored);
        },
        DefineModel);
}

void SetModelStatement(const char* arguments) {
    if (std::optional<std::string> name = QuotedArgument(arguments)) {
        ChoisitModele(*name);
    }
}

void ListAddParamStatement(const char* arguments) {
    const char* position = arguments;
    // TakeQuoted moves position past the name, and the type and size are then looked for from
    // there.
    std::optional<std::string> name = TakeQuoted(position);
    if (!name) {
        ShowScriptError(
            "Object list.addparam.\nIt is missing arguments and/or their type is wrong.");
        return;
    }
    const char* typeText = NextArgument(position);
    int32_t type = ParseValue(typeText);
    int32_t size = ParseValue(NextArgument(typeText));
    // A size of 0 becomes 4 here for every type; EffectiveParamSize alone would make a Raw
    // parameter of size 0 just 1 byte long.
    AddParam(CurrentModel(), *name, type, size == 0 ? 4 : size, "");
}

void ListResetParamsStatement(const char* /*arguments*/) {
    CurrentModel().params.clear();
    // With no parameters left, the record size falls back to the 12 bytes of the header.
    ComputeRecordSize(CurrentModel());
}
