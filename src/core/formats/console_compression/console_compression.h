// Packing an element's bytes into the stream of a BIOS decompression call, and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/console_compression/compression_kind.h"

// The stream of `data` in that kind. The data is padded with zero bytes to whole words first, as
// the BIOS calls write halfwords or words (the header states the padded size), and so is the
// stream (the arrays that hold it are word arrays). None gives the data as it is. Nothing when
// the data is larger than a header can state or the Huffman tree could not be laid out.
std::optional<std::vector<uint8_t>> CompressForConsole(ConsoleCompression kind,
                                                       std::span<const uint8_t> data);

// The bytes a stream unpacks to, whichever kind its header names; nothing for a stream no BIOS call
// takes, one that states more than maxBytes, or a damaged one.
std::optional<std::vector<uint8_t>> DecompressConsoleStream(std::span<const uint8_t> stream,
                                                            size_t maxBytes);

// The most bytes a stream of streamBytes can unpack to in that kind (a back-reference copies 18
// bytes for 17 bits, a repeat 130 bytes for two, a code a symbol for one bit): what a reader
// checks a declared size against before it allocates anything.
size_t UnpackedBytesBound(ConsoleCompression kind, size_t streamBytes);
