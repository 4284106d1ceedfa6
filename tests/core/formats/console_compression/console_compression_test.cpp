#include "formats/console_compression/console_compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "formats/console_compression/lz77.h"
#include "support/bios_decompression.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t size, int alphabet, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random() % uint32_t(alphabet));
    }
    return bytes;
}

// 4-bit tiles of a picture: a few colours in runs, two pixels a byte.
Bytes TileLike(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    uint8_t colour = 1;
    for (size_t k = 0; k < size; ++k) {
        if (random() % 5 == 0) {
            colour = static_cast<uint8_t>(random() % 6);
        }
        bytes[k] = static_cast<uint8_t>(colour | (random() % 7 == 0 ? 3 : colour) << 4);
    }
    return bytes;
}

Bytes Periodic(size_t size, size_t period) {
    Bytes bytes(size);
    for (size_t k = 0; k < size; ++k) {
        bytes[k] = static_cast<uint8_t>(k % period * 37);
    }
    return bytes;
}

struct Input {
    std::string name;
    Bytes bytes;
};

std::vector<Input> Inputs() {
    return {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"odd length", {1, 2, 3, 1, 2, 3, 1, 2, 3, 9, 9, 9, 9, 9}},
        {"zeros", Bytes(5000, 0)},
        {"period 1 after a byte",
         [] {
             Bytes b(300, 7);
             b[0] = 1;
             return b;
         }()},
        {"period 2", Periodic(4000, 2)},
        {"period 4097", Periodic(9000, 4097)},
        {"two symbols", RandomBytes(3000, 2, 1)},
        {"sixteen symbols", RandomBytes(3000, 16, 2)},
        {"noise", RandomBytes(6000, 256, 3)},
        {"every byte value",
         [] {
             Bytes b(1024);
             for (size_t k = 0; k < b.size(); ++k) {
                 b[k] = static_cast<uint8_t>(k * 7);
             }
             return b;
         }()},
        {"tiles", TileLike(8192, 4)},
    };
}

const ConsoleCompression kKinds[] = {ConsoleCompression::Lz77, ConsoleCompression::RunLength,
                                     ConsoleCompression::Huffman4, ConsoleCompression::Huffman8};

Bytes PaddedToWords(Bytes bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

// The size of the shortest LZ77 stream, every length at every allowed distance tried.
size_t ShortestLz77Bytes(const Bytes& data) {
    const size_t n = data.size();
    std::vector<uint64_t> bits(n + 1, 0), bytes(n + 1, 0), items(n + 1, 0);
    for (size_t at = n; at-- > 0;) {
        bits[at] = 9 + bits[at + 1];
        bytes[at] = 1 + bytes[at + 1];
        items[at] = 1 + items[at + 1];
        for (size_t distance = 2; distance <= std::min<size_t>(at, 4096); ++distance) {
            size_t length = 0;
            while (length < 18 && at + length < n &&
                   data[at + length] == data[at + length - distance]) {
                ++length;
                if (length >= 3 && 17 + bits[at + length] < bits[at]) {
                    bits[at] = 17 + bits[at + length];
                    bytes[at] = 2 + bytes[at + length];
                    items[at] = 1 + items[at + length];
                }
            }
        }
    }
    return 4 + bytes[0] + (items[0] + 7) / 8;
}

// The longest match at each step, as a greedy coder takes it.
size_t GreedyLz77Bytes(const Bytes& data) {
    size_t bytes = 4, items = 0;
    for (size_t at = 0; at < data.size(); ++items) {
        size_t best = 1;
        for (size_t distance = 2; distance <= std::min<size_t>(at, 4096); ++distance) {
            size_t length = 0;
            while (length < 18 && at + length < data.size() &&
                   data[at + length] == data[at + length - distance]) {
                ++length;
            }
            best = std::max(best, length);
        }
        best = best >= 3 ? best : 1;
        bytes += best >= 3 ? 2 : 1;
        at += best;
    }
    return bytes + (items + 7) / 8;
}
}  // namespace

TEST(ConsoleCompression, EveryKindUnpacksOnTheConsoleToTheData) {
    for (const Input& input : Inputs()) {
        for (ConsoleCompression kind : kKinds) {
            SCOPED_TRACE(input.name + " in " + std::string(CompressionName(kind)));
            std::optional<Bytes> stream = CompressForConsole(kind, input.bytes);
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->size() % 4, 0u);
            EXPECT_EQ((*stream)[0], BiosTypeOf(kind));
            // The BIOS calls write halfwords or words: the data is padded to whole words.
            const Bytes expected = PaddedToWords(input.bytes);
            EXPECT_EQ(BiosDecompress(*stream), expected);
            // The engine reads back what it wrote.
            EXPECT_EQ(DecompressConsoleStream(*stream, expected.size()), expected);
        }
    }
}

TEST(ConsoleCompression, Lz77NeverRefersOneByteBack) {
    for (const Input& input : Inputs()) {
        SCOPED_TRACE(input.name);
        const Bytes stream = CompressLz77(input.bytes);
        for (int distance : Lz77Distances(stream)) {
            EXPECT_GE(distance, 2);
        }
    }
    // Equal bytes are referred to two back, where the halfword holding them is already written.
    EXPECT_FALSE(Lz77Distances(CompressLz77(Bytes(64, 9))).empty());
}

