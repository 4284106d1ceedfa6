// The palette bank a tileset's preview draws each tile in. In a banked colour mode a tile has no
// bank of its own: each map entry that uses it names one. The preview starts with the banks that
// the project's map using the tileset gives its tiles, and a person may show every tile in one
// chosen bank instead (the element panel's bank list).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/element.h"

// PreviewOptions::tilesetBank: each tile in the bank its map gives it (bank 0 where no map of
// the project uses it); 0 and above: every tile in that bank.
constexpr int32_t TILESET_BANK_OF_MAP = -1;

// The banks the first map of the project (in table order) whose file names this tileset gives
// its `tileCount` tiles: per tile, the palette field of the first entry that uses it, 0 for a
// tile no entry uses. Empty when no map names it, when that map's entries have no palette field
// or its tiles are of another size (or cannot be read). Maps are told apart by the tileset their
// files name. Says nothing and leaves the engine's loader state as it was.
std::vector<uint8_t> TileBanksOfProjectMap(const Element& tileset, int32_t tileCount,
                                           int32_t tileWidth, int32_t tileHeight);

// The bank of every tile under the choice: `ofMap` (possibly empty) for TILESET_BANK_OF_MAP,
// padded with bank 0; otherwise the chosen bank, at most banks - 1.
std::vector<uint8_t> TileBanksShown(int32_t choice, const std::vector<uint8_t>& ofMap,
                                    int32_t tileCount, int32_t banks);

// The panel's bank list for a tileset of `banks` palette banks: "From the map" first when the
// project knows a map of it, then "0" to banks - 1. The list index of a choice and back (a
// choice of the map's banks without a map is bank 0).
std::vector<std::string> TilesetBankChoices(int32_t banks, bool fromMap);
int32_t TilesetBankChoiceIndex(int32_t choice, bool fromMap);
int32_t TilesetBankOfChoiceIndex(int32_t index, bool fromMap);
