// Object list files: a declaration naming the list's tileset and parameter model, then one record
// per object through the expanded record template. A file whose records no longer match the
// model (a parameter added or removed since it was written) is read again by a recovery pass.
#include <algorithm>
#include <vector>

#include "base/element.h"
#include "base/host.h"
#include "base/settings.h"
#include "formats/element_files.h"
#include "formats/element_files_internal.h"
#include "formats/object_list.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
// Reads and writes the C text of an object list. Loading matches the declaration, selects the
// parameter model it names, loads the linked tileset and then fills the caller's list record by
// record, with a looser second pass when the strict one fails. Saving and preparing share one
// path: a check of the record storage, then ListFileText, which builds the whole text in memory.
// Both directions work from the global current format, and the loader leaves the file's model
// selected as the current one.
const char kListMissing[] = "The specified map file doesn't exist";
const char kRecoveryQuestion[] =
    "The list format is incorrect, a more powerful algorithm will be tried to recuperate your "
    "file even if some data is missing or the model has changed. This operation can fail, so "
    "you have to verify if your list is correct before saving it.";

// Where a record ends when the file no longer follows the template: the list's line text, or
// the template's text after its last field.
std::string RecoveryEndMark(const TemplateSet& set, const std::string& expanded) {
    // For a template ending in "#y#}," the mark is "},", the text after the last "#". A template
    // without any "#" is its own mark.
    if (!set.line.empty()) {
        return set.line;
    }
    size_t last = expanded.rfind('#');
    return last == std::string::npos ? expanded : expanded.substr(last + 1);
}

// A name that FindModel does not know falls back to the current model, so the caller gets a usable
// model in either case.
const ParamModel& ModelNamed(const std::string& name) {
    int index = FindModel(name);
    return index >= 0 ? Models.models[index] : CurrentModel();
}
}  // namespace

