/*
 * Sets up parameter models and object lists through the program's own functions and its global
 * tables, Models and Project. AddEnemiesList builds a list in memory, saves it and registers its
 * element in Project, while ReadListFile loads a list file back so that a test can compare what
 * was written.
 */
#include "support/object_lists.h"

#include <gtest/gtest.h>

#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "project/elements.h"
#include "support/make_element.h"

int AddCurrentModel(const std::string& name, const std::vector<ModelParam>& params) {
    ParamModel model;
    model.name = name;
    for (const ModelParam& param : params) {
        AddParam(model, param.name, param.type, param.size, param.defaultValue);
    }
    // Comes after the loop, so that the size takes in every parameter.
    ComputeRecordSize(model);
    Models.models.push_back(model);
    Models.current = int(Models.models.size()) - 1;
    return Models.current;
}

std::optional<ObjectList> ReadListFile(const Element& element) {
    ObjectList list;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    // The loader also takes a palette and tiles; both are dropped here.
    if (!LoadObjectList(CurrentElementFormat(), &palette, tiles, list, element).read) {
        return std::nullopt;
    }
    return list;
}

int AddEnemiesList(const std::string& tilesetFile, const std::vector<PlacedObject>& objects) {
    ObjectList list;
    list.Reset(OBJECT_HEADER_SIZE, 8);
    for (const PlacedObject& object : objects) {
        if (!AddListObject(list, object.x, object.y, object.type)) {
            ADD_FAILURE() << "the list does not take the object at " << object.x << ", "
                          << object.y;
            return -1;
        }
    }
    Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
    Element enemies = MakeElement(TYPE_LIST, "enemies", "enemies.lst.c");
    if (!SaveObjectList(FormatOf(GBA_MODE_8BIT, 16, 16), enemies, &tileset, list)) {
        ADD_FAILURE() << "the list enemies.lst.c was not saved";
        return -1;
    }
    // Appended only once the save has worked, so a failure leaves Project as it was. The new
    // element is the last one, hence count() - 1.
    AppendElement(enemies);
    return Project.count() - 1;
}
