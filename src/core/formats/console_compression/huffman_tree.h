// The code tree of the Huffman coder and its layout into the stream's node table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct HuffmanNode {
    int child[2] = {-1, -1};  // both -1: a symbol
    uint16_t symbol = 0;
    uint32_t leaves = 1;
    bool IsSymbol() const { return child[0] < 0; }
};

struct HuffmanTree {
    std::vector<HuffmanNode> nodes;
    int root = -1;
};

// The tree of the symbol counts (symbols with a count of 0 get no code). A single symbol gets
// two codes, as the table needs an inner root.
HuffmanTree BuildHuffmanTree(std::span<const uint64_t> counts);

// The node table after the size byte: the root, then every pair of children, laid out so that
// each inner node reaches its pair within 63 pairs (the smallest pending subtree first, the one
// whose reach runs out first when waiting longer would strand it). Padded to end on a word
// boundary of the stream; nothing when no such layout was found.
std::optional<std::vector<uint8_t>> LayOutHuffmanTree(const HuffmanTree& tree);

// The code of every symbol (bits from the root, in order), empty for symbols without a leaf.
std::vector<std::vector<bool>> HuffmanCodes(const HuffmanTree& tree, size_t symbols);
