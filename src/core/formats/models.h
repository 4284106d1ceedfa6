// Parameter models: named lists of the fields that the objects of a list carry after their
// position and type. One model is current; list files name the model they were written with.
//
// Object record layout (recordSize bytes, records contiguous): x, y, type (signed 32-bit each),
// then each parameter at offset 12 + the sizes of the parameters before it: an Integer holds a
// 32-bit number in its first 4 bytes, a Raw parameter a text ending with a zero byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t PARAM_INTEGER = 1;  // a 32-bit number
constexpr int32_t PARAM_RAW = 2;      // text written into the C file as it is
// Other type codes are kept but neither written nor read.

constexpr size_t MODEL_NAME_MAX = 511;
constexpr size_t MODEL_PARAM_MAX = 100;
constexpr size_t PARAM_NAME_MAX = 31;
constexpr size_t PARAM_DEFAULT_MAX = 15;
constexpr int32_t OBJECT_HEADER_SIZE = 12;  // x, y, type

struct ModelParam {
    int32_t type = PARAM_INTEGER;
    int32_t size = 4;          // bytes
    std::string name;          // at most 31 characters; may carry a decoration P<N>S
    std::string defaultValue;  // at most 15 characters
    bool operator==(const ModelParam&) const = default;
};

struct ParamModel {
    std::string name;                // compared byte for byte
    std::vector<ModelParam> params;  // at most 100
    int32_t recordSize = OBJECT_HEADER_SIZE;
    bool operator==(const ParamModel&) const = default;
};

struct ModelState {
    std::vector<ParamModel> models;  // the model table; grows as models are defined
    int current = 0;
};

extern ModelState Models;

// Start-up state: one model "Default" without parameters, current. Called by ResetProgramState.
void ResetModels();

ParamModel& CurrentModel();
// Index of the model named `name` exactly, or -1.
int FindModel(const std::string& name);

// 12 + the sum of the sizes of the parameters.
void ComputeRecordSize(ParamModel& model);
// The smallest size a parameter of that type can live in: Integer 4 bytes, Raw 1 (the zero
// byte); others as given (never below 0).
int32_t EffectiveParamSize(int32_t type, int32_t size);

// The model named `name` becomes current; none: "Model %s not found" titled "Error in
// ChoisitModele", and the current model stays.
bool ChoisitModele(const std::string& name);
// The same without a message; also recomputes the model's record size. 1 or 0.
int SelectModelQuiet(const std::string& name);

// Adds or (same name) replaces a parameter. Nothing happens when the name is empty or a new
// parameter would be the 101st. Names are cut to 31 characters, defaults to 15.
void AddParam(ParamModel& model, const std::string& name, int32_t type, int32_t size,
              const std::string& defaultValue);

// Offset of parameter k of the current model inside the parameter area (after x, y, type).
int32_t ParamOffset(int k);
// The name a parameter is shown by: the text between the last "<" before the first ">" and that
// ">"; a name without both is its own display name.
std::string DisplayName(const std::string& name);
// The decoration around the display name: the text before the "<" and after the ">".
void NameDecoration(const std::string& name, std::string& prefix, std::string& suffix);

// The project file's model lines: each model as "  DefineModel \"name\"\t\t{", one
// "  \ttype, size, \"name\", \"default\"" line per parameter and "  }", then
// "  Model = \"current\"" and an empty line (LF line ends).
std::string ModelsProjectLines();

// Script statements (their argument text as the script reader hands it on).
void DefModelStatement(const char* arguments);         // defmodele / definemodel
void SetModelStatement(const char* arguments);         // selmodele / setmodel "name"
void ListAddParamStatement(const char* arguments);     // list.addparam "name", type, size
void ListResetParamsStatement(const char* arguments);  // list.resetparams

class ScriptFile;
// Reads a model definition from the lines after the current position of `file` into the model
// named `name` (the existing one, its parameters dropped first, or a new one at the end).
void DefineModel(ScriptFile& file, const std::string& name);
