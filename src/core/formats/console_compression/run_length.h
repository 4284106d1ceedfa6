// Run-length coding of the console's BIOS (type 0x30): after the header word, blocks that start
// with a flag byte; bit 7 set: one byte repeated (flag & 0x7F) + 3 times, clear: (flag & 0x7F) + 1
// bytes as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Every run of three equal bytes or more becomes a repeat block (never longer than keeping the
// bytes), the rest literal blocks. Not padded.
std::vector<uint8_t> CompressRunLength(std::span<const uint8_t> data);

// The bytes a stream unpacks to; nothing when it is no run-length stream, states more than
// maxBytes or ends early.
std::optional<std::vector<uint8_t>> DecompressRunLength(std::span<const uint8_t> stream,
                                                        size_t maxBytes);
