/*
 * Unpacks LZ77, run-length and Huffman streams into byte vectors, with BiosDecompress picking the
 * decoder from the first byte. The decoders take the output size from the upper 24 bits of the
 * little-endian header word and consume input until that much is out, giving nullopt if the input
 * ends first. LZ77 and run-length output passes through a HalfwordMemory, so back-references see
 * its delayed stores, while Huffman assembles 32-bit words itself. Lz77Distances walks the LZ77
 * blocks without unpacking them. Calls share no state.
 */
#include "support/bios_decompression.h"

namespace {
constexpr uint8_t kOldMemory = 0xEE;

uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// Video memory written a halfword at a time: a byte waits for the next one.
class HalfwordMemory {
  public:
    // Rounded up to an even size (5 gives 6), so the pair stored by Put stays inside the buffer.
    explicit HalfwordMemory(size_t size) : memory_((size + 1) / 2 * 2, kOldMemory) {}
    void Put(uint8_t byte) {
        if (written_ % 2 == 0) {
            waiting_ = byte;
        } else {
            memory_[written_ - 1] = waiting_;
            memory_[written_] = byte;
        }
        ++written_;
    }
    uint8_t Read(size_t at) const { return memory_[at]; }
    size_t Written() const { return written_; }
    // With an odd size the last byte is still waiting, so its place holds kOldMemory.
    std::vector<uint8_t> Contents(size_t size) const {
        return {memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(size)};
    }

  private:
    std::vector<uint8_t> memory_;
    size_t written_ = 0;
    uint8_t waiting_ = 0;
};
}  // namespace

std::optional<std::vector<uint8_t>> BiosLz77IntoVram(std::span<const uint8_t> stream) {
    if (stream.size() < 4 || stream[0] != 0x10) {
        return std::nullopt;
    }
    // Header bytes 10 05 00 00 form the word 0x510, and dropping the type byte leaves a size of 5.
    const size_t size = Word(stream, 0) >> 8;
    HalfwordMemory memory(size);
    size_t source = 4;
    while (memory.Written() < size) {
        if (source >= stream.size()) {
            return std::nullopt;
        }
        uint8_t flags = stream[source++];
        // Flags are taken from the top bit down; those left over once the size is reached are
        // ignored.
        for (int block = 0; block < 8 && memory.Written() < size; ++block, flags <<= 1) {
            if (!(flags & 0x80)) {
                if (source >= stream.size()) {
                    return std::nullopt;
                }
                memory.Put(stream[source++]);
                continue;
            }
            if (source + 2 > stream.size()) {
                return std::nullopt;
            }
            const int length = (stream[source] >> 4) + 3;
            // Bytes 21 03 mean length 2 + 3 = 5 and distance 0x103 + 1 = 260.
            const size_t back = ((stream[source] & 0xF) << 8 | stream[source + 1]) + 1;
            source += 2;
            // A distance reaching before the start of the output would make the unsigned
            // subtraction below wrap.
            if (back > memory.Written()) {
                return std::nullopt;
            }
            for (int k = 0; k < length && memory.Written() < size; ++k) {
                // The position is worked out again for each byte, so a copy may overlap its own
                // output. At distance 1 with an odd count written, it reads the byte still waiting
                // and gets kOldMemory.
                memory.Put(memory.Read(memory.Written() - back));
            }
        }
    }
    return memory.Contents(size);
}

std::optional<std::vector<uint8_t>> BiosRunLengthIntoVram(std::span<const uint8_t> stream) {
    if (stream.size() < 4 || stream[0] != 0x30) {
        return std::nullopt;
    }
    const size_t size = Word(stream, 0) >> 8;
    HalfwordMemory memory(size);
    size_t source = 4;
    while (memory.Written() < size) {
        if (source >= stream.size()) {
            return std::nullopt;
        }
        const uint8_t flag = stream[source++];
        if (flag & 0x80) {
            if (source >= stream.size()) {
                return std::nullopt;
            }
            const uint8_t value = stream[source++];
            // Flag 0x82 repeats the value 5 times, while flag 0x02 below copies 3 bytes as they
            // are.
            for (int k = 0; k < (flag & 0x7F) + 3 && memory.Written() < size; ++k) {
                memory.Put(value);
            }
        } else {
            for (int k = 0; k < (flag & 0x7F) + 1 && memory.Written() < size; ++k) {
                if (source >= stream.size()) {
                    return std::nullopt;
                }
                memory.Put(stream[source++]);
            }
        }
    }
    return memory.Contents(size);
}

