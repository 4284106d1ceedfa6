/*
 * Converts tiles to bank-relative indexes while leaving an existing palette in place. With sharing
 * on, each new tile is first tried against the existing banks; those that fit none are gathered,
 * given new banks by ConvertMultiPalette and copied back to their places. The new banks are
 * numbered after the used ones, both in the map values and in the palette. The tile buffer is
 * changed in place: colours go in, indexes come out, and the tiles before firstTile are left
 * alone.
 */
#include "convert/tile_conversion_banks.h"

#include <algorithm>
#include <optional>

#include "convert/multi_palette_colours.h"

namespace {
constexpr uint32_t kColourBits = 0x00FFFFFFu;

uint32_t BankField(int bank, const MultiPaletteOptions& options) {
    if (options.paletteMask == 0) {
        return 0;
    }
    return (static_cast<uint32_t>(bank) << options.paletteShift) & options.paletteMask;
}

// The index within bank of every pixel of the tile, when all its opaque colours are entries of
// that bank (entry 0 of a bank is the transparent one); none otherwise.
std::optional<std::vector<uint32_t>> IndexesInBank(const uint32_t* tile, int values,
                                                   const std::vector<uint32_t>& existing,
                                                   int existingCount, int bank, int perBank) {
    std::vector<uint32_t> indexes(static_cast<size_t>(values), 0);
    const int start = bank * perBank;
    // The last bank may be partly filled: with 20 entries and 16 per bank, bank 1 is searched from
    // 17 to 19.
    const int end = std::min(start + perBank, existingCount);
    for (int i = 0; i < values; ++i) {
        if (ChannelAlpha(tile[i]) == 0) {
            // Transparent pixels keep index 0, so a fully transparent tile fits the first bank
            // tried.
            continue;
        }
        int found = -1;
        // Starts after entry 0, so an opaque pixel never gets the transparent index even if the
        // colours are equal. The first equal entry wins.
        for (int e = start + 1; e < end && found < 0; ++e) {
            if ((existing[static_cast<size_t>(e)] & kColourBits) == (tile[i] & kColourBits)) {
                found = e - start;
            }
        }
        if (found < 0) {
            return std::nullopt;
        }
        indexes[static_cast<size_t>(i)] = static_cast<uint32_t>(found);
    }
    return indexes;
}
}  // namespace

KeptBanksResult ConvertAfterExistingBanks(uint32_t* tiles, int firstTile, int tileCount,
                                          int tileWidth, int tileHeight,
                                          const std::vector<uint32_t>& existing, int existingCount,
                                          bool shared, int paletteSize,
                                          const MultiPaletteOptions& options) {
    KeptBanksResult result;
    const int perBank = options.perBank;
    const int values = tileWidth * tileHeight;
    // A partly filled bank counts as used: 20 entries at 16 per bank make 2.
    const int usedBanks = (existingCount + perBank - 1) / perBank;
    result.mapValues.resize(static_cast<size_t>(tileCount));
    for (int t = 0; t < firstTile; ++t) {
        // Loaded tiles already hold indexes; their value is the plain number, with no bank bits.
        result.mapValues[static_cast<size_t>(t)] = static_cast<uint32_t>(t);
    }

    // Tiles that an existing bank draws exactly; the others are gathered for new banks.
    std::vector<int> leftOver;
    for (int t = firstTile; t < tileCount; ++t) {
        uint32_t* tile = tiles + static_cast<size_t>(t) * values;
        bool placed = false;
        for (int bank = 0; shared && bank < usedBanks && !placed; ++bank) {
            if (auto indexes =
                    IndexesInBank(tile, values, existing, existingCount, bank, perBank)) {
                // Written only once the whole tile fits, so a failed try leaves the colours for
                // the next bank.
                std::copy(indexes->begin(), indexes->end(), tile);
                result.mapValues[static_cast<size_t>(t)] =
                    static_cast<uint32_t>(t) | BankField(bank, options);
                placed = true;
            }
        }
        if (!placed) {
            leftOver.push_back(t);
        }
    }

    result.palette.assign(existing.begin(), existing.begin() + existingCount);
    result.colours = existingCount;
    // Nothing new is needed, so the palette keeps its exact length, without filling up the last
    // bank.
    if (leftOver.empty()) {
        return result;
    }
    const int keptEntries = usedBanks * perBank;
    // The kept banks count in full against the limit: 64 colours with 20 existing ones leave 64 -
    // 32 = 32.
    const int newColours = std::min(options.colours, paletteSize) - keptEntries;
    if (newColours < 1) {
        result.outcome = KeptBanksOutcome::Unreachable;
        return result;
    }
    // ConvertMultiPalette takes one consecutive run of tiles, so the scattered ones are copied
    // together; tile k here is tile leftOver[k] of the buffer.
    std::vector<uint32_t> gathered(leftOver.size() * static_cast<size_t>(values));
    for (size_t k = 0; k < leftOver.size(); ++k) {
        std::copy_n(tiles + static_cast<size_t>(leftOver[k]) * values, values,
                    gathered.begin() + static_cast<std::ptrdiff_t>(k * values));
    }
    MultiPaletteOptions newBanks = options;
    newBanks.colours = newColours;
    MultiPaletteResult banks = ConvertMultiPalette(
        gathered.data(), 0, static_cast<int>(leftOver.size()), tileWidth, tileHeight, newBanks);
    if (banks.cancelled) {
        result.outcome = KeptBanksOutcome::Cancelled;
        return result;
    }
    if (banks.colours <= 0) {
        result.outcome = KeptBanksOutcome::NoPalette;
        return result;
    }
    if (keptEntries + banks.colours > paletteSize) {
        result.outcome = KeptBanksOutcome::Unreachable;
        return result;
    }
    for (size_t k = 0; k < leftOver.size(); ++k) {
        std::copy_n(gathered.begin() + static_cast<std::ptrdiff_t>(k * values), values,
                    tiles + static_cast<size_t>(leftOver[k]) * values);
        uint32_t value = banks.mapValues[k];
        int bank = options.paletteMask == 0
                       ? 0
                       : static_cast<int>((value & options.paletteMask) >> options.paletteShift);
        // Only the bank is taken from the returned value, as its tile number refers to the
        // gathered copy. New bank 1 after 2 used banks becomes bank 3.
        result.mapValues[static_cast<size_t>(leftOver[k])] =
            static_cast<uint32_t>(leftOver[k]) | BankField(usedBanks + bank, options);
    }
    // The last used bank is completed with empty entries, so the new banks start on a bank.
    result.palette.resize(static_cast<size_t>(keptEntries), 0);
    result.palette.insert(result.palette.end(), banks.palette.begin(),
                          banks.palette.begin() + banks.colours);
    // The count includes the filler: 20 existing and 28 new colours give 32 + 28 = 60.
    result.colours = static_cast<int>(result.palette.size());
    return result;
}
