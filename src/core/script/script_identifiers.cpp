/*
 * Builds, stores and finds the entries that map script names to their targets. The builder
 * functions pair a kind with a matching target, the registration functions append entries to the
 * shared top-level list or to an object's own table, and lookup scans a table from the front.
 * Since the first match wins, the order of registration decides between entries of the same name.
 */
#include "script/script_identifiers.h"

#include <algorithm>

#include "script/script_tables.h"

ScriptControlHooks ScriptControls;

namespace {
// Registered entries live for the whole process; ResetProgramState() keeps them.
std::vector<ScriptProperty>& RegisteredList() {
    // Created on first use, so ScriptRegistration objects in other source files can add entries
    // during static initialisation, whatever order the files are initialised in.
    static std::vector<ScriptProperty> registered;
    return registered;
}

void AppendUnlessPresent(std::vector<ScriptProperty>& table, const ScriptProperty& entry) {
    // The whole entry is compared. One with a known name but another target is still appended,
    // though FindIn keeps returning the earlier one.
    if (std::find(table.begin(), table.end(), entry) == table.end()) {
        table.push_back(entry);
    }
}

// The result points into the table and stays valid only until the table grows.
const ScriptProperty* FindIn(const std::vector<ScriptProperty>& table, const std::string& name) {
    for (const ScriptProperty& entry : table) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}
}  // namespace

ScriptProperty IntProperty(std::string name, int32_t* variable) {
    return {std::move(name), PROP_INT, variable};
}
ScriptProperty StringProperty(std::string name, std::string* text) {
    return {std::move(name), PROP_STRING, text};
}
ScriptProperty RealProperty(std::string name, double* variable) {
    return {std::move(name), PROP_REAL, variable};
}
// The kind is the same as for a fixed address; the alternative held in the target tells
// TargetVariable which of the two it has.
ScriptProperty IntProperty(std::string name, IntResolver resolve) {
    return {std::move(name), PROP_INT, resolve};
}
ScriptProperty StringProperty(std::string name, TextResolver resolve) {
    return {std::move(name), PROP_STRING, resolve};
}
ScriptProperty RealProperty(std::string name, RealResolver resolve) {
    return {std::move(name), PROP_REAL, resolve};
}
ScriptProperty HandlerProperty(std::string name, ScriptHandler handler) {
    return {std::move(name), PROP_HANDLER, handler};
}
ScriptProperty ObjectProperty(std::string name, ScriptObject* object) {
    return {std::move(name), PROP_OBJECT, object};
}
ScriptProperty ArrayProperty(std::string name, ScriptArray* array) {
    return {std::move(name), PROP_ARRAY, array};
}
ScriptProperty ControlProperty(std::string name, int32_t kind, int32_t controlId) {
    return {std::move(name), kind, ScriptControl{controlId}};
}

void RegisterIdentifier(const ScriptProperty& entry) {
    AppendUnlessPresent(RegisteredList(), entry);
}

bool RegisterProperty(const std::string& objectName, const ScriptProperty& entry) {
    ScriptObject* object = FindScriptObject(objectName);
    if (!object) {
        return false;
    }
    AppendUnlessPresent(object->entries, entry);
    return true;
}

ScriptRegistration::ScriptRegistration(std::initializer_list<ScriptProperty> topLevel) {
    for (const ScriptProperty& entry : topLevel) {
        RegisterIdentifier(entry);
    }
}

ScriptRegistration::ScriptRegistration(const char* objectName,
                                       std::initializer_list<ScriptProperty> properties) {
    for (const ScriptProperty& entry : properties) {
        // The object must be known by now: RegisterProperty drops the entry for an unknown name,
        // and no message is shown.
        RegisterProperty(objectName, entry);
    }
}

const ScriptProperty* LookupIdentifier(const ScriptObject* object, const std::string& name) {
    if (object) {
        // There is no fallback to the top level, so a command name after an object is found only
        // if that object's table has it.
        return FindIn(object->entries, name);
    }
    if (const ScriptProperty* entry = FindIn(TopLevelTable(), name)) {
        return entry;
    }
    return FindIn(RegisteredList(), name);
}

ScriptObject* FindScriptObject(const std::string& name) {
    const ScriptProperty* entry = LookupIdentifier(nullptr, name);
    // A name whose first entry is of another kind gives null, even if an object of that name was
    // registered later.
    if (!entry || entry->kind != PROP_OBJECT) {
        return nullptr;
    }
    ScriptObject* const* object = std::get_if<ScriptObject*>(&entry->target);
    return object ? *object : nullptr;
}

const std::vector<ScriptProperty>& RegisteredIdentifiers() {
    return RegisteredList();
}
