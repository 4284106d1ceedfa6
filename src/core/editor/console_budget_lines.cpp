/*
 * Turns measured budget figures into the text lines of a report. BudgetLines writes a block for
 * each plane through PlaneLines and closes with the total. A line carries its text, whether it
 * passes a limit, and the index of the plane it concerns; headings, the total and the empty notice
 * also set a last flag. Nothing is measured here, so the lines are only as fresh as the figures
 * given.
 */
#include "editor/console_budget_lines.h"

#include "editor/editor_undo.h"
#include "formats/element_format.h"

namespace {
std::string Number(int64_t value) {
    return std::to_string(value);
}

// "plane 2 \"forest\"" (1-based, the element's short name when it has one).
std::string PlaneName(int32_t plane) {
    const std::string name = PlaneShortName(plane);
    return "plane " + Number(plane + 1) + (name.empty() ? "" : " \"" + name + "\"");
}

std::string LayoutText(const PlaneBudget& figures) {
    std::string text = figures.rotation ? "rotation map" : "text map";
    // Replaces the text-map wording, since 32-bit entries are only counted as if they were
    // converted.
    if (figures.mapType == MAP_TYPE_32) {
        text = "32-bit map, counted as a text map";
    }
    return text + ", " + Number(figures.colourBits) + " bits";
}

// Only 1 takes the singular, so zero reads as "0 screen blocks".
std::string Plural(int64_t count, const char* one, const char* many) {
    return Number(count) + " " + (count == 1 ? one : many);
}

// Lists the set bits in rising order: bits 0 and 3 give "0, 3", and no bits give an empty text.
std::string BankList(uint32_t banks) {
    std::string text;
    for (int32_t bank = 0; bank < COLOUR_BANKS; ++bank) {
        if (banks & (1u << bank)) {
            text += (text.empty() ? "" : ", ") + Number(bank);
        }
    }
    return text;
}

void PlaneLines(std::vector<BudgetLine>& lines, const PlaneBudget& figures) {
    const int32_t plane = figures.plane;
    // Shared start of the warnings below, which name the plane again so that a line makes sense
    // apart from its heading.
    const std::string passes = " - " + PlaneName(plane) + " passes ";
    std::string heading = PlaneName(plane) + " (" + LayoutText(figures) + ")";
    // Capitalises the heading, which relies on PlaneName starting with "plane".
    heading[0] = 'P';
    lines.push_back({heading, false, plane, true});

    std::string highest = "  Highest tile: ";
    // The highest tile is -1 when the map has no cells.
    highest += figures.highestTile < 0 ? "none" : Number(figures.highestTile);
    highest += " of 0.." + Number(figures.tileLimit);
    if (figures.TileNumberPast()) {
        highest += passes + "the limit";
    }
    // The flag comes from the same test that added the warning, so text and flag cannot disagree;
    // the tile and map lines follow the same pattern.
    lines.push_back({highest, figures.TileNumberPast(), plane});

    // Never flagged, as the number of distinct tiles has no limit of its own.
    lines.push_back({"  Distinct tiles used: " + Number(figures.distinctTiles) + " of " +
                         Number(figures.tilesetTiles) + " in the tileset",
                     false, plane});

    std::string tiles = "  Tiles: " + Number(figures.tileBytes) + " bytes, " +
                        Plural(figures.characterBlocks, "character block", "character blocks") +
                        " of " + Number(CHARACTER_BLOCKS);
    if (figures.TileBytesPast()) {
        tiles += passes + "64 KB";
    }
    lines.push_back({tiles, figures.TileBytesPast(), plane});

    std::string map = "  Map: " + Number(figures.mapBytes) + " bytes, " +
                      Plural(figures.screenBlocks, "screen block", "screen blocks");
    if (figures.MapBytesPast()) {
        map += passes + "64 KB";
    }
    lines.push_back({map, figures.MapBytesPast(), plane});

    // Maps without counted banks get no line at all, rather than a misleading "0 of 16".
    if (figures.banksCounted) {
        lines.push_back({"  Colour banks: " + Number(figures.BankCount()) + " of " +
                             Number(COLOUR_BANKS) + " (" + BankList(figures.banksUsed) + ")",
                         false, plane});
    }
}
}  // namespace

std::vector<BudgetLine> BudgetLines(const ConsoleBudget& budget) {
    std::vector<BudgetLine> lines;
    if (budget.planes.empty()) {
        // Index -1 marks a line that belongs to no plane. Returning here also leaves out the
        // total, which would have no largest plane to name.
        lines.push_back({"No map plane open", false, -1, true});
        return lines;
    }
    for (const PlaneBudget& figures : budget.planes) {
        PlaneLines(lines, figures);
    }
    std::string total = "Total: " + Number(budget.totalBytes) + " of " +
                        Number(BACKGROUND_VIDEO_BYTES) + " bytes of background video memory";
    // Planes that each fit can still pass the limit together. A total of 70000 bytes is past 65536
    // by 4464.
    if (budget.TotalPast()) {
        total += " - past by " + Number(budget.totalBytes - BACKGROUND_VIDEO_BYTES) +
                 ", the most in " + PlaneName(budget.largestPlane);
    }
    // The total carries the index of the largest plane, the one that adds most to it.
    lines.push_back({total, budget.TotalPast(), budget.largestPlane, true});
    return lines;
}
