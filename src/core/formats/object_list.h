// Object lists: objects placed on a map (position, type and the parameters of a parameter model)
// and their C files. A record is recordSize bytes: x, y, type (signed 32-bit, little-endian),
// then each parameter of the model at 12 + the sizes of the parameters before it (an Integer in
// its first 4 bytes, a Raw text ending with a zero byte).
//
// List records are written and read through an expanded record template: the list `element`
// text of the current format in which "#name#" fields stand for the values ("#type#", "#x#",
// "#y#" and the parameters by their full names) and "#+param:"P":"S"#" has become, for every
// parameter, P, its decoration prefix, "#name#", its decoration suffix and S.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/models.h"
#include "formats/pending_element_text.h"
#include "formats/platform.h"
#include "formats/template_writer.h"

struct Element;

struct ObjectList {
    int32_t recordSize = OBJECT_HEADER_SIZE;
    std::vector<uint8_t> records;  // room for capacity() records; the first `count` are objects
    int32_t count = 0;
    // The parameter model the records follow (empty: the current model's name is written).
    std::string modelName;
    std::string typeName;      // C type of the records (empty: the format's typesd is written)
    bool formatError = false;  // a record of the last read did not match the template

    int32_t capacity() const {
        return recordSize > 0 ? static_cast<int32_t>(records.size() / size_t(recordSize)) : 0;
    }
    uint8_t* Record(int index) { return records.data() + size_t(index) * size_t(recordSize); }
    const uint8_t* Record(int index) const {
        return records.data() + size_t(index) * size_t(recordSize);
    }
    // Empties the list and makes room for `capacity` zeroed records of recordSize bytes.
    void Reset(int32_t newRecordSize, int32_t newCapacity);
};

// Record fields.
int32_t RecordInt(const uint8_t* record, int32_t offset);
void SetRecordInt(uint8_t* record, int32_t offset, int32_t value);
// Offset of parameter k of `model` inside the record (12 + the sizes before it).
int32_t ParamRecordOffset(const ParamModel& model, int k);
// A Raw parameter's text (up to its zero byte, within its size).
std::string RecordText(const uint8_t* record, int32_t offset, int32_t size);
// Stores text cut to size - 1 bytes and its zero byte.
void SetRecordText(uint8_t* record, int32_t offset, int32_t size, std::string_view text);
// Gives a cleared record x, y, type and the model's defaults (Integer: ParseValue of the default).
void FillNewRecord(uint8_t* record, int32_t recordSize, const ParamModel& model, int32_t x,
                   int32_t y, int32_t type);

// The expanded record template of the current format's list `element` text for `model`.
std::string ExpandListTemplate(const ParamModel& model);
std::string ExpandListTemplate();  // with the current model

// Writes one record: characters as they stand; "#type#", "#x#", "#y#" and Integer parameters in
// decimal, Raw parameters as their text, other fields nothing; a "#" without its closing "#" ends
// the record.
void WriteListRecord(CTextWriter& out, std::string_view expandedTemplate, const uint8_t* record,
                     int32_t recordSize, const ParamModel& model);

enum class ListReadMode {
    Strict,    // a difference gives a message and buffer.size() + 1
    Lenient,   // no message: the position where the record stopped matching
    Recovery,  // as Lenient, and a field also ends where the end mark begins
};

// Matches one record of the expanded template against the buffer from the position on (the way
// MatchTemplate does, with "#" around field names); sets list.formatError on a difference.
// Returns the position after the record, buffer.size() + 1 (strict failure) or, in the other
// modes, the position where matching stopped. `record` holds list.recordSize bytes.
size_t ReadListRecord(size_t position, std::string_view buffer, std::string_view expandedTemplate,
                      uint8_t* record, const ParamModel& model, ListReadMode mode,
                      std::string_view endMark, ObjectList& list);

// The order in which the list saver writes objects: ascending x, then y; among equal positions
// the one stored last first.
std::vector<int> ListWriteOrder(const uint8_t* records, int32_t recordSize, int32_t count);

// The GBA list handlers (through the platform's slots). The loader fills `list` (record size,
// records, count, model and type names); the tile size, C name, user texts and links of the
// file come back in the reading. The writer writes the records the list's storage holds, with
// the format's tile size, C name and user texts.
ElementReading GbaLoadList(const ElementFormat& format, PaletteEntries* palette,
                           std::vector<uint32_t>& tilesetPixels, ObjectList& list,
                           const Element& element);
bool GbaSaveList(const ElementFormat& format, const Element& element, const Element* linkedElement,
                 const ObjectList& list);
// The current platform's list handlers.
ElementReading LoadObjectList(const ElementFormat& format, PaletteEntries* palette,
                              std::vector<uint32_t>& tilesetPixels, ObjectList& list,
                              const Element& element);
bool SaveObjectList(const ElementFormat& format, const Element& element,
                    const Element* linkedElement, const ObjectList& list);

// GbaSaveList's text without writing it; nothing when the records do not make a list. Lists
// are small (system.maxObjects records), so the text is complete.
std::optional<PendingElementText> PrepareObjectListText(const ElementFormat& format,
                                                        const Element& element,
                                                        const Element* linkedElement,
                                                        const ObjectList& list);

// Adds an object with the model's defaults; at system.maxObjects objects: "Too many elements,
// please redefine the maximum number of elements for lists in the general options." (titled
// "Error", exclamation icon) and nothing is added. Returns whether it was added.
bool AddListObject(ObjectList& list, int32_t x, int32_t y, int32_t type);

// The object parameters dialog's rules.
struct ObjectParamRow {
    std::string label;  // " %s" with the parameter's display name
    std::string value;  // Integer in decimal, Raw as its text
};
// The rows for object `objectIndex` with the current model; with no parameter: "You must first
// define the properties for the object before you can edit them!" (titled "Error") and nothing.
std::optional<std::vector<ObjectParamRow>> ObjectParamRows(const ObjectList& list, int objectIndex);
// The same after `model`, the model the list's records follow.
std::optional<std::vector<ObjectParamRow>> ObjectParamRows(const ObjectList& list,
                                                           const ParamModel& model,
                                                           int objectIndex);
// "OK": stores each field into every object of `objects` (Integer with ParseValue, Raw cut to its
// size minus one).
void StoreObjectParams(ObjectList& list, std::span<const int> objects,
                       std::span<const std::string> fields);
void StoreObjectParams(ObjectList& list, const ParamModel& model, std::span<const int> objects,
                       std::span<const std::string> fields);
