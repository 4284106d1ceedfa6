/*
 * Routes data to the coder of the requested kind, and a stream to the decoder its header's type
 * byte names. Packing pads the input to whole words before coding and the result to whole words
 * after it. Unpacking needs no kind from the caller, because the header carries it.
 */
#include "formats/console_compression/console_compression.h"

#include "formats/console_compression/huffman.h"
#include "formats/console_compression/lz77.h"
#include "formats/console_compression/run_length.h"
#include "formats/console_compression/stream_header.h"

std::optional<std::vector<uint8_t>> CompressForConsole(ConsoleCompression kind,
                                                       std::span<const uint8_t> data) {
    if (kind == ConsoleCompression::None) {
        return std::vector<uint8_t>(data.begin(), data.end());
    }
    // The calls write halfwords (into video memory) or words: a last odd byte would be lost.
    std::vector<uint8_t> padded(data.begin(), data.end());
    // Rounds up to a multiple of four: 5 bytes become 8, while 8 stay 8.
    padded.resize((padded.size() + 3) / 4 * 4, 0);
    // Checked after padding, since the padded size is the one the header has to state.
    if (padded.size() > kStreamSizeMax) {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> stream;
    switch (kind) {
        case ConsoleCompression::Lz77:
            stream = CompressLz77(padded);
            break;
        case ConsoleCompression::RunLength:
            stream = CompressRunLength(padded);
            break;
        case ConsoleCompression::Huffman4:
            stream = CompressHuffman(padded, 4);
            break;
        case ConsoleCompression::Huffman8:
            stream = CompressHuffman(padded, 8);
            break;
        case ConsoleCompression::None:
            break;
    }
    if (stream) {
        stream->resize((stream->size() + 3) / 4 * 4, 0);
    }
    return stream;
}

std::optional<std::vector<uint8_t>> DecompressConsoleStream(std::span<const uint8_t> stream,
                                                            size_t maxBytes) {
    std::optional<StreamHeader> header = ReadStreamHeader(stream);
    if (!header) {
        return std::nullopt;
    }
    switch (header->type) {
        case 0x10:
            return DecompressLz77(stream, maxBytes);
        case 0x30:
            return DecompressRunLength(stream, maxBytes);
        // Both widths share a decoder, which takes the symbol size from the type's low nibble.
        case 0x24:
        case 0x28:
            return DecompressHuffman(stream, maxBytes);
        default:
            return std::nullopt;
    }
}

size_t UnpackedBytesBound(ConsoleCompression kind, size_t streamBytes) {
    switch (kind) {
        case ConsoleCompression::Lz77:
            // Eight references and their flag byte take 17 bytes and give 144, about 8.5 to one,
            // rounded up to 9.
            return streamBytes * 9;
        case ConsoleCompression::RunLength:
            return streamBytes * 65;
        case ConsoleCompression::Huffman4:
            // At best each bit is a whole symbol, so a byte gives eight nibbles, or 4 bytes.
            return streamBytes * 4;
        case ConsoleCompression::Huffman8:
            return streamBytes * 8;
        case ConsoleCompression::None:
            break;
    }
    return streamBytes;
}
