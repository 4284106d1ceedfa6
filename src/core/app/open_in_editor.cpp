#include "app/open_in_editor.h"

#include <filesystem>

#include "base/file_io.h"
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

// Whether two link texts name the same path, as "./gfx/a.c" and "gfx/a.c" do (a "\\" of a
// Windows project counts as "/"): the file has moved, so they are compared as texts.
bool SamePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::absolute(fs::path(ResolvePath(a))).lexically_normal() ==
           fs::absolute(fs::path(ResolvePath(b))).lexically_normal();
}

void Follow(std::string& link, const std::string& oldFile, const std::string& newFile) {
    if (!link.empty() && SamePath(link, oldFile)) {
        link = newFile;
    }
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
        const ElementType type = shown.IsList() ? TYPE_LIST : TYPE_MAP;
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

void EditorFollowsFileMove(const std::string& oldFile, const std::string& newFile) {
    MapEditor& editor = CurrentEditor();
    if (!editor.open) {
        return;
    }
    for (int plane = 0; plane < editor.planeCount; ++plane) {
        MapPlane& shown = editor.planes[size_t(plane)];
        for (std::string* link : {&shown.tilesetName, &shown.paletteName}) {
            Follow(*link, oldFile, newFile);
        }
    }
}