// A failure returns a default reading. The list is untouched until Reset below, so a refusal
// before that point keeps the caller's old objects, though the current model, the palette and the
// tileset pixels may already have changed.
ElementReading GbaLoadList(const ElementFormat& format, PaletteEntries* palette,
                           std::vector<uint32_t>& tilesetPixels, ObjectList& list,
                           const Element& element) {
    const std::string file = element.file;
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kListMissing);
    if (!bytes) {
        return {};
    }
    const std::string_view buffer = *bytes;
    const TemplateSet set = CurrentSet(KIND_LIST);  // the tileset may select another format
    ElementReading reading;
    reading.format = format;
    // The current model and record type are the starting values for what the declaration may name.
    std::string modelName = CurrentModel().name;
    std::string type = Formats.templates.typesd;
    size_t declarationEnd = 0;
    int64_t count = 0;
    {
        // The declaration's placeholders; the tileset's loader below starts a table of its own.
        PlaceholderScope scope(format);
        scope.variables.gfxMask = -1;
        PointPlaceholderText("model", &modelName);
        PointPlaceholderText("name", &reading.format.cName);
        PointPlaceholderText("link", &reading.link);
        PointPlaceholderText("type", &type);
        // A position past buffer.size() means the declaration did not match; a position equal to
        // the size is still a match, one that used the whole file.
        declarationEnd = MatchTemplate(0, buffer, set.declaration);
        if (declarationEnd > buffer.size()) {
            return {};
        }
        // The values are copied out here because the scope and its variables end with this block.
        count = PlaceholderInteger("size");
        reading.format.tileWidth = scope.variables.tileX;
        reading.format.tileHeight = scope.variables.tileY;
        reading.format.displayMask = scope.variables.gfxMask;
        reading.format.tileBase = scope.variables.tileBase;
        reading.format.userTexts = CData.userTexts;
        reading.width = scope.variables.sizeX;
        reading.height = scope.variables.sizeY;
    }
    const int32_t tileX = reading.format.tileWidth, tileY = reading.format.tileHeight;
    // Checked first because the tile sizes serve as divisors below and the count as a loop bound.
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || count < 0) {
        RefuseElementFile(file, kListMissing);
        return {};
    }
    // The model becomes the current one here, and nothing further down sets the previous one back
    // when a later step fails.
    if (!SelectModelQuiet(modelName)) {
        ShowMessageBox("Error", "Unable to use the specified parameter model: " + modelName);
        return {};
    }
    const ParamModel& model = CurrentModel();
    // Must come before LoadTileset: the expansion reads the current format's element text, and the
    // tileset may select another format.
    const std::string expanded = ExpandListTemplate(model);
    // Reset below makes room for exactly maxObjects records, so this limit keeps each Record(i)
    // inside the storage and lets the 64-bit count fit the list's 32-bit one.
    if (count > Settings.system.maxObjects) {
        RefuseElementFile(file,
                          "Unable to load this list because it contains more elements than the "
                          "maximum allowed. Modify the maximum number of elements per list in the "
                          "options.");
        return {};
    }
    const ElementReading tileset = LoadTileset(format, palette, tilesetPixels, reading.link, false);
    if (!tileset.read || tileset.tiles <= 0) {
        return {};
    }
    // The extent a list file declares is in pixels.
    reading.width /= tileX;
    reading.height /= tileY;
    // Converts a count of 8x8 tiles into tiles of the list's own size: with 16x16 tiles the
    // divisor is 256 / 64 = 4, so 128 small tiles make 32.
    reading.tiles = tileset.tiles / (tileX * tileY / 64);
    reading.format.colourMode = tileset.format.colourMode;
    reading.format.mapType = MAP_TYPE_32;
    reading.colours = tileset.colours;
    reading.paletteLink = tileset.link;

    // The storage covers maxObjects records rather than count, which leaves room for objects added
    // later. The count is set afterwards because Reset empties the list.
    list.Reset(model.recordSize, Settings.system.maxObjects);
    list.count = static_cast<int32_t>(count);
    list.modelName = modelName;
    list.typeName = type;
    list.formatError = false;

    size_t position = declarationEnd;
    const int64_t every = set.n_every;
    int32_t read = 0;
    for (; read < list.count; ++read) {
        // With n_every at 4 the separator is expected before records 0, 4 and 8, the same places
        // where ListFileText writes it.
        if (every > 0 && read % every == 0) {
            position = MatchSeparator(position, buffer, set.every_x);
        }
        position = ReadListRecord(position, buffer, expanded, list.Record(read), model,
                                  ListReadMode::Strict, {}, list);
        // Leaving the loop early keeps read below the count, which the test after the loop turns
        // into a format error.
        if (position > buffer.size()) {
            break;
        }
        position = MatchSeparator(position, buffer, set.line);
    }
    if (read < list.count) {
        // The list declares more records than could be read: the records do not follow the
        // template (or the file ends early).
        list.formatError = true;
    }
    if (list.formatError) {
        // Drops the half-read records, so that neither a cancelled load nor the recovery pass
        // keeps any of their values; FillNewRecord also expects cleared records.
        std::fill(list.records.begin(), list.records.end(), uint8_t{0});
        MsgAnswer answer = ShowMessageBox("Attention", kRecoveryQuestion, MsgButtons::OkCancel);
        if (answer != MsgAnswer::Ok) {
            // Declining recovery leaves an empty list, since the previous objects were already
            // discarded by Reset.
            list.count = 0;
            return {};
        }
        // Every record gets the model's defaults first, so a parameter that the file lacks keeps
        // its default and a record the pass never reaches is still well formed.
        for (int32_t i = 0; i < list.count; ++i) {
            FillNewRecord(list.Record(i), list.recordSize, model, 0, 0, 0);
        }
        const std::string endMark = RecoveryEndMark(set, expanded);
        position = declarationEnd;
        // Starts again right after the declaration. No separators are matched between records
        // here; the end mark tells a field where its record stops. The declared count is kept even
        // if the text runs out early, and formatError stays set for the caller.
        for (int32_t i = 0; i < list.count && position <= buffer.size(); ++i) {
            position = ReadListRecord(position, buffer, expanded, list.Record(i), model,
                                      ListReadMode::Recovery, endMark, list);
        }
    }
    reading.read = true;
    return reading;
}

