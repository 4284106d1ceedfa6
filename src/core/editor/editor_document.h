// The map editor's document: the open planes and the editor-wide tables beside them (links,
// display conditions, undo histories), the brush and clipboard, the object and cell selections
// and the current pattern. Views (editor_view.h) show it and tools (tools/editor_tool.h) change
// it through the functions of this folder; the editor object (editor.h) composes a document
// with its view and window.
//
// Plane indexes are 0-based here; scripts write them 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/element.h"
#include "editor/cell_mask.h"
#include "editor/plane_layout.h"
#include "editor/tools_state.h"
#include "formats/element_format.h"
#include "formats/object_list.h"
#include "formats/platform.h"

constexpr int MAX_PLANES = 20;
constexpr int MAX_CONDITIONS = 20;
constexpr int LINK_SLOTS = 20;     // bytes of a link list, end mark included
constexpr uint8_t LINK_END = 255;  // ends a link list
constexpr int EDIT_LINKS = 5;      // planes of a link list that the editing operations use
constexpr int CLIP_SLOTS = 6;      // clipboard slots (at most EDIT_LINKS are filled)
constexpr int CLIP_SIZE = 1024;    // a clipboard slot holds CLIP_SIZE x CLIP_SIZE values
constexpr int MAX_SPECIMEN = 5;    // planes composing the specimen
constexpr int UNDO_MAX_POSITION = 100000;
constexpr int BIT_COUNT = 32;
constexpr size_t BIT_NAME_MAX = 31;

// One open plane: a map element (or an object list element) loaded with its tileset and
// palette. Fields in the order of the plane record.
struct MapPlane {
    int32_t widthCells = 0, heightCells = 0;
    // Spacing of cells in the view: the block size, except 16 x 16 for the active plane in hex
    // mode.
    int32_t cellWidth = 8, cellHeight = 8;
    // The format of the plane's file, as its loader read it: the block size (its tile size, 8,
    // 16, 32 or 64), the map type, the colour mode of its tileset, the file's C name, user
    // texts, display mask and tile base. Saving the plane writes its file in this format.
    ElementFormat format;
    // Smallest cell size among the active plane and the planes linked to it.
    int32_t minCellWidth = 8, minCellHeight = 8;
    int32_t blockCount = 0;             // blocks in the tileset
    int32_t paletteColours = 0;         // palette entries loaded
    int32_t valueOffset = 0;            // "Reference tile number", added before display
    uint32_t displayMask = 0xFFFFFFFF;  // "Display tile mask" for values no condition maps
    double scrollRateX = 1.0, scrollRateY = 1.0;  // parallax factors
    PaletteEntries palette{};                     // 32-bit entries, bytes blue, green, red, alpha
    std::vector<uint32_t> tiles;                  // 64 entries per 8x8 tile
    std::vector<uint32_t> cells;                  // widthCells x heightCells, row-major
    std::string paletteName;                      // the palette referenced by the tileset file
    std::string mapFileName;                      // the map (or list) element's file
    std::string tilesetName;                      // the tileset referenced by the map file
    ElementType kind = TYPE_MAP;                  // TYPE_MAP or TYPE_LIST
    // List planes: objectStride is list.recordSize, objects list.records (capacity
    // system.maxObjects), objectCount list.count.
    ObjectList list;
    int32_t snapWidth = 8, snapHeight = 8;  // snap grid spacing in pixels
    int32_t model = 0;                      // parameter model index of a list plane
    bool gbaBits = false;                   // GBA bits emulation (attribute bits decoded)

    bool IsList() const { return kind == TYPE_LIST; }
    // Pixel extent of the plane in the view.
    int32_t PixelWidth() const { return widthCells * cellWidth; }
    int32_t PixelHeight() const { return heightCells * cellHeight; }
};

// A display condition: values low..high (signed) are shown as replacement + (value - low), or
// as the replacement alone when doNotIncrement is set. delta = low - replacement.
struct PlaneCondition {
    int32_t low = 0, high = 0, delta = 0;
    uint8_t doNotIncrement = 0;
    int32_t Replacement() const { return static_cast<int32_t>(uint32_t(low) - uint32_t(delta)); }
    bool operator==(const PlaneCondition&) const = default;
};

