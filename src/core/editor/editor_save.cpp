#include "editor/editor_save.h"

#include <algorithm>

#include "base/host.h"
#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/recovery.h"
#include "editor/session_script.h"
#include "formats/c_identifier.h"
#include "formats/element_files.h"
#include "formats/object_list.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "script/script_events.h"

const Element* ProjectElementOfFile(const std::string& file) {
    for (const Element& element : Project.records) {
        if (!element.IsFolder() && element.file == file) {
            return &element;
        }
    }
    return nullptr;
}

namespace {
// The project element whose file is `file`, or a stand-in carrying only that file name.
Element ElementForFile(const std::string& file) {
    if (const Element* element = ProjectElementOfFile(file)) {
        return *element;
    }
    Element standIn;
    standIn.file = file;
    return standIn;
}

// The format a plane's file is written in: the format it was read in, with the C name the file
// gets. A map keeps the name its file declares, made an identifier (a file written before C
// names were made identifiers holds the file's own name); a list's comes from its element's
// name.
ElementFormat FormatToSave(const MapPlane& plane) {
    ElementFormat format = plane.format;
    format.cName = plane.IsList() ? std::string() : CIdentifierFrom(plane.format.cName);
    return format;
}

int planeWrites = 0;  // plane files being written by the editor itself

// After a save: the name the file now declares becomes the plane's, said once when it is not
// the one the file held (a list's C name always comes from its element's name).
void NoteWrittenCName(MapPlane& plane, const Element& element) {
    const std::string& declared = plane.format.cName;
    const std::string& source = plane.IsList() || declared.empty() ? element.name : declared;
    std::string written = CIdentifierFrom(source);
    if (written != declared) {
        SayCNameNotices(CNameNotices({source}));
    }
    plane.format.cName = std::move(written);
}

bool WritePlaneFile(const MapPlane& plane, const Element& element) {
    ++planeWrites;
    struct Done {
        ~Done() { --planeWrites; }
    } done;
    const ElementFormat format = FormatToSave(plane);
    const Element tileset = ElementForFile(plane.tilesetName);
    if (plane.IsList()) {
        return SaveObjectList(format, element, &tileset, plane.list);
    }
    return SaveMap(format, element, &tileset, plane.cells, plane.widthCells, plane.heightCells);
}

// A binary map's record keeps what its bytes cannot say: the size, tiles and entries the editor
// may have changed. The project is saved with it.
void KeepBinaryMapFacts(const MapEditor& editor, int index, const MapPlane& plane) {
    const int elementIndex = editor.planeElement[size_t(index)];
    if (plane.IsList() || elementIndex < 0 || elementIndex >= Project.count()) {
        return;
    }
    ElementStorage& storage = Project[elementIndex].storage;
    if (!storage.binary || Project[elementIndex].file != plane.mapFileName) {
        return;
    }
    storage.width = plane.widthCells;
    storage.height = plane.heightCells;
    storage.tileWidth = plane.format.tileWidth;
    storage.tileHeight = plane.format.tileHeight;
    const int mapType = plane.format.mapType;
    storage.depth = mapType == MAP_TYPE_8 ? 8 : mapType == MAP_TYPE_32 ? 32 : 16;
}

// The element a plane saves into: its project element, with the plane's file.
Element PlaneElement(const MapEditor& editor, int index) {
    const int elementIndex = editor.planeElement[size_t(index)];
    const MapPlane& plane = editor.planes[size_t(index)];
    Element element = elementIndex >= 0 && elementIndex < Project.count()
                          ? Project[elementIndex]
                          : ElementForFile(plane.mapFileName);
    element.file = plane.mapFileName;
    return element;
}
}  // namespace

bool EditorWritesAPlane() {
    return planeWrites > 0;
}

bool SavePlane(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(index)) {
        return false;
    }
    MapPlane& plane = editor.planes[size_t(index)];
    const Element element = PlaneElement(editor, index);
    if (!WritePlaneFile(plane, element)) {
        return false;
    }
    KeepBinaryMapFacts(editor, index, plane);
    NoteWrittenCName(plane, element);
    DiscardRecoveryCopy(plane.mapFileName);
    RunSaveEvent(element.name);
    UndoHistory& history = editor.undoHistory[size_t(index)];
    history.savedPosition = history.position;
    history.dirty = false;
    UpdateTitle();
    const bool list = plane.IsList();
    editor.messages.ShowMessage(list ? "List saved: %s" : "Map saved: %s", element.name.c_str());
    return true;
}

