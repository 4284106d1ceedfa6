#include "editor/editor_planes.h"

#include <algorithm>
#include <new>

#include "base/app_state.h"
#include "base/host.h"
#include "base/machine_memory.h"
#include "base/settings.h"
#include "editor/bits_display.h"
#include "editor/editor.h"
#include "editor/editor_save.h"
#include "editor/editor_undo.h"
#include "editor/hex_mode.h"
#include "formats/element_files.h"
#include "formats/models.h"
#include "formats/object_list.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "render/attribute_bits.h"
#include "script/script_events.h"

namespace {
const char kBadBlockSize[] =
    "Your map format is not useable on the editor. The tile format must be one of these values: "
    "8, 16, 32, 64.\nSorry, but you cannot open this file here.";

bool EditorBlockSize(int32_t size) {
    return size == 8 || size == 16 || size == 32 || size == 64;
}

// Transparent palette entries (indexed modes) or pixels (direct colour) show the editor's
// background, so an empty area of a plane looks like the window behind it.
void ReplaceTransparent(MapPlane& plane, uint32_t background) {
    if (plane.tiles.empty()) {
        return;
    }
    const std::vector<ColourMode>& modes = CurrentPlatform().modes;
    const int32_t mode = plane.format.colourMode;
    const bool direct = mode >= 0 && size_t(mode) < modes.size() &&
                        modes[size_t(mode)].paletteKind == PALETTE_DIRECT;
    if (direct) {
        for (uint32_t& pixel : plane.tiles) {
            if ((pixel >> 24) == 0) {
                pixel = background;
            }
        }
    } else {
        for (uint32_t& entry : plane.palette) {
            if ((entry >> 24) == 0) {
                entry = background;
            }
        }
    }
}

// Reads element `element` into `plane` through the platform's map or list loader, in the
// current colour mode and tile size where its file declares none.
ElementReading ReadPlaneFile(MapPlane& plane, int element, bool list) {
    const ElementFormat assumed = CurrentElementFormat();
    if (list) {
        return LoadObjectList(assumed, &plane.palette, plane.tiles, plane.list, Project[element]);
    }
    return LoadMap(assumed, &plane.palette, plane.tiles, plane.cells, Project[element]);
}

// Fills `plane` from element `element` through the platform's handlers. False after the
// loader's (or the block size) message.
bool LoadPlaneRecord(MapPlane& plane, int element, bool list) {
    MapEditor& editor = CurrentEditor();
    plane = MapPlane{};
    plane.kind = list ? TYPE_LIST : TYPE_MAP;
    ElementReading reading;
    try {
        reading = ReadPlaneFile(plane, element, list);
    } catch (const std::bad_alloc&) {
        ShowMessageBox("Error", "Insufficient memory...", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (!reading.read) {
        return false;
    }
    const int32_t blockWidth = reading.format.tileWidth, blockHeight = reading.format.tileHeight;
    if (!EditorBlockSize(blockWidth) || !EditorBlockSize(blockHeight)) {
        ShowMessageBox("Oops!", kBadBlockSize, MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    plane.format = reading.format;
    // The records of a list are drawn as whole 32-bit values.
    if (list) {
        plane.format.mapType = MAP_TYPE_32;
    }
    plane.widthCells = std::max(reading.width, 0);
    plane.heightCells = std::max(reading.height, 0);
    plane.cellWidth = plane.minCellWidth = plane.snapWidth = blockWidth;
    plane.cellHeight = plane.minCellHeight = plane.snapHeight = blockHeight;
    plane.blockCount = reading.tiles;
    plane.paletteColours = reading.colours;
    plane.mapFileName = Project[element].file;
    plane.tilesetName = reading.link;
    plane.paletteName = reading.paletteLink;
    plane.model = std::max(Models.current, 0);
    plane.gbaBits = DrawsAttributeBits(plane.format.mapType);
    ReplaceTransparent(plane, editor.view.background);
    return true;
}

// The editor-wide tables of a plane as a newly opened plane has them.
void InitialiseTables(int index, int element) {
    MapEditor& editor = CurrentEditor();
    const size_t i = size_t(index);
    editor.planeElement[i] = element;
    editor.visibleFlag[i] = 1;
    editor.reopenFlag[i] = true;
    editor.planeConditions[i].clear();
    FreeUndo(index);
    editor.undoHistory[i] = UndoHistory{};
}

// Links the plane to itself alone: for plane 2 the slots become 2, LINK_END, LINK_END and so on.
void SetOwnLinks(int index) {
    std::array<uint8_t, LINK_SLOTS>& links = CurrentEditor().planeLinks[size_t(index)];
    links.fill(LINK_END);
    links[0] = uint8_t(index);
}

// A list plane takes its extent from its tileset, often only a few sprites wide: its objects
// could then be neither scrolled to nor moved beyond it (a move is kept within the extent). The
// extent is widened to cover the open maps and the list's own objects; it is never narrowed, and
// the list file does not store it. Objects past kMaxListExtent pixels do not widen it further,
// so that a hostile position cannot make the extent overflow.
constexpr int64_t kMaxListExtent = int64_t(1) << 20;

void FitListExtents() {
    MapEditor& editor = CurrentEditor();
    int64_t width = 0, height = 0;
    for (int i = 0; i < editor.planeCount; ++i) {
        const MapPlane& plane = editor.planes[size_t(i)];
        if (!plane.IsList()) {
            width = std::max(width, int64_t(plane.widthCells) * plane.format.tileWidth);
            height = std::max(height, int64_t(plane.heightCells) * plane.format.tileHeight);
        }
    }
    for (int i = 0; i < editor.planeCount; ++i) {
        MapPlane& plane = editor.planes[size_t(i)];
        if (!plane.IsList() || plane.cellWidth <= 0 || plane.cellHeight <= 0) {
            continue;
        }
        int64_t right = width, bottom = height;
        for (int32_t k = 0; k < plane.list.count; ++k) {
            const uint8_t* record = plane.list.Record(k);
            right = std::max(right, int64_t(RecordInt(record, 0)) + plane.cellWidth);
            bottom = std::max(bottom, int64_t(RecordInt(record, 4)) + plane.cellHeight);
        }
        right = std::min(right, kMaxListExtent);
        bottom = std::min(bottom, kMaxListExtent);
        plane.widthCells =
            std::max(plane.widthCells, int32_t((right + plane.cellWidth - 1) / plane.cellWidth));
        plane.heightCells = std::max(plane.heightCells,
                                     int32_t((bottom + plane.cellHeight - 1) / plane.cellHeight));
    }
}

int OpenPlane(int element, bool list) {
    MapEditor& editor = CurrentEditor();
    if (element < 0 || element >= Project.count()) {
        return OPEN_FAILED;
    }
    if (PlaneOfElement(element) >= 0) {
        return OPEN_ALREADY_OPEN;
    }
    if (editor.planeCount >= MAX_PLANES) {
        return OPEN_FAILED;
    }
    const int index = editor.planeCount;
    if (!LoadPlaneRecord(editor.planes[size_t(index)], element, list)) {
        editor.planes[size_t(index)] = MapPlane{};
        return OPEN_FAILED;
    }
    InitialiseTables(index, element);
    SetOwnLinks(index);
    editor.planeCount = index + 1;
    FitListExtents();
    PushUndo(index);
    CurrentEditor().messages.ShowMessage(list ? "List opened: %s" : "Map opened: %s",
                                         Project[element].name.c_str());
    return OPEN_DONE;
}
}  // namespace

int PlaneOfElement(int element) {
    MapEditor& editor = CurrentEditor();
    for (int i = 0; i < editor.planeCount; ++i) {
        if (editor.planeElement[size_t(i)] == element) {
            return i;
        }
    }
    return -1;
}

int OpenMapPlane(int element) {
    if (element >= 0 && element < Project.count() && Project[element].Type() == TYPE_LIST) {
        return OpenListPlane(element);
    }
    return OpenPlane(element, false);
}

int OpenListPlane(int element) {
    return OpenPlane(element, true);
}

int ReopenPlane(int element, int slot) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(slot) || element < 0 || element >= Project.count()) {
        return OPEN_FAILED;
    }
    // One element in two planes would be saved twice, the later save undoing the other's edits.
    if (PlaneOfElement(element) >= 0) {
        return OPEN_ALREADY_OPEN;
    }
    // Unsaved edits of the plane being replaced are not dropped without asking.
    if (!MayReplacePlane(slot)) {
        return OPEN_FAILED;
    }
    const bool list = Project[element].Type() == TYPE_LIST;
    MapPlane replacement;
    if (!LoadPlaneRecord(replacement, element, list)) {
        return OPEN_FAILED;
    }
    editor.planes[size_t(slot)] = std::move(replacement);
    InitialiseTables(slot, element);
    FitListExtents();
    PushUndo(slot);
    CurrentEditor().messages.ShowMessage(list ? "List opened: %s" : "Map opened: %s",
                                         Project[element].name.c_str());
    return OPEN_DONE;
}

int ReloadPlane(int slot) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(slot)) {
        return OPEN_FAILED;
    }
    const int element = editor.planeElement[size_t(slot)];
    if (element < 0 || element >= Project.count()) {
        return OPEN_FAILED;
    }
    const bool list = editor.planes[size_t(slot)].IsList();
    MapPlane replacement;
    if (!LoadPlaneRecord(replacement, element, list)) {
        return OPEN_FAILED;
    }
    editor.planes[size_t(slot)] = std::move(replacement);
    FitListExtents();
    // The history described the cells as they were: an undo would bring the old file back.
    FreeUndo(slot);
    editor.undoHistory[size_t(slot)] = UndoHistory{};
    PushUndo(slot);
    editor.messages.ShowMessage(list ? "List reloaded: %s" : "Map reloaded: %s",
                                Project[element].name.c_str());
    return OPEN_DONE;
}

