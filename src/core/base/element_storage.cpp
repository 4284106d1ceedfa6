/*
 * Translates between an ElementStorage and the words of its "Storage: " line. Two tables drive
 * both directions, so a word added to one is at once read and written. StorageFromLineValue splits
 * the line at blanks and gives each word to ReadWord, while the link is taken apart from them
 * because it may hold blanks itself. StorageOfFile asks the installed finder instead of parsing
 * anything, and falls back on a default record.
 */
#include "base/element_storage.h"

#include <array>
#include <charconv>

namespace {
struct CompressionRow {
    ConsoleCompression kind;
    std::string_view name;
};

// "none" has to stay the first row, as CompressionName returns it for a value found in no row.
constexpr std::array<CompressionRow, 5> kCompressions = {{
    {ConsoleCompression::None, "none"},
    {ConsoleCompression::Lz77, "lz77"},
    {ConsoleCompression::RunLength, "rle"},
    {ConsoleCompression::Huffman4, "huff4"},
    {ConsoleCompression::Huffman8, "huff8"},
}};

struct NumberKey {
    std::string_view key;
    int32_t ElementStorage::*field;
};

// The order here is the order in which StorageLineValue writes the numbers.
constexpr std::array<NumberKey, 6> kNumberKeys = {{
    {"depth", &ElementStorage::depth},
    {"tilex", &ElementStorage::tileWidth},
    {"tiley", &ElementStorage::tileHeight},
    {"sizex", &ElementStorage::width},
    {"sizey", &ElementStorage::height},
    {"size", &ElementStorage::count},
}};

constexpr std::string_view kLinkKey = "link=";

ElementStorageFinder storageFinder = nullptr;

bool ReadNumber(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "8x" stops before its end, an empty text is an error, and
    // so are "-1" and a value beyond 32 bits.
    return result.ec == std::errc{} && result.ptr == end && value >= 0;
}

// One word of the line: "bin", a compression, or a number key.
bool ReadWord(std::string_view word, ElementStorage& storage) {
    if (word == "bin") {
        storage.binary = true;
        return true;
    }
    if (std::optional<ConsoleCompression> kind = CompressionFromName(word)) {
        storage.compression = *kind;
        return true;
    }
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    for (const NumberKey& key : kNumberKeys) {
        // The whole key before the "=" is compared, so "sizex=30" sets the width and is not taken
        // for "size".
        if (word.substr(0, equals) == key.key) {
            return ReadNumber(word.substr(equals + 1), storage.*key.field);
        }
    }
    return false;
}
}  // namespace

std::optional<ConsoleCompression> CompressionFromName(std::string_view name) {
    for (const CompressionRow& row : kCompressions) {
        if (row.name == name) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::string_view CompressionName(ConsoleCompression kind) {
    for (const CompressionRow& row : kCompressions) {
        if (row.kind == kind) {
            return row.name;
        }
    }
    return kCompressions[0].name;
}

std::string StorageLineValue(const ElementStorage& storage) {
    std::string value;
    auto word = [&](std::string_view text) {
        if (!value.empty()) {
            value += ' ';
        }
        value += text;
    };
    if (storage.binary) {
        word("bin");
    }
    if (storage.compression != ConsoleCompression::None) {
        word(CompressionName(storage.compression));
    }
    // Without "bin" the line ends here, so a set depth or link is not written.
    if (!storage.binary) {
        return value;
    }
    for (const NumberKey& key : kNumberKeys) {
        // Zero is the default of every field, so leaving it out reads back the same.
        if (storage.*key.field != 0) {
            word(std::string(key.key) + "=" + std::to_string(storage.*key.field));
        }
    }
    if (!storage.link.empty()) {
        word(std::string(kLinkKey) + storage.link);
    }
    return value;
}

std::optional<ElementStorage> StorageFromLineValue(std::string_view value) {
    ElementStorage storage;
    size_t at = 0;
    while (at < value.size()) {
        if (value[at] == ' ' || value[at] == '\t') {
            ++at;
            continue;
        }
        // This is tested before the word is cut at a blank: "link=my pal.bin" keeps its blank, and
        // nothing after a link is read as a word.
        if (value.substr(at).starts_with(kLinkKey)) {
            storage.link = std::string(value.substr(at + kLinkKey.size()));
            break;
        }
        const size_t end = value.find_first_of(" \t", at);
        // On the last word end is npos, and substr cuts the huge length down to what is left.
        const std::string_view word = value.substr(at, end - at);
        // One unknown word or bad number rejects the whole line, not just that word.
        if (!ReadWord(word, storage)) {
            return std::nullopt;
        }
        at = end == std::string_view::npos ? value.size() : end;
    }
    return storage;
}

void SetElementStorageFinder(ElementStorageFinder finder) {
    storageFinder = finder;
}

ElementStorage StorageOfFile(const std::string& file, int32_t type) {
    if (storageFinder != nullptr) {
        if (std::optional<ElementStorage> storage = storageFinder(file, type)) {
            return *storage;
        }
    }
    return ElementStorage{};
}
