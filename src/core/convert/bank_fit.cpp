/*
 * Tells whether the colour sets of converted tiles fit into palette banks without loss. The room
 * is turned into a packing problem of kept banks and new ones, the report on that problem becomes
 * text, and an empty text is taken as a fit. An existing palette is loaded before this, since its
 * entry count decides where the new banks start.
 */
#include "convert/bank_fit.h"

#include <algorithm>

#include "convert/fit_report_text.h"
#include "convert/tile_conversion_palette.h"

namespace {
int BanksFor(int colours, int perBank) {
    // Rounds up: 17 colours at 16 a bank need 2 banks. Zero or a negative count gives none.
    return colours >= 1 ? (colours + perBank - 1) / perBank : 0;
}

// Entries 1 to perBank - 1 of bank `bank` among the first `count` entries: entry 0 of a bank is
// its transparent one.
std::vector<uint32_t> BankColours(const std::vector<uint32_t>& palette, int count, int bank,
                                  int perBank) {
    std::vector<uint32_t> colours;
    // The last bank may be partly filled: with 20 entries in banks of 16, bank 1 gives entries 17
    // to 19.
    const int end = std::min({(bank + 1) * perBank, count, static_cast<int>(palette.size())});
    for (int entry = bank * perBank + 1; entry < end; ++entry) {
        // Without alpha, entries that differ only there count as one colour.
        colours.push_back(palette[static_cast<size_t>(entry)] & 0x00FFFFFFu);
    }
    // unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}
}  // namespace

FitProblem BankFitProblem(std::vector<FitTile> tiles, const BankRoom& room) {
    FitProblem problem;
    problem.tiles = std::move(tiles);
    problem.perBank = room.perBank - 1;
    if (room.existing == nullptr || room.existingCount <= 0) {
        problem.newBanks = BanksFor(room.colours, room.perBank);
        return problem;
    }
    const int usedBanks = BanksFor(room.existingCount, room.perBank);
    if (room.shared) {
        for (int bank = 0; bank < usedBanks; ++bank) {
            problem.keptBanks.push_back(
                BankColours(*room.existing, room.existingCount, bank, room.perBank));
        }
    }
    problem.firstNewBank = usedBanks;
    // A partly filled existing bank counts as whole: with 64 colours asked for and 20 loaded, 64 -
    // 2 * 16 leaves 32, so 2 new banks.
    const int newColours = std::min(room.colours, room.paletteSize) - usedBanks * room.perBank;
    problem.newBanks = BanksFor(newColours, room.perBank);
    return problem;
}

std::string BankFitReportText(const ConvertedTiles& tiles, const BankRoom& room) {
    FitProblem problem = BankFitProblem(TilesForFitReport(tiles), room);
    return FitReportText(problem, FindFitReport(problem));
}

ConversionFailure BanksKeepEveryColour(const ConvertedTiles& tiles, const Element* existingPalette,
                                       const ElementFormat& format, BankRoom room) {
    // Lives as long as the function because room.existing points to it while the report is made.
    std::vector<uint32_t> existing(static_cast<size_t>(room.paletteSize) + 100, 0);
    if (existingPalette != nullptr) {
        room.existingCount = LoadExistingPalette(*existingPalette, format, existing);
        if (room.existingCount <= 0) {
            return ConversionFailure::Unreadable;
        }
        room.existing = &existing;
    }
    std::string report = BankFitReportText(tiles, room);
    if (report.empty()) {
        return ConversionFailure::None;
    }
    ShowFitFailure(report);
    return ConversionFailure::Reported;
}