bool MayAddBackground() {
    if (CurrentEditor().planeCount < MAX_PLANES) {
        return true;
    }
    ShowMessageBox("Error", "The background limit is reached!", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

int AddBackground(int element) {
    // OpenPlane tests the limit as well but refuses silently; asking MayAddBackground first is
    // what shows the message.
    return MayAddBackground() ? OpenMapPlane(element) : OPEN_FAILED;
}

std::vector<int> BackgroundChoices() {
    std::vector<int> choices;
    for (int i = 0; i < Project.count(); ++i) {
        const Element& record = Project[i];
        if (!record.IsFolder() && (record.Type() == TYPE_MAP || record.Type() == TYPE_LIST)) {
            choices.push_back(i);
        }
    }
    return choices;
}

void SetActivePlane(int index) {
    MapEditor& editor = CurrentEditor();
    if (!editor.HasPlane(index) || index == editor.activePlane) {
        return;
    }
    if (editor.drag.mode == DragMode::Selection) {
        editor.drag.mode = DragMode::None;
    }
    editor.selection.selectedObjects.clear();
    editor.selection.currentObject = -1;
    MapPlane& old = editor.Active();
    old.cellWidth = old.format.tileWidth;
    old.cellHeight = old.format.tileHeight;
    editor.activePlane = index;
    // Hex digits need 16 x 16 cells, whichever plane shows them.
    if (Settings.modehexa.Enabled && !editor.Active().IsList()) {
        editor.Active().cellWidth = editor.Active().cellHeight = 16;
    }
    UpdateUndoButtons();
    UpdateTitle();
    RefreshBits(ActiveBrushValue());
}

std::vector<int> LinkedPlanes(int plane, int limit) {
    return LinkedPlanes(CurrentEditor(), plane, limit);
}

std::vector<int> LinkedPlanes(const EditorDocument& editor, int plane, int limit) {
    std::vector<int> planes;
    if (!editor.HasPlane(plane)) {
        return planes;
    }
    for (uint8_t link : editor.planeLinks[size_t(plane)]) {
        if (link == LINK_END || int(planes.size()) >= limit) {
            break;
        }
        if (editor.HasPlane(link) &&
            std::find(planes.begin(), planes.end(), int(link)) == planes.end()) {
            planes.push_back(link);
        }
    }
    if (std::find(planes.begin(), planes.end(), plane) == planes.end()) {
        if (int(planes.size()) >= limit && !planes.empty()) {
            planes.pop_back();
        }
        planes.insert(planes.begin(), plane);
    }
    return planes;
}

void ResetPlanes() {
    MapEditor& editor = CurrentEditor();
    for (int i = 0; i < MAX_PLANES; ++i) {
        FreeUndo(i);
        editor.planes[size_t(i)] = MapPlane{};
        editor.planeElement[size_t(i)] = -1;
        editor.planeConditions[size_t(i)].clear();
        editor.undoHistory[size_t(i)] = UndoHistory{};
        SetOwnLinks(i);
    }
    editor.visibleFlag.fill(1);
    editor.reopenFlag.fill(true);
    editor.undoBytes = 0;
    editor.planeCount = 0;
    editor.activePlane = 0;
    editor.specimen.planes.clear();
    UpdateMemoryDisplay();
}

namespace {
void ClearSpecimen() {
    SpecimenState& specimen = CurrentEditor().specimen;
    specimen.planes.clear();
    specimen.widthCells = specimen.heightCells = 0;
    specimen.cellWidth = specimen.cellHeight = 8;
    specimen.scrollX = specimen.scrollY = 0;
    specimen.selecting = false;
    specimen.shown = true;
    specimen.requested = WindowGeometry{};
    specimen.width = specimen.height = specimen.left = specimen.top = 0;
    specimen.target.Release();
}

// The state of a newly opened editor window. The clipboard survives.
void StartEditorState() {
    MapEditor& editor = CurrentEditor();
    ResetPlanes();
    editor.visibleFlag.fill(1);
    editor.reopenFlag.fill(true);
    editor.undoLimit = int64_t(MachineMemoryBytes() / 4);
    editor.messages.Clear();
    editor.selection = ObjectSelection{};
    editor.drag = DragState{};
    editor.currentPattern = 0;
    ClearSpecimen();
    editor.bits.visible = false;
    editor.bits.requested = WindowGeometry{};
    editor.view.scrollX = editor.view.scrollY = 0;
    editor.view.panelScroll = 0;
    editor.view.panelSetting = 128;
    editor.view.hoverAlpha = 75;
    editor.view.firstFrame = true;
    editor.window = EditorWindowState{};
    editor.requestedGeometry = WindowGeometry{};
    Settings.editor.AlphaGrid = 96;
    Settings.maps.AlphaGfx = 128;
    Settings.maps.AlphaHex = 96;
    Settings.maps.AlphaForeground = 160;
    Settings.modehexa.ActiveMap = 1;
    Settings.modehexa.FillZeros = 0;
    Settings.modehexa.Enabled = 0;
    ForgetHexModeGrids();
    Settings.editor.Grid = 0;
    Settings.editor.GridColor = Rgb8{64, 64, 64};
    // The zoom is not reset: the editor opens at the zoom it was last closed at (the map's
    // companion script, when it has one, sets its own).
    Settings.editor.PreciseZoom = 0;
    editor.view.target.Resize(256, 256, true);
    editor.messages.ShowMessage("Welcome!");
}
}  // namespace

bool OpenEditor(int element) {
    MapEditor& editor = CurrentEditor();
    if (editor.open || element < 0 || element >= Project.count()) {
        return false;
    }
    StartEditorState();
    editor.open = true;
    App.EditorOpenFlag = 1;
    editor.openedElement = element;
    if (OpenMapPlane(element) != OPEN_DONE) {
        ReleaseEditor();
        return false;
    }
    UpdateTitle();
    editor.specimen.exists = true;
    const bool keep = RunOpenEvent(Project[element].name, Project[element].file);
    if (!keep || editor.planeCount == 0) {
        ReleaseEditor();
        return false;
    }
    if (!editor.HasPlane(editor.activePlane)) {
        editor.activePlane = 0;
    }
    UpdateTitle();
    UpdateUndoButtons();
    return true;
}

void ReleaseEditor() {
    MapEditor& editor = CurrentEditor();
    ResetPlanes();
    ClearSpecimen();
    editor.specimen.exists = false;
    editor.selection = ObjectSelection{};
    editor.drag = DragState{};
    editor.bits.visible = false;
    editor.view.target.Release();
    editor.view.panelTarget.Release();
    // The frame's colour blocks: up to 16 copies of a tileset's pixels, of no use once closed.
    for (std::vector<uint32_t>& colours : editor.view.colourTiles) {
        std::vector<uint32_t>().swap(colours);
    }
    editor.open = false;
    editor.window.closeRequested = true;
    App.EditorOpenFlag = 0;
}
