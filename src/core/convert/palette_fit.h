// The fit of an image's colours into one palette (the 8-bit mode, a single 16-colour bank, a
// bitmap), for +exact: the colours the palette does not hold yet must fit the entries left, else
// the conversion is refused with the merges that would make them fit, the closest pairs first.
//
// Colours are 0x00RRGGBB words in the target's precision, as in fit_report.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/fit_report.h"
#include "convert/palette_reduction/reduction_job.h"

struct PaletteRoom {
    std::vector<uint32_t> kept;  // colours the palette holds that the image may use, increasing
    int room = 0;                // entries left for the image's other colours
};

// The distinct opaque colours of the job's source over its destination area, converted as the
// reduction converts them, in increasing order.
std::vector<uint32_t> SourceColours(const ReductionJob& job);

// The entries 1 to count - 1 of a palette (entry 0 is the transparent one), in increasing order.
std::vector<uint32_t> PaletteColours(const std::vector<uint32_t>& palette, int count);

// The merges that bring the colours outside `kept` down to the room: each time the closest pair
// of a colour still to place and any other colour (kept, or still to place) merges, the first
// into the second, until the rest fit. Each merge names the colour it finally ends in. Empty
// when they fit, or when there are too many colours to search.
std::vector<ColourMerge> PaletteMerges(const std::vector<uint32_t>& colours,
                                       const PaletteRoom& room);

// The report's lines (fit_report_text.h); empty when the colours fit.
std::string PaletteFitReportText(const std::vector<uint32_t>& colours, const PaletteRoom& room);

// +exact before a reduction into one palette: true when the job's colours fit the room, else
// after the failure box with the report (fit_report_text.h).
bool PaletteKeepsEveryColour(const ReductionJob& job, const PaletteRoom& room);
