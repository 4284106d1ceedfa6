// The compression formats the console's BIOS decompresses, as a conversion asks for them
// (comp=lz77|rle|huff4|huff8|none) and as a stream's first word names them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class ConsoleCompression : uint8_t {
    None,
    Lz77,       // type 0x10
    RunLength,  // type 0x30
    Huffman4,   // type 0x24, 4-bit symbols
    Huffman8,   // type 0x28, 8-bit symbols
};

// "lz77", "rle", "huff4", "huff8" or "none"; nothing for any other word.
std::optional<ConsoleCompression> CompressionFromName(std::string_view name);
// The word CompressionFromName takes.
std::string_view CompressionName(ConsoleCompression kind);
// The type byte of the stream's header word (0 for None).
uint8_t BiosTypeOf(ConsoleCompression kind);
// The kind a header's type byte names; nothing for a byte no BIOS call takes.
std::optional<ConsoleCompression> CompressionFromBiosType(uint8_t type);
