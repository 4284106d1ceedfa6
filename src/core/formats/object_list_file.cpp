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
const char kListMissing[] = "The specified map file doesn't exist";
const char kRecoveryQuestion[] =
    "The list format is incorrect, a more powerful algorithm will be tried to recuperate your "
    "file even if some data is missing or the model has changed. This operation can fail, so "
    "you have to verify if your list is correct before saving it.";

// Where a record ends when the file no longer follows the template: the list's line text, or
// the template's text after its last field.
std::string RecoveryEndMark(const TemplateSet& set, const std::string& expanded) {
    if (!set.line.empty()) {
        return set.line;
    }
    size_t last = expanded.rfind('#');
    return last == std::string::npos ? expanded : expanded.substr(last + 1);
}

const ParamModel& ModelNamed(const std::string& name) {
    int index = FindModel(name);
    return index >= 0 ? Models.models[index] : CurrentModel();
}
}  // namespace

int GbaLoadList(int /*code*/, int& mode, PaletteEntries* palette,
                std::vector<uint32_t>& tilesetPixels, const Element& element) {
    ObjectList* list = ObjectLists.current;
    if (!list) {
        return 0;
    }
    const std::string file = element.file;
    std::optional<std::string> bytes = ReadElementFileOrSay(file, kListMissing);
    if (!bytes) {
        return 0;
    }
    const std::string_view buffer = *bytes;
    const TemplateSet set = CurrentSet(KIND_LIST);  // the tileset may select another format
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string modelName = CurrentModel().name;
    std::string name, link, type = Formats.templates.typesd;
    int32_t tileX = Settings.convert.tilex, tileY = Settings.convert.tiley;
    PointPlaceholderText("model", &modelName);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("type", &type);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    CData.gfxMask = -1;
    const size_t declarationEnd = MatchTemplate(0, buffer, set.declaration);
    if (declarationEnd > buffer.size()) {
        return 0;
    }
    const std::array<std::string, 8> fileTexts = CData.userTexts;
    const int64_t count = PlaceholderInteger("size");
    if (!ValidTileSize(tileX) || !ValidTileSize(tileY) || count < 0) {
        RefuseElementFile(file, kListMissing);
        return 0;
    }
    if (!SelectModelQuiet(modelName)) {
        ShowMessageBox("Error", "Unable to use the specified parameter model: " + modelName);
        return 0;
    }
    const ParamModel& model = CurrentModel();
    const std::string expanded = ExpandListTemplate(model);
    if (count > Settings.system.maxObjects) {
        RefuseElementFile(file,
                          "Unable to load this list because it contains more elements than the "
                          "maximum allowed. Modify the maximum number of elements per list in the "
                          "options.");
        return 0;
    }
    int tiles8 = LoadLinkedTileset(mode, palette, tilesetPixels, link);
    if (tiles8 <= 0) {
        return 0;
    }
    CData.sizeX /= tileX;
    CData.sizeY /= tileY;
    ElementFiles.tileCount = tiles8 / (tileX * tileY / 64);
    ElementFiles.tileWidth = tileX;
    ElementFiles.tileHeight = tileY;

    list->Reset(model.recordSize, Settings.system.maxObjects);
    list->count = static_cast<int32_t>(count);
    list->modelName = modelName;
    list->typeName = type;
    list->tileX = tileX;
    list->tileY = tileY;
    list->tilesetName = link;
    list->cName = name;
    list->formatError = false;

    size_t position = declarationEnd;
    const int64_t every = set.n_every;
    int32_t read = 0;
    for (; read < list->count; ++read) {
        if (every > 0 && read % every == 0) {
            position = MatchSeparator(position, buffer, set.every_x);
        }
        position = ReadListRecord(position, buffer, expanded, list->Record(read), model,
                                  ListReadMode::Strict, {}, *list);
        if (position > buffer.size()) {
            break;
        }
        position = MatchSeparator(position, buffer, set.line);
    }
    if (read < list->count) {
        // The list declares more records than could be read: the records do not follow the
        // template (or the file ends early).
        list->formatError = true;
    }
    if (list->formatError) {
        std::fill(list->records.begin(), list->records.end(), uint8_t{0});
        MsgAnswer answer = ShowMessageBox("Attention", kRecoveryQuestion, MsgButtons::OkCancel);
        if (answer != MsgAnswer::Ok) {
            list->count = 0;
            CData.userTexts = fileTexts;
            return 0;
        }
        for (int32_t i = 0; i < list->count; ++i) {
            FillNewRecord(list->Record(i), list->recordSize, model, 0, 0, 0);
        }
        const std::string endMark = RecoveryEndMark(set, expanded);
        position = declarationEnd;
        for (int32_t i = 0; i < list->count && position <= buffer.size(); ++i) {
            position = ReadListRecord(position, buffer, expanded, list->Record(i), model,
                                      ListReadMode::Recovery, endMark, *list);
        }
    }
    CData.userTexts = fileTexts;
    list->userTexts = fileTexts;
    ElementFiles.loader = MapLoaderState{};
    ElementFiles.loader.mapPath = file;
    ElementFiles.loader.mapName = name;
    ElementFiles.loader.tilesetName = link;
    ElementFiles.loader.paletteName = ElementFiles.linkName;
    ElementFiles.loader.userTexts = fileTexts;
    return 1;
}

