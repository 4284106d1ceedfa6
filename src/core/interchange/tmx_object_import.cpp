/*
 * Turns one object layer into an object list. A parameter model that knows the properties of the
 * layer's objects is chosen first, its record size is computed, the list is sized from that, and
 * then each object fills one record. The model check comes before filling because FillRecord uses
 * the parameter index of a property without testing it. An object that cannot be stored ends the
 * import with no list at all.
 */
#include "interchange/tmx_object_import.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/settings.h"
#include "base/text_encoding.h"
#include "formats/models.h"
#include "formats/output_format.h"
#include "interchange/tmx_xml_values.h"

namespace {
// The parameter a property names: its full name first, then its display name.
int ParamOfProperty(const ParamModel& model, const std::string& name) {
    // Two separate passes let a full name win even when an earlier parameter has the same text as
    // its display name.
    for (size_t k = 0; k < model.params.size(); ++k) {
        if (model.params[k].name == name) {
            return int(k);
        }
    }
    for (size_t k = 0; k < model.params.size(); ++k) {
        if (DisplayName(model.params[k].name) == name) {
            return int(k);
        }
    }
    return -1;
}

// The first property of the layer's objects that the model lacks, with its object; empty when
// the model has them all.
std::string MissingProperty(const TmxObjectLayer& layer, const ParamModel& model) {
    for (const TmxObject& object : layer.objects) {
        for (const TmxProperty& property : object.properties) {
            // The file's names are UTF-8 and are converted to Windows-1252 before the lookup,
            // while the message keeps the UTF-8 text. FillRecord must convert in the same way, or
            // a property found here could be missed there.
            if (ParamOfProperty(model, Utf8ToCp1252(property.name)) < 0) {
                return "\"" + property.name + "\" (object " + std::to_string(object.id) + ")";
            }
        }
    }
    return {};
}

// The model index, or -1 with `error` set.
int ChooseModel(const TmxObjectLayer& layer, const std::string& label, std::string& error) {
    // A model that the layer names and that exists is binding: if it lacks a property the import
    // fails and no other model is tried. A name that matches no model falls through to the current
    // model and then to the search.
    if (const TmxProperty* named = FindProperty(layer.properties, "model")) {
        const int model = FindModel(Utf8ToCp1252(named->value));
        if (model >= 0) {
            const std::string missing = MissingProperty(layer, Models.models[size_t(model)]);
            if (missing.empty()) {
                return model;
            }
            error = label + " follows the model \"" + named->value + "\", which has no parameter " +
                    missing;
            return -1;
        }
    }
    // At least one model must be loaded. The clamp turns a current index of -1 into 0, the first
    // model.
    const int current = std::clamp(Models.current, 0, int(Models.models.size()) - 1);
    const std::string missing = MissingProperty(layer, Models.models[size_t(current)]);
    if (missing.empty()) {
        return current;
    }
    // Models are tried in their stored order and the first fit wins. Objects without properties
    // never get this far, since the current model already fits them.
    for (size_t m = 0; m < Models.models.size(); ++m) {
        if (MissingProperty(layer, Models.models[m]).empty()) {
            return int(m);
        }
    }
    error = label + " fits no parameter model: no model has the property " + missing +
            " (the current model is \"" + Models.models[size_t(current)].name + "\")";
    return -1;
}

// Gives 1 for a bool "true" and 0 for "false". Other text of a bool property is still tried as a
// number.
std::optional<int32_t> IntegerValue(const TmxProperty& property) {
    if (property.type == "bool") {
        if (property.value == "true") {
            return 1;
        }
        if (property.value == "false") {
            return 0;
        }
    }
    if (std::optional<int64_t> whole = ParseWholeInteger(property.value)) {
        return int32_t(*whole);
    }
    return std::nullopt;
}

// Rounds to the nearest whole pixel, halves away from zero: 7.5 gives 8 and -7.5 gives -8. The
// range is tested before the cast, because converting a double outside int32_t is undefined
// behaviour.
std::optional<int32_t> Coordinate(double value) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return int32_t(rounded);
}

