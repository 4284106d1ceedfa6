/*
 * Turns element values into what a file stores, and back. Plain storage is written row by row
 * through the kind's templates; other storage becomes little-endian bytes, compressed if the
 * record says so, which are then kept raw or written as 32-bit words in C text. Reading takes
 * ordered steps: the declaration sets the placeholders and yields the word count, the declared
 * count is checked against the file's length, and then the data is read and unpacked. Placeholders
 * and templates are shared state, so the order of setting and using them matters.
 */
#include "formats/element_data.h"

#include <string>

#include "base/element.h"
#include "base/file_io.h"
#include "base/host.h"
#include "formats/console_compression/console_compression.h"
#include "formats/element_files_internal.h"
#include "formats/placeholders.h"
#include "formats/set_header.h"
#include "formats/template_reader.h"
#include "formats/template_writer.h"

namespace {
// 0 stays 0, 5 becomes 8 and 8 stays 8.
size_t RoundUpToWords(size_t bytes) {
    return (bytes + 3) / 4 * 4;
}

// The rows of a compressed array's words.
TemplateSet PackedRows() {
    const GameReadyTemplates& templates = Formats.templates.gameReady;
    TemplateSet rows;
    rows.n_every = templates.packedEvery;
    rows.every_x = templates.packedEveryX;
    rows.element = templates.packedElement;
    rows.end = templates.packedEnd;
    return rows;
}

// Builds the text and adds the header entries even when no files are being written; in that case
// it returns true without saving.
bool WritePlainText(const Element& element, const ElementValues& data) {
    const TemplateSet& set = CurrentSet(data.kind);
    CTextWriter out;
    out.Reserve(1024 + data.values.size() * 6);
    WriteTemplate(set.declaration, out);
    WriteElementRows(out, set, *data.format, data.values, data.rowLength, data.writeLines);
    WriteTemplate(set.end, out);
    // The entry takes the size in console memory, not the text's length: 256 values of 2 bytes
    // count as 512.
    AddSetHeaderEntries(data.kind, element, int64_t(data.values.size()) * data.valueBytes, false);
    return !ElementWritesFiles() || SaveElementText(element.file, out);
}

// A compressed array's C text: the packed declaration, the words, the end.
std::string PackedText(int kind, std::span<const uint8_t> stream) {
    // The stream has to be a whole number of words long, since the division leaves out an
    // incomplete last word.
    const std::vector<uint32_t> words = ValuesOfConsoleBytes(stream, 4, stream.size() / 4);
    const TemplateSet rows = PackedRows();
    CTextWriter out;
    out.Reserve(1024 + words.size() * 12);
    WriteTemplate(Formats.templates.gameReady.packed[size_t(kind)], out);
    // Row length 0 with no line matching or writing treats the words as one long row;
    // ReadStoredValues reads them back with the same settings.
    WriteElementRows(out, rows, CompileValueFormat(rows.element), words, 0, false);
    WriteTemplate(rows.end, out);
    return out.Bytes();
}

void SayUncompressible(const Element& element) {
    ShowMessageBox("Error",
                   "Unable to write " + element.file + ": its data cannot be compressed with " +
                       std::string(CompressionName(element.storage.compression)) +
                       " (more than 16 MiB, or too many different values for a Huffman table).",
                   MsgButtons::Ok, MsgIcon::Error);
}

// The facts of a binary file's record, as its C text would declare them.
void DeclareFromStorage(const ElementStorage& storage) {
    const struct {
        const char* name;
        int32_t value;
    } facts[] = {{"depth", storage.depth},      {"tilex", storage.tileWidth},
                 {"tiley", storage.tileHeight}, {"sizex", storage.width},
                 {"sizey", storage.height},     {"size", storage.count}};
    for (const auto& fact : facts) {
        // A fact of zero counts as not stated, and its placeholder is left as it was.
        if (fact.value != 0) {
            SetPlaceholder(fact.name, std::to_string(fact.value));
        }
    }
    if (!storage.link.empty()) {
        SetPlaceholder("link", storage.link);
    }
}
}  // namespace

bool WriteElementData(const Element& element, const ElementValues& data) {
    if (element.storage.Plain()) {
        return WritePlainText(element, data);
    }
    // Runs before the check for writing files, so that a run that writes none still gets its
    // placeholders and header entries, and still reports data that cannot be compressed.
    std::optional<std::string> bytes = StoredElementBytes(element, data);
    if (!bytes) {
        return false;
    }
    if (!ElementWritesFiles()) {
        return true;
    }
    if (element.storage.binary) {
        return WriteFileSafely(ResolvePath(element.file), *bytes);
    }
    CTextWriter out;
    out.Put(*bytes);
    return SaveElementText(element.file, out);
}

