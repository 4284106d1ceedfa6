/*
 * Moves values between the global settings and the plain structs that the Options dialog edits, so
 * edits to those structs change nothing until an apply function runs. EditorOptionsOf fills the
 * structs and ApplyEditorOptions writes them back page by page, ending with the specimen.
 * RunBlocksFormat stands apart: it acts at once and borrows two conversion settings while its
 * dialog is open.
 */
#include "editor/editor_options.h"

#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/plane_properties.h"
#include "editor/specimen.h"
#include "editor/text_format.h"

PlanesPageValues PlanesPageOf() {
    PlanesPageValues values;
    values.grid = Settings.editor.Grid != 0;
    values.gridColour = Settings.editor.GridColor;
    values.gridAlpha = std::to_string(Settings.editor.AlphaGrid);
    values.foreground = std::to_string(Settings.maps.AlphaForeground);
    values.backgrounds = std::to_string(Settings.maps.AlphaGfx);
    values.hexa = std::to_string(Settings.maps.AlphaHex);
    return values;
}

void ApplyPlanesPage(const PlanesPageValues& values) {
    Settings.editor.Grid = values.grid ? 1 : 0;
    Settings.editor.GridColor = values.gridColour;
    StoreAlphaText(values.gridAlpha, Settings.editor.AlphaGrid);
    StoreAlphaText(values.foreground, Settings.maps.AlphaForeground);
    StoreAlphaText(values.backgrounds, Settings.maps.AlphaGfx);
    StoreAlphaText(values.hexa, Settings.maps.AlphaHex);
}

std::string ZoomText(double zoom) {
    return FormatFixed(zoom, 6);
}

std::string SpecimenChoiceLine(int plane) {
    // Planes count from 0 in the code but from 1 on screen: plane 0 gives a line starting "1: ".
    return std::to_string(plane + 1) + ": " + PlaneShortName(plane);
}

bool AddSpecimenChoice(std::vector<int>& list, int plane) {
    if (!CurrentEditor().HasPlane(plane) || int(list.size()) >= MAX_SPECIMEN ||
        std::find(list.begin(), list.end(), plane) != list.end()) {
        return false;
    }
    list.push_back(plane);
    return true;
}

void RebuildSpecimen(const std::vector<int>& planes) {
    SpecimenState& specimen = CurrentEditor().specimen;
    // Both ranges are bounded, so length and order count too: {0, 2} against {2, 0} or {0}
    // rebuilds, while two empty lists return here.
    if (std::equal(planes.begin(), planes.end(), specimen.planes.begin(), specimen.planes.end())) {
        return;
    }
    specimen.planes.clear();
    specimen.selecting = false;
    for (int plane : planes) {
        AddSpecimenPlane(plane);
    }
    if (specimen.planes.empty()) {
        // Nothing to show or pick: no scrolling range either.
        specimen.widthCells = specimen.heightCells = 0;
    }
    // The old position is applied again because the rebuilt planes may have another extent.
    ScrollSpecimenTo(specimen.scrollX, specimen.scrollY);
}

EditorOptionsValues EditorOptionsOf() {
    EditorOptionsValues values;
    values.planes = PlanesPageOf();
    values.zoom = ZoomText(Settings.editor.Zoom);
    values.bilinear = Settings.editor.PreciseZoom != 0;
    const std::vector<int32_t>& specimen = CurrentEditor().specimen.planes;
    // A copy, so adding to the working list leaves the specimen alone until OK.
    values.specimen.assign(specimen.begin(), specimen.end());
    return values;
}

void ApplyEditorOptions(const EditorOptionsValues& values) {
    ApplyPlanesPage(values.planes);
    ApplyViewPage(values.zoom, values.bilinear);
    RebuildSpecimen(values.specimen);
}

bool RunBlocksFormat(int plane, const AskBlockSize& ask) {
    MapEditor& editor = CurrentEditor();
    // HasPlane comes first because it guards the index used after it.
    if (!editor.HasPlane(plane) || editor.planes[size_t(plane)].IsList()) {
        return false;
    }
    const MapPlane& record = editor.planes[size_t(plane)];
    const int32_t keptWidth = Settings.convert.tilex, keptHeight = Settings.convert.tiley;
    Settings.convert.tilex = record.format.tileWidth;
    Settings.convert.tiley = record.format.tileHeight;
    int width = 0, height = 0;
    const bool asked = ask(width, height);
    // Restored before the answer is looked at, so cancelling restores them too: with 8 stored and
    // a plane of 16, the dialog starts at 16 and 8 returns.
    Settings.convert.tilex = keptWidth;
    Settings.convert.tiley = keptHeight;
    return asked && BlocksFormat(plane, width, height);
}
