// How an element's data file holds its data when it is not the output format's C text alone:
// compressed into a BIOS format (comp=), or raw console bytes (+bin), with what raw bytes cannot
// say of themselves. The project file keeps it in the record's "Storage: " line, written only
// for such elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The compression formats the console's BIOS decompresses.
enum class ConsoleCompression : uint8_t {
    None,
    Lz77,       // type 0x10
    RunLength,  // type 0x30
    Huffman4,   // type 0x24, 4-bit symbols
    Huffman8,   // type 0x28, 8-bit symbols
};

struct ElementStorage {
    bool binary = false;
    ConsoleCompression compression = ConsoleCompression::None;
    // What a binary file cannot say (a C file declares it in its comment lines): bits a value
    // (a pixel, a map entry), the tile size, the width and height (a map's in tiles, a bitmap's
    // in pixels), the count (palette entries, tiles) and the linked file (a tileset's or
    // bitmap's palette, a map's tileset).
    int32_t depth = 0;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t width = 0, height = 0;
    int32_t count = 0;
    std::string link;

    bool Plain() const { return !binary && compression == ConsoleCompression::None; }
    bool operator==(const ElementStorage&) const = default;
};

// "lz77", "rle", "huff4", "huff8" or "none"; nothing for any other word.
std::optional<ConsoleCompression> CompressionFromName(std::string_view name);
// The word CompressionFromName takes.
std::string_view CompressionName(ConsoleCompression kind);

// The value of the "Storage: " line: "lz77" for a compressed C file; for a binary file "bin",
// its compression and its facts ("bin lz77 depth=4 tilex=8 tiley=8 size=41 link=hero.pal.bin"),
// the link last, as it holds the rest of the line.
std::string StorageLineValue(const ElementStorage& storage);
// The storage a line's value gives; nothing for a word it does not know.
std::optional<ElementStorage> StorageFromLineValue(std::string_view value);

// The storage of the element whose data file is `file`, as the project's table records it; the
// project installs the finder, and without one (or without such an element) every file is the
// output format's plain text. `type` is the element type (base/element.h).
using ElementStorageFinder = std::optional<ElementStorage> (*)(const std::string& file,
                                                               int32_t type);
void SetElementStorageFinder(ElementStorageFinder finder);
ElementStorage StorageOfFile(const std::string& file, int32_t type);
