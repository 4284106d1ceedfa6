// An element file's values in the storage its record names (base/element_storage.h): the output
// format's C text, a compressed array's words in C text, or raw console bytes (compressed or
// not). The element writers and loaders keep their placeholders and their layouts; these
// functions write and read the values the way the storage holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/element_storage.h"
#include "formats/output_format.h"
#include "formats/template_element.h"

struct Element;

// The values an element writer has ready, and how the C text lays them out.
struct ElementValues {
    int kind = KIND_EMPTY;  // KIND_BITMAP, KIND_PALETTE, KIND_TILESET or KIND_MAP
    std::span<const uint32_t> values;
    int valueBytes = 1;  // what a value takes in the console's memory: 1, 2 or 4 bytes
    const ValueFormat* format = nullptr;  // the C text's value format
    size_t rowLength = 0;
    bool writeLines = false;
};

// Writes the element's file as its storage says, with the writer's placeholders pointed: the
// kind's declaration, rows and end; the compressed words through the packed templates; or the
// raw bytes. Adds the array's entries to an open header gathering. False when the file could not
// be written or the data not compressed (a box said why).
bool WriteElementData(const Element& element, const ElementValues& data);

// The bytes WriteElementData writes for a compressed or binary element (the header entries added
// as it adds them); nothing, after a box, when the data cannot be compressed.
std::optional<std::string> StoredElementBytes(const Element& element, const ElementValues& data);

// The values' bytes in the console's memory, little-endian, valueBytes each; and back (count
// values from the start of the bytes).
std::vector<uint8_t> ConsoleBytes(std::span<const uint32_t> values, int valueBytes);
std::vector<uint32_t> ValuesOfConsoleBytes(std::span<const uint8_t> bytes, int valueBytes,
                                           size_t count);

// The loader's declaration: the kind's (plain C text), the compressed array's (compressed C
// text), or for a binary file the facts of its record, given to the placeholders as a file would
// give them. Returns the position after the declaration, past the end when it does not match;
// `words` takes a compressed array's words (the placeholders are reset when a loader reads a
// linked file, so the loader keeps it for ReadStoredValues).
size_t ReadElementDeclaration(std::string_view buffer, int kind, const ElementStorage& storage,
                              int64_t& words);

// Whether count values of valueBytes can come from a file of fileBytes in that storage: each
// value takes a byte at least in C text, valueBytes in raw bytes, and compressed data unpacks to
// a bounded size. Checked before anything is allocated for them.
bool DeclaredValuesFit(int64_t count, int valueBytes, size_t fileBytes,
                       const ElementStorage& storage);

// The loader's refusal of compressed or binary data that does not give what it declares.
void RefuseStoredData(const std::string& file, const ElementStorage& storage);

// The values of a compressed or binary file (the C text's `words` after the declaration, or the
// file's bytes), unpacked; nothing when they do not give count values.
std::optional<std::vector<uint32_t>> ReadStoredValues(std::string_view buffer, size_t position,
                                                      int64_t words, const ElementStorage& storage,
                                                      size_t count, int valueBytes);
