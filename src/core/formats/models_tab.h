// The rules of the options dialog's "Models" page: it edits a working copy of a model's
// parameters, which is stored into a model by "Save" or, when the dialog's OK is pressed, into
// the current model after a question. The page itself (list view, fields, buttons) is a thin
// view over these functions.
#pragma once

#include <string>
#include <vector>

#include "formats/models.h"

struct ModelsTab {
    std::vector<ModelParam> working;  // the parameters being edited
};

// The working copy of the current model.
ModelsTab OpenModelsTab();

// The texts of the "Add"/"Update" fields of a parameter (Integer in decimal, as in the list view).
struct ParamFields {
    std::string name;
    int typeIndex = -1;  // index in the type list ("Integer", "Raw"), -1 for no selection
    std::string size;
    std::string defaultValue;
};
// The fields a selected parameter fills.
ParamFields FieldsOfParam(const ModelParam& param);
// The text of a parameter's type column: "Integer", "Raw", or the code in decimal.
std::string ParamTypeName(int32_t type);

// "Add"/"Update": a parameter of the same name is updated, otherwise one is appended. Nothing
// changes without a name or a type, with a size of 0 or less; a size from 1 to 3 gives "The size
// must be at least 4 bytes." and a 101st parameter "The maximal parameter number is reached."
// (both titled "Error"). Names are cut to 31 characters, defaults to 15. True when it changed.
bool ModelsTabAddParam(ModelsTab& tab, const ParamFields& fields);
// "Delete" of the parameter list (index -1: nothing).
void ModelsTabDeleteParam(ModelsTab& tab, int index);
// "Save": stores the working copy into the model named by the combo's text, or a new model at
// the end of the table; an empty text does nothing. Returns the model's index, or -1.
int ModelsTabSave(const ModelsTab& tab, const std::string& modelName);
// "Load": the model of that index becomes the working copy.
void ModelsTabLoad(ModelsTab& tab, int modelIndex);
// "Delete" of the models: refused for the last model; asks first (titled "Attention", Yes/No,
// No the default). True when the model was removed; the current model stays the same record,
// or becomes model 0 when it was the one removed.
bool ModelsTabDeleteModel(int modelIndex);
// The dialog's OK: when the working copy differs from the current model, asks whether to apply
// it (titled "Warning", Yes/No); Yes stores it into the current model.
void ModelsTabConfirm(const ModelsTab& tab);
