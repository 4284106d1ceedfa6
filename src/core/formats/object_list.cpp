/*
 * Keeps a list's objects as fixed-size byte records in one block and turns them into text and back
 * through a template. ExpandListTemplate first replaces the template's parameter lists with one
 * field per model parameter; the expanded text then drives both WriteListRecord and
 * ReadListRecord, which need the same model to find the fields. Parameters are located by adding
 * up the sizes before them and are skipped when they would end beyond the record size. The editing
 * functions work on the same records, and their short forms take the current model, so a change of
 * model changes how existing bytes are read.
 */
#include "formats/object_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "base/host.h"
#include "base/settings.h"
#include "base/text_values.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
constexpr size_t npos = std::string_view::npos;
// A longer field name is cut to this length before the lookup; the reader still moves past the
// whole name in the template.
constexpr size_t FIELD_NAME_MAX = 999;
constexpr int32_t OFFSET_X = 0, OFFSET_Y = 4, OFFSET_TYPE = 8;

// Compares the whole stored name, decoration included, and returns the first match or -1.
int FindParam(const ParamModel& model, std::string_view name) {
    for (size_t k = 0; k < model.params.size(); ++k) {
        if (model.params[k].name == name) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The sum is made in 64 bits because ParamRecordOffset can return INT32_MAX, where adding a size
// of 4 in 32 bits would overflow.
bool FitsInRecord(int32_t offset, int32_t size, int32_t recordSize) {
    return offset >= 0 && size >= 0 && int64_t{offset} + size <= recordSize;
}

// An Integer field of the object parameters dialog: ParseValue, and a leading minus sign
// negates what follows, so that the negative values the dialog shows (a list file may hold them)
// are stored back as they were instead of becoming 0.
int32_t ParamFieldValue(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        // Negating as unsigned avoids signed overflow for the lowest value. With "-5" the parsed 5
        // becomes 0xFFFFFFFB, which is -5 once signed again.
        return static_cast<int32_t>(0u - static_cast<uint32_t>(ParseValue(text.c_str() + 1)));
    }
    return ParseValue(text.c_str());
}

// Values outside the 32-bit range stick to its nearest end instead of wrapping: a parsed
// 3000000000 is stored as 2147483647.
int32_t DecimalField(std::string_view text) {
    int64_t v = LeadingDecimal(text);
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Stores the text read for field `name` into the record.
void StoreField(uint8_t* record, int32_t recordSize, const ParamModel& model, std::string_view name,
                std::string_view value) {
    // The three header names are tested first, so a parameter called "x", "y" or "type" is never
    // reached by its name. A name that matches nothing is dropped without an error.
    if (name == "type") {
        SetRecordInt(record, OFFSET_TYPE, DecimalField(value));
    } else if (name == "x") {
        SetRecordInt(record, OFFSET_X, DecimalField(value));
    } else if (name == "y") {
        SetRecordInt(record, OFFSET_Y, DecimalField(value));
    } else if (int k = FindParam(model, name); k >= 0) {
        const ModelParam& param = model.params[k];
        int32_t offset = ParamRecordOffset(model, k);
        if (!FitsInRecord(offset, param.size, recordSize)) {
            return;
        }
        if (param.type == PARAM_INTEGER && param.size >= 4) {
            SetRecordInt(record, offset, DecimalField(value));
        } else if (param.type == PARAM_RAW) {
            SetRecordText(record, offset, param.size, value);
        }
    }
}

// Reads a quoted text (double or single quotes) at k; returns its text and moves k past it.
std::string_view QuotedAt(std::string_view text, size_t& k) {
    // The search stops at '#', the end of the field, so a missing text gives an empty result and
    // leaves k on that '#'. A second call then also returns empty instead of taking a quote from
    // later in the template.
    while (k < text.size() && text[k] != '"' && text[k] != '\'' && text[k] != '#') {
        ++k;
    }
    if (k >= text.size() || text[k] == '#') {
        return {};
    }
    char quote = text[k++];
    // Only the same kind of quote closes the text, so the other kind and '#' may stand inside it.
    // Without a closing quote the text runs to the end.
    size_t close = text.find(quote, k);
    if (close == npos) {
        close = text.size();
    }
    std::string_view quoted = text.substr(k, close - k);
    k = close < text.size() ? close + 1 : close;
    return quoted;
}
}  // namespace

// Drops all objects and zeroes the storage. The record size never goes below the header's 12
// bytes, since x, y and type are accessed without a bounds check.
void ObjectList::Reset(int32_t newRecordSize, int32_t newCapacity) {
    recordSize = std::max(newRecordSize, OBJECT_HEADER_SIZE);
    records.assign(size_t(std::max(newCapacity, 0)) * size_t(recordSize), 0);
    count = 0;
}

// Puts the number together from single bytes, lowest first, so neither the host's byte order nor
// the offset's alignment matters; a Raw parameter of odd size can put the next number at an odd
// offset. Bytes 2C 01 00 00 give 300. The caller makes sure that four bytes are there.
int32_t RecordInt(const uint8_t* record, int32_t offset) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
        v |= uint32_t(record[offset + k]) << (8 * k);
    }
    return static_cast<int32_t>(v);
}

