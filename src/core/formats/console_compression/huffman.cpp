/*
 * Packs bytes as Huffman codes and walks them back. Packing counts the symbols, builds a tree from
 * the counts, lays it out as a node table, then writes header, table and codes in that order.
 * Unpacking never rebuilds the tree: it steps through the table inside the stream, one code bit at
 * a time, until the size stated by the header is reached.
 */
#include "formats/console_compression/huffman.h"

#include "formats/console_compression/huffman_tree.h"
#include "formats/console_compression/stream_header.h"

namespace {
// The low nibble is left free for the symbol width: 0x20 with 4 gives 0x24.
constexpr uint8_t kHuffmanType = 0x20;

// The symbols of the data in the order the BIOS writes them back: a byte's low nibble first.
std::vector<uint8_t> Symbols(std::span<const uint8_t> data, int symbolBits) {
    if (symbolBits == 8) {
        return {data.begin(), data.end()};
    }
    std::vector<uint8_t> symbols;
    symbols.reserve(data.size() * 2);
    for (uint8_t byte : data) {
        symbols.push_back(byte & 0x0F);
        symbols.push_back(byte >> 4);
    }
    return symbols;
}

// The codes, each word's highest bit first, in little-endian words.
void AppendCodes(std::vector<uint8_t>& out, const std::vector<uint8_t>& symbols,
                 const std::vector<std::vector<bool>>& codes) {
    uint32_t word = 0;
    int used = 0;
    auto flush = [&] {
        // Bit 31 is filled first but stored last: a word holding only its first code bit comes out
        // as 00 00 00 80.
        for (int k = 0; k < 4; ++k) {
            out.push_back(static_cast<uint8_t>(word >> (8 * k)));
        }
        word = 0;
        used = 0;
    };
    for (uint8_t symbol : symbols) {
        for (bool bit : codes[symbol]) {
            if (bit) {
                word |= 1u << (31 - used);
            }
            if (++used == 32) {
                flush();
            }
        }
    }
    // The last word is written whole, its unused low bits zero; the decoder stops by symbol count
    // and does not read them as codes.
    if (used > 0) {
        flush();
    }
}
}  // namespace

std::optional<std::vector<uint8_t>> CompressHuffman(std::span<const uint8_t> data, int symbolBits) {
    if (symbolBits != 4 && symbolBits != 8) {
        return std::nullopt;
    }
    std::vector<uint8_t> padded(data.begin(), data.end());
    padded.resize((padded.size() + 3) / 4 * 4, 0);
    const std::vector<uint8_t> symbols = Symbols(padded, symbolBits);
    const size_t alphabet = size_t{1} << symbolBits;
    std::vector<uint64_t> counts(alphabet, 0);
    for (uint8_t symbol : symbols) {
        ++counts[symbol];
    }
    const HuffmanTree tree = BuildHuffmanTree(counts);
    std::optional<std::vector<uint8_t>> table = LayOutHuffmanTree(tree);
    if (!table) {
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    AppendStreamHeader(out, static_cast<uint8_t>(kHuffmanType | symbolBits), padded.size());
    out.insert(out.end(), table->begin(), table->end());
    AppendCodes(out, symbols, HuffmanCodes(tree, alphabet));
    return out;
}

std::optional<std::vector<uint8_t>> DecompressHuffman(std::span<const uint8_t> stream,
                                                      size_t maxBytes) {
    std::optional<StreamHeader> header =
        ReadStreamHeaderOfType(stream, kHuffmanType, maxBytes, 0xF0);
    if (!header) {
        return std::nullopt;
    }
    const int symbolBits = header->type & 0x0F;
    // Six bytes are the least that hold the header word, the size byte and the root read below.
    if ((symbolBits != 4 && symbolBits != 8) || stream.size() < 6) {
        return std::nullopt;
    }
    // The size byte is the table's length in halfwords less one, itself included: 3 means 8 bytes,
    // so the codes start at offset 12.
    const size_t treeEnd = 4 + (size_t{stream[4]} + 1) * 2;
    if (treeEnd > stream.size()) {
        return std::nullopt;
    }
    const size_t size = header->unpackedBytes;
    std::vector<uint8_t> out;
    out.reserve(size);
    const size_t symbolsWanted = size * 8 / size_t(symbolBits);
    size_t symbolsRead = 0;
    // Kept outside the word loop because a code may begin in one word and end in the next.
    size_t node = 5;  // the root
    size_t at = treeEnd;
    while (symbolsRead < symbolsWanted) {
        if (at + 4 > stream.size()) {
            return std::nullopt;
        }
        const uint32_t word = uint32_t{stream[at]} | uint32_t{stream[at + 1]} << 8 |
                              uint32_t{stream[at + 2]} << 16 | uint32_t{stream[at + 3]} << 24;
        at += 4;
        for (int bit = 31; bit >= 0 && symbolsRead < symbolsWanted; --bit) {
            const size_t side = (word >> bit) & 1;
            const uint8_t entry = stream[node];
            // Distances count pairs from the node's own pair: the root at 5 with distance 0 has
            // children at 6 and 7. A child lies past its parent, so even a damaged table cannot
            // make the walk circle; it ends at a symbol or at the check below.
            const size_t child = (node & ~size_t{1}) + (size_t{entry} & 0x3F) * 2 + 2 + side;
            if (child >= treeEnd) {
                return std::nullopt;
            }
            // Whether the child is a symbol is stated by its parent, since a symbol's own byte may
            // hold any value.
            const bool symbol = (entry & (side == 0 ? 0x80 : 0x40)) != 0;
            if (!symbol) {
                node = child;
                continue;
            }
            const uint8_t value = stream[child];
            if (symbolBits == 8) {
                out.push_back(value);
            } else if (symbolsRead % 2 == 0) {
                out.push_back(value & 0x0F);
            } else {
                // The second nibble completes the byte pushed for the first, matching the
                // low-nibble-first order of Symbols.
                out.back() |= static_cast<uint8_t>((value & 0x0F) << 4);
            }
            ++symbolsRead;
            node = 5;
        }
    }
    return out;
}
