// The console budget kept up to date as a person edits: each map plane is measured again only
// when something its figures depend on moved since the last update (its undo history, its
// buffers, sizes, format, block count, value offset or files), so that an update while nothing
// changed costs a few comparisons a plane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/console_budget.h"

struct MapEditor;

class ConsoleBudgetTracker {
  public:
    // Measures the planes that changed; true when the budget differs from the last update's
    // (or on the first update).
    bool Update(const MapEditor& editor);
    const ConsoleBudget& Budget() const { return budget_; }
    // Planes measured since this tracker was made (each change measures its plane once).
    int64_t Measurements() const { return measurements_; }

  private:
    // What a plane's figures depend on. The undo history moves with every edit, undo and redo;
    // its first and last snapshots' buffers change even when a full history drops its oldest
    // snapshot for the new one (the position then stays).
    struct PlaneKey {
        const void* cells = nullptr;
        const void* tiles = nullptr;
        const void* firstSnapshot = nullptr;
        const void* lastSnapshot = nullptr;
        size_t cellCount = 0, tileCount = 0, snapshotCount = 0;
        int32_t position = 0, last = 0;
        int32_t width = 0, height = 0, blockCount = 0, valueOffset = 0;
        int32_t mapType = 0, colourMode = 0, tileWidth = 0, tileHeight = 0;
        bool list = false;
        std::string tilesetName, mapFileName;
        bool operator==(const PlaneKey&) const = default;
    };
    static PlaneKey KeyOf(const MapEditor& editor, int32_t plane);

    std::vector<std::optional<PlaneKey>> keys_;  // by plane; none: not measured yet
    std::vector<PlaneBudget> figures_;
    int32_t planeCount_ = -1;
    ConsoleBudget budget_;
    int64_t measurements_ = 0;
};