void SetRecordInt(uint8_t* record, int32_t offset, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) {
        record[offset + k] = static_cast<uint8_t>(v >> (8 * k));
    }
}

// With parameter sizes 4 and 16, parameter 2 starts at 12 + 4 + 16 = 32. The sum is capped at
// INT32_MAX rather than wrapped, so that oversized models do not give a small, plausible offset.
int32_t ParamRecordOffset(const ParamModel& model, int k) {
    int64_t offset = OBJECT_HEADER_SIZE;
    for (int i = 0; i < k && i < static_cast<int>(model.params.size()); ++i) {
        offset += model.params[i].size;
    }
    return static_cast<int32_t>(std::min<int64_t>(offset, INT32_MAX));
}

// Ends at the first zero byte or after `size` bytes, so a text that fills its field without a zero
// byte is still read within bounds. A negative size must be ruled out before the call.
std::string RecordText(const uint8_t* record, int32_t offset, int32_t size) {
    const char* text = reinterpret_cast<const char*>(record + offset);
    size_t length = 0;
    while (length < size_t(size) && text[length] != '\0') {
        ++length;
    }
    return std::string(text, length);
}

void SetRecordText(uint8_t* record, int32_t offset, int32_t size, std::string_view text) {
    if (size <= 0) {
        return;
    }
    // One byte is kept for the closing zero: a field of 8 bytes takes "longname" as "longnam", and
    // a field of 1 byte holds only the empty text.
    size_t length = std::min(text.size(), size_t(size) - 1);
    // Clearing the whole field first supplies the closing zero and removes the tail of a longer
    // earlier text. `text` must therefore not point into this same field.
    std::memset(record + offset, 0, size_t(size));
    std::memcpy(record + offset, text.data(), length);
}

void FillNewRecord(uint8_t* record, int32_t recordSize, const ParamModel& model, int32_t x,
                   int32_t y, int32_t type) {
    // Parameters skipped below (another type code, an Integer under 4 bytes, one that does not
    // fit) keep these zeros.
    std::memset(record, 0, size_t(recordSize));
    SetRecordInt(record, OFFSET_X, x);
    SetRecordInt(record, OFFSET_Y, y);
    SetRecordInt(record, OFFSET_TYPE, type);
    for (size_t k = 0; k < model.params.size(); ++k) {
        const ModelParam& param = model.params[k];
        int32_t offset = ParamRecordOffset(model, static_cast<int>(k));
        if (!FitsInRecord(offset, param.size, recordSize)) {
            continue;
        }
        if (param.type == PARAM_INTEGER && param.size >= 4) {
            SetRecordInt(record, offset, ParseValue(param.defaultValue.c_str()));
        } else if (param.type == PARAM_RAW) {
            SetRecordText(record, offset, param.size, param.defaultValue);
        }
    }
}

