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

// Earlier positions by the hash of the `span` bytes that start there, newest first.
class PositionChains {
  public:
    PositionChains(std::span<const uint8_t> data, size_t span)
        : data_(data),
          span_(span),
          mask_(HashSize(data.size()) - 1),
          head_(mask_ + 1, kNone),
          previous_(data.size(), kNone) {}

    // The newest earlier position with the same hash as `at`, or kNone.
    int32_t First(size_t at) const { return Holds(at) ? head_[Hash(at)] : kNone; }
    int32_t Next(int32_t from) const { return previous_[size_t(from)]; }
    void Add(size_t at) {
        if (Holds(at)) {
            const size_t key = Hash(at);
            previous_[at] = head_[key];
            head_[key] = static_cast<int32_t>(at);
        }
    }

    static constexpr int32_t kNone = -1;

  private:
    // A table about the data's size, from 256 to 65536 heads: small arrays cost little.
    static size_t HashSize(size_t bytes) {
        size_t size = 256;
        while (size < bytes && size < (size_t{1} << 16)) {
            size <<= 1;
        }
        return size;
    }
    bool Holds(size_t at) const { return at + span_ <= data_.size(); }
    size_t Hash(size_t at) const {
        uint32_t hash = 0;
        for (size_t k = 0; k < span_; ++k) {
            hash = hash * 0x9E3779B1u + data_[at + k];
        }
        return (hash ^ hash >> 16) & mask_;
    }

    std::span<const uint8_t> data_;
    size_t span_;
    size_t mask_;
    std::vector<int32_t> head_;
    std::vector<int32_t> previous_;
};

// The length of the match between `at` and `from`, up to `limit`.
size_t MatchLength(std::span<const uint8_t> data, size_t from, size_t at, size_t limit) {
    size_t length = 0;
    while (length < limit && data[from + length] == data[at + length]) {
        ++length;
    }
    return length;
}

// Walks a chain from `at` within the window and keeps the longest match in `best`; stops once
// `enough` bytes match.
void WalkChain(std::span<const uint8_t> data, const PositionChains& chains, size_t at, size_t limit,
               size_t enough, Match& best) {
    for (int32_t from = chains.First(at); from != PositionChains::kNone; from = chains.Next(from)) {
        const size_t distance = at - size_t(from);
        if (distance > kDistanceMax || best.length >= enough) {
            return;
        }
        if (distance < kDistanceMin) {
            continue;
        }
        // A candidate that does not match one byte past the best so far cannot beat it.
        if (best.length > 0 && data[size_t(from) + best.length] != data[at + best.length]) {
            continue;
        }
        const size_t length = MatchLength(data, size_t(from), at, limit);
        if (length >= kMatchMin && length > best.length) {
            best = {static_cast<uint8_t>(length), static_cast<uint16_t>(distance)};
        }
    }
}

// The longest match at every position. A match of kLongSpan bytes or more starts with the same
// kLongSpan bytes, so it is in the chain of those; only when that chain gives none are the
// (much longer) chains of three bytes walked, for a match shorter than kLongSpan. Every shorter
// length is then available at the same distance.
constexpr size_t kLongSpan = 6;

std::vector<Match> LongestMatches(std::span<const uint8_t> data) {
    const size_t n = data.size();
    std::vector<Match> matches(n);
    PositionChains shortChains(data, kMatchMin), longChains(data, kLongSpan);
    for (size_t at = 0; at < n; ++at) {
        const size_t limit = std::min(kMatchMax, n - at);
        Match best;
        if (limit >= kLongSpan) {
            WalkChain(data, longChains, at, limit, limit, best);
        }
        if (best.length < kLongSpan && limit >= kMatchMin) {
            WalkChain(data, shortChains, at, limit, std::min(limit, kLongSpan - 1), best);
        }
        matches[at] = best;
        shortChains.Add(at);
        longChains.Add(at);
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
    std::optional<StreamHeader> header = ReadStreamHeaderOfType(stream, kLz77Type, maxBytes);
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
