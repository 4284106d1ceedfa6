/*
 * Builds the text of a failed fit from the outside in: a heading, one line for each broken tile,
 * then the merges, and last the conversion's own message on top. FitReportText leads, using
 * TileLine and MergeLinesText, and both write colours through ConsoleColourText. A report belongs
 * to the problem it was found for, because its tiles are indexes into that problem.
 */
#include "convert/fit_report_text.h"

#include <cstdio>

#include "base/host.h"

namespace {
// These limits cut only the text; the report keeps all its entries, and the remainder is given as
// a count.
constexpr size_t kShownTiles = 5;
constexpr size_t kShownColours = 4;
constexpr size_t kShownMerges = 6;

// A 5-bit channel at 8 bits, its top bits repeated below it, so that 31 shows as 255.
int EightBit(uint32_t channel) {
    channel &= 31;
    // For example 30 gives 240 | 7 = 247, and 0 stays 0.
    return static_cast<int>(channel << 3 | channel >> 2);
}

std::string Plural(size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string TileLine(const FitProblem& problem, const BrokenTile& broken) {
    const FitTile& tile = problem.tiles[static_cast<size_t>(broken.tile)];
    std::string line = "- " + tile.image + " " + std::to_string(tile.column) + "," +
                       std::to_string(tile.row) + ": ";
    line += ColourListText(broken.missing, kShownColours);
    line += broken.missing.size() == 1 ? " is" : " are";
    // A bank that holds none of the tile's colours is not named, as there would be no "other
    // colours" to speak of.
    if (broken.bank < 0 || broken.held == 0) {
        return line + " in no bank that has room for " +
               (broken.missing.size() == 1 ? "it" : "them") + "\n";
    }
    return line + " not in bank " + std::to_string(broken.bank) + ", which has its other " +
           Plural(static_cast<size_t>(broken.held), "colour", "colours") + "\n";
}
}  // namespace

std::string ConsoleColourText(uint32_t colour) {
    // Each channel sits in the low five bits of its byte, so 8-bit colours must be reduced before
    // they come here.
    const uint32_t red = (colour >> 16) & 31, green = (colour >> 8) & 31, blue = colour & 31;
    char text[32];
    // Blue goes into the high bits and red into the low ones: 0x001F0000, pure red, prints as
    // 0x001F (255,0,0).
    std::snprintf(text, sizeof text, "0x%04X (%d,%d,%d)",
                  static_cast<unsigned>(blue << 10 | green << 5 | red), EightBit(red),
                  EightBit(green), EightBit(blue));
    return text;
}

std::string ColourListText(const std::vector<uint32_t>& colours, size_t shown) {
    std::string text;
    const size_t listed = colours.size() > shown ? shown : colours.size();
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0) {
            // "and" joins the last colour only when none is cut. Three colours with `shown` 4 read
            // "A, B and C"; five read "A, B, C, D and 1 more", where the count takes the "and".
            text += i + 1 == listed && listed == colours.size() ? " and " : ", ";
        }
        text += ConsoleColourText(colours[i]);
    }
    if (listed < colours.size()) {
        text += " and " + std::to_string(colours.size() - listed) + " more";
    }
    return text;
}

std::string MergeLinesText(const std::vector<ColourMerge>& merges) {
    std::string text;
    for (size_t i = 0; i < merges.size() && i < kShownMerges; ++i) {
        text += "- " + ConsoleColourText(merges[i].from) + " into " +
                ConsoleColourText(merges[i].into) + "\n";
    }
    if (merges.size() > kShownMerges) {
        text += "- and " + std::to_string(merges.size() - kShownMerges) + " more\n";
    }
    return text;
}

std::string FitReportText(const FitProblem& problem, const FitReport& report) {
    if (report.Fits()) {
        return {};
    }
    std::string text = report.broken.size() == 1
                           ? "This tile fits no palette bank (image column,row in tiles):\n"
                           : "These tiles fit no palette bank (image column,row in tiles):\n";
    for (size_t i = 0; i < report.broken.size() && i < kShownTiles; ++i) {
        text += TileLine(problem, report.broken[i]);
    }
    if (report.broken.size() > kShownTiles) {
        text +=
            "- and " + Plural(report.broken.size() - kShownTiles, "more tile", "more tiles") + "\n";
    }
    // Without a single bank there is nothing to merge into, so the text ends with this reason
    // instead.
    if (problem.keptBanks.empty() && problem.newBanks <= 0) {
        return text + "No bank of the palette is left for their colours.\n";
    }
    // Broken tiles can come without merges, when no bank could take them; the heading below would
    // then stand over nothing.
    if (report.merges.empty()) {
        return text;
    }
    text += report.broken.size() == 1
                ? "These merges in that tile would make it fit (closest first):\n"
                : "These merges in those tiles would make them fit (closest first):\n";
    return text + MergeLinesText(report.merges);
}

std::string MessageWithReport(const std::string& message, const std::string& report) {
    std::string text = report.empty() ? message : message + "\n" + report;
    // This also strips line breaks that end `message` itself when the report is empty.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

void ShowFitFailure(const std::string& report) {
    ShowMessageBox("Oops...", MessageWithReport(kColoursUnreachable, report), MsgButtons::Ok,
                   MsgIcon::Error);
}
