// Colour building blocks of the multi-palette conversion: distances, the nearest palette entry,
// the mapping error of a set of pixels, the greedy palette pass with its tolerance search, and
// the histogram of the distinct colours of a pixel sequence.
//
// Pixels and palette entries are 32-bit words with bytes blue, green, red, alpha (the word reads
// 0xAARRGGBB); channels are in the target's precision. A pixel with alpha 0 is transparent.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "convert/palette_reduction/reduction_job.h"  // ColourDistance

inline int ChannelRed(uint32_t c) {
    return (c >> 16) & 0xFF;
}
inline int ChannelGreen(uint32_t c) {
    return (c >> 8) & 0xFF;
}
inline int ChannelBlue(uint32_t c) {
    return c & 0xFF;
}
inline int ChannelAlpha(uint32_t c) {
    return c >> 24;
}

// trunc(sqrt(d)) for a distance.
int DistanceRoot(int distance);

// The entry an opaque pixel maps to: the nearest of entries 1 to count - 1, ties to the later
// entry; entry 0 when there is no other. `distance` receives its distance.
int NearestBankEntry(uint32_t pixel, const uint32_t* entries, int count, int* distance);

// The distinct opaque colours of a pixel sequence, in order of first appearance, with their pixel
// counts; channels are also kept apart for the error kernels.
class ColourHistogram {
  public:
    void Add(uint32_t colour, uint32_t count = 1);
    void AddAll(const ColourHistogram& other);
    int size() const { return static_cast<int>(colours_.size()); }
    uint32_t colour(int i) const { return colours_[i]; }
    uint32_t count(int i) const { return counts_[i]; }
    bool Contains(uint32_t colour) const { return slots_.count(colour) != 0; }

    // Sum over the colours of count x trunc(sqrt(distance to the nearest of entries 1 to
    // count - 1)), with entry 0 alone when there is no other.
    int64_t MappingError(const uint32_t* entries, int entryCount) const;

    // A cache of each colour's nearest entry in one palette, so that the error against a
    // palette that differs in a few entries only needs those entries. It holds when the palette
    // has 2 to 16 entries and every channel is below 64.
    bool CanCache(int entryCount) const { return small_ && entryCount >= 2 && entryCount <= 16; }
    bool HasCache() const { return cached_ && cachedSize_ == size(); }
    // Makes the cache for a palette; without CanCache there is no cache.
    void CacheNearest(const uint32_t* entries, int entryCount);
    // MappingError against another palette, found from the cache (HasCache and CanCache for the
    // other palette must hold).
    int64_t MappingErrorFromCache(const uint32_t* entries, int entryCount) const;

  private:
    struct Change;
    Change CompareWithCache(const uint32_t* entries, int entryCount) const;
    void RecountCachedError();

    std::vector<uint32_t> colours_;
    // Channel arrays padded to a multiple of 16 with colours of count 0.
    std::vector<uint32_t> counts_;
    std::vector<int16_t> red_, green_, blue_, alpha_;
    bool small_ = true;  // every channel below 64, so distances fit 16 bits
    std::unordered_map<uint32_t, int> slots_;

    bool cached_ = false;
    int cachedSize_ = 0;
    uint32_t cachedEntries_[16] = {};
    int cachedCount_ = 0;
    int64_t cachedError_ = 0;
    std::vector<int16_t> nearest_, second_;
    std::vector<uint8_t> nearestIndex_, secondIndex_;
};

// Sum over opaque pixels of trunc(sqrt(distance to the nearest entry)).
int64_t SequenceMappingError(const std::vector<uint32_t>& pixels, const uint32_t* entries,
                             int count);

// One greedy pass over opaque pixels: each is matched against entries 1 to n - 1 with the best
// distance starting at `tolerance` (an entry at distance d <= best becomes the candidate, so ties
// go to the later entry); without a candidate the pixel becomes entry n. Returns the new count, or
// -1 as soon as the count would exceed `limit`. `error` receives the sum of trunc(sqrt(d)) of the
// chosen entries. `entries` must hold limit + 1 values.
int GreedyPass(const std::vector<uint32_t>& pixels, uint32_t* entries, int first, int limit,
               int tolerance, int64_t* error);

// The greedy pass at tolerance 0, then, when it overflows, the binary tolerance search between -1
// and 250000 and the pass at the tolerance found. Returns the count (or -1 when even that failed).
int GreedyPalette(const std::vector<uint32_t>& pixels, uint32_t* entries, int first, int limit,
                  int64_t* error);
