/*
 * One table pairs each packed kind with its BIOS type byte, and both lookups scan it, so a row
 * serves both directions.
 */
#include "formats/console_compression/compression_kind.h"

#include <array>

namespace {
struct TypeRow {
    ConsoleCompression kind;
    uint8_t biosType;
};

// None has no row: asking for its byte falls through to 0, and byte 0 gives no kind.
constexpr std::array<TypeRow, 4> kTypes = {{
    {ConsoleCompression::Lz77, 0x10},
    {ConsoleCompression::RunLength, 0x30},
    {ConsoleCompression::Huffman4, 0x24},
    {ConsoleCompression::Huffman8, 0x28},
}};
}  // namespace

uint8_t BiosTypeOf(ConsoleCompression kind) {
    for (const TypeRow& row : kTypes) {
        if (row.kind == kind) {
            return row.biosType;
        }
    }
    return 0;
}

std::optional<ConsoleCompression> CompressionFromBiosType(uint8_t type) {
    for (const TypeRow& row : kTypes) {
        if (row.biosType == type) {
            return row.kind;
        }
    }
    return std::nullopt;
}
