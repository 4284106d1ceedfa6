/*
 * Packs bytes in one walk over the input: long enough runs become repeat blocks at once, while the
 * bytes between them stay a pending range that the next run or the end of the data flushes as
 * literal blocks. Unpacking goes block by block until the size stated in the header word is
 * reached, so bytes after that point are not looked at.
 */
#include "formats/console_compression/run_length.h"

#include <algorithm>

#include "formats/console_compression/stream_header.h"

namespace {
constexpr uint8_t kRunLengthType = 0x30;
constexpr size_t kRunMin = 3;
// The largest run a 7-bit count can state: 127 + 3 = 130 bytes. Of 131 equal bytes, the last one
// starts a new run of length 1.
constexpr size_t kRunMax = 0x7F + kRunMin;
constexpr size_t kLiteralMax = 0x7F + 1;

size_t RunAt(std::span<const uint8_t> data, size_t at) {
    size_t length = 1;
    while (at + length < data.size() && length < kRunMax && data[at + length] == data[at]) {
        ++length;
    }
    return length;
}

void FlushLiterals(std::vector<uint8_t>& out, std::span<const uint8_t> data, size_t from,
                   size_t to) {
    while (from < to) {
        const size_t count = std::min(kLiteralMax, to - from);
        out.push_back(static_cast<uint8_t>(count - 1));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
                   data.begin() + static_cast<std::ptrdiff_t>(from + count));
        from += count;
    }
}
}  // namespace

std::vector<uint8_t> CompressRunLength(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    // Room for the header word, the bytes and their flags if nothing repeats: 300 bytes need 300 /
    // 128 + 1 = 3 flags.
    out.reserve(4 + data.size() + data.size() / kLiteralMax + 1);
    AppendStreamHeader(out, kRunLengthType, data.size());
    size_t literalsFrom = 0;
    size_t at = 0;
    while (at < data.size()) {
        const size_t run = RunAt(data, at);
        if (run < kRunMin) {
            // A run of one or two bytes is stepped over without moving literalsFrom, so it joins
            // the pending literals.
            at += run;
            continue;
        }
        FlushLiterals(out, data, literalsFrom, at);
        // "abbbb" becomes 00 61 for the literal, then 81 62 for the run of four.
        out.push_back(static_cast<uint8_t>(0x80 | (run - kRunMin)));
        out.push_back(data[at]);
        at += run;
        literalsFrom = at;
    }
    FlushLiterals(out, data, literalsFrom, data.size());
    return out;
}

std::optional<std::vector<uint8_t>> DecompressRunLength(std::span<const uint8_t> stream,
                                                        size_t maxBytes) {
    std::optional<StreamHeader> header = ReadStreamHeaderOfType(stream, kRunLengthType, maxBytes);
    if (!header) {
        return std::nullopt;
    }
    const size_t size = header->unpackedBytes;
    std::vector<uint8_t> out;
    out.reserve(size);
    size_t at = 4;
    while (out.size() < size) {
        if (at >= stream.size()) {
            return std::nullopt;
        }
        const uint8_t flag = stream[at++];
        if (flag & 0x80) {
            if (at >= stream.size()) {
                return std::nullopt;
            }
            // A block that would pass the stated size is cut there: with 5 bytes left, a flag of
            // 0x87 (10 repeats) adds 5.
            const size_t count = std::min<size_t>((flag & 0x7F) + kRunMin, size - out.size());
            out.insert(out.end(), count, stream[at++]);
            continue;
        }
        const size_t count = (flag & 0x7F) + size_t{1};
        // The whole block must be in the stream, even when the stated size keeps just part of it.
        if (at + count > stream.size()) {
            return std::nullopt;
        }
        const size_t kept = std::min(count, size - out.size());
        out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + kept));
        at += count;
    }
    return out;
}