namespace {
// A record must at least hold x, y and type. That test comes before the product, so a negative
// record size is never converted to size_t; three records of 20 bytes need 60 bytes of storage.
bool ValidRecords(const ObjectList& list, int32_t count) {
    return count >= 0 && list.recordSize >= OBJECT_HEADER_SIZE &&
           list.records.size() >= size_t(count) * size_t(list.recordSize);
}

// The records written: the list's objects, at most as many as its storage holds.
int32_t WrittenCount(const ObjectList& list) {
    // A count of 10 with room for 8 writes 8. A negative count passes through and is refused by
    // ValidRecords.
    return std::min(list.count, list.capacity());
}

// Callers check the list with ValidRecords first, because the records are read here without
// further bounds checks.
CTextWriter ListFileText(const ElementFormat& format, const Element& element,
                         const Element* linkedElement, const ObjectList& list) {
    const TemplateSet& set = CurrentSet(KIND_LIST);
    const std::string& modelName = list.modelName.empty() ? CurrentModel().name : list.modelName;
    const ParamModel& model = ModelNamed(modelName);
    const int32_t count = WrittenCount(list);
    PlaceholderScope scope(format);
    // The placeholders are given the addresses of these strings, so they are locals that live
    // until the last template is written.
    std::string base = element.base;
    std::string name = CNameFor(element, format);
    std::string link = linkedElement ? linkedElement->file : "";
    std::string modelText = modelName;
    std::string type = list.typeName.empty() ? Formats.templates.typesd : list.typeName;
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("model", &modelText);
    PointPlaceholderText("type", &type);
    // The number of records really written, which can be lower than list.count. For 3 records of
    // 20 bytes "memory" is 60, computed in 64 bits.
    SetPlaceholderValue("size", count);
    SetPlaceholderValue("memory", int64_t{list.recordSize} * count);
    WarnIfNotCIdentifier(format, name, element.file);

    const std::string expanded = ExpandListTemplate(model);
    CTextWriter out;
    WriteTemplate(set.declaration, out);
    // Only the order of writing is sorted; the list itself keeps its order. Loading the saved file
    // therefore gives the objects in the sorted order.
    const std::vector<int> order = ListWriteOrder(list.records.data(), list.recordSize, count);
    for (size_t i = 0; i < order.size(); ++i) {
        if (set.n_every > 0 && i % size_t(set.n_every) == 0) {
            WriteTemplate(set.every_x, out);
        }
        WriteListRecord(out, expanded, list.records.data() + size_t(order[i]) * list.recordSize,
                        list.recordSize, model);
        WriteTemplate(set.line, out);
    }
    WriteTemplate(set.end, out);
    return out;
}
}  // namespace

// Returns false without touching the file when the records are unusable, otherwise the result of
// SaveElementText.
bool GbaSaveList(const ElementFormat& format, const Element& element, const Element* linkedElement,
                 const ObjectList& list) {
    if (!ValidRecords(list, WrittenCount(list))) {
        return false;
    }
    return SaveElementText(element.file, ListFileText(format, element, linkedElement, list));
}

// A platform with an empty save slot gives false, with no message from here.
bool SaveObjectList(const ElementFormat& format, const Element& element,
                    const Element* linkedElement, const ObjectList& list) {
    Platform& platform = CurrentPlatform();
    return platform.saveList && platform.saveList(format, element, linkedElement, list);
}

ElementReading LoadObjectList(const ElementFormat& format, PaletteEntries* palette,
                              std::vector<uint32_t>& tilesetPixels, ObjectList& list,
                              const Element& element) {
    Platform& platform = CurrentPlatform();
    if (!platform.loadList) {
        return {};
    }
    return platform.loadList(format, palette, tilesetPixels, list, element);
}

// The whole text is built at once, so it is marked complete: FinishElementText then adds nothing
// to it and FinishesWithoutEngine accepts it.
std::optional<PendingElementText> PrepareObjectListText(const ElementFormat& format,
                                                        const Element& element,
                                                        const Element* linkedElement,
                                                        const ObjectList& list) {
    if (!ValidRecords(list, WrittenCount(list))) {
        return std::nullopt;
    }
    PendingElementText text;
    text.out = ListFileText(format, element, linkedElement, list);
    text.complete = true;
    return text;
}
