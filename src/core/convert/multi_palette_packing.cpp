#include "convert/multi_palette_packing.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {
// The sets from the largest down; equal sizes keep the tiles' order.
std::vector<int> LargestFirst(const std::vector<const std::vector<uint32_t>*>& sets) {
    std::vector<int> order(sets.size());
    for (size_t t = 0; t < sets.size(); ++t) {
        order[t] = static_cast<int>(t);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sets[a]->size() > sets[b]->size(); });
    return order;
}

// Each set into the bank it grows least among those it fits; false when one fits none.
bool BestFitDecreasing(const std::vector<const std::vector<uint32_t>*>& sets, int banks,
                       int perBank, ColourPacking& packing) {
    packing.bankOf.assign(sets.size(), 0);
    packing.colours.assign(banks, {});
    std::vector<uint32_t> joined;
    for (int t : LargestFirst(sets)) {
        const std::vector<uint32_t>& mine = *sets[t];
        int chosen = -1;
        size_t chosenGrowth = 0;
        for (int g = 0; g < banks; ++g) {
            const std::vector<uint32_t>& bank = packing.colours[g];
            joined.clear();
            std::set_union(bank.begin(), bank.end(), mine.begin(), mine.end(),
                           std::back_inserter(joined));
            if (static_cast<int>(joined.size()) > perBank) {
                continue;
            }
            size_t growth = joined.size() - bank.size();
            if (chosen < 0 || growth < chosenGrowth) {
                chosen = g;
                chosenGrowth = growth;
            }
        }
        if (chosen < 0) {
            return false;
        }
        joined.clear();
        std::set_union(packing.colours[chosen].begin(), packing.colours[chosen].end(), mine.begin(),
                       mine.end(), std::back_inserter(joined));
        packing.colours[chosen] = joined;
        packing.bankOf[t] = chosen;
    }
    return true;
}

// Overload and remove: every set goes where it grows a bank least, overloaded or not; then, while
// a bank holds too many colours, the set whose leaving frees the most of them moves to the bank
// it overloads least. The last few sets moved stay put, so that two sets do not swap for ever.
class OverloadAndRemove {
  public:
    OverloadAndRemove(const std::vector<const std::vector<uint32_t>*>& sets, int banks, int perBank)
        : sets_(sets), banks_(banks), perBank_(perBank), uses_(banks), members_(banks) {}

    bool Run(ColourPacking& packing);

  private:
    int Size(int g) const { return static_cast<int>(uses_[g].size()); }
    int GrowthWith(int g, int t) const;
    int FreedWithout(int g, int t) const;
    int Destination(int t, int except) const;
    void Put(int t, int g);
    void Take(int t, int g);

    const std::vector<const std::vector<uint32_t>*>& sets_;
    int banks_, perBank_;
    std::vector<std::unordered_map<uint32_t, int>> uses_;  // per bank: sets using each colour
    std::vector<std::vector<int>> members_;
    std::vector<int> bankOf_;
};

int OverloadAndRemove::GrowthWith(int g, int t) const {
    int growth = 0;
    for (uint32_t c : *sets_[t]) {
        growth += uses_[g].count(c) == 0 ? 1 : 0;
    }
    return growth;
}

int OverloadAndRemove::FreedWithout(int g, int t) const {
    int freed = 0;
    for (uint32_t c : *sets_[t]) {
        auto it = uses_[g].find(c);
        freed += it != uses_[g].end() && it->second == 1 ? 1 : 0;
    }
    return freed;
}

// The bank (other than `except`) left least overloaded by the set, then grown least, then the
// lowest.
int OverloadAndRemove::Destination(int t, int except) const {
    int chosen = -1, chosenOver = 0, chosenGrowth = 0;
    for (int g = 0; g < banks_; ++g) {
        if (g == except) {
            continue;
        }
        int growth = GrowthWith(g, t);
        int over = std::max(0, Size(g) + growth - perBank_);
        if (chosen < 0 || over < chosenOver || (over == chosenOver && growth < chosenGrowth)) {
            chosen = g;
            chosenOver = over;
            chosenGrowth = growth;
        }
    }
    return chosen;
}

void OverloadAndRemove::Put(int t, int g) {
    for (uint32_t c : *sets_[t]) {
        ++uses_[g][c];
    }
    members_[g].push_back(t);
    bankOf_[t] = g;
}

void OverloadAndRemove::Take(int t, int g) {
    for (uint32_t c : *sets_[t]) {
        if (--uses_[g][c] == 0) {
            uses_[g].erase(c);
        }
    }
    members_[g].erase(std::find(members_[g].begin(), members_[g].end(), t));
}

bool OverloadAndRemove::Run(ColourPacking& packing) {
    const int count = static_cast<int>(sets_.size());
    bankOf_.assign(count, 0);
    for (int t : LargestFirst(sets_)) {
        Put(t, Destination(t, -1));
    }
    // Moves: a few for every set, and colours looked at within a bound that keeps a hopeless
    // search to a few milliseconds before the conversion clusters the tiles instead.
    constexpr int kKeptStill = 3;
    constexpr int64_t kWork = 5'000'000;
    std::vector<int> recent;
    int64_t work = 0;
    for (int move = 0; move < 16 * count && work < kWork; ++move) {
        int worst = 0;
        for (int g = 1; g < banks_; ++g) {
            if (Size(g) > Size(worst)) {
                worst = g;
            }
        }
        if (Size(worst) <= perBank_) {
            packing.bankOf = bankOf_;
            packing.colours.assign(banks_, {});
            for (int g = 0; g < banks_; ++g) {
                for (const auto& [colour, uses] : uses_[g]) {
                    packing.colours[g].push_back(colour);
                }
                std::sort(packing.colours[g].begin(), packing.colours[g].end());
            }
            return true;
        }
        int leaving = -1, leavingFreed = -1;
        for (int t : members_[worst]) {
            if (std::find(recent.begin(), recent.end(), t) != recent.end()) {
                continue;
            }
            int freed = FreedWithout(worst, t);
            work += static_cast<int64_t>(sets_[t]->size());
            bool better = freed > leavingFreed ||
                          (freed == leavingFreed &&
                           (sets_[t]->size() > sets_[leaving]->size() ||
                            (sets_[t]->size() == sets_[leaving]->size() && t < leaving)));
            if (better) {
                leaving = t;
                leavingFreed = freed;
            }
        }
        if (leaving < 0 || banks_ < 2) {
            return false;
        }
        Take(leaving, worst);
        Put(leaving, Destination(leaving, worst));
        work += static_cast<int64_t>(banks_) * static_cast<int64_t>(sets_[leaving]->size());
        recent.push_back(leaving);
        if (static_cast<int>(recent.size()) > kKeptStill) {
            recent.erase(recent.begin());
        }
    }
    return false;
}
}  // namespace

bool PackColourSets(const std::vector<const std::vector<uint32_t>*>& sets, int banks, int perBank,
                    ColourPacking& packing) {
    std::vector<uint32_t> all;
    for (const std::vector<uint32_t>* set : sets) {
        if (static_cast<int>(set->size()) > perBank) {
            return false;
        }
        all.insert(all.end(), set->begin(), set->end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    // Fewer colours than the banks hold fit one by one; more can never fit.
    if (all.size() > static_cast<size_t>(banks) * static_cast<size_t>(perBank)) {
        return false;
    }
    if (BestFitDecreasing(sets, banks, perBank, packing)) {
        return true;
    }
    return OverloadAndRemove(sets, banks, perBank).Run(packing);
}