// ---- Record templates ----

std::string ExpandListTemplate(const ParamModel& model) {
    // Each "#+param:" field holds two quoted texts, put before and after every parameter. With ",
    // " and "" as these texts, a parameter "(u8)<hp>" expands to ", (u8)#(u8)<hp>#", which is
    // later written as ", (u8)5" for the value 5. A model without parameters leaves nothing in the
    // field's place.
    constexpr std::string_view field = "#+param:";
    const std::string& text = Formats.templates.sets[KIND_LIST].element;
    std::string expanded;
    size_t k = 0;
    while (k < text.size()) {
        size_t at = text.find(field, k);
        if (at == npos) {
            expanded.append(text, k, npos);
            break;
        }
        expanded.append(text, k, at - k);
        size_t p = at + field.size();
        std::string_view before = QuotedAt(text, p);
        std::string_view after = QuotedAt(text, p);
        // Searched only after both quoted texts, so a '#' inside them does not end the field. If
        // no '#' closes it, the rest of the template is dropped.
        size_t close = text.find('#', p);
        k = close == npos ? text.size() : close + 1;
        for (const ModelParam& param : model.params) {
            std::string prefix, suffix;
            NameDecoration(param.name, prefix, suffix);
            expanded.append(before);
            expanded += prefix;
            expanded += '#';
            // The full name goes between the signs, not the display name, because FindParam
            // compares full names when the record is written or read.
            expanded += param.name;
            expanded += '#';
            expanded += suffix;
            expanded.append(after);
        }
    }
    return expanded;
}

std::string ExpandListTemplate() {
    return ExpandListTemplate(CurrentModel());
}

// Copies the text between fields and replaces each "#name#" with its value. A field with an
// unknown name, or whose parameter does not fit the record, writes nothing, while the text around
// it stays. An opening '#' without a partner ends the output there.
void WriteListRecord(CTextWriter& out, std::string_view expandedTemplate, const uint8_t* record,
                     int32_t recordSize, const ParamModel& model) {
    size_t k = 0;
    const std::string_view text = expandedTemplate;
    while (k < text.size()) {
        size_t open = text.find('#', k);
        if (open == npos) {
            out.Put(text.substr(k));
            return;
        }
        out.Put(text.substr(k, open - k));
        size_t close = text.find('#', open + 1);
        if (close == npos) {
            return;
        }
        std::string_view name = text.substr(open + 1, close - open - 1);
        k = close + 1;
        // The longest number, -2147483648, takes 11 characters and the closing zero.
        char number[16];
        if (name == "type" || name == "x" || name == "y") {
            int32_t offset = name == "type" ? OFFSET_TYPE : name == "x" ? OFFSET_X : OFFSET_Y;
            int length = std::snprintf(number, sizeof number, "%d", RecordInt(record, offset));
            out.Put(std::string_view(number, size_t(length)));
            continue;
        }
        int p = FindParam(model, name);
        if (p < 0) {
            continue;
        }
        const ModelParam& param = model.params[p];
        int32_t offset = ParamRecordOffset(model, p);
        if (!FitsInRecord(offset, param.size, recordSize)) {
            continue;
        }
        if (param.type == PARAM_INTEGER && param.size >= 4) {
            int length = std::snprintf(number, sizeof number, "%d", RecordInt(record, offset));
            out.Put(std::string_view(number, size_t(length)));
        } else if (param.type == PARAM_RAW) {
            out.Put(RecordText(record, offset, param.size));
        }
    }
}

