#include "convert/multi_palette_packing.h"

#include <algorithm>
#include <iterator>

bool PackColourSets(const std::vector<const std::vector<uint32_t>*>& sets, int banks, int perBank,
                    ColourPacking& packing) {
    const int count = static_cast<int>(sets.size());
    std::vector<int> order(count);
    for (int t = 0; t < count; ++t) {
        order[t] = t;
        if (static_cast<int>(sets[t]->size()) > perBank) {
            return false;
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sets[a]->size() > sets[b]->size(); });
    packing.bankOf.assign(count, 0);
    packing.colours.assign(banks, {});
    std::vector<uint32_t> joined;
    for (int t : order) {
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
