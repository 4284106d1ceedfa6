#include "formats/console_compression/huffman_tree.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>

namespace {
// A node's pair of children lies 1 to 64 pairs after the pair that holds the node.
constexpr int kReach = 64;

struct Pending {
    int node;
    int deadline;  // the last pair slot its children may take
};

// Whether every pending node can still get its slot from `slot` on, one a slot, earliest
// deadline first.
bool Schedulable(std::vector<int> deadlines, int slot) {
    std::sort(deadlines.begin(), deadlines.end());
    for (size_t k = 0; k < deadlines.size(); ++k) {
        if (deadlines[k] < slot + static_cast<int>(k)) {
            return false;
        }
    }
    return true;
}

// The deadlines left after `chosen` takes `slot`: the others, and its inner children.
std::vector<int> DeadlinesAfter(const HuffmanTree& tree, const std::vector<Pending>& pending,
                                size_t chosen, int slot) {
    std::vector<int> deadlines;
    deadlines.reserve(pending.size() + 2);
    for (size_t k = 0; k < pending.size(); ++k) {
        if (k != chosen) {
            deadlines.push_back(pending[k].deadline);
        }
    }
    for (int child : tree.nodes[size_t(pending[chosen].node)].child) {
        if (!tree.nodes[size_t(child)].IsSymbol()) {
            deadlines.push_back(slot + kReach);
        }
    }
    return deadlines;
}

// The inner node whose pair takes each slot, or nothing when every order tried strands a node.
std::optional<std::vector<int>> PairOrder(const HuffmanTree& tree) {
    std::vector<Pending> pending = {{tree.root, kReach - 1}};
    std::vector<int> order;
    for (int slot = 0; !pending.empty(); ++slot) {
        std::vector<size_t> candidates(pending.size());
        for (size_t k = 0; k < candidates.size(); ++k) {
            candidates[k] = k;
        }
        std::sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
            const Pending& x = pending[a];
            const Pending& y = pending[b];
            return std::tuple(tree.nodes[size_t(x.node)].leaves, x.deadline, x.node) <
                   std::tuple(tree.nodes[size_t(y.node)].leaves, y.deadline, y.node);
        });
        std::optional<size_t> chosen;
        for (size_t candidate : candidates) {
            if (pending[candidate].deadline >= slot &&
                Schedulable(DeadlinesAfter(tree, pending, candidate, slot), slot + 1)) {
                chosen = candidate;
                break;
            }
        }
        if (!chosen) {
            return std::nullopt;
        }
        const int node = pending[*chosen].node;
        order.push_back(node);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(*chosen));
        for (int child : tree.nodes[size_t(node)].child) {
            if (!tree.nodes[size_t(child)].IsSymbol()) {
                pending.push_back({child, slot + kReach});
            }
        }
    }
    return order;
}

// A node's byte in the table: a symbol, or the distance to its pair and the symbol flags of
// its children (bit 7 the first child, bit 6 the second).
uint8_t NodeByte(const HuffmanTree& tree, int node, int ownPair, const std::vector<int>& slotOf) {
    const HuffmanNode& entry = tree.nodes[size_t(node)];
    if (entry.IsSymbol()) {
        return static_cast<uint8_t>(entry.symbol);
    }
    uint8_t byte = static_cast<uint8_t>(slotOf[size_t(node)] - ownPair - 1);
    if (tree.nodes[size_t(entry.child[0])].IsSymbol()) {
        byte |= 0x80;
    }
    if (tree.nodes[size_t(entry.child[1])].IsSymbol()) {
        byte |= 0x40;
    }
    return byte;
}
}  // namespace

HuffmanTree BuildHuffmanTree(std::span<const uint64_t> counts) {
    HuffmanTree tree;
    using Entry = std::tuple<uint64_t, int, int>;  // count, order of creation, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    auto add = [&](HuffmanNode node, uint64_t count) {
        tree.nodes.push_back(node);
        const int index = static_cast<int>(tree.nodes.size()) - 1;
        queue.emplace(count, index, index);
    };
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] > 0) {
            HuffmanNode leaf;
            leaf.symbol = static_cast<uint16_t>(symbol);
            add(leaf, counts[symbol]);
        }
    }
    if (queue.empty()) {
        add(HuffmanNode{}, 1);
    }
    if (queue.size() == 1) {
        add(tree.nodes.back(), 1);
    }
    while (queue.size() > 1) {
        auto [countA, orderA, a] = queue.top();
        queue.pop();
        auto [countB, orderB, b] = queue.top();
        queue.pop();
        HuffmanNode inner;
        inner.child[0] = a;
        inner.child[1] = b;
        inner.leaves = tree.nodes[size_t(a)].leaves + tree.nodes[size_t(b)].leaves;
        add(inner, countA + countB);
    }
    tree.root = std::get<2>(queue.top());
    return tree;
}

std::optional<std::vector<uint8_t>> LayOutHuffmanTree(const HuffmanTree& tree) {
    std::optional<std::vector<int>> order = PairOrder(tree);
    if (!order) {
        return std::nullopt;
    }
    std::vector<int> slotOf(tree.nodes.size(), -1);
    for (size_t slot = 0; slot < order->size(); ++slot) {
        slotOf[size_t((*order)[slot])] = static_cast<int>(slot);
    }
    // The size byte, the root and the pairs, padded so that the codes start on a word.
    const size_t used = 2 + 2 * order->size();
    const size_t bytes = (used + 3) / 4 * 4;
    std::vector<uint8_t> table(bytes, 0);
    table[0] = static_cast<uint8_t>(bytes / 2 - 1);
    table[1] = NodeByte(tree, tree.root, -1, slotOf);
    for (size_t slot = 0; slot < order->size(); ++slot) {
        const HuffmanNode& parent = tree.nodes[size_t((*order)[slot])];
        for (int side = 0; side < 2; ++side) {
            table[2 + 2 * slot + size_t(side)] =
                NodeByte(tree, parent.child[side], static_cast<int>(slot), slotOf);
        }
    }
    return table;
}

std::vector<std::vector<bool>> HuffmanCodes(const HuffmanTree& tree, size_t symbols) {
    std::vector<std::vector<bool>> codes(symbols);
    std::vector<std::pair<int, std::vector<bool>>> stack = {{tree.root, {}}};
    while (!stack.empty()) {
        auto [node, code] = std::move(stack.back());
        stack.pop_back();
        const HuffmanNode& entry = tree.nodes[size_t(node)];
        if (entry.IsSymbol()) {
            if (entry.symbol < symbols && codes[entry.symbol].empty()) {
                codes[entry.symbol] = code;
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            std::vector<bool> longer = code;
            longer.push_back(side == 1);
            stack.emplace_back(entry.child[side], std::move(longer));
        }
    }
    return codes;
}
