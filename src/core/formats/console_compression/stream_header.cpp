/*
 * Writes and reads the four-byte header byte by byte, so the result does not depend on the
 * machine's byte order.
 */
#include "formats/console_compression/stream_header.h"

void AppendStreamHeader(std::vector<uint8_t>& out, uint8_t type, size_t unpackedBytes) {
    out.push_back(type);
    // A size of 0x012345 is stored as 45 23 01; bits above the 24th are dropped.
    out.push_back(static_cast<uint8_t>(unpackedBytes));
    out.push_back(static_cast<uint8_t>(unpackedBytes >> 8));
    out.push_back(static_cast<uint8_t>(unpackedBytes >> 16));
}

std::optional<StreamHeader> ReadStreamHeader(std::span<const uint8_t> stream) {
    if (stream.size() < 4) {
        return std::nullopt;
    }
    StreamHeader header;
    header.type = stream[0];
    header.unpackedBytes = size_t{stream[1]} | size_t{stream[2]} << 8 | size_t{stream[3]} << 16;
    return header;
}

std::optional<StreamHeader> ReadStreamHeaderOfType(std::span<const uint8_t> stream, uint8_t type,
                                                   size_t maxBytes, uint8_t typeMask) {
    std::optional<StreamHeader> header = ReadStreamHeader(stream);
    // The mask is applied to the stream's byte alone, so `type` must have no bits outside it: with
    // mask 0xF0, type 0x20 accepts 0x24 and 0x28.
    if (!header || (header->type & typeMask) != type || header->unpackedBytes > maxBytes) {
        return std::nullopt;
    }
    return header;
}