TEST(ConsoleCompression, Lz77IsTheShortestStreamNotTheGreedyOne) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (const Bytes& data : {RandomBytes(500, 2 + int(seed % 3), seed), TileLike(600, seed)}) {
            SCOPED_TRACE(seed);
            EXPECT_EQ(CompressLz77(data).size(), ShortestLz77Bytes(data));
        }
    }
    // A repeat exactly as far back as the window reaches, and one a byte further.
    for (size_t back : {size_t{4096}, size_t{4097}}) {
        Bytes data = RandomBytes(back, 256, 21);
        // An even size: the halfword writer stores no odd last byte.
        data.insert(data.end(), data.begin(), data.begin() + 200 + std::ptrdiff_t(back % 2));
        EXPECT_EQ(CompressLz77(data).size(), ShortestLz77Bytes(data)) << back;
        EXPECT_EQ(BiosLz77IntoVram(CompressLz77(data)), data);
    }
    // A greedy coder takes "abcd" whole and pays literals after it; the shortest parse takes
    // less at first to reach longer matches.
    const Bytes data = {'a', 'b', 'c', 'x', 'y', 'z', 'b', 'c', 'd', 'e', 'f', '1', '2',
                        'a', 'b', 'c', 'd', 'e', 'f', '1', '2', 'b', 'c', 'x', 'y', 'z'};
    EXPECT_LT(CompressLz77(data).size(), GreedyLz77Bytes(data));
    EXPECT_EQ(BiosLz77IntoVram(CompressLz77(data)), data);
}

TEST(ConsoleCompression, HuffmanTreesOfEveryShapeFitTheTable) {
    // A flat histogram of all 256 bytes gives the widest tree, a doubling one the deepest.
    Bytes flat(256 * 8), doubling;
    for (size_t k = 0; k < flat.size(); ++k) {
        flat[k] = static_cast<uint8_t>(k);
    }
    for (int symbol = 0; symbol < 20; ++symbol) {
        doubling.insert(doubling.end(), size_t{1} << (symbol % 16), static_cast<uint8_t>(symbol));
    }
    std::mt19937 random(11);
    std::vector<Bytes> inputs = {flat, doubling};
    for (int k = 0; k < 12; ++k) {
        Bytes skewed(4096);
        std::geometric_distribution<int> symbols(0.01 + 0.05 * k);
        for (uint8_t& byte : skewed) {
            byte = static_cast<uint8_t>(symbols(random) * (k + 1));
        }
        inputs.push_back(skewed);
    }
    for (size_t k = 0; k < inputs.size(); ++k) {
        SCOPED_TRACE(k);
        std::optional<Bytes> stream = CompressForConsole(ConsoleCompression::Huffman8, inputs[k]);
        ASSERT_TRUE(stream);
        EXPECT_EQ(BiosHuffman(*stream), PaddedToWords(inputs[k]));
    }
}

TEST(ConsoleCompression, DamagedStreamsAreRefused) {
    const Bytes data = TileLike(2048, 9);
    for (ConsoleCompression kind : kKinds) {
        SCOPED_TRACE(std::string(CompressionName(kind)));
        const Bytes stream = *CompressForConsole(kind, data);
        const size_t unpacked = (data.size() + 3) / 4 * 4;
        // Cut short: every cut that loses data is refused.
        for (size_t cut : {size_t{0}, size_t{3}, size_t{4}, size_t{7}, stream.size() / 2}) {
            EXPECT_FALSE(DecompressConsoleStream(std::span(stream).first(cut), unpacked)) << cut;
        }
        // A size over what the reader expects is refused before anything is made for it.
        EXPECT_FALSE(DecompressConsoleStream(stream, unpacked - 1));
        Bytes huge = stream;
        huge[1] = huge[2] = huge[3] = 0xFF;
        EXPECT_FALSE(DecompressConsoleStream(huge, unpacked));
    }
    // A reference before the start, a type no call takes.
    EXPECT_FALSE(DecompressConsoleStream(Bytes{0x10, 4, 0, 0, 0x80, 0x00, 0x05}, 16));
    EXPECT_FALSE(DecompressConsoleStream(Bytes{0x40, 4, 0, 0, 1, 2, 3, 4}, 16));
    // A Huffman node that points past its tree.
    EXPECT_FALSE(DecompressConsoleStream(Bytes{0x28, 4, 0, 0, 1, 0x3F, 1, 2, 0, 0, 0, 0}, 16));
}

TEST(ConsoleCompression, KindsByNameAndType) {
    for (ConsoleCompression kind : kKinds) {
        EXPECT_EQ(CompressionFromName(CompressionName(kind)), kind);
        EXPECT_EQ(CompressionFromBiosType(BiosTypeOf(kind)), kind);
    }
    EXPECT_EQ(CompressionFromName("none"), ConsoleCompression::None);
    EXPECT_FALSE(CompressionFromName("LZ77"));
    EXPECT_FALSE(CompressionFromName("zip"));
    EXPECT_FALSE(CompressionFromBiosType(0));
}