std::optional<std::vector<uint8_t>> BiosHuffman(std::span<const uint8_t> stream) {
    if (stream.size() < 6 || (stream[0] & 0xF0) != 0x20) {
        return std::nullopt;
    }
    const int bits = stream[0] & 0x0F;
    const size_t size = Word(stream, 0) >> 8;
    const size_t treeStart = 5;
    // The tree's size byte counts itself in: a value of 1 puts the bit stream at 8, after tree
    // bytes 5 to 7.
    size_t source = 4 + (stream[4] + 1) * 2;  // the bit stream follows the tree
    std::vector<uint8_t> out;
    uint32_t pending = 0;  // the output word being filled, lowest bits first
    int pendingBits = 0;
    // Kept outside the word loop, because a code may continue in the next 32-bit word.
    size_t node = treeStart;
    while (out.size() < size) {
        if (source + 4 > stream.size()) {
            return std::nullopt;
        }
        uint32_t codes = Word(stream, source);
        source += 4;
        for (int k = 0; k < 32 && out.size() < size; ++k, codes <<= 1) {
            const bool right = codes & 0x80000000u;
            const uint8_t here = stream[node];
            // Children sit in pairs at even offsets: from the root at 5 with offset bits 0, left
            // is 6 and right is 7.
            const size_t next = (node & ~size_t{1}) + (here & 0x3F) * 2 + 2 + (right ? 1 : 0);
            if (next >= stream.size()) {
                return std::nullopt;
            }
            // Bit 0x80 marks the left child as data and 0x40 the right one; otherwise the child is
            // another node.
            if (!(here & (right ? 0x40 : 0x80))) {
                node = next;
                continue;
            }
            pending |= uint32_t(stream[next]) << pendingBits;
            pendingBits += bits;
            node = treeStart;
            // Symbols of 4 or 8 bits fill the word exactly, after eight or four of them. Whole
            // words are appended, so a size of 5 returns 8 bytes.
            if (pendingBits == 32) {
                for (int b = 0; b < 4; ++b) {
                    out.push_back(static_cast<uint8_t>(pending >> (8 * b)));
                }
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> BiosDecompress(std::span<const uint8_t> stream) {
    if (stream.empty()) {
        return std::nullopt;
    }
    switch (stream[0]) {
        case 0x10:
            return BiosLz77IntoVram(stream);
        case 0x30:
            return BiosRunLengthIntoVram(stream);
        case 0x24:
        case 0x28:
            return BiosHuffman(stream);
        default:
            return std::nullopt;
    }
}

// Reads the size but not the type byte, and on a stream that ends early returns the distances
// found so far.
std::vector<int> Lz77Distances(std::span<const uint8_t> stream) {
    std::vector<int> distances;
    if (stream.size() < 4) {
        return distances;
    }
    const size_t size = Word(stream, 0) >> 8;
    size_t produced = 0, source = 4;
    while (produced < size && source < stream.size()) {
        uint8_t flags = stream[source++];
        for (int block = 0; block < 8 && produced < size && source < stream.size();
             ++block, flags <<= 1) {
            if (!(flags & 0x80)) {
                ++source;
                ++produced;
                continue;
            }
            if (source + 2 > stream.size()) {
                return distances;
            }
            distances.push_back(((stream[source] & 0xF) << 8 | stream[source + 1]) + 1);
            produced += (stream[source] >> 4) + 3;
            source += 2;
        }
    }
    return distances;
}
