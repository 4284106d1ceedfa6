/*
 * Cuts the combined map back into one map per image and passes each to the platform's writer. A
 * part's first row, columns and rows are the geometry for both counting and copying cells.
 */
#include "convert/map_parts.h"

#include <algorithm>

#include "formats/element_files.h"

std::vector<int> CutColumnsPerRow(const std::vector<MapPart>& parts, int columns, int rows) {
    // A negative row count gives an empty list. With parts of 3 rows at row 0 and 2 rows at row 4,
    // row 3 keeps its 0.
    std::vector<int> cut(static_cast<size_t>(std::max(rows, 0)), parts.empty() ? columns : 0);
    for (const MapPart& part : parts) {
        for (int row = part.firstRow; row < part.firstRow + part.rows && row < rows; ++row) {
            cut[static_cast<size_t>(row)] = std::min(part.columns, columns);
        }
    }
    return cut;
}

// The part must lie wholly inside the map, as nothing is clamped here. With mapWidth 32 and
// firstRow 4, copying starts at cell 128.
std::vector<uint32_t> PartCells(std::span<const uint32_t> map, int mapWidth, const MapPart& part) {
    std::vector<uint32_t> cells;
    cells.reserve(static_cast<size_t>(part.columns) * static_cast<size_t>(part.rows));
    for (int row = 0; row < part.rows; ++row) {
        const size_t start = static_cast<size_t>(part.firstRow + row) * mapWidth;
        cells.insert(cells.end(), map.begin() + static_cast<std::ptrdiff_t>(start),
                     map.begin() + static_cast<std::ptrdiff_t>(start + part.columns));
    }
    return cells;
}

bool WriteMapParts(const std::vector<MapPart>& parts, const std::vector<ElementFormat>& formats,
                   const Element& tileset, std::span<const uint32_t> map, int mapWidth) {
    for (size_t i = 0; i < parts.size() && i < formats.size(); ++i) {
        const MapPart& part = parts[i];
        Element written = part.map;
        // Replaces, in the copy only, the base that MapPartsOf recorded.
        written.base = part.image;
        if (!SaveMap(formats[i], written, &tileset, PartCells(map, mapWidth, part), part.columns,
                     part.rows)) {
            return false;
        }
    }
    return true;
}
