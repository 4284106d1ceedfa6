// The sizes a TMX or TSX file may declare. They are checked before anything is allocated for
// them, so that a hostile file cannot make the reader take more memory than these allow.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int64_t kTmxMaxCells = int64_t(1) << 22;  // cells of one layer (2048 x 2048)
inline constexpr int64_t kTmxMaxDecodedCells = int64_t(1) << 24;  // of all layers and chunks
inline constexpr int32_t kTmxMaxSide = 1 << 16;                   // cells a side
inline constexpr size_t kTmxMaxLayers = 256;
inline constexpr size_t kTmxMaxTilesets = 256;
inline constexpr int32_t kTmxMaxTileCount = 1 << 20;  // tiles of one tileset
inline constexpr size_t kTmxMaxObjects = 1 << 16;     // objects of one layer
inline constexpr size_t kTmxMaxProperties = 1000;     // properties of one map, layer, tile...
inline constexpr int kTmxMaxGroupDepth = 16;          // nested group layers
inline constexpr size_t kTmxMaxFileBytes = size_t(64) << 20;  // a TMX or TSX file
inline constexpr int32_t kTmxMaxTileSide = 4096;              // pixels of a tile a side