// Writes one object into record, which must have room for list.recordSize bytes. The model must
// have each property of the object, as ChooseModel has checked. On failure the record may be
// partly filled, so the caller must not count it.
bool FillRecord(uint8_t* record, ObjectList& list, const ParamModel& model, const TmxObject& object,
                const std::string& label, std::string& error) {
    const std::string objectLabel = "the object " + std::to_string(object.id) + " of " + label;
    std::optional<int32_t> type = 0;
    // An empty type stays 0, while a text that is no whole number leaves type without a value and
    // is reported below.
    if (!object.type.empty()) {
        std::optional<int64_t> whole = ParseWholeInteger(object.type);
        type = whole ? std::optional<int32_t>(int32_t(*whole)) : std::nullopt;
    }
    std::optional<int32_t> x = Coordinate(object.x);
    // A tile object's y is its bottom edge, so its height is taken off: y 64 with height 16 gives
    // 48. Other objects already give their top.
    std::optional<int32_t> y = Coordinate(object.gid != 0 ? object.y - object.height : object.y);
    if (!type) {
        error = objectLabel + " has the type \"" + object.type +
                "\"; an object's type is the number of the block it shows";
        return false;
    }
    if (!x || !y) {
        error = objectLabel + " lies outside the positions a list holds";
        return false;
    }
    // The whole record is set up before the properties are stored; in the other order this call
    // would overwrite them.
    FillNewRecord(record, list.recordSize, model, *x, *y, *type);
    for (const TmxProperty& property : object.properties) {
        const int k = ParamOfProperty(model, Utf8ToCp1252(property.name));
        const ModelParam& param = model.params[size_t(k)];
        const int32_t offset = ParamRecordOffset(model, k);
        // The sum is made in 64 bits so that a large offset cannot wrap around and pass the test.
        if (int64_t(offset) + std::max(param.size, 0) > list.recordSize) {
            continue;  // a model whose sizes do not add up to its record: nothing to store
        }
        if (param.type == PARAM_INTEGER && param.size >= 4) {
            std::optional<int32_t> value = IntegerValue(property);
            if (!value) {
                error = "the property \"" + property.name + "\" of " + objectLabel +
                        " is no whole number, and its parameter is an Integer";
                return false;
            }
            SetRecordInt(record, offset, *value);
        } else if (param.type == PARAM_RAW) {
            // param.size goes along as the room the parameter has in the record. Parameters that
            // are neither PARAM_RAW nor integers of at least 4 bytes are not written, so they keep
            // what FillNewRecord gave them.
            SetRecordText(record, offset, param.size, Utf8ToCp1252(property.value));
        }
    }
    return true;
}
}  // namespace

std::optional<ObjectList> ObjectListOfLayer(const TmxObjectLayer& layer, std::string& error) {
    const std::string label = "the object layer \"" + layer.name + "\"";
    // A negative setting counts as 0; converted to size_t directly it would become a huge limit.
    if (layer.objects.size() > size_t(std::max(Settings.system.maxObjects, 0))) {
        error = label + " holds " + std::to_string(layer.objects.size()) +
                " objects, more than a list holds (system.maxObjects, " +
                std::to_string(Settings.system.maxObjects) + ")";
        return std::nullopt;
    }
    const int modelIndex = ChooseModel(layer, label, error);
    if (modelIndex < 0) {
        return std::nullopt;
    }
    ParamModel& model = Models.models[size_t(modelIndex)];
    // Must come before Reset, which sizes the records from recordSize. It works on the shared
    // model in Models, hence the reference that is not const.
    ComputeRecordSize(model);
    ObjectList list;
    list.Reset(model.recordSize, int32_t(layer.objects.size()));
    list.modelName = model.name;
    list.typeName = Formats.templates.typesd;
    for (const TmxObject& object : layer.objects) {
        // list.count is the index of the next free record and goes up only after that record was
        // filled.
        if (!FillRecord(list.Record(list.count), list, model, object, label, error)) {
            return std::nullopt;
        }
        ++list.count;
    }
    return list;
}
