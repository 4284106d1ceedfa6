/*
 * Lets the dialog edit a copy of a model's parameters without touching the model table.
 * OpenModelsTab and ModelsTabLoad fill the working copy, and adding or deleting a parameter
 * changes only that copy. ModelsTabSave and ModelsTabConfirm copy it into Models and recompute the
 * record size. Deleting a model is different: it acts on the table at once and adjusts
 * Models.current.
 */
#include "formats/models_tab.h"

#include "base/host.h"
#include "base/text_values.h"

namespace {
void ErrorBox(const std::string& text) {
    ShowMessageBox("Error", text);
}
}  // namespace

ModelsTab OpenModelsTab() {
    return ModelsTab{CurrentModel().params};
}

std::string ParamTypeName(int32_t type) {
    switch (type) {
        case PARAM_INTEGER:
            return "Integer";
        case PARAM_RAW:
            return "Raw";
        default:
            return std::to_string(type);
    }
}

ParamFields FieldsOfParam(const ModelParam& param) {
    // Type codes start at 1 and list positions at 0, so Integer (1) is entry 0 and Raw (2) is
    // entry 1. Any other code gets no selection, which ModelsTabAddParam refuses, so an unlisted
    // type is not turned into a listed one by accident.
    int typeIndex = param.type == PARAM_INTEGER || param.type == PARAM_RAW ? param.type - 1 : -1;
    return ParamFields{param.name, typeIndex, std::to_string(param.size), param.defaultValue};
}

bool ModelsTabAddParam(ModelsTab& tab, const ParamFields& fields) {
    std::string name = fields.name.substr(0, PARAM_NAME_MAX);
    if (name.empty() || fields.typeIndex < 0) {
        return false;
    }
    int32_t size = ParseValue(fields.size.c_str());
    // This is stricter than AddParam: a Raw parameter of 2 bytes can come from a script but not
    // from this page. Sizes of 0 or less are turned down below without a message.
    if (size >= 1 && size <= 3) {
        ErrorBox("The size must be at least 4 bytes.");
        return false;
    }
    if (size <= 0) {
        return false;
    }
    ModelParam param{fields.typeIndex + 1, size, name,
                     fields.defaultValue.substr(0, PARAM_DEFAULT_MAX)};
    // The search for the same name comes before the limit check, so a full set of parameters can
    // still be updated.
    for (ModelParam& existing : tab.working) {
        if (existing.name == name) {
            existing = param;
            return true;
        }
    }
    if (tab.working.size() >= MODEL_PARAM_MAX) {
        ErrorBox("The maximal parameter number is reached.");
        return false;
    }
    tab.working.push_back(param);
    return true;
}

void ModelsTabDeleteParam(ModelsTab& tab, int index) {
    if (index >= 0 && index < static_cast<int>(tab.working.size())) {
        tab.working.erase(tab.working.begin() + index);
    }
}

int ModelsTabSave(const ModelsTab& tab, const std::string& modelName) {
    if (modelName.empty()) {
        return -1;
    }
    int index = FindModel(modelName);
    if (index < 0) {
        // The record size of 0 is only a placeholder until ComputeRecordSize runs below.
        Models.models.push_back(ParamModel{modelName.substr(0, MODEL_NAME_MAX), {}, 0});
        index = static_cast<int>(Models.models.size()) - 1;
    }
    // The reference is taken after the push_back, which may move the whole table.
    ParamModel& model = Models.models[index];
    model.params = tab.working;
    ComputeRecordSize(model);
    return index;
}

void ModelsTabLoad(ModelsTab& tab, int modelIndex) {
    if (modelIndex >= 0 && modelIndex < static_cast<int>(Models.models.size())) {
        tab.working = Models.models[modelIndex].params;
    }
}

bool ModelsTabDeleteModel(int modelIndex) {
    if (modelIndex < 0 || modelIndex >= static_cast<int>(Models.models.size())) {
        return false;
    }
    if (Models.models.size() == 1) {
        ErrorBox("You can't delete all existing models, at least one must be available.");
        return false;
    }
    const char* question = modelIndex == Models.current
                               ? "You are deleting the model that you are using!\nAre you sure?"
                               : "It won't be possible to cancel this operation.\nAre you sure?";
    if (ShowMessageBox("Attention", question, MsgButtons::YesNo, MsgIcon::Warning, 1) !=
        MsgAnswer::Yes) {
        return false;
    }
    Models.models.erase(Models.models.begin() + modelIndex);
    // Both indices still count from before the erase, so they can be compared directly. With model
    // 3 current, deleting model 1 makes the current index 2, and deleting model 3 itself makes it
    // 0.
    if (modelIndex == Models.current) {
        Models.current = 0;
    } else if (modelIndex < Models.current) {
        --Models.current;  // the same model stays current
    }
    return true;
}

void ModelsTabConfirm(const ModelsTab& tab) {
    ParamModel& current = CurrentModel();
    // The comparison covers every field and the order of the parameters. It is made against the
    // current model even when another model was loaded into the working copy, so a "Yes" then
    // copies that model's parameters into the current one.
    if (tab.working == current.params) {
        return;
    }
    std::string question = "Do you want to apply modifications to the model " + current.name +
                           "?\nNote: to not to get this message, always save your modifications "
                           "under a specific model before closing the dialog box.";
    if (ShowMessageBox("Warning", question, MsgButtons::YesNo, MsgIcon::Warning) ==
        MsgAnswer::Yes) {
        current.params = tab.working;
        ComputeRecordSize(current);
    }
}