// Walks template and buffer together, literal text and fields in turn, and returns the position
// where reading stopped. With the template "{#x#, #y#}" the buffer "{12, 34}" stores x = 12 and y
// = 34. Fields stored before a mismatch stay in the record, so after an error it may be partly
// filled. `record` must have room for list.recordSize bytes.
size_t ReadListRecord(size_t position, std::string_view buffer, std::string_view expandedTemplate,
                      uint8_t* record, const ParamModel& model, ListReadMode mode,
                      std::string_view endMark, ObjectList& list) {
    // One past the buffer's end can be no real position, so a caller can tell failure from a
    // record that ends exactly at the end.
    const size_t failed = buffer.size() + 1;
    const std::string_view text = expandedTemplate;
    const bool strict = mode == ListReadMode::Strict;
    const bool recovery = mode == ListReadMode::Recovery && !endMark.empty();
    if (position > buffer.size()) {
        return failed;
    }
    auto pieceEnd = [&text](size_t k) {
        size_t end = text.find('#', k);
        return end == npos ? text.size() : end;
    };
    size_t t = 0;
    // Only the first literal is searched for, which skips whatever stands before the record; later
    // ones must match where the previous value ended.
    size_t found = FindLiteral(buffer, position, text.substr(0, pieceEnd(0)));
    // If it is not found, the match in the loop is tried at the buffer's end, so that a mismatch
    // is handled in one place.
    size_t pos = found == npos ? buffer.size() : found;
    for (;;) {
        size_t literalEnd = pieceEnd(t);
        size_t used = MatchLiteralAt(buffer, pos, text.substr(t, literalEnd - t));
        if (used == npos) {
            // The flag is set in every mode, but only strict reading shows a message and fails;
            // otherwise the position reached so far is returned.
            list.formatError = true;
            if (strict) {
                DebugBox("The file format doesn't match with the expected one. (#)");
                return failed;
            }
            return pos;
        }
        pos += used;
        t = literalEnd;
        if (t >= text.size()) {
            return pos;
        }
        ++t;
        size_t nameEnd = pieceEnd(t);
        std::string_view name = text.substr(t, std::min(nameEnd - t, FIELD_NAME_MAX));
        t = nameEnd < text.size() ? nameEnd + 1 : text.size();

        // A value has no length of its own: it runs up to the next literal of the template, so a
        // value containing that literal is cut there.
        size_t nextEnd = pieceEnd(t);
        found = FindLiteral(buffer, pos, text.substr(t, nextEnd - t));
        if (recovery) {
            // A record with fewer fields than the template has the end mark before the next
            // literal. Taking the nearer of the two keeps the last value from swallowing the mark
            // and the text behind it.
            size_t mark = FindLiteral(buffer, pos, endMark);
            if (mark != npos && (found == npos || mark < found)) {
                found = mark;
            }
        }
        if (found == npos) {
            list.formatError = true;
            if (strict) {
                DebugBox("File format fatal error (#)");
                return failed;
            }
            return pos;
        }
        StoreField(record, list.recordSize, model, name, buffer.substr(pos, found - pos));
        pos = found;
        // The mark itself is not consumed: the returned position points at it, and the missing
        // fields keep what the record held before, without setting the error flag.
        if (recovery && MatchLiteralAt(buffer, pos, endMark) != npos) {
            return pos;
        }
    }
}

// Returns indices sorted by x, then y, and leaves the records where they are. Objects 0 at (8, 0),
// 1 at (0, 16) and 2 at (8, 0) come out as 1, 2, 0.
std::vector<int> ListWriteOrder(const uint8_t* records, int32_t recordSize, int32_t count) {
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    auto at = [records, recordSize](int i, int32_t offset) {
        return RecordInt(records + size_t(i) * size_t(recordSize), offset);
    };
    std::sort(order.begin(), order.end(), [&at](int a, int b) {
        if (at(a, OFFSET_X) != at(b, OFFSET_X)) {
            return at(a, OFFSET_X) < at(b, OFFSET_X);
        }
        if (at(a, OFFSET_Y) != at(b, OFFSET_Y)) {
            return at(a, OFFSET_Y) < at(b, OFFSET_Y);
        }
        // At equal positions the later object comes first. As no two indices are equal, the order
        // is complete and does not depend on how std::sort treats ties.
        return a > b;
    });
    return order;
}

