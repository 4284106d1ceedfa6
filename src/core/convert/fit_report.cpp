#include "convert/fit_report.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "convert/multi_palette_packing.h"
#include "convert/palette_reduction/reduction_job.h"

namespace {
using Colours = std::vector<uint32_t>;

bool Holds(const Colours& bank, const Colours& tile) {
    return std::includes(bank.begin(), bank.end(), tile.begin(), tile.end());
}

Colours Without(const Colours& from, const Colours& taken) {
    Colours left;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(),
                        std::back_inserter(left));
    return left;
}

Colours Joined(const Colours& a, const Colours& b) {
    Colours joined;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(joined));
    return joined;
}

// The nearest of `candidates` to `colour`, other than itself; none when there is no other.
std::optional<ColourMerge> Nearest(uint32_t colour, const Colours& candidates) {
    std::optional<ColourMerge> best;
    for (uint32_t other : candidates) {
        if (other == colour) {
            continue;
        }
        int32_t distance = ColourDistance(colour, other);
        if (!best || distance < best->distance) {
            best = ColourMerge{colour, other, distance};
        }
    }
    return best;
}

// How one bank takes one tile: the merges it needs and what they cost.
struct Placement {
    std::vector<ColourMerge> merges;
    int64_t cost = 0;
    Colours missing;  // the tile's colours the bank lacks
    Colours added;    // those it keeps, which a new bank takes in
};

// The tile into a bank with `room` free colours: the colours beyond the room are merged, those
// whose nearest other colour (in the bank or the tile) is closest going first, each into the
// nearest colour that stays. None when nothing can stay.
std::optional<Placement> Place(const Colours& tile, const Colours& bank, int room) {
    Placement placement;
    placement.missing = Without(tile, bank);
    const int excess = static_cast<int>(placement.missing.size()) - std::max(room, 0);
    if (excess <= 0) {
        placement.added = placement.missing;
        return placement;
    }
    // Without room every lacking colour merges; otherwise those nearest another colour do.
    Colours merged = placement.missing;
    if (excess < static_cast<int>(placement.missing.size())) {
        const Colours near = Joined(bank, tile);
        std::vector<ColourMerge> order;
        for (uint32_t colour : placement.missing) {
            if (std::optional<ColourMerge> merge = Nearest(colour, near)) {
                order.push_back(*merge);
            }
        }
        if (static_cast<int>(order.size()) < excess) {
            return std::nullopt;
        }
        std::stable_sort(
            order.begin(), order.end(),
            [](const ColourMerge& a, const ColourMerge& b) { return a.distance < b.distance; });
        merged.clear();
        for (int i = 0; i < excess; ++i) {
            merged.push_back(order[static_cast<size_t>(i)].from);
        }
        std::sort(merged.begin(), merged.end());
    }
    placement.added = Without(placement.missing, merged);
    const Colours staying = Joined(bank, placement.added);
    for (uint32_t colour : merged) {
        std::optional<ColourMerge> merge = Nearest(colour, staying);
        if (!merge) {
            return std::nullopt;
        }
        placement.merges.push_back(*merge);
        placement.cost += merge->distance;
    }
    return placement;
}

// The placement with fewer merges, then the closer ones.
bool Fewer(const Placement& a, const Placement& b) {
    if (a.merges.size() != b.merges.size()) {
        return a.merges.size() < b.merges.size();
    }
    return a.cost < b.cost;
}

// The tiles left over after the kept banks, packed into the new banks largest first, each into
// the bank it grows least: the banks' colours, and the tiles that fit none.
struct Packed {
    std::vector<Colours> banks;
    std::vector<int> leftOut;  // indexes into the tiles, increasing
};