namespace {
bool ValidRecords(const ListRecords& list) {
    return list.count >= 0 && list.recordSize >= OBJECT_HEADER_SIZE &&
           list.records.size() >= size_t(list.count) * size_t(list.recordSize);
}

CTextWriter ListFileText(int code, const Element& element, const Element* linkedElement,
                         const ListRecords& list, const std::string& typeName,
                         const UserTextBlock* userTexts, const std::string& modelName,
                         int tileWidth, int tileHeight, bool warn) {
    const TemplateSet& set = CurrentSet(KIND_LIST);
    const ParamModel& model = ModelNamed(modelName);
    PlaceholderScope scope;
    if (code != 1) {
        PrepareUserTexts();
    }
    if (userTexts) {
        for (int n = 1; n <= USER_TEXT_BUFFERS; ++n) {
            SetUserText(n, (*userTexts)[n - 1]);
        }
    }
    std::string base = element.base;
    std::string name = CNameFor(element, {});
    std::string link = linkedElement ? linkedElement->file : "";
    std::string modelText = modelName;
    std::string type = typeName;
    int32_t tileX = tileWidth, tileY = tileHeight;
    PointPlaceholderText("file", &base);
    PointPlaceholderText("name", &name);
    PointPlaceholderText("link", &link);
    PointPlaceholderText("model", &modelText);
    PointPlaceholderText("type", &type);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    SetPlaceholderValue("size", list.count);
    SetPlaceholderValue("memory", int64_t{list.recordSize} * list.count);
    if (warn) {
        WarnIfNotCIdentifier(name, element.file);
    }

    const std::string expanded = ExpandListTemplate(model);
    CTextWriter out;
    WriteTemplate(set.declaration, out);
    const std::vector<int> order = ListWriteOrder(list.records.data(), list.recordSize, list.count);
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

// What the list handler takes from an ObjectList: its records, type name and model name.
struct ListArguments {
    ListRecords records;
    const std::string* type = nullptr;
    const std::string* model = nullptr;
};

ListArguments ArgumentsOf(const ObjectList& list) {
    ListArguments arguments;
    arguments.records.recordSize = list.recordSize;
    arguments.records.count = std::min(list.count, list.capacity());
    arguments.records.records = std::span<const uint8_t>(
        list.records.data(), size_t(arguments.records.count) * size_t(list.recordSize));
    arguments.type = list.typeName.empty() ? &Formats.templates.typesd : &list.typeName;
    arguments.model = list.modelName.empty() ? &CurrentModel().name : &list.modelName;
    return arguments;
}
}  // namespace

int GbaSaveList(int code, int& /*mode*/, const Element& element, const Element* linkedElement,
                const ListRecords& list, const std::string& typeName,
                const UserTextBlock* userTexts, const std::string& modelName, int tileWidth,
                int tileHeight) {
    if (!ValidRecords(list)) {
        return 0;
    }
    const CTextWriter out = ListFileText(code, element, linkedElement, list, typeName, userTexts,
                                         modelName, tileWidth, tileHeight, true);
    return SaveElementText(element.file, out) ? 1 : 0;
}

int SaveObjectList(int code, const Element& element, const Element* linkedElement,
                   const ObjectList& list) {
    Platform& platform = CurrentPlatform();
    if (!platform.saveList) {
        return 0;
    }
    const ListArguments arguments = ArgumentsOf(list);
    return platform.saveList(code, Platforms.currentMode, element, linkedElement, arguments.records,
                             *arguments.type, code == 1 ? &list.userTexts : nullptr,
                             *arguments.model, list.tileX, list.tileY);
}

std::optional<PendingElementText> PrepareObjectListText(const Element& element,
                                                        const Element* linkedElement,
                                                        const ObjectList& list) {
    const ListArguments arguments = ArgumentsOf(list);
    if (!ValidRecords(arguments.records)) {
        return std::nullopt;
    }
    PendingElementText text;
    text.out = ListFileText(1, element, linkedElement, arguments.records, *arguments.type,
                            &list.userTexts, *arguments.model, list.tileX, list.tileY, false);
    text.complete = true;
    return text;
}