// Undo history of one plane, kept as a ring of whole snapshots (oldest first). `position`
// indexes snapshots (-1 when empty); snapshots after it up to `last` can be redone.
struct UndoHistory {
    std::deque<std::vector<uint8_t>> snapshots;
    std::deque<PlaneLayout> layouts;  // the plane's size and blocks at each snapshot
    bool dirty = false;  // an old snapshot was dropped or the history cleared since the save
    int32_t position = -1;
    int32_t last = -1;
    int64_t bytes = 0;  // bytes held by the snapshots
    int32_t savedPosition = 0;
    // Modified since the last save.
    bool Modified() const { return position != savedPosition || dirty; }
};

// One clipboard slot: the values copied from one plane of the link list (row stride CLIP_SIZE),
// or the objects copied from a list plane (positions relative to the rectangle's corner).
struct ClipboardSlot {
    std::vector<uint32_t> values;  // CLIP_SIZE x CLIP_SIZE, allocated on first use, zeroed
    bool valid = false;            // the plane of this slot could be copied
    int32_t objectStride = 0;
    std::vector<uint8_t> objects;
    int32_t objectCount = 0;
    uint32_t& At(int32_t row, int32_t column) {
        return values[size_t(row) * CLIP_SIZE + size_t(column)];
    }
    uint32_t At(int32_t row, int32_t column) const {
        return values[size_t(row) * CLIP_SIZE + size_t(column)];
    }
};

// The brush: slot k belongs to the k-th plane of the active plane's link list at copy time.
struct EditorClipboard {
    std::array<ClipboardSlot, CLIP_SLOTS> slots;
    int32_t width = 0, height = 0;  // cells; 0 when empty
    int32_t planes = 0;             // slots filled
    int32_t sourcePlane = -1;       // the plane that was active at copy time
    // The copied rectangle in map pixels (used by Paste).
    int32_t rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    bool picked = false;  // the piece came from the specimen
    bool Held() const { return width > 0 && height > 0; }
    // Sizing is 0 x 0; the values stay (the next copy overwrites them).
    void Drop() { width = height = 0; }
};

// Objects copied with Ctrl+C / Ctrl+X (up to 1024 records).
struct ObjectClipboard {
    std::vector<uint8_t> records;
    int32_t stride = 0;
    int32_t count = 0;
};

// Object selection of the active list plane.
struct ObjectSelection {
    int32_t currentObject = -1;
    std::vector<int32_t> selectedObjects;  // each index at most once
};

// The cells "select same" chose: those of one plane that held one value when they were chosen.
struct CellSelection {
    int32_t plane = -1;  // -1: nothing selected
    uint32_t value = 0;
    CellMask cells;
    bool Empty() const { return plane < 0 || cells.Empty(); }
};

struct EditorDocument {
    bool open = false;
    std::array<MapPlane, MAX_PLANES> planes;
    int32_t planeCount = 0;
    int32_t activePlane = 0;
    std::array<int32_t, MAX_PLANES> planeElement{};  // project element index of each plane
    // Script array Maps.Visible: 32-bit flags so the script table can store into them.
    std::array<int32_t, MAX_PLANES> visibleFlag{};
    std::array<bool, MAX_PLANES> reopenFlag{};
    std::array<std::array<uint8_t, LINK_SLOTS>, MAX_PLANES> planeLinks{};
    std::array<std::vector<PlaneCondition>, MAX_PLANES> planeConditions;  // at most 20 each
    std::array<UndoHistory, MAX_PLANES> undoHistory;
    int64_t undoBytes = 0;
    int64_t undoLimit = 0;       // a quarter of the machine's memory, measured at opening
    int32_t openedElement = -1;  // the map element the editor was opened on

    EditorClipboard clipboard;
    ObjectClipboard objectClipboard;
    ObjectSelection selection;
    CellSelection cellSelection;
    uint32_t currentPattern = 0;
    ToolsState tools;  // the editing tools' own state (tools_state.h)

    MapPlane& Active() { return planes[size_t(activePlane)]; }
    const MapPlane& Active() const { return planes[size_t(activePlane)]; }
    bool HasPlane(int32_t index) const { return index >= 0 && index < planeCount; }
};
