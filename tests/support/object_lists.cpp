#include "support/object_lists.h"

#include "formats/element_files.h"
#include "project/elements.h"

int AddCurrentModel(const std::string& name, const std::vector<ModelParam>& params) {
    ParamModel model;
    model.name = name;
    for (const ModelParam& param : params) {
        AddParam(model, param.name, param.type, param.size, param.defaultValue);
    }
    ComputeRecordSize(model);
    Models.models.push_back(model);
    Models.current = int(Models.models.size()) - 1;
    return Models.current;
}

std::optional<ObjectList> ReadListFile(const Element& element) {
    ObjectList list;
    ObjectLists.current = &list;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    const int loaded = LoadList(&palette, tiles, element);
    ObjectLists.current = nullptr;
    if (loaded != 1) {
        return std::nullopt;
    }
    return list;
}
