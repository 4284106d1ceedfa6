// The tile numbers a map entry can hold. The console's 16-bit text entry has 10 bits of tile
// number (bits 10 to 15 are its mirror and palette bits, whatever the project's masks say), an
// 8-bit rotation entry is the tile number itself; a 32-bit entry is for a program of its own and
// holds any number. A conversion whose map names a tile past the limit is refused before any file
// is written, since the console would show other tiles, mirrored or in other colours.
#pragma once

#include <string>

struct ConversionRequest;

// How many tiles the entries of the map type can name (1024, 256), or 0 for no limit.
int MapTileLimit(int mapType);

// The refusal for a conversion whose map needs `tilesNeeded` tiles (its highest tile number plus
// one), naming the count and the ways out that apply to it; "" when the map holds them (or when
// the conversion writes no map).
std::string MapTileLimitRefusal(const ConversionRequest& request, int tilesNeeded);
