// Wu's colour quantiser (greedy orthogonal bipartition): the colour cube is cut, box after box,
// where a cut along one axis removes the most squared error, until there are as many boxes as
// colours wanted; each box gives the weighted mean of its colours. It works on the converted
// colours themselves, so on the GBA every cut falls between two of the console's 32 levels.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/weighted_colours.h"

// At most `wanted` colours (fewer when the image has fewer distinct colours), each the rounded
// weighted mean of one box, alpha 0xFF, in the order the boxes were made. Colours spread over more
// than 64 levels of a channel are boxed at 6 bits (the means keep full precision). May throw
// std::bad_alloc.
std::vector<uint32_t> WuPalette(const WeightedColours& colours, int32_t wanted);
