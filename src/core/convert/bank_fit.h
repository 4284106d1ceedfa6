// The fit of a conversion into several palette banks (fit_report.h): its tiles against the banks
// of the existing palette it starts from, kept as they are when the palette is shared, and the
// banks left for new colours, counted as the conversion counts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/element.h"
#include "convert/fit_report.h"
#include "convert/fit_tiles.h"
#include "convert/tile_conversion.h"
#include "formats/element_format.h"

struct BankRoom {
    // The existing palette's first existingCount entries (none: a palette of its own).
    const std::vector<uint32_t>* existing = nullptr;
    int existingCount = 0;
    bool shared = true;  // its banks take the tiles whose colours are all in one of them
    int colours = 0;     // the colours asked for, the existing banks included
    int paletteSize = 256;
    int perBank = 16;  // entries of a bank, its transparent entry 0 included
};

FitProblem BankFitProblem(std::vector<FitTile> tiles, const BankRoom& room);

// The report's lines for the converted tiles (fit_report_text.h); empty when they fit.
std::string BankFitReportText(const ConvertedTiles& tiles, const BankRoom& room);

// +exact with several banks: None when the tiles' colour sets pack into the banks without loss,
// next to the banks of `existingPalette` when one is given (room.existing is then read from it in
// `format`, the conversion's: ConversionFormat);
// Reported after the failure box with the report; Unreadable when that palette cannot be read.
ConversionFailure BanksKeepEveryColour(const ConvertedTiles& tiles, const Element* existingPalette,
                                       const ElementFormat& format, BankRoom room);
