// The best-quality multi-palette conversion (convert.mode 3). When the tiles' colour sets fit
// into the banks without loss, a packing is found (the largest sets first, each into the bank it
// shares the most colours with) and every tile keeps its exact colours. Otherwise the tiles are
// clustered into the banks: each bank's colours are built from its tiles' pixels (Wu's
// quantiser, then k-means), every tile moves to the bank that maps it with the least squared
// error, and this repeats while the total error falls; a last round of random swaps in every
// bank is kept when it serves the tiles better.
//
// Same contract as ConvertMultiPalette (multi_palette.h): tiles before firstTile are left as
// they are and keep their numbers; entry 0 of every bank stays transparent black; the result
// holds P entries per bank. The colorization, speed and post-processing settings belong to the
// Standard heuristic and are not used. The result does not depend on the number of threads.
#pragma once

#include "convert/multi_palette.h"

MultiPaletteResult ConvertMultiPaletteBest(uint32_t* tiles, int firstTile, int tileCount,
                                           int tileWidth, int tileHeight,
                                           const MultiPaletteOptions& options);
