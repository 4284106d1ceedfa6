#include "formats/console_compression/lz77.h"

#include <algorithm>

#include "formats/console_compression/stream_header.h"

namespace {
constexpr uint8_t kLz77Type = 0x10;
constexpr size_t kMatchMin = 3;
constexpr size_t kMatchMax = 18;
// Distance 1 would read the byte the 16-bit writer has not stored yet.
constexpr size_t kDistanceMin = 2;
constexpr size_t kDistanceMax = 4096;
constexpr uint32_t kLiteralBits = 9;     // the flag bit and the byte
constexpr uint32_t kReferenceBits = 17;  // the flag bit and two bytes

struct Match {
    uint8_t length = 0;  // 0: none of kMatchMin bytes or more
    uint16_t distance = 0;
};

// The longest match at every position, found through chains of the earlier positions that start
// with the same three bytes. Every shorter length is then available at the same distance.
std::vector<Match> LongestMatches(std::span<const uint8_t> data) {
    const size_t n = data.size();
    std::vector<Match> matches(n);
    if (n < kMatchMin) {
        return matches;
    }
    constexpr size_t kHashSize = 1 << 16;
    constexpr int32_t kNone = -1;
    std::vector<int32_t> head(kHashSize, kNone);
    std::vector<int32_t> previous(n, kNone);
    auto hash = [&](size_t at) {
        return (size_t{data[at]} << 8 ^ size_t{data[at + 1]} << 4 ^ size_t{data[at + 2]} * 0x9E5u) &
               (kHashSize - 1);
    };
    for (size_t at = 0; at + kMatchMin <= n; ++at) {
        const size_t key = hash(at);
        const size_t limit = std::min(kMatchMax, n - at);
        Match best;
        for (int32_t from = head[key]; from != kNone; from = previous[size_t(from)]) {
            const size_t distance = at - size_t(from);
            if (distance > kDistanceMax) {
                break;
            }
            if (distance < kDistanceMin) {
                continue;
            }
            size_t length = 0;
            while (length < limit && data[size_t(from) + length] == data[at + length]) {
                ++length;
            }
            if (length >= kMatchMin && length > best.length) {
                best = {static_cast<uint8_t>(length), static_cast<uint16_t>(distance)};
                if (length == limit) {
                    break;
                }
            }
        }
        matches[at] = best;
        previous[at] = head[key];
        head[key] = static_cast<int32_t>(at);
    }
    return matches;
}

// Minimising the bits (9 a literal, 17 a reference) minimises the bytes: the flag bytes are the
// item count divided by eight, rounded up.
std::vector<uint8_t> ShortestParse(std::span<const uint8_t> data,
                                   const std::vector<Match>& matches) {
    const size_t n = data.size();
    std::vector<uint32_t> cost(n + 1, 0);
    std::vector<uint8_t> step(n, 1);  // 1: a literal, else the reference's length
    for (size_t at = n; at-- > 0;) {
        cost[at] = kLiteralBits + cost[at + 1];
        for (size_t length = kMatchMin; length <= matches[at].length; ++length) {
            const uint32_t withReference = kReferenceBits + cost[at + length];
            if (withReference < cost[at]) {
                cost[at] = withReference;
                step[at] = static_cast<uint8_t>(length);
            }
        }
    }
    return step;
}
}  // namespace

std::vector<uint8_t> CompressLz77(std::span<const uint8_t> data) {
    const std::vector<Match> matches = LongestMatches(data);
    const std::vector<uint8_t> step = ShortestParse(data, matches);
    std::vector<uint8_t> out;
    out.reserve(4 + data.size() + data.size() / 8 + 1);
    AppendStreamHeader(out, kLz77Type, data.size());
    size_t flagAt = 0;
    int items = 8;
    for (size_t at = 0; at < data.size();) {
        if (items == 8) {
            flagAt = out.size();
            out.push_back(0);
            items = 0;
        }
        if (step[at] == 1) {
            out.push_back(data[at]);
            at += 1;
        } else {
            const size_t length = step[at];
            const size_t code = matches[at].distance - 1;
            out[flagAt] |= static_cast<uint8_t>(0x80 >> items);
            out.push_back(static_cast<uint8_t>((length - kMatchMin) << 4 | code >> 8));
            out.push_back(static_cast<uint8_t>(code & 0xFF));
            at += length;
        }
        ++items;
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecompressLz77(std::span<const uint8_t> stream,
                                                   size_t maxBytes) {
    std::optional<StreamHeader> header = ReadStreamHeader(stream);
    if (!header || header->type != kLz77Type || header->unpackedBytes > maxBytes) {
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
        const uint8_t flags = stream[at++];
        for (int item = 0; item < 8 && out.size() < size; ++item) {
            if ((flags & (0x80 >> item)) == 0) {
                if (at >= stream.size()) {
                    return std::nullopt;
                }
                out.push_back(stream[at++]);
                continue;
            }
            if (at + 2 > stream.size()) {
                return std::nullopt;
            }
            const size_t length = (stream[at] >> 4) + kMatchMin;
            const size_t distance = ((size_t{stream[at]} & 0x0F) << 8 | stream[at + 1]) + 1;
            at += 2;
            if (distance > out.size()) {
                return std::nullopt;
            }
            for (size_t k = 0; k < length && out.size() < size; ++k) {
                out.push_back(out[out.size() - distance]);
            }
        }
    }
    return out;
}
