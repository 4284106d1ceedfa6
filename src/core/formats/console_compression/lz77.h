// LZ77 of the console's BIOS (type 0x10): after the header word, groups of a flag byte and eight
// items, the flag's highest bit first; a clear bit is one literal byte, a set bit a back-reference
// of two bytes (length - 3 in the high nibble of the first, distance - 1 in the 12 bits left), so
// 3 to 18 bytes copied from 1 to 4096 bytes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The shortest stream of this form that unpacks to `data` (an optimal parse, not a greedy one),
// with no back-reference of distance 1, so that the BIOS call that writes 16 bits at a time can
// unpack it straight into video memory. Not padded; `data` holds at most kStreamSizeMax bytes.
std::vector<uint8_t> CompressLz77(std::span<const uint8_t> data);

// The bytes a stream unpacks to; nothing when it is no LZ77 stream, states more than maxBytes,
// ends early or refers back before its start.
std::optional<std::vector<uint8_t>> DecompressLz77(std::span<const uint8_t> stream,
                                                   size_t maxBytes);
