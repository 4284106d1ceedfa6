/*
 * Writes planes back to their files and decides when an edited plane may be let go. The writers
 * read shared globals, so each write first loads the plane's own state into them, and SavePlane
 * restores the active plane's state afterwards. All saving goes through SavePlane: SaveLinked and
 * CloseEditor apply it to a whole link list, MayReplacePlane to one plane. CloseEditor releases
 * the editor only if no answer was Cancel and no requested save failed.
 */
#include "editor/editor_save.h"

#include <algorithm>

#include "base/host.h"
#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "editor/session_script.h"
#include "formats/element_files.h"
#include "formats/object_list.h"
#include "formats/placeholders.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "script/script_events.h"

namespace {
// The project element whose file is `file`, or a stand-in carrying only that file name.
Element ElementForFile(const std::string& file) {
    // The first match in project order is used. Without one, the writer still receives the file
    // name.
    for (const Element& element : Project.records) {
        if (!element.IsFolder() && element.file == file) {
            return element;
        }
    }
    Element standIn;
    standIn.file = file;
    return standIn;
}

bool WritePlaneFile(MapPlane& plane, const Element& element) {
    Platforms.currentMode = plane.colourMode;
    ElementFiles.mapType = plane.mapType;
    ElementFiles.loader = plane.loaderState;
    CData.userTexts = plane.loaderState.userTexts;
    const Element tileset = ElementForFile(plane.tilesetName);
    if (plane.IsList()) {
        return SaveObjectList(1, element, &tileset, plane.list) != 0;
    }
    Platform& platform = CurrentPlatform();
    if (!platform.saveMap) {
        return false;
    }
    const Element palette = ElementForFile(plane.paletteName);
    // The writer takes the tile size from the conversion settings; the plane's block size is
    // what the file holds (its cell size differs in hex mode).
    const int32_t tileX = Settings.convert.tilex, tileY = Settings.convert.tiley;
    Settings.convert.tilex = plane.blockWidth;
    Settings.convert.tiley = plane.blockHeight;
    ElementFiles.cNameMap = plane.mapDataName;
    const int saved = platform.saveMap(1, Platforms.currentMode, element, &tileset, &palette,
                                       plane.cells, plane.widthCells, plane.heightCells);
    // The globals are put back whether or not the writer succeeded. A plane with 8 x 8 blocks in
    // 16 x 16 hex cells is thus written with 8, and the user's conversion sizes survive.
    ElementFiles.cNameMap.clear();
    Settings.convert.tilex = tileX;
    Settings.convert.tiley = tileY;
    return saved != 0;
}
}  // namespace

bool SavePlane(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(index)) {
        return false;
    }
    MapPlane& plane = editor.planes[size_t(index)];
    const int elementIndex = editor.planeElement[size_t(index)];
    Element element = elementIndex >= 0 && elementIndex < Project.count()
                          ? Project[elementIndex]
                          : ElementForFile(plane.mapFileName);
    // The copy is pointed at the file the plane was loaded from, even if the project's element now
    // names another; the project itself is not changed.
    element.file = plane.mapFileName;
    const bool written = WritePlaneFile(plane, element);
    // Done before the result is tested, so a failed write does not leave this plane's state in the
    // globals.
    if (editor.HasPlane(editor.activePlane)) {
        LoadPlane(editor.activePlane);
    }
    if (!written) {
        return false;
    }
    RunSaveEvent(element.name);
    UndoHistory& history = editor.undoHistory[size_t(index)];
    // Only the saved mark moves; the history keeps its entries.
    history.savedPosition = history.position;
    history.dirty = false;
    UpdateTitle();
    const bool list = plane.IsList();
    editor.messages.ShowMessage(list ? "List saved: %s" : "Map saved: %s", element.name.c_str());
    return true;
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
    // Marks planes covered by an earlier answer: with plane 0 linked to 2, one question serves
    // both.
    std::vector<bool> handled(size_t(editor.planeCount), false);
    bool anySaved = false;
    const int keptActive = editor.activePlane;
    for (int i = 0; i < editor.planeCount; ++i) {
        if (handled[size_t(i)] || !editor.undoHistory[size_t(i)].Modified()) {
            continue;
        }
        const MsgAnswer answer = AskToSavePlane(i);
        if (answer == MsgAnswer::Cancel) {
            // Earlier Yes answers may have changed the active plane, so the starting one is
            // restored. Planes already saved stay saved.
            SetActivePlane(keptActive);
            return false;
        }
        if (answer == MsgAnswer::Yes) {
            // SaveLinkedPlanes works from the active plane, so plane i has to become active first.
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
    // Written once for all saves, and before ReleaseEditor empties the planes.
    if (anySaved || Settings.system.saveMapsParamsAuto) {
        WriteSessionScript();
    }
    ReleaseEditor();
    return true;
}
