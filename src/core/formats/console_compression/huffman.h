// Huffman coding of the console's BIOS (type 0x24 for 4-bit symbols, 0x28 for 8-bit ones): after
// the header word, the tree (a size byte, the root, then the nodes in pairs, each inner node
// holding the distance to its pair of children in 6 bits and two bits that say which children are
// symbols), then the codes in 32-bit words, each word's highest bit first. 4-bit symbols take each
// byte's low nibble first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The stream of `data` coded with `symbolBits` (4 or 8) bits a symbol. The BIOS writes whole
// words, so the data is padded with zero bytes to a multiple of four, and the header states that
// size. Nothing when no tree layout keeps every child within the reach of its parent.
std::optional<std::vector<uint8_t>> CompressHuffman(std::span<const uint8_t> data, int symbolBits);

// The bytes a stream unpacks to; nothing when it is no Huffman stream, states more than maxBytes,
// ends early or has a node that points outside its tree.
std::optional<std::vector<uint8_t>> DecompressHuffman(std::span<const uint8_t> stream,
                                                      size_t maxBytes);