// ---- Editing ----

bool AddListObject(ObjectList& list, int32_t x, int32_t y, int32_t type) {
    // The limit from the settings is tested before anything changes, so a refused object leaves
    // the list as it was.
    if (list.count >= Settings.system.maxObjects) {
        ShowMessageBox("Error",
                       "Too many elements, please redefine the maximum number of elements for "
                       "lists in the general options.",
                       MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    if (list.count >= list.capacity()) {
        // Growing may move the storage, so record pointers obtained before this call must not be
        // used afterwards.
        list.records.resize(size_t(list.count + 1) * size_t(list.recordSize), 0);
    }
    // The record at index `count` is the first free one; it is filled before the count takes it
    // in.
    FillNewRecord(list.Record(list.count), list.recordSize, CurrentModel(), x, y, type);
    ++list.count;
    return true;
}

std::optional<std::vector<ObjectParamRow>> ObjectParamRows(const ObjectList& list,
                                                           int objectIndex) {
    return ObjectParamRows(list, CurrentModel(), objectIndex);
}

// Gives one row per parameter in model order, the order in which StoreObjectParams expects its
// fields. A parameter that cannot be read, or an object index outside the list, gives a row with
// an empty value, so the positions still agree.
std::optional<std::vector<ObjectParamRow>> ObjectParamRows(const ObjectList& list,
                                                           const ParamModel& model,
                                                           int objectIndex) {
    if (model.params.empty()) {
        ShowMessageBox("Error",
                       "You must first define the properties for the object before you can edit "
                       "them!");
        return std::nullopt;
    }
    std::vector<ObjectParamRow> rows;
    for (size_t k = 0; k < model.params.size(); ++k) {
        const ModelParam& param = model.params[k];
        ObjectParamRow row;
        row.label = " ";
        row.label += DisplayName(param.name);
        int32_t offset = ParamRecordOffset(model, static_cast<int>(k));
        bool inside = objectIndex >= 0 && objectIndex < list.count &&
                      FitsInRecord(offset, param.size, list.recordSize);
        if (inside && param.type == PARAM_INTEGER && param.size >= 4) {
            row.value = std::to_string(RecordInt(list.Record(objectIndex), offset));
        } else if (inside && param.type == PARAM_RAW) {
            row.value = RecordText(list.Record(objectIndex), offset, param.size);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void StoreObjectParams(ObjectList& list, std::span<const int> objects,
                       std::span<const std::string> fields) {
    StoreObjectParams(list, CurrentModel(), objects, fields);
}

// Writes the same field texts into each listed object; x, y and type stay untouched. Indices
// outside the list are skipped, and with fewer fields than parameters the remaining parameters
// keep their values.
void StoreObjectParams(ObjectList& list, const ParamModel& model, std::span<const int> objects,
                       std::span<const std::string> fields) {
    for (int object : objects) {
        if (object < 0 || object >= list.count) {
            continue;
        }
        for (size_t k = 0; k < model.params.size() && k < fields.size(); ++k) {
            const ModelParam& param = model.params[k];
            int32_t offset = ParamRecordOffset(model, static_cast<int>(k));
            if (!FitsInRecord(offset, param.size, list.recordSize)) {
                continue;
            }
            if (param.type == PARAM_INTEGER && param.size >= 4) {
                SetRecordInt(list.Record(object), offset, ParamFieldValue(fields[k]));
            } else if (param.type == PARAM_RAW) {
                SetRecordText(list.Record(object), offset, param.size, fields[k]);
            }
        }
    }
}
