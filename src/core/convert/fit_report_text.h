// The fit report as a person reads it, under the conversion's failure message: the tiles that
// find no palette bank (image, column and row in tiles) with the colours in question, then the
// merges that would make the colours fit. Kept short: a handful of tiles, colours and merges,
// then how many more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/fit_report.h"

// A converted colour (5-bit channels, 0x00RRGGBB) as the console's 15-bit value and as the
// 8-bit channels it shows: "0x7C1F (255,0,255)".
std::string ConsoleColourText(uint32_t colour);

// "0x7C1F (255,0,255), 0x03E0 (0,255,0) and 3 more": at most `shown` colours.
std::string ColourListText(const std::vector<uint32_t>& colours, size_t shown);

// The lines of the report, each ending in a line break; empty when the colours fit.
std::string FitReportText(const FitProblem& problem, const FitReport& report);

// The merges, one a line ("- 0x7C1F (255,0,255) into 0x7C1E (247,0,255)"), at most a handful,
// then "- and N more".
std::string MergeLinesText(const std::vector<ColourMerge>& merges);

// The failure message with the report's lines under it, and no line break at the end: the
// message alone when the report is empty.
std::string MessageWithReport(const std::string& message, const std::string& report);

// The message of a conversion whose colours do not fit.
inline constexpr char kColoursUnreachable[] =
    "Unable to convert the bitmap because the required colors count cannot be reached.";

// That message with the report under it, in the error box titled "Oops...".
void ShowFitFailure(const std::string& report);
