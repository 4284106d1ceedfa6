// The console's BIOS decompression calls as GBATEK describes them, written for the tests apart
// from the engine's own coders: a stream from the program is checked against what the console
// itself would unpack.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// What a BIOS call leaves in memory. LZ77 and run-length are unpacked as the calls that write
// video memory do: 16 bits at a time, a back-reference reading what memory holds (a byte still
// waiting for its partner reads as 0xEE, the memory's old contents). Huffman writes whole 32-bit
// words. Nothing when the stream's header names another kind or the stream ends early.
std::optional<std::vector<uint8_t>> BiosLz77IntoVram(std::span<const uint8_t> stream);
std::optional<std::vector<uint8_t>> BiosRunLengthIntoVram(std::span<const uint8_t> stream);
std::optional<std::vector<uint8_t>> BiosHuffman(std::span<const uint8_t> stream);
// By the header's type byte.
std::optional<std::vector<uint8_t>> BiosDecompress(std::span<const uint8_t> stream);

// The distances of every back-reference of an LZ77 stream, in order.
std::vector<int> Lz77Distances(std::span<const uint8_t> stream);