// Works on the values' console bytes, replaced by the compressed stream when the record names a
// compression. A failed compression returns before the header entries are added, so no array is
// listed that has no data.
std::optional<std::string> StoredElementBytes(const Element& element, const ElementValues& data) {
    const ElementStorage& storage = element.storage;
    const std::vector<uint8_t> bytes = ConsoleBytes(data.values, data.valueBytes);
    std::vector<uint8_t> stored = bytes;
    std::string compression(CompressionName(storage.compression));
    const bool packed = storage.compression != ConsoleCompression::None;
    if (packed) {
        std::optional<std::vector<uint8_t>> stream = CompressForConsole(storage.compression, bytes);
        if (!stream) {
            SayUncompressible(element);
            return std::nullopt;
        }
        stored = std::move(*stream);
        // Set before PackedText runs, because the templates are written there.
        SetPlaceholderValue("words", int64_t(stored.size() / 4));
        // The unpacked size is given in whole words, so 10 bytes of values are stated as 12.
        // ReadStoredValues allows for the same rounding.
        SetPlaceholderValue("unpacked", int64_t(RoundUpToWords(bytes.size())));
        PointPlaceholderText("compression", &compression);
    }
    AddSetHeaderEntries(data.kind, element, int64_t(stored.size()), packed);
    SetPlaceholderValue("bytes", int64_t(stored.size()));
    if (storage.binary) {
        return std::string(stored.begin(), stored.end());
    }
    return PackedText(data.kind, stored);
}

// With valueBytes 2, 0x7FFF becomes FF 7F; the bits of a value above its valueBytes are dropped.
std::vector<uint8_t> ConsoleBytes(std::span<const uint32_t> values, int valueBytes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(values.size() * size_t(valueBytes));
    for (uint32_t value : values) {
        for (int k = 0; k < valueBytes; ++k) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * k)));
        }
    }
    return bytes;
}

std::vector<uint32_t> ValuesOfConsoleBytes(std::span<const uint8_t> bytes, int valueBytes,
                                           size_t count) {
    // Never reads past the bytes: 7 bytes of 2-byte values give at most 3, and the odd byte is
    // ignored. Callers that need the full count must check the length first, as ReadStoredValues
    // does.
    count = std::min(count, bytes.size() / size_t(valueBytes));
    std::vector<uint32_t> values(count, 0);
    for (size_t i = 0; i < count; ++i) {
        for (int k = 0; k < valueBytes; ++k) {
            // Widened to unsigned 32 bits before the shift, so that a top byte of 0x80 or more
            // does not go through a signed int.
            values[i] |= uint32_t{bytes[i * size_t(valueBytes) + size_t(k)]} << (8 * k);
        }
    }
    return values;
}

size_t ReadElementDeclaration(std::string_view buffer, int kind, const ElementStorage& storage,
                              int64_t& words) {
    words = 0;
    if (storage.binary) {
        DeclareFromStorage(storage);
        // A binary file has no declaration, so its data starts at the first byte.
        return 0;
    }
    const std::string& declaration = storage.compression == ConsoleCompression::None
                                         ? CurrentSet(kind).declaration
                                         : Formats.templates.gameReady.packed[size_t(kind)];
    const size_t position = MatchTemplate(0, buffer, declaration);
    // Read right after the match, while the placeholders still hold this file's declaration.
    words = PlaceholderInteger("words");
    return position;
}

bool DeclaredValuesFit(int64_t count, int valueBytes, size_t fileBytes,
                       const ElementStorage& storage) {
    if (count < 0) {
        return false;
    }
    if (storage.Plain()) {
        return count <= static_cast<int64_t>(fileBytes);
    }
    // A compressed C text holds a word in a byte at least.
    const size_t streamBytes = storage.binary ? fileBytes : fileBytes * 4;
    const size_t bound = UnpackedBytesBound(storage.compression, streamBytes);
    // Divides the bound instead of multiplying the count, so that a huge declared count cannot
    // overflow.
    return count <= static_cast<int64_t>(bound / size_t(valueBytes));
}

// Brings both forms to one byte stream, unpacks it if needed and cuts it into values. Run
// DeclaredValuesFit on count first, since the size wanted is computed from it here without a
// check.
std::optional<std::vector<uint32_t>> ReadStoredValues(std::string_view buffer, size_t position,
                                                      int64_t words, const ElementStorage& storage,
                                                      size_t count, int valueBytes) {
    std::vector<uint8_t> stream;
    if (storage.binary) {
        stream.assign(buffer.begin(), buffer.end());
    } else {
        // Checked before the vector is allocated: a word takes at least one character, so a text
        // cannot hold more words than its length.
        if (words < 0 || words > static_cast<int64_t>(buffer.size())) {
            return std::nullopt;
        }
        std::vector<uint32_t> values(static_cast<size_t>(words));
        const TemplateSet rows = PackedRows();
        // Shrinks to the words really read, so a text that breaks off gives a shorter stream
        // instead of one filled up with zeros.
        values.resize(ReadElementRows(position, buffer, rows, CompileValueFormat(rows.element),
                                      values, 0, false));
        stream = ConsoleBytes(values, 4);
    }
    const size_t wanted = count * size_t(valueBytes);
    if (storage.compression != ConsoleCompression::None) {
        std::optional<std::vector<uint8_t>> unpacked =
            DecompressConsoleStream(stream, RoundUpToWords(wanted));
        if (!unpacked) {
            return std::nullopt;
        }
        stream = std::move(*unpacked);
    }
    // Too few bytes are refused; bytes beyond those wanted are ignored.
    if (stream.size() < wanted) {
        return std::nullopt;
    }
    return ValuesOfConsoleBytes(stream, valueBytes, count);
}

void RefuseStoredData(const std::string& file, const ElementStorage& storage) {
    RefuseElementFile(file, "The data of this file cannot be read as the project's record says (" +
                                StorageLineValue(storage) +
                                "): it is damaged, or it was written otherwise.");
}
