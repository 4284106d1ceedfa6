#include "formats/console_compression/compression_kind.h"

#include <array>

namespace {
struct KindRow {
    ConsoleCompression kind;
    std::string_view name;
    uint8_t biosType;
};

constexpr std::array<KindRow, 5> kKinds = {{
    {ConsoleCompression::None, "none", 0x00},
    {ConsoleCompression::Lz77, "lz77", 0x10},
    {ConsoleCompression::RunLength, "rle", 0x30},
    {ConsoleCompression::Huffman4, "huff4", 0x24},
    {ConsoleCompression::Huffman8, "huff8", 0x28},
}};

const KindRow& RowOf(ConsoleCompression kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kKinds[0];
}
}  // namespace

std::optional<ConsoleCompression> CompressionFromName(std::string_view name) {
    for (const KindRow& row : kKinds) {
        if (row.name == name) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::string_view CompressionName(ConsoleCompression kind) {
    return RowOf(kind).name;
}

uint8_t BiosTypeOf(ConsoleCompression kind) {
    return RowOf(kind).biosType;
}

std::optional<ConsoleCompression> CompressionFromBiosType(uint8_t type) {
    for (const KindRow& row : kKinds) {
        if (row.biosType == type && row.kind != ConsoleCompression::None) {
            return row.kind;
        }
    }
    return std::nullopt;
}
