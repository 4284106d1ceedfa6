/*
 * Reorders the colours inside palette banks so that tiles drawn alike with different indexes come
 * to hold equal values and can be merged. Banks are taken in ascending order: a tile is reduced to
 * a drawing that ignores which indexes it uses, and is looked up among the drawings of earlier
 * banks. Matches collect index pairs, which are completed to a permutation and applied to the
 * bank's palette entries and pixels together, so the picture stays the same. The bank's tiles then
 * serve as references for later banks. The sharing step works on copies and keeps them only when
 * fewer tiles remain.
 */
#include "convert/bank_colour_order.h"

#include <algorithm>
#include <unordered_map>

#include "convert/tile_merge.h"
#include "convert/tile_mirror.h"

namespace {
// A tile's drawing: each pixel's colour numbered in order of first appearance (transparent 0),
// and the bank index of each number.
struct Drawing {
    std::vector<uint8_t> labels;
    std::vector<uint32_t> indexes;  // label 1 is indexes[0]
    uint64_t hash = 0;
};

// Pixels 5, 0, 7, 5 give labels 1, 0, 2, 1 and indexes 5, 7. A tile with 3, 0, 9, 3 gets the same
// labels, so the two can be paired 3 with 5 and 9 with 7.
Drawing DrawingOf(const uint32_t* values, int count, int perBank) {
    Drawing drawing;
    drawing.labels.resize(static_cast<size_t>(count));
    std::vector<uint8_t> labelOf(static_cast<size_t>(perBank), 0);
    uint64_t hash = 0xCBF29CE484222325ull;
    for (int i = 0; i < count; ++i) {
        const uint32_t value = values[i];
        uint8_t label = 0;
        if (value != 0 && value < static_cast<uint32_t>(perBank)) {
            if (labelOf[value] == 0) {
                drawing.indexes.push_back(value);
                labelOf[value] = static_cast<uint8_t>(drawing.indexes.size());
            }
            label = labelOf[value];
        }
        drawing.labels[static_cast<size_t>(i)] = label;
        // Only labels enter the hash, so tiles that differ just in their indexes fall under the
        // same key.
        hash = (hash ^ label) * 0x100000001B3ull;
    }
    drawing.hash = hash;
    return drawing;
}

// The tiles of a bank, those of the most colours first: a drawing of many colours pairs many
// of them at once and is seldom a coincidence, where a tile of one colour matches any other.
std::vector<int> RichestFirst(const TileBuffer& tiles, const std::vector<int>& members,
                              int perBank) {
    std::vector<std::pair<int, int>> counted;
    for (int t : members) {
        std::vector<char> seen(static_cast<size_t>(perBank), 0);
        int colours = 0;
        const uint32_t* tile = tiles.tile(t);
        for (int i = 0; i < tiles.tileValues(); ++i) {
            if (tile[i] != 0 && tile[i] < static_cast<uint32_t>(perBank) && !seen[tile[i]]) {
                seen[tile[i]] = 1;
                ++colours;
            }
        }
        // Negated so that the ascending sort puts the most colours first: -3 comes before -1. The
        // sort is stable, so ties stay in tile order.
        counted.emplace_back(-colours, t);
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> order;
    for (const auto& [colours, t] : counted) {
        order.push_back(t);
    }
    return order;
}

struct Reference {
    int bank = 0;
    Drawing drawing;
};

// The pairing of one bank's old indexes with new ones, made while its tiles are matched.
class Pairing {
  public:
    explicit Pairing(int perBank)
        : newOf_(static_cast<size_t>(perBank), 0), oldOf_(static_cast<size_t>(perBank), 0) {}

    // Pairs old index with new index for every label, when each agrees with the pairs so far.
    bool TakeAll(const std::vector<uint32_t>& olds, const std::vector<uint32_t>& news) {
        // Everything is checked before anything is stored, so a refused drawing leaves the pairs
        // as they were. Both directions are checked to keep the pairing one to one: with 1 -> 2
        // taken, neither 1 -> 3 nor 4 -> 2 is accepted.
        for (size_t l = 0; l < olds.size(); ++l) {
            const uint32_t o = olds[l], n = news[l];
            if ((newOf_[o] != 0 && newOf_[o] != n) || (oldOf_[n] != 0 && oldOf_[n] != o)) {
                return false;
            }
        }
        for (size_t l = 0; l < olds.size(); ++l) {
            newOf_[olds[l]] = news[l];
            oldOf_[news[l]] = olds[l];
        }
        taken_ = true;
        return true;
    }
    bool Taken() const { return taken_; }

    // Old index -> new index for all of them: unpaired ones keep their place when it is free,
    // else take the first free one; 0 stays 0.
    std::vector<uint32_t> Complete() const {
        // With four entries and the single pair 1 -> 2, index 3 keeps its place, while 2 finds its
        // own taken and gets the free 1: the result is 0, 2, 1, 3.
        std::vector<uint32_t> newOf = newOf_, oldOf = oldOf_;
        const uint32_t size = static_cast<uint32_t>(newOf.size());
        for (uint32_t o = 1; o < size; ++o) {
            if (newOf[o] == 0 && oldOf[o] == 0) {
                newOf[o] = o;
                oldOf[o] = o;
            }
        }
        uint32_t free = 1;
        for (uint32_t o = 1; o < size; ++o) {
            if (newOf[o] != 0) {
                continue;
            }
            // This ends within the bank: the pairs are one to one, so there are as many free new
            // indexes as unpaired old ones.
            while (oldOf[free] != 0) {
                ++free;
            }
            newOf[o] = free;
            oldOf[free] = o;
        }
        return newOf;
    }

  private:
    std::vector<uint32_t> newOf_, oldOf_;
    bool taken_ = false;
};
}  // namespace

int AlignSwappedBanks(TileBuffer& tiles, const std::vector<uint32_t>& mapValues,
                      std::vector<uint32_t>& palette, const BankOrderInput& input) {
    if (input.paletteMask == 0 || input.banks < 2 || input.perBank < 2) {
        return 0;
    }
    const int values = tiles.tileValues();
    std::vector<std::vector<int>> tilesOf(static_cast<size_t>(input.banks));
    for (int t = input.firstTile; t < tiles.count(); ++t) {
        // Needs a map value for each tile from firstTile on, at the tile's own number. With mask
        // 0xF000 and shift 12, 0x3005 gives bank 3.
        const int bank = static_cast<int>((mapValues[static_cast<size_t>(t)] & input.paletteMask) >>
                                          input.paletteShift);
        if (bank < input.banks) {
            tilesOf[static_cast<size_t>(bank)].push_back(t);
        }
    }
    std::unordered_multimap<uint64_t, Reference> references;
    std::vector<uint32_t> flipped(static_cast<size_t>(values));
    int reordered = 0;
    for (int bank = 0; bank < input.banks; ++bank) {
        const std::vector<int>& members = tilesOf[static_cast<size_t>(bank)];
        const size_t start = static_cast<size_t>(bank) * input.perBank;
        // A fixed bank, or one the palette does not fully hold, keeps its order but still supplies
        // references below.
        if (bank >= input.fixedBanks && start + input.perBank <= palette.size()) {
            Pairing pairing(input.perBank);
            for (int t : RichestFirst(tiles, members, input.perBank)) {
                bool matched = false;
                for (int flip = FLIP_NONE;
                     flip <= (input.mirrored ? FLIP_HV : FLIP_NONE) && !matched; ++flip) {
                    // The tile is flipped, not the references, and numbered afresh each time,
                    // since the order of first appearance changes with the flip.
                    MirrorTile(tiles.tile(t), tiles.tileWidth(), tiles.tileHeight(), flip,
                               flipped.data());
                    const Drawing drawing = DrawingOf(flipped.data(), values, input.perBank);
                    auto [from, to] = references.equal_range(drawing.hash);
                    for (auto it = from; it != to && !matched; ++it) {
                        const Drawing& earlier = it->second.drawing;
                        // TakeAll comes last because it stores pairs: it may run only once the
                        // labels are equal, which also makes both index lists equally long. If it
                        // refuses, the next reference or flip is tried.
                        matched = it->second.bank != bank && earlier.labels == drawing.labels &&
                                  pairing.TakeAll(drawing.indexes, earlier.indexes);
                    }
                }
            }
            if (pairing.Taken()) {
                const std::vector<uint32_t> newOf = pairing.Complete();
                // Copied first, since writing the new order in place would overwrite entries still
                // to be moved.
                std::vector<uint32_t> entries(
                    palette.begin() + static_cast<std::ptrdiff_t>(start),
                    palette.begin() + static_cast<std::ptrdiff_t>(start + input.perBank));
                for (int o = 1; o < input.perBank; ++o) {
                    palette[start + newOf[static_cast<size_t>(o)]] =
                        entries[static_cast<size_t>(o)];
                }
                // The pixels must follow the same permutation as the palette entries, or the tiles
                // would change colour.
                for (int t : members) {
                    uint32_t* tile = tiles.tile(t);
                    for (int i = 0; i < values; ++i) {
                        if (tile[i] < static_cast<uint32_t>(input.perBank)) {
                            tile[i] = newOf[tile[i]];
                        }
                    }
                }
                ++reordered;
            }
        }
        // Done after the reordering, so the stored indexes are the bank's final ones and later
        // banks align to them.
        for (int t : members) {
            Drawing drawing = DrawingOf(tiles.tile(t), values, input.perBank);
            // A drawing already known with the same indexes would only pair them again.
            auto [from, to] = references.equal_range(drawing.hash);
            bool known = false;
            for (auto it = from; it != to && !known; ++it) {
                known = it->second.drawing.labels == drawing.labels &&
                        it->second.drawing.indexes == drawing.indexes;
            }
            if (!known) {
                const uint64_t hash = drawing.hash;
                references.emplace(hash, Reference{bank, std::move(drawing)});
            }
        }
    }
    return reordered;
}

TileRemap ShareBankTiles(TileBuffer& tiles, int matchStart, const std::vector<uint32_t>& mapValues,
                         std::vector<uint32_t>& palette, const BankOrderInput& input) {
    // The copies are made before the plain merge, so both merges start from the same tiles and can
    // be compared.
    TileBuffer aligned = tiles;
    std::vector<uint32_t> reordered = palette;
    const bool changed = AlignSwappedBanks(aligned, mapValues, reordered, input) > 0;
    TileRemap plain = MergeEqualTiles(tiles, matchStart, input.mirrored);
    if (!changed) {
        return plain;
    }
    TileRemap merged = MergeEqualTiles(aligned, matchStart, input.mirrored);
    // A tie goes to the plain merge: the palette order changes only for a real gain, such as 280
    // tiles against 300. The remap returned has to belong to the tiles that are kept.
    if (aligned.count() >= tiles.count()) {
        return plain;
    }
    tiles = std::move(aligned);
    palette = std::move(reordered);
    return merged;
}
