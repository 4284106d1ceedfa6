/*
 * Carries out the TMX export commands and asks for the file names they need. An export first
 * collects its layers in a TmxExportSource, from named project elements or from the editor's
 * planes, and then hands the whole source to WriteTmxExport. The dialog versions ask for the path
 * first and show a notice only after the file is written, so a cancelled dialog changes nothing.
 */
#include "interchange/tmx_commands.h"

#include "base/host.h"
#include "base/paths.h"
#include "editor/editor.h"
#include "interchange/tmx_export.h"
#include "project/elements.h"

namespace {
const std::pair<std::string, std::string> kTmxFilter = {"Tiled maps (*.tmx)", "*.tmx"};

std::optional<std::string> AskTmxToWrite(const std::string& initial) {
    FileDialogSpec dialog;
    dialog.title = "Export as a TMX map";
    dialog.filters = {kTmxFilter};
    dialog.initialPath = initial;
    dialog.defaultExtension = "tmx";
    std::optional<std::string> path = CurrentHost().SaveFileDialog(dialog);
    if (!path) {
        return std::nullopt;
    }
    return TmxPathOf(MakeRelativePath(*path));
}

// The element of that name: a map first, then an object list.
int NamedElement(const std::string& name) {
    // A map hides an object list of the same name.
    const int map = FindElement(TYPE_MAP, name);
    return map >= 0 ? map : FindElement(TYPE_LIST, name);
}

// Whatever is not a list goes to the map loader, so callers must pass only maps and lists.
bool AddElementLayer(TmxExportSource& source, const Element& record) {
    return record.Type() == TYPE_LIST ? AddListElementLayer(source, record)
                                      : AddMapElementLayer(source, record);
}
}  // namespace

// The layers are added in the order of names. Nothing is written until every name has been found
// and loaded, so a bad last name leaves an existing TMX file as it was.
bool ExportElementsAsTmx(const std::vector<std::string>& names, const std::string& tmxPath) {
    TmxExportSource source;
    for (const std::string& name : names) {
        const int element = NamedElement(name);
        if (element < 0) {
            ShowMessageBox("Error",
                           "Unable to export " + tmxPath +
                               ": the project has no map or object "
                               "list named " +
                               name + ".",
                           MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        if (!AddElementLayer(source, Project[element])) {
            return false;  // the loader said why
        }
    }
    return WriteTmxExport(source, TmxPathOf(tmxPath));
}

bool ExportElementWithDialog(int element) {
    // The index comes from outside, so it is checked before Project is read.
    if (element < 0 || element >= Project.count()) {
        return false;
    }
    // A copy, so that the name used in the export and the notice does not depend on the project's
    // list staying unchanged while the dialog is open.
    const Element record = Project[element];
    std::optional<std::string> path = AskTmxToWrite(record.name + ".tmx");
    if (!path || !ExportElementsAsTmx({record.name}, *path)) {
        return false;
    }
    ShowNotice("Exported " + record.name + " as the TMX map " + *path);
    return true;
}

bool ExportEditorPlanesWithDialog() {
    const MapEditor& editor = CurrentEditor();
    if (!editor.open || editor.planeCount == 0) {
        return false;
    }
    const int element = editor.openedElement;
    // The opened element may be no valid index; the suggested name is then "map.tmx".
    const std::string initial =
        element >= 0 && element < Project.count() ? Project[element].name + ".tmx" : "map.tmx";
    std::optional<std::string> path = AskTmxToWrite(initial);
    if (!path) {
        return false;
    }
    // The planes are read only after a path is chosen. An empty source must stop here, before it
    // is dereferenced.
    std::optional<TmxExportSource> source = SourceFromEditorPlanes();
    if (!source || !WriteTmxExport(*source, *path)) {
        return false;
    }
    ShowNotice("Exported the planes as the TMX map " + *path);
    return true;
}

std::optional<std::string> AskTmxToImport() {
    FileDialogSpec dialog;
    dialog.title = "Import a TMX map";
    dialog.filters = {kTmxFilter};
    std::optional<std::string> path = CurrentHost().OpenFileDialog(dialog);
    if (!path) {
        return std::nullopt;
    }
    return MakeRelativePath(*path);
}
