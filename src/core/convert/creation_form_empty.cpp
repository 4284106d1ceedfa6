// The creation forms that write an empty file: "Create a new table to use as a giant map" and
// "Create a new object list".
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_request.h"
#include "convert/creation_form.h"
#include "convert/creation_form_support.h"
#include "formats/c_identifier.h"
#include "formats/element_files.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "formats/output_format.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "project/project_file.h"

namespace {
// Makes the form's block size the current tile size for the whole program, not just for this file.
// The initial 8x8 is overwritten whichever item is selected.
void ApplyBlockSize(const BlockSizeList& list) {
    int width = 8, height = 8;
    BlockSizeOf(list, width, height);
    Settings.convert.tilex = width;
    Settings.convert.tiley = height;
}
}  // namespace

GiantMapForm NewGiantMapForm() {
    GiantMapForm form;
    form.blockSize = NewBlockSizeList();
    return form;
}

bool RunGiantMapForm(GiantMapForm& form) {
    return Guarded([&form] {
        Element record = NewElementRecord(TYPE_MAP, form.file, form.file);
        int width = DecimalValue(form.widthText);
        int height = DecimalValue(form.heightText);
        // Has to come before the cells are allocated: a negative side converted to size_t would
        // become a huge count.
        if (width < 1 || height < 1) {
            Oops("The table size is invalid.");
            return false;
        }
        const Element* tileset = NthRecord(TYPE_TILESET, form.tilesetChoice);
        // Asked before the tile size or any file is changed, so that a refusal leaves both as they
        // were.
        if (!MayReplace(ElementsOfFile(record.file, TYPE_MAP))) {
            return false;
        }
        ApplyBlockSize(form.blockSize);
        // Both sides are widened before they are multiplied, so the product is not computed in
        // int. The default 32 x 32 gives 1024 cells.
        std::vector<uint32_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        PreparePlatformWrite();
        ElementFormat format = CurrentElementFormat();
        // Set on the local format, so the chosen map type does not change the program's settings.
        format.mapType = form.mapType;
        // Gathered while the new record is not yet in the project, and shown only once the file is
        // saved and the element added.
        const std::vector<std::string> notices = CNameNotices({record.name});
        if (!SaveMap(format, record, tileset, cells, width, height)) {
            return false;
        }
        // Reached only when the file was saved, so a failed write adds no element.
        AddElement(record);
        SayCNameNotices(notices);
        return true;
    });
}

ObjectListForm NewObjectListForm() {
    ObjectListForm form;
    // Only a starting value: RunObjectListForm checks the range before it uses the choice.
    form.modelChoice = Models.current;
    form.blockSize = NewBlockSizeList();
    return form;
}

std::string ListFileFromDialog(const std::string& relativePath) {
    return EnsureExtension(relativePath, ".lst.c");
}

bool RunObjectListForm(ObjectListForm& form) {
    return Guarded([&form] {
        Element record = NewElementRecord(TYPE_LIST, form.file, form.file);
        const Element* tileset = NthRecord(TYPE_TILESET, form.tilesetChoice);
        if (!MayReplace(ElementsOfFile(record.file, TYPE_LIST))) {
            return false;
        }
        ApplyBlockSize(form.blockSize);
        // Turns down -1 and anything past the last model, which an empty model table makes of
        // every choice, before the table is indexed.
        if (form.modelChoice < 0 || form.modelChoice >= static_cast<int>(Models.models.size())) {
            return false;
        }
        // A reference, so the size is computed on the table's own model and not on a copy. This
        // must happen before recordSize is read for the list below.
        ParamModel& model = Models.models[static_cast<size_t>(form.modelChoice)];
        ComputeRecordSize(model);
        ObjectList list;
        list.recordSize = model.recordSize;
        // The list has no objects, but its record size, model name and type name are still filled
        // in for the saver.
        list.count = 0;
        list.modelName = model.name;
        list.typeName = Formats.templates.typesd;
        PreparePlatformWrite();
        const std::vector<std::string> notices = CNameNotices({record.name});
        if (!SaveObjectList(CurrentElementFormat(), record, tileset, list)) {
            return false;
        }
        AddElement(record);
        SayCNameNotices(notices);
        return true;
    });
}
