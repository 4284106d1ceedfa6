// Packing the tiles' colour sets into palette banks without loss, as the field's packers do: the
// largest sets first, each into the bank it grows least; when that leaves a set out, overload
// and remove (every set placed, then sets moved out of overloaded banks). The best-quality
// multi-palette conversion uses it before it falls back to clustering.
#pragma once

#include <cstdint>
#include <vector>

struct ColourPacking {
    std::vector<int> bankOf;                     // per set, the bank that holds it
    std::vector<std::vector<uint32_t>> colours;  // per bank, its colours in increasing order
};

// sets: each tile's distinct colours in increasing order. Packs them into `banks` banks of at
// most `perBank` colours each; false when no packing was found (always when a set is larger
// than a bank or all the colours together outnumber the banks' entries).
// Ties go to the lower bank, and equal sizes keep the tiles' order, so the packing is always
// the same.
bool PackColourSets(const std::vector<const std::vector<uint32_t>*>& sets, int banks, int perBank,
                    ColourPacking& packing);
