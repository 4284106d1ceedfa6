// The first word of every BIOS-compressed stream: the type byte, then the unpacked size in the
// upper 24 bits, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The largest unpacked size a header can state.
constexpr size_t kStreamSizeMax = 0xFFFFFF;

struct StreamHeader {
    uint8_t type = 0;
    size_t unpackedBytes = 0;
};

// Appends the header word; the size must be at most kStreamSizeMax.
void AppendStreamHeader(std::vector<uint8_t>& out, uint8_t type, size_t unpackedBytes);
// The header of a stream, nothing when it is shorter than a word.
std::optional<StreamHeader> ReadStreamHeader(std::span<const uint8_t> stream);
// The header of a stream that a decoder of `type` (compared under `typeMask`) may unpack: nothing
// when the stream is shorter than a word, of another type, or would unpack to more than maxBytes.
std::optional<StreamHeader> ReadStreamHeaderOfType(std::span<const uint8_t> stream, uint8_t type,
                                                   size_t maxBytes, uint8_t typeMask = 0xFF);
