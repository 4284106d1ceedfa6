/*
 * Builds planes straight into the current editor's state and reads them back as numbers or text,
 * so that the editing tools can run without opened files. Both Add functions take an index from
 * AddPlane, fill in cells or an empty object list, and push the undo snapshot last, so that it
 * holds the finished plane. The accessors take that index and expect it to be in range. Writes
 * through CellOf and AddObject push no undo step; a test that wants them in the history must do so
 * itself or call StartHistoryFromCells.
 */
#include "memory_planes.h"

#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "formats/gba_platform.h"
#include "formats/object_list.h"
#include "project/elements.h"

namespace {
int AddPlane(int32_t width, int32_t height, int32_t cell, int32_t kind) {
    MapEditor& editor = CurrentEditor();
    editor.open = true;
    // The 64-bit one matters: shifting a 32-bit int by 40 places would be undefined.
    editor.undoLimit = int64_t{1} << 40;
    int index = editor.planeCount++;
    MapPlane& plane = editor.planes[size_t(index)];
    plane.kind = kind;
    plane.widthCells = width;
    plane.heightCells = height;
    plane.cellWidth = plane.cellHeight = cell;
    plane.format.tileWidth = plane.format.tileHeight = cell;
    plane.minCellWidth = plane.minCellHeight = cell;
    plane.snapWidth = plane.snapHeight = cell;
    plane.blockCount = 1024;
    plane.format.mapType = 1;
    // No project element yet: map planes stay at -1, AddMemoryListPlane puts a real index here.
    editor.planeElement[size_t(index)] = -1;
    editor.visibleFlag[size_t(index)] = 1;
    editor.reopenFlag[size_t(index)] = true;
    // The tail is LINK_END, so plane 2 starts with 2, LINK_END and so on: linked to itself alone.
    editor.planeLinks[size_t(index)].fill(LINK_END);
    editor.planeLinks[size_t(index)][0] = uint8_t(index);
    return index;
}
}  // namespace

int AddMemoryMapPlane(int32_t width, int32_t height, int32_t cell, uint32_t fill) {
    int index = AddPlane(width, height, cell, TYPE_MAP);
    CurrentEditor().planes[size_t(index)].cells.assign(size_t(width) * size_t(height), fill);
    PushUndo(index);
    return index;
}

int AddMemoryListPlane(int32_t width, int32_t height, int32_t cell, const std::string& name) {
    int index = AddPlane(width, height, cell, TYPE_LIST);
    Element element;
    element.name = name;
    element.flags = TYPE_LIST;
    Project.records.push_back(element);
    CurrentEditor().planeElement[size_t(index)] = Project.count() - 1;
    // A record is 12 bytes: x at 0, y at 4 and the value at 8, four bytes each, as AddObject
    // writes them.
    CurrentEditor().planes[size_t(index)].list.Reset(12, 16);
    PushUndo(index);
    return index;
}

// Replaces the links each plane had. For {0, 2}, planes 0 and 2 both get 0, 2, LINK_END; the
// planes must fit in the fixed-size list.
void LinkMemoryPlanes(const std::vector<int>& planes) {
    MapEditor& editor = CurrentEditor();
    for (int plane : planes) {
        auto& links = editor.planeLinks[size_t(plane)];
        links.fill(LINK_END);
        for (size_t k = 0; k < planes.size(); ++k) {
            links[k] = uint8_t(planes[k]);
        }
    }
}

// Cells are stored row by row: in a plane 20 cells wide, (3, 2) is cell 43. The reference is good
// until the cells are resized.
uint32_t& CellOf(int plane, int32_t x, int32_t y) {
    MapPlane& p = CurrentEditor().planes[size_t(plane)];
    return p.cells[size_t(y) * size_t(p.widthCells) + size_t(x)];
}

std::string RowText(int plane, int32_t y) {
    std::string text;
    for (int32_t x = 0; x < CurrentEditor().planes[size_t(plane)].widthCells; ++x) {
        if (x > 0) {
            text += ' ';
        }
        text += std::to_string(CellOf(plane, x, y));
    }
    return text;
}

std::vector<std::string> Rows(int plane) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < CurrentEditor().planes[size_t(plane)].heightCells; ++y) {
        rows.push_back(RowText(plane, y));
    }
    return rows;
}

void AddObject(int plane, int32_t x, int32_t y, int32_t value) {
    ObjectList& list = CurrentEditor().planes[size_t(plane)].list;
    if (list.count >= list.capacity()) {
        // A full list grows by one zeroed record. This comes before Record is called, as resizing
        // may move the storage.
        list.records.resize(size_t(list.count + 1) * size_t(list.recordSize), 0);
    }
    uint8_t* record = list.Record(list.count++);
    SetRecordInt(record, 0, x);
    SetRecordInt(record, 4, y);
    SetRecordInt(record, 8, value);
}

int32_t ObjectXOf(int plane, int32_t index) {
    return RecordInt(CurrentEditor().planes[size_t(plane)].list.Record(index), 0);
}

int32_t ObjectYOf(int plane, int32_t index) {
    return RecordInt(CurrentEditor().planes[size_t(plane)].list.Record(index), 4);
}

int32_t ObjectValueOf(int plane, int32_t index) {
    return RecordInt(CurrentEditor().planes[size_t(plane)].list.Record(index), 8);
}

void GiveNumberedTiles(int plane, int32_t blocks, int32_t shift) {
    MapPlane& p = CurrentEditor().planes[size_t(plane)];
    p.format.colourMode = GBA_MODE_8BIT;
    p.blockCount = blocks;
    p.tiles.assign(size_t(blocks) * 64, 0);
    for (size_t i = 0; i < p.tiles.size(); ++i) {
        // One entry per pixel, 64 to a block: entries 0 to 63 get 1, entries 64 to 127 get 2.
        p.tiles[i] = uint32_t(i / 64 + 1);
    }
    for (size_t i = 0; i < p.palette.size(); ++i) {
        // With a shift of 8, entry 3 becomes 0xFF000300.
        p.palette[i] = 0xFF000000u | uint32_t(i) << shift;
    }
}

void StartHistoryFromCells(int plane) {
    MapEditor& editor = CurrentEditor();
    // Read before ClearUndo, which restarts the history this answer comes from.
    const bool modified = editor.undoHistory[size_t(plane)].Modified();
    ClearUndo(plane);
    editor.undoHistory[size_t(plane)].dirty = modified;
}
