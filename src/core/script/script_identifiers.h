// The names a script statement can use: commands, settings, controls of the element form, and
// objects whose properties the statement then names (maps[2].grid 8 8).
//
// How a subsystem adds its statements (from its own files; nothing here needs to change):
//
//   - A top-level command or object: RegisterIdentifier(entry). Lookup searches the fixed
//     top-level table first, then the registered entries in the order they were added.
//   - A property of an existing object (convert, editor, maps, system, modehexa, bits, specimen,
//     list, folders): RegisterProperty("convert", entry). It is appended to that object's table.
//   - Both spellings of a keyword are two entries with the same target (French, then English);
//     names are lower case ("shades", "nuances"). Registering an entry equal to one already there
//     (same name, kind and target) does nothing, so registering twice is harmless.
//   - Registration is meant to happen once per process and is not undone by
//     ResetProgramState(). The simplest way is a ScriptRegistration object at namespace scope in
//     the subsystem's own .cpp, which registers when the core library is loaded:
//
//       namespace {
//       void Shades(const char* arguments) {      // a handler: see ScriptHandler below
//           Settings.convert.shades = ParseValue(arguments) - 1;
//           BuildColourTables();
//       }
//       const ScriptRegistration kConvertStatements("convert", {
//           HandlerProperty("nuances", Shades),
//           HandlerProperty("shades", Shades),
//       });
//       const ScriptRegistration kTopLevel({
//           ObjectProperty("gba", &GbaScriptObject),  // a ScriptObject the subsystem owns
//       });
//       }  // namespace
//
//   - A handler receives the argument text of its statement (after the identifier path and its
//     blanks, comments and the line end removed) and reads the statement's index, 0-based, from
//     ScriptState.currentIndex (maps[2].grid gives 1, no index gives 0, maps[0] gives -1). It
//     reports its own errors with ShowScriptError (script_runner.h) and ends the script by
//     setting ScriptState.stopCode. A handler that reads the lines after its statement takes
//     them from ScriptState.currentFile (null when the script came from memory).
//   - State that does not live as long as the program (the map editor's planes) is never given
//     by address: IntProperty(name, resolver) and its kin find the variable each time a
//     statement runs, and a resolver that returns null makes the statement do nothing.
//   - Controls of the element form: ControlProperty(name, PROP_TEXT, id) and so on; the form
//     installs ScriptControls to say what a statement does to control id. Without them (no form
//     exists, as in the batch modes) such statements do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

enum : int32_t {
    PROP_TREE = 0,     // select a project tree item and show its element form
    PROP_TEXT = 1,     // set a text field to the quoted argument
    PROP_CHECK = 2,    // set a check box to ParseValue, then the form reacts as to a click
    PROP_RADIO = 3,    // as PROP_CHECK
    PROP_COMBO = 4,    // select the entry whose whole text equals the quoted argument
    PROP_HANDLER = 5,  // call the handler with the argument text
    PROP_INT = 6,      // store ParseValue
    PROP_STRING = 7,   // store the quoted argument, at most 511 characters
    PROP_REAL = 8,     // store ParseReal
    PROP_OBJECT = 9,   // look the next identifier up in the object's table
    PROP_ARRAY = 10,   // store into the element the statement's index chooses
};

// The longest text a PROP_STRING target or array slot keeps.
constexpr size_t kMaxScriptText = 511;

using ScriptHandler = void (*)(const char* arguments);

struct ScriptObject;

// An array target: count elements of one kind (PROP_INT, PROP_STRING or PROP_REAL) stored
// contiguously; the storage pointer must match the kind.
struct ScriptArray {
    int32_t count = 0;
    int32_t kind = PROP_INT;
    std::variant<std::monostate, int32_t*, std::string*, double*> storage;
    bool operator==(const ScriptArray&) const = default;
};

// A control of the element form or an item of the project tree, by the form's own identifier.
struct ScriptControl {
    int32_t id = 0;
    bool operator==(const ScriptControl&) const = default;
};

// A variable found when the statement runs, for state that does not live as long as the program
// (the map editor's planes): the function gets the statement's index (maps[2].alpha gives 1, as
// ScriptState.currentIndex) and returns the variable, or null when nothing holds it now; the
// statement then does nothing.
using IntResolver = int32_t* (*)(int32_t index);
using RealResolver = double* (*)(int32_t index);
using TextResolver = std::string* (*)(int32_t index);

using ScriptTarget =
    std::variant<std::monostate, ScriptControl, ScriptHandler, int32_t*, std::string*, double*,
                 ScriptObject*, ScriptArray*, IntResolver, RealResolver, TextResolver>;

struct ScriptProperty {
    std::string name;  // lower case, compared byte for byte
    int32_t kind = PROP_HANDLER;
    ScriptTarget target;
    bool operator==(const ScriptProperty&) const = default;
};

// An object's table of properties; name is how messages call it ("maps", "convert").
struct ScriptObject {
    std::string name;
    std::vector<ScriptProperty> entries;
};

ScriptProperty IntProperty(std::string name, int32_t* variable);
ScriptProperty StringProperty(std::string name, std::string* text);
ScriptProperty RealProperty(std::string name, double* variable);
// The same kinds, with the variable looked up by `resolve` each time a statement runs.
ScriptProperty IntProperty(std::string name, IntResolver resolve);
ScriptProperty StringProperty(std::string name, TextResolver resolve);
ScriptProperty RealProperty(std::string name, RealResolver resolve);
ScriptProperty HandlerProperty(std::string name, ScriptHandler handler);
ScriptProperty ObjectProperty(std::string name, ScriptObject* object);
ScriptProperty ArrayProperty(std::string name, ScriptArray* array);
// kind is one of PROP_TREE, PROP_TEXT, PROP_CHECK, PROP_RADIO, PROP_COMBO.
ScriptProperty ControlProperty(std::string name, int32_t kind, int32_t controlId);

// The registered top-level entries, in the order they were added.
const std::vector<ScriptProperty>& RegisteredIdentifiers();

// Appends a top-level entry unless an equal one is already registered.
void RegisterIdentifier(const ScriptProperty& entry);
// Appends a property to the top-level object of that name unless an equal one is already
// there. False when no such object exists.
bool RegisterProperty(const std::string& objectName, const ScriptProperty& entry);

// Registers entries when constructed; meant for namespace-scope objects (see above).
struct ScriptRegistration {
    explicit ScriptRegistration(std::initializer_list<ScriptProperty> topLevel);
    ScriptRegistration(const char* objectName, std::initializer_list<ScriptProperty> properties);
};

// With no object: the fixed top-level table, then the registered entries; otherwise the object's
// table. The first entry with that name wins; null when none has it.
const ScriptProperty* LookupIdentifier(const ScriptObject* object, const std::string& name);
// The top-level object of that name (the fixed ones and registered ones), or null.
ScriptObject* FindScriptObject(const std::string& name);

// What statements do to the element form's controls, installed by the form while it exists.
struct ScriptControlHooks {
    std::function<void(int32_t id)> selectTreeItem;
    std::function<void(int32_t id, const std::string& text)> setText;
    // Check boxes and radio buttons; the form then updates its state as after a click.
    std::function<void(int32_t id, int32_t state)> setCheck;
    // False when no entry's whole text equals the text (compared without regard to case).
    std::function<bool(int32_t id, const std::string& text)> selectCombo;
};

extern ScriptControlHooks ScriptControls;
