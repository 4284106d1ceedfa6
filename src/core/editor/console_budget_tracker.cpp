/*
 * Each update builds a key for every open plane and compares it with the key kept from the
 * previous update. A map plane whose key differs is measured again, and the figures kept for all
 * map planes are then summed into a new budget. List planes are tracked by key but add no figures.
 */
#include "editor/console_budget_tracker.h"

#include "editor/editor.h"

ConsoleBudgetTracker::PlaneKey ConsoleBudgetTracker::KeyOf(const MapEditor& editor, int32_t plane) {
    const MapPlane& record = editor.planes[size_t(plane)];
    const UndoHistory& history = editor.undoHistory[size_t(plane)];
    PlaneKey key;
    // Buffer addresses are kept only to be compared, never read through, so a key may outlive the
    // buffers it names.
    key.cells = record.cells.data();
    key.tiles = record.tiles.data();
    key.cellCount = record.cells.size();
    key.tileCount = record.tiles.size();
    key.snapshotCount = history.snapshots.size();
    if (!history.snapshots.empty()) {
        key.firstSnapshot = history.snapshots.front().data();
        key.lastSnapshot = history.snapshots.back().data();
    }
    key.position = history.position;
    key.last = history.last;
    key.width = record.widthCells;
    key.height = record.heightCells;
    key.blockCount = record.blockCount;
    key.valueOffset = record.valueOffset;
    key.mapType = record.format.mapType;
    key.colourMode = record.format.colourMode;
    key.tileWidth = record.format.tileWidth;
    key.tileHeight = record.format.tileHeight;
    key.list = record.IsList();
    key.tilesetName = record.tilesetName;
    key.mapFileName = record.mapFileName;
    return key;
}

bool ConsoleBudgetTracker::Update(const MapEditor& editor) {
    // The count starts at -1, so the first update reports a change even with no planes open.
    bool changed = planeCount_ != editor.planeCount;
    planeCount_ = editor.planeCount;
    keys_.resize(size_t(editor.planeCount));
    figures_.resize(size_t(editor.planeCount));
    for (int32_t plane = 0; plane < editor.planeCount; ++plane) {
        PlaneKey key = KeyOf(editor, plane);
        if (keys_[size_t(plane)] == key) {
            continue;
        }
        // Set for list planes too: a plane that turns from map to list must leave the sum.
        changed = true;
        if (!key.list) {
            figures_[size_t(plane)] = MeasurePlaneBudget(editor.planes[size_t(plane)], plane);
            ++measurements_;
        }
        keys_[size_t(plane)] = std::move(key);
    }
    if (!changed) {
        return false;
    }
    std::vector<PlaneBudget> planes;
    for (int32_t plane = 0; plane < editor.planeCount; ++plane) {
        // The loop above has filled every key by now, so the optional can be read without a check.
        if (!keys_[size_t(plane)]->list) {
            planes.push_back(figures_[size_t(plane)]);
        }
    }
    budget_ = SumConsoleBudget(editor, std::move(planes));
    return true;
}