Packed PackLargestFirst(const std::vector<FitTile>& tiles, const std::vector<int>& which, int banks,
                        int perBank) {
    Packed packed;
    packed.banks.assign(static_cast<size_t>(std::max(banks, 0)), {});
    std::vector<int> order = which;
    std::stable_sort(order.begin(), order.end(), [&tiles](int a, int b) {
        return tiles[static_cast<size_t>(a)].colours.size() >
               tiles[static_cast<size_t>(b)].colours.size();
    });
    for (int t : order) {
        const Colours& colours = tiles[static_cast<size_t>(t)].colours;
        int chosen = -1;
        size_t chosenGrowth = 0;
        for (size_t g = 0; g < packed.banks.size(); ++g) {
            size_t grown = Joined(packed.banks[g], colours).size();
            if (grown > static_cast<size_t>(perBank)) {
                continue;
            }
            size_t growth = grown - packed.banks[g].size();
            if (chosen < 0 || growth < chosenGrowth) {
                chosen = static_cast<int>(g);
                chosenGrowth = growth;
            }
        }
        if (chosen < 0) {
            packed.leftOut.push_back(t);
        } else {
            packed.banks[static_cast<size_t>(chosen)] =
                Joined(packed.banks[static_cast<size_t>(chosen)], colours);
        }
    }
    std::sort(packed.leftOut.begin(), packed.leftOut.end());
    return packed;
}

bool KeptBankHolds(const FitProblem& problem, const Colours& tile) {
    return std::any_of(problem.keptBanks.begin(), problem.keptBanks.end(),
                       [&tile](const Colours& bank) { return Holds(bank, tile); });
}

// Whether the lossless packing of the conversion places every tile the kept banks leave over.
bool NewBanksTakeAll(const FitProblem& problem, const std::vector<int>& leftOver) {
    if (leftOver.empty()) {
        return true;
    }
    if (problem.newBanks <= 0) {
        return false;
    }
    std::vector<const Colours*> sets;
    for (int t : leftOver) {
        sets.push_back(&problem.tiles[static_cast<size_t>(t)].colours);
    }
    ColourPacking packing;
    return PackColourSets(sets, problem.newBanks, problem.perBank, packing);
}

// Adds the merges not listed yet (`listed` holds each pair once).
void AddMerges(std::vector<ColourMerge>& all, std::set<std::pair<uint32_t, uint32_t>>& listed,
               const std::vector<ColourMerge>& more) {
    for (const ColourMerge& merge : more) {
        if (listed.emplace(merge.from, merge.into).second) {
            all.push_back(merge);
        }
    }
}
}  // namespace

FitReport FindFitReport(const FitProblem& problem) {
    FitReport report;
    std::vector<int> leftOver;
    for (size_t t = 0; t < problem.tiles.size(); ++t) {
        if (!KeptBankHolds(problem, problem.tiles[t].colours)) {
            leftOver.push_back(static_cast<int>(t));
        }
    }
    if (NewBanksTakeAll(problem, leftOver)) {
        return report;
    }
    Packed packed = PackLargestFirst(problem.tiles, leftOver, problem.newBanks, problem.perBank);
    const int kept = static_cast<int>(problem.keptBanks.size());
    std::set<std::pair<uint32_t, uint32_t>> listed;
    for (int t : packed.leftOut) {
        const Colours& tile = problem.tiles[static_cast<size_t>(t)].colours;
        BrokenTile broken{t, -1, tile, 0, {}};
        std::optional<Placement> best;
        int bestBank = -1;
        const int banks = kept + static_cast<int>(packed.banks.size());
        for (int g = 0; g < banks; ++g) {
            const bool keptBank = g < kept;
            const Colours& bank = keptBank ? problem.keptBanks[static_cast<size_t>(g)]
                                           : packed.banks[static_cast<size_t>(g - kept)];
            int room = keptBank ? 0 : problem.perBank - static_cast<int>(bank.size());
            std::optional<Placement> placement = Place(tile, bank, room);
            if (placement && (!best || Fewer(*placement, *best))) {
                best = std::move(placement);
                bestBank = g;
            }
        }
        if (best) {
            broken.bank = bestBank < kept ? bestBank : problem.firstNewBank + bestBank - kept;
            broken.missing = best->missing;
            broken.held = static_cast<int>(tile.size() - best->missing.size());
            AddMerges(report.merges, listed, best->merges);
            broken.merges = best->merges;
            if (bestBank >= kept) {
                Colours& bank = packed.banks[static_cast<size_t>(bestBank - kept)];
                bank = Joined(bank, best->added);
            }
        }
        report.broken.push_back(std::move(broken));
    }
    std::stable_sort(
        report.merges.begin(), report.merges.end(),
        [](const ColourMerge& a, const ColourMerge& b) { return a.distance < b.distance; });
    return report;
}
