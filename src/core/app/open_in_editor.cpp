#include "app/open_in_editor.h"

#include "base/host.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "editor/editor_undo.h"
#include "project/elements.h"

void ShowEditorOpenRefusal() {
    ShowMessageBox("Error", "Impossible while the map editor is open. Please close it before.",
                   MsgButtons::Ok, MsgIcon::Error);
}

bool OpenInEditor(int index) {
    return CurrentEditor().open && index >= 0 && PlaneOfElement(index) >= 0;
}

bool DeleteCommand(int index) {
    if (OpenInEditor(index)) {
        ShowEditorOpenRefusal();
        return false;
    }
    DeleteElement(index);
    return true;
}

namespace {
// While the record of the map the editor was opened on is out of the table (between the two
// halves of a rename or a move), openedElement holds the plane that showed it, as -2 - plane:
// negative, so the session script is not written meanwhile, and the plane's return restores it.
int32_t DetachedMark(int plane) {
    return -2 - plane;
}
}  // namespace

void EditorFollowsRemoval(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.open) {
        return;
    }
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        int32_t& element = editor.planeElement[size_t(plane)];
        if (element == index) {
            element = -1;
            if (editor.openedElement == index) {
                editor.openedElement = DetachedMark(plane);
            }
        } else if (element > index) {
            --element;
        }
    }
    if (editor.openedElement == index) {
        editor.openedElement = -1;
    } else if (editor.openedElement > index) {
        --editor.openedElement;
    }
}

void EditorFollowsAddition(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.open || index < 0 || index >= Project.count() || Project[index].IsFolder()) {
        return;
    }
    const Element& record = Project[index];
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        const MapPlane& shown = editor.planes[size_t(plane)];
        const ElementType type = shown.IsList() ? TYPE_LISTE : TYPE_CARTE;
        int32_t& element = editor.planeElement[size_t(plane)];
        if (element < 0 && record.Type() == type && record.file == shown.mapFileName) {
            element = index;
            if (editor.openedElement == DetachedMark(plane)) {
                editor.openedElement = index;
            }
            UpdateTitle();  // a renamed map shows its new name
            return;
        }
    }
}