std::optional<PendingElementText> PreparePlaneText(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(index)) {
        return std::nullopt;
    }
    const MapPlane& plane = editor.planes[size_t(index)];
    if (!plane.IsList() && plane.cells.size() < size_t(std::max(plane.widthCells, 0)) *
                                                    size_t(std::max(plane.heightCells, 0))) {
        return std::nullopt;
    }
    const Element element = PlaneElement(editor, index);
    const Element tileset = ElementForFile(plane.tilesetName);
    ElementFormat format = FormatToSave(plane);
    format.cNameChecked = true;  // a copy written in the background says nothing
    if (plane.IsList()) {
        return PrepareObjectListText(format, element, &tileset, plane.list);
    }
    // The copy is the GBA writer's text: another platform's writer has no such step.
    if (CurrentPlatform().saveMap != GbaSaveMap) {
        return std::nullopt;
    }
    // A compressed or binary map's copy holds the bytes of its file, made here: restored, it
    // reads as its record says.
    if (!element.storage.Plain()) {
        std::optional<std::string> bytes = StoredMapBytes(format, element, &tileset, plane.cells,
                                                          plane.widthCells, plane.heightCells);
        if (!bytes) {
            return std::nullopt;
        }
        PendingElementText text;
        text.out.Put(*bytes);
        text.complete = true;
        return text;
    }
    return PrepareMapText(format, element, &tileset, plane.cells, plane.widthCells,
                          plane.heightCells);
}

namespace {
bool SaveLinkedPlanes() {
    bool all = true;
    for (int plane : LinkedPlanes(CurrentEditor().activePlane, LINK_SLOTS)) {
        // SavePlane stands left of && so that it runs even after a failure: with results true,
        // false, true all three planes are tried and the answer is false.
        all = SavePlane(plane) && all;
    }
    return all;
}
}  // namespace

bool SaveLinked() {
    const bool saved = SaveLinkedPlanes();
    // Written even when a plane could not be saved.
    WriteSessionScript();
    return saved;
}

MsgAnswer AskToSavePlane(int plane) {
    return ShowMessageBox("Question",
                          "The file " + PlaneShortName(plane) +
                              " has been modified. Do you want to save the changes?",
                          MsgButtons::YesNoCancel, MsgIcon::Question);
}

bool MayReplacePlane(int plane) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(plane) || !editor.undoHistory[size_t(plane)].Modified()) {
        return true;
    }
    switch (AskToSavePlane(plane)) {
        case MsgAnswer::Yes:
            // A failed save keeps the plane, just as Cancel does.
            return SavePlane(plane);
        case MsgAnswer::No:
            return true;
        default:
            return false;
    }
}

bool CloseEditor() {
    MapEditor& editor = CurrentEditor();
    if (!editor.open) {
        return true;
    }
    std::vector<bool> handled(size_t(editor.planeCount), false);
    bool anySaved = false;
    const int keptActive = editor.activePlane;
    for (int i = 0; i < editor.planeCount; ++i) {
        if (handled[size_t(i)] || !editor.undoHistory[size_t(i)].Modified()) {
            continue;
        }
        const MsgAnswer answer = AskToSavePlane(i);
        if (answer == MsgAnswer::Cancel) {
            SetActivePlane(keptActive);
            return false;
        }
        if (answer == MsgAnswer::Yes) {
            SetActivePlane(i);
            if (!SaveLinkedPlanes()) {
                // Nothing is lost: the editor stays open on the plane that failed.
                return false;
            }
            anySaved = true;
        }
        for (int linked : LinkedPlanes(i, LINK_SLOTS)) {
            handled[size_t(linked)] = true;
        }
    }
    if (anySaved || Settings.system.saveMapsParamsAuto) {
        WriteSessionScript();
    }
    // Every plane was saved or let go as the person chose: the copies have served.
    DiscardEditorRecoveryCopies();
    ReleaseEditor();
    return true;
}
