/*
 * Measures how well the entries of a bank stand for a set of colours, and builds a bank greedily
 * within a limit of entries. The error of a colour is its pixel count times the truncated root of
 * its distance to the nearest entry. A histogram keeps its distinct colours in padded 16-bit
 * arrays, so that colours with small channels can be measured 16 at a time where the processor has
 * AVX2. To compare many similar palettes, the nearest entries are cached for one palette first,
 * and later calls add up only what changes against it. The plain and vector loops must give equal
 * sums, since either may run.
 */
#include "convert/multi_palette_colours.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include <immintrin.h>

namespace {
// Distances of channels below 64 stay below 3 * 63 * 63 + 1.
constexpr int SMALL_DISTANCE_LIMIT = 3 * 63 * 63 + 2;

// Table of truncated roots, built on first use: index 10 gives 3. The highest index, 11908, gives
// 109, so a byte is enough.
const std::array<uint8_t, SMALL_DISTANCE_LIMIT>& SmallRoots() {
    static const std::array<uint8_t, SMALL_DISTANCE_LIMIT> roots = [] {
        std::array<uint8_t, SMALL_DISTANCE_LIMIT> r{};
        for (int d = 0; d < SMALL_DISTANCE_LIMIT; ++d) {
            r[d] = static_cast<uint8_t>(std::sqrt(static_cast<double>(d)));
        }
        return r;
    }();
    return roots;
}

// A palette entry split into channels once, in the width of the vector lanes, so the loops over
// colours need not unpack it again.
struct SmallEntry {
    int16_t red, green, blue, alpha;
};

// Sum over colours of count x trunc(sqrt(nearest distance)) for channels below 64, where every
// distance fits 16 bits. The colour arrays are padded to a multiple of 16 with count 0.
using SmallErrorKernel = int64_t (*)(const int16_t* red, const int16_t* green, const int16_t* blue,
                                     const int16_t* alpha, const uint32_t* counts, int n,
                                     const SmallEntry* entries, int entryCount);

// Also runs over the padding, whose count of 0 adds nothing. At least one entry is required,
// because best is used as a table index; MappingError passes one even for an empty bank.
int64_t SmallErrorPlain(const int16_t* red, const int16_t* green, const int16_t* blue,
                        const int16_t* alpha, const uint32_t* counts, int n,
                        const SmallEntry* entries, int entryCount) {
    const auto& roots = SmallRoots();
    int64_t error = 0;
    for (int i = 0; i < n; ++i) {
        int best = INT_MAX;
        for (int e = 0; e < entryCount; ++e) {
            int dr = red[i] - entries[e].red, dg = green[i] - entries[e].green,
                db = blue[i] - entries[e].blue;
            // Differing alpha adds just 1, so it mainly separates entries of the same colour.
            // Colour (10, 20, 30) against (12, 20, 29) with another alpha gives 4 + 0 + 1 + 1 = 6,
            // whose truncated root is 2.
            int d = dr * dr + dg * dg + db * db + (alpha[i] != entries[e].alpha);
            best = d < best ? d : best;
        }
        error += static_cast<int64_t>(counts[i]) * roots[best];
    }
    return error;
}

// Handles 16 colours per step and always loads full blocks, so n must be a multiple of 16 and the
// arrays must reach that far.
__attribute__((target("avx2"))) int64_t SmallErrorAvx2(const int16_t* red, const int16_t* green,
                                                       const int16_t* blue, const int16_t* alpha,
                                                       const uint32_t* counts, int n,
                                                       const SmallEntry* entries, int entryCount) {
    __m256i total = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    for (int i = 0; i < n; i += 16) {
        __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(red + i));
        __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + i));
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + i));
        __m256i best = _mm256_set1_epi16(INT16_MAX);
        for (int e = 0; e < entryCount; ++e) {
            __m256i dr = _mm256_sub_epi16(r, _mm256_set1_epi16(entries[e].red));
            __m256i dg = _mm256_sub_epi16(g, _mm256_set1_epi16(entries[e].green));
            __m256i db = _mm256_sub_epi16(b, _mm256_set1_epi16(entries[e].blue));
            __m256i same = _mm256_cmpeq_epi16(a, _mm256_set1_epi16(entries[e].alpha));
            __m256i d = _mm256_add_epi16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg));
            d = _mm256_add_epi16(d, _mm256_mullo_epi16(db, db));
            // The comparison gives all ones where alpha is equal; andnot turns that into 0 there
            // and 1 where it differs.
            d = _mm256_add_epi16(d, _mm256_andnot_si256(same, one));
            best = _mm256_min_epi16(best, d);
        }
        // trunc(sqrt(d)) in single precision is exact for these small integers.
        __m256i low = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(best));
        // Sixteen distances are split into two halves of eight, since the root is taken on 32-bit
        // floats.
        __m256i high = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(best, 1));
        low = _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(low)));
        high = _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(high)));
        __m256i cl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + i));
        __m256i ch = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + i + 8));
        __m256i pl = _mm256_mullo_epi32(low, cl);
        __m256i ph = _mm256_mullo_epi32(high, ch);
        // Products are widened to 64 bits before they are added, because the sum over many blocks
        // can outgrow 32 bits even when each product fits. They are never negative, so unsigned
        // widening is right here.
        total = _mm256_add_epi64(total, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(pl)));
        total = _mm256_add_epi64(total, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(pl, 1)));
        total = _mm256_add_epi64(total, _mm256_cvtepu32_epi64(_mm256_castsi256_si128(ph)));
        total = _mm256_add_epi64(total, _mm256_cvtepu32_epi64(_mm256_extracti128_si256(ph, 1)));
    }
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

// Runs during static initialisation, which is why the processor data is set up explicitly before
// it is queried.
SmallErrorKernel ChooseSmallErrorKernel() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? SmallErrorAvx2 : SmallErrorPlain;
}

// Set once at program start, so MappingError must not be called from the static initialisers of
// other files.
const SmallErrorKernel SmallError = ChooseSmallErrorKernel();
}  // namespace

// Both branches truncate, so there is no jump where the table ends: 11908 gives 109 from the table
// and 12000 gives 109 by calculation. The distance must not be negative.
int DistanceRoot(int distance) {
    if (distance < SMALL_DISTANCE_LIMIT) {
        return SmallRoots()[distance];
    }
    return static_cast<int>(std::sqrt(static_cast<double>(distance)));
}

int NearestBankEntry(uint32_t pixel, const uint32_t* entries, int count, int* distance) {
    // A bank without colours is measured against entry 0, so the array needs one element even
    // then. In other banks entry 0 is transparent and is skipped for opaque pixels.
    if (count <= 1) {
        *distance = ColourDistance(pixel, entries[0]);
        return 0;
    }
    int best = INT_MAX, index = 1;
    for (int e = 1; e < count; ++e) {
        int d = ColourDistance(pixel, entries[e]);
        // On ties the last entry wins: if entries 2 and 5 both equal the pixel, the index is 5.
        // The distance is the same either way.
        if (d <= best) {
            best = d;
            index = e;
        }
    }
    *distance = best;
    return index;
}

void ColourHistogram::Add(uint32_t colour, uint32_t count) {
    // The map value is the colour's position in all the parallel arrays. For a known colour
    // try_emplace changes nothing and returns the existing position, so only the count grows.
    auto [it, added] = slots_.try_emplace(colour, static_cast<int>(colours_.size()));
    if (!added) {
        counts_[it->second] += count;
        return;
    }
    size_t i = colours_.size();
    colours_.push_back(colour);
    // colours_ has the true length, the other arrays the padded one. They grow in steps of 16: the
    // first colour makes them 16 long, the 17th makes them 32.
    if (i == counts_.size()) {
        // The channel arrays stay padded to a multiple of 16 with colours of count 0.
        counts_.resize(i + 16, 0);
        red_.resize(i + 16, 0);
        green_.resize(i + 16, 0);
        blue_.resize(i + 16, 0);
        alpha_.resize(i + 16, 0);
    }
    counts_[i] = count;
    red_[i] = static_cast<int16_t>(ChannelRed(colour));
    green_[i] = static_cast<int16_t>(ChannelGreen(colour));
    blue_[i] = static_cast<int16_t>(ChannelBlue(colour));
    alpha_[i] = static_cast<int16_t>(ChannelAlpha(colour));
    // One channel of 64 or more anywhere is enough to send MappingError to the general loop, as
    // 16-bit distances would no longer be sure to fit.
    if (ChannelRed(colour) >= 64 || ChannelGreen(colour) >= 64 || ChannelBlue(colour) >= 64) {
        small_ = false;
    }
}

// A colour found in both histograms has its counts added, and new ones are appended: {a: 2} joined
// with {a: 3, b: 1} gives {a: 5, b: 1}.
void ColourHistogram::AddAll(const ColourHistogram& other) {
    for (int i = 0; i < other.size(); ++i) {
        Add(other.colours_[i], other.counts_[i]);
    }
}

int64_t ColourHistogram::MappingError(const uint32_t* entries, int entryCount) const {
    // These bounds leave out transparent entry 0 unless the bank has nothing else, so at least one
    // entry is always compared.
    const int first = entryCount <= 1 ? 0 : 1;
    const int last = entryCount <= 1 ? 1 : entryCount;
    // A local copy, because a large channel in this palette rules out the 16-bit kernel for this
    // call only, not for the histogram.
    bool small = small_;
    SmallEntry packed[256];
    for (int e = first; e < last; ++e) {
        uint32_t c = entries[e];
        if (ChannelRed(c) >= 64 || ChannelGreen(c) >= 64 || ChannelBlue(c) >= 64) {
            small = false;
        }
        packed[e - first] = {
            static_cast<int16_t>(ChannelRed(c)), static_cast<int16_t>(ChannelGreen(c)),
            static_cast<int16_t>(ChannelBlue(c)), static_cast<int16_t>(ChannelAlpha(c))};
    }
    const int n = size();
    if (!small) {
        int64_t error = 0;
        for (int i = 0; i < n; ++i) {
            int best = INT_MAX;
            for (int e = first; e < last; ++e) {
                // The general path works on 32-bit distances and unpadded colours, and finds the
                // root through DistanceRoot because the distance may lie beyond the table.
                best = std::min(best, ColourDistance(colours_[i], entries[e]));
            }
            error += static_cast<int64_t>(counts_[i]) * DistanceRoot(best);
        }
        return error;
    }
    // Rounds up to a whole block: 17 colours become 32 and 16 stay 16. Add keeps the arrays at
    // least that long.
    int padded = (n + 15) & ~15;
    return SmallError(red_.data(), green_.data(), blue_.data(), alpha_.data(), counts_.data(),
                      padded, packed, last - first);
}

// How a palette differs from the one the nearest-entry cache was made for.
struct ColourHistogram::Change {
    // Indexed by the entry's number in the cached palette. The value is 0xFF rather than 1 because
    // the vector code uses these bytes directly as blend masks. Element 0 stays 0, which also
    // marks a missing second entry as gone.
    uint8_t survive[16] = {};   // 0xFF when cached entry j's value is in the new palette
    uint8_t newIndex[16] = {};  // and where
    SmallEntry changed[16];     // new entries whose value the cached palette did not have
    uint8_t changedIndex[16];
    int changedCount = 0;
    SmallEntry all[16];  // every new entry from 1
    uint8_t allIndex[16];
    int allCount = 0;
};

namespace {
SmallEntry Pack(uint32_t c) {
    return {static_cast<int16_t>(ChannelRed(c)), static_cast<int16_t>(ChannelGreen(c)),
            static_cast<int16_t>(ChannelBlue(c)), static_cast<int16_t>(ChannelAlpha(c))};
}

// Alpha is not tested, since it is only compared for equality and never squared.
bool SmallEntries(const uint32_t* entries, int count) {
    for (int e = 0; e < count; ++e) {
        if (ChannelRed(entries[e]) >= 64 || ChannelGreen(entries[e]) >= 64 ||
            ChannelBlue(entries[e]) >= 64) {
            return false;
        }
    }
    return true;
}

inline int SmallDistance(int16_t r, int16_t g, int16_t b, int16_t a, const SmallEntry& e) {
    int dr = r - e.red, dg = g - e.green, db = b - e.blue;
    return dr * dr + dg * dg + db * db + (a != e.alpha);
}

// The cache: for each colour the distance and index of its nearest entry and of the nearest
// other one. When a palette changes a few entries, a colour's new distance is the nearest of its
// first or second entry that is still there and the changed entries; only a colour that lost
// both needs every entry.

// Nearest and second nearest over all entries for colours [begin, end).
void NearestTwoPlain(const int16_t* red, const int16_t* green, const int16_t* blue,
                     const int16_t* alpha, int begin, int end, const SmallEntry* entries,
                     const uint8_t* indexes, int count, int16_t* d1, uint8_t* i1, int16_t* d2,
                     uint8_t* i2) {
    for (int i = begin; i < end; ++i) {
        // With a single entry the second distance stays at INT16_MAX and its index at 0. No real
        // entry has index 0 here, so DeltaPlain never takes it for a survivor.
        int best = INT16_MAX, second = INT16_MAX, bi = 0, si = 0;
        for (int e = 0; e < count; ++e) {
            int d = SmallDistance(red[i], green[i], blue[i], alpha[i], entries[e]);
            // The old best has to move to second place before it is overwritten. Distances 9, 4, 4
            // for entries 1, 2, 3 end with entry 2 nearest and entry 3 second, as an equal
            // distance does not replace the best.
            if (d < best) {
                second = best;
                si = bi;
                best = d;
                bi = indexes[e];
            } else if (d < second) {
                second = d;
                si = indexes[e];
            }
        }
        d1[i] = static_cast<int16_t>(best);
        i1[i] = static_cast<uint8_t>(bi);
        d2[i] = static_cast<int16_t>(second);
        i2[i] = static_cast<uint8_t>(si);
    }
}

// Sum over colours [begin, end) of count x (root(new distance) - root(cached distance)).
template <typename Change>
int64_t DeltaPlain(const int16_t* red, const int16_t* green, const int16_t* blue,
                   const int16_t* alpha, const uint32_t* counts, int begin, int end,
                   const int16_t* d1, const uint8_t* i1, const int16_t* d2, const uint8_t* i2,
                   const Change& c) {
    const auto& roots = SmallRoots();
    int64_t delta = 0;
    for (int i = begin; i < end; ++i) {
        int d;
        // If the nearest entry is still there, no other surviving entry can be closer, so its
        // cached distance holds for all of them. Only new values could beat it, and they are
        // checked below.
        if (c.survive[i1[i]]) {
            d = d1[i];
        } else if (c.survive[i2[i]]) {
            // With the nearest gone, the second nearest is the closest of the cached entries that
            // remain.
            d = d2[i];
        } else {
            // Both cached entries are gone and the third nearest was never stored, so the whole
            // new palette has to be searched.
            d = INT16_MAX;
            for (int u = 0; u < c.allCount; ++u) {
                d = std::min(d, SmallDistance(red[i], green[i], blue[i], alpha[i], c.all[u]));
            }
        }
        for (int u = 0; u < c.changedCount; ++u) {
            d = std::min(d, SmallDistance(red[i], green[i], blue[i], alpha[i], c.changed[u]));
        }
        // A colour with count 5 whose distance goes from 9 to 16 adds 5 * (4 - 3) = 5. Colours
        // that get closer contribute a negative amount.
        delta += static_cast<int64_t>(counts[i]) * (roots[d] - roots[d1[i]]);
    }
    return delta;
}

// SmallDistance for 16 colours at once. Keeping the low 16 bits of each product loses nothing, as
// a squared channel difference is at most 3969.
__attribute__((target("avx2"))) inline __m256i DistanceAvx2(__m256i r, __m256i g, __m256i b,
                                                            __m256i a, const SmallEntry& e) {
    __m256i dr = _mm256_sub_epi16(r, _mm256_set1_epi16(e.red));
    __m256i dg = _mm256_sub_epi16(g, _mm256_set1_epi16(e.green));
    __m256i db = _mm256_sub_epi16(b, _mm256_set1_epi16(e.blue));
    __m256i same = _mm256_cmpeq_epi16(a, _mm256_set1_epi16(e.alpha));
    __m256i d = _mm256_add_epi16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg));
    d = _mm256_add_epi16(d, _mm256_mullo_epi16(db, db));
    return _mm256_add_epi16(d, _mm256_andnot_si256(same, _mm256_set1_epi16(1)));
}

// Takes eight distances and the eight counts that belong to them, and returns 32-bit products.
__attribute__((target("avx2"))) inline __m256i RootsTimesCounts(__m128i d, const uint32_t* counts) {
    __m256i wide = _mm256_cvtepi16_epi32(d);
    __m256i roots = _mm256_cvttps_epi32(_mm256_sqrt_ps(_mm256_cvtepi32_ps(wide)));
    return _mm256_mullo_epi32(roots, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts)));
}

__attribute__((target("avx2"))) void NearestTwoAvx2(const int16_t* red, const int16_t* green,
                                                    const int16_t* blue, const int16_t* alpha,
                                                    int blocks, const SmallEntry* entries,
                                                    const uint8_t* indexes, int count, int16_t* d1,
                                                    uint8_t* i1, int16_t* d2, uint8_t* i2) {
    for (int block = 0; block < blocks; ++block) {
        const int i = block * 16;
        __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(red + i));
        __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + i));
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + i));
        __m256i best = _mm256_set1_epi16(INT16_MAX), second = best;
        __m256i bestIndex = _mm256_setzero_si256(), secondIndex = bestIndex;
        for (int e = 0; e < count; ++e) {
            __m256i d = DistanceAvx2(r, g, b, a, entries[e]);
            // Indexes are held in 16-bit lanes like the distances, so the same masks can select
            // both.
            __m256i index = _mm256_set1_epi16(indexes[e]);
            // Both masks are strict and are taken before anything is updated, which gives the same
            // result on ties as NearestTwoPlain.
            __m256i better = _mm256_cmpgt_epi16(best, d);
            __m256i betterSecond = _mm256_cmpgt_epi16(second, d);
            // A new best pushes the old best to second place; else d may become second.
            second = _mm256_blendv_epi8(_mm256_blendv_epi8(second, d, betterSecond), best, better);
            secondIndex = _mm256_blendv_epi8(_mm256_blendv_epi8(secondIndex, index, betterSecond),
                                             bestIndex, better);
            // The best values change last, because the blends above still need the old ones to
            // fill second place.
            best = _mm256_blendv_epi8(best, d, better);
            bestIndex = _mm256_blendv_epi8(bestIndex, index, better);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d1 + i), best);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d2 + i), second);
        // Packing works within each 128-bit half and leaves the quarters as best, second, best,
        // second. The permutation 0xD8 swaps the middle two, so the low half holds the 16 best
        // indexes and the high half the 16 second ones.
        __m256i packed =
            _mm256_permute4x64_epi64(_mm256_packus_epi16(bestIndex, secondIndex), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(i1 + i), _mm256_castsi256_si128(packed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(i2 + i), _mm256_extracti128_si256(packed, 1));
    }
}

// DeltaPlain over whole blocks of 16 colours. A block where every colour keeps its nearest entry
// costs the changed entries only, and one where no distance changes costs no root.
template <typename Change>
__attribute__((target("avx2"))) int64_t DeltaAvx2(const int16_t* red, const int16_t* green,
                                                  const int16_t* blue, const int16_t* alpha,
                                                  const uint32_t* counts, int blocks,
                                                  const int16_t* d1, const uint8_t* i1,
                                                  const int16_t* d2, const uint8_t* i2,
                                                  const Change& c) {
    // The 16 flags serve as a lookup table: shuffling them by the cached indexes tells for 16
    // colours at once whether their entry survives. Indexes stay below 16, as the shuffle needs.
    const __m128i survive = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.survive));
    __m256i total = _mm256_setzero_si256();
    for (int block = 0; block < blocks; ++block) {
        const int i = block * 16;
        __m128i kept1 =
            _mm_shuffle_epi8(survive, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i1 + i)));
        bool allFirst = _mm_movemask_epi8(kept1) == 0xFFFF;
        // Every colour keeps its nearest entry and there is no new value to beat it, so the block
        // adds 0.
        if (allFirst && c.changedCount == 0) {
            continue;
        }
        __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(red + i));
        __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(green + i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + i));
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + i));
        __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d1 + i));
        __m256i d = old;
        if (!allFirst) {
            __m128i kept2 = _mm_shuffle_epi8(
                survive, _mm_loadu_si128(reinterpret_cast<const __m128i*>(i2 + i)));
            __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d2 + i));
            // Sign extension turns a byte of 0xFF into a lane of 0xFFFF. Lanes whose nearest entry
            // survives keep the old distance, the others take the second one for now.
            d = _mm256_blendv_epi8(second, old, _mm256_cvtepi8_epi16(kept1));
            __m128i either = _mm_or_si128(kept1, kept2);
            // A single colour that lost both entries makes the whole block search the full
            // palette, but only the lanes that need it take the result.
            if (_mm_movemask_epi8(either) != 0xFFFF) {
                __m256i full = _mm256_set1_epi16(INT16_MAX);
                for (int u = 0; u < c.allCount; ++u) {
                    full = _mm256_min_epi16(full, DistanceAvx2(r, g, b, a, c.all[u]));
                }
                d = _mm256_blendv_epi8(full, d, _mm256_cvtepi8_epi16(either));
            }
        }
        for (int u = 0; u < c.changedCount; ++u) {
            d = _mm256_min_epi16(d, DistanceAvx2(r, g, b, a, c.changed[u]));
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(d, old)) == -1) {
            continue;
        }
        // The differences can be negative, so they are widened with sign below, unlike the
        // products in SmallErrorAvx2.
        __m256i low = _mm256_sub_epi32(RootsTimesCounts(_mm256_castsi256_si128(d), counts + i),
                                       RootsTimesCounts(_mm256_castsi256_si128(old), counts + i));
        __m256i high =
            _mm256_sub_epi32(RootsTimesCounts(_mm256_extracti128_si256(d, 1), counts + i + 8),
                             RootsTimesCounts(_mm256_extracti128_si256(old, 1), counts + i + 8));
        total = _mm256_add_epi64(total, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(low)));
        total = _mm256_add_epi64(total, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(low, 1)));
        total = _mm256_add_epi64(total, _mm256_cvtepi32_epi64(_mm256_castsi256_si128(high)));
        total = _mm256_add_epi64(total, _mm256_cvtepi32_epi64(_mm256_extracti128_si256(high, 1)));
    }
    alignas(32) int64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), total);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

const bool HaveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
}  // namespace

ColourHistogram::Change ColourHistogram::CompareWithCache(const uint32_t* entries,
                                                          int entryCount) const {
    // Entries are matched by value, not position, so a palette that was only reordered has no
    // changes. Cached {0, A, B} against new {0, B, C} leaves A gone, B surviving and C as the one
    // changed entry. Entry 0 is left out on both sides.
    Change c;
    for (int j = 1; j < cachedCount_; ++j) {
        for (int k = 1; k < entryCount; ++k) {
            if (entries[k] == cachedEntries_[j]) {
                c.survive[j] = 0xFF;
                c.newIndex[j] = static_cast<uint8_t>(k);
                break;
            }
        }
    }
    for (int k = 1; k < entryCount; ++k) {
        c.all[c.allCount] = Pack(entries[k]);
        c.allIndex[c.allCount++] = static_cast<uint8_t>(k);
        bool known = false;
        for (int j = 1; j < cachedCount_ && !known; ++j) {
            known = entries[k] == cachedEntries_[j];
        }
        if (!known) {
            c.changed[c.changedCount] = Pack(entries[k]);
            c.changedIndex[c.changedCount++] = static_cast<uint8_t>(k);
        }
    }
    return c;
}

// Sums the error again from the cached distances without searching for entries. That is enough
// when only counts have changed, because a count has no influence on which entry is nearest.
void ColourHistogram::RecountCachedError() {
    const auto& roots = SmallRoots();
    int64_t error = 0;
    for (int i = 0; i < size(); ++i) {
        error += static_cast<int64_t>(counts_[i]) * roots[nearest_[i]];
    }
    cachedError_ = error;
}

void ColourHistogram::CacheNearest(const uint32_t* entries, int entryCount) {
    // Refusing also drops any earlier cache, so its distances are not mistaken for those of this
    // palette.
    if (!CanCache(entryCount) || !SmallEntries(entries, entryCount)) {
        cached_ = false;
        return;
    }
    SmallEntry packed[16];
    uint8_t indexes[16];
    // The packed list starts at entry 1, so the separate index list is what keeps the real entry
    // numbers.
    for (int e = 1; e < entryCount; ++e) {
        packed[e - 1] = Pack(entries[e]);
        indexes[e - 1] = static_cast<uint8_t>(e);
    }
    nearest_.resize(counts_.size());
    nearestIndex_.resize(counts_.size());
    second_.resize(counts_.size());
    secondIndex_.resize(counts_.size());
    // Whole blocks go to the vector code and the rest to the plain loop: 37 colours give 2 blocks,
    // then colours 32 to 36. Without AVX2 there are no blocks and the plain loop does everything.
    int blocks = HaveAvx2 ? size() / 16 : 0;
    if (blocks > 0) {
        NearestTwoAvx2(red_.data(), green_.data(), blue_.data(), alpha_.data(), blocks, packed,
                       indexes, entryCount - 1, nearest_.data(), nearestIndex_.data(),
                       second_.data(), secondIndex_.data());
    }
    NearestTwoPlain(red_.data(), green_.data(), blue_.data(), alpha_.data(), blocks * 16, size(),
                    packed, indexes, entryCount - 1, nearest_.data(), nearestIndex_.data(),
                    second_.data(), secondIndex_.data());
    // Keeps the palette's own values, so later comparisons still work after the caller has changed
    // its entries.
    std::copy(entries, entries + entryCount, cachedEntries_);
    cachedCount_ = entryCount;
    // Records how many colours the cache covers; a colour added later has no nearest entry stored
    // until this runs again.
    cachedSize_ = size();
    cached_ = true;
    RecountCachedError();
}

// Returns the cached total plus the change that the new palette causes. CacheNearest must have
// succeeded for the present colours, and the new entries need channels below 64 and at least one
// colour after entry 0, because the distances are used as indexes into the root table. The cache
// itself stays as it is, so many candidates can be compared with the same base.
int64_t ColourHistogram::MappingErrorFromCache(const uint32_t* entries, int entryCount) const {
    Change c = CompareWithCache(entries, entryCount);
    int n = size();
    int blocks = HaveAvx2 ? n / 16 : 0;
    int64_t delta = 0;
    if (blocks > 0) {
        delta = DeltaAvx2(red_.data(), green_.data(), blue_.data(), alpha_.data(), counts_.data(),
                          blocks, nearest_.data(), nearestIndex_.data(), second_.data(),
                          secondIndex_.data(), c);
    }
    // Continues where the blocks ended, so each colour is counted exactly once.
    delta += DeltaPlain(red_.data(), green_.data(), blue_.data(), alpha_.data(), counts_.data(),
                        blocks * 16, n, nearest_.data(), nearestIndex_.data(), second_.data(),
                        secondIndex_.data(), c);
    return cachedError_ + delta;
}

// Measures a plain list of pixels without building a histogram, so a repeated pixel is searched
// for each time. Transparent pixels add nothing.
int64_t SequenceMappingError(const std::vector<uint32_t>& pixels, const uint32_t* entries,
                             int count) {
    int64_t error = 0;
    for (uint32_t p : pixels) {
        if (ChannelAlpha(p) == 0) {
            continue;
        }
        int d;
        NearestBankEntry(p, entries, count, &d);
        error += DistanceRoot(d);
    }
    return error;
}

// Goes through the pixels in order: each opaque one uses the nearest entry within the tolerance or
// becomes a new entry itself. The result therefore depends on pixel order. Entries 1 to first - 1
// must already be filled and are matched as well. Returns the number of entries in use, or -1 when
// the limit is exceeded.
int GreedyPass(const std::vector<uint32_t>& pixels, uint32_t* entries, int first, int limit,
               int tolerance, int64_t* error) {
    int n = first;
    int64_t sum = 0;
    for (uint32_t p : pixels) {
        if (ChannelAlpha(p) == 0) {
            continue;
        }
        // Starting from the tolerance means that only entries at most that far away are accepted;
        // 0 accepts exact matches only.
        int best = tolerance, candidate = -1;
        for (int e = 1; e < n; ++e) {
            int d = ColourDistance(p, entries[e]);
            if (d <= best) {
                best = d;
                candidate = e;
            }
        }
        if (candidate < 0) {
            // The colour is stored before the limit is tested, so the array needs room for limit +
            // 1 values.
            entries[n] = p;
            ++n;
            if (n > limit) {
                *error = sum;
                return -1;
            }
        } else {
            // Only reused entries add to the error, as a pixel that became an entry is exact.
            sum += DistanceRoot(best);
        }
    }
    *error = sum;
    return n;
}

int GreedyPalette(const std::vector<uint32_t>& pixels, uint32_t* entries, int first, int limit,
                  int64_t* error) {
    // Tolerance 0 succeeds when all the colours fit exactly, and then no search is needed.
    int result = GreedyPass(pixels, entries, first, limit, 0, error);
    if (result >= 0) {
        return result;
    }
    // The search keeps lo at a tolerance that failed and hi at one taken to fit. It begins by
    // trying hi itself, which is above 3 * 255 * 255 = 195075, the largest sum of three squared
    // byte differences.
    int lo = -1, hi = 250000, t = hi;
    while (hi > 0 && lo + 1 < hi) {
        if (GreedyPass(pixels, entries, first, limit, t, error) == -1) {
            lo = t;
            // The middle of two neighbouring numbers would round down to lo again, so the step to
            // hi is made explicitly; lo + 1 then equals hi and the loop ends.
            t = t == hi - 1 ? t + 1 : (t + hi) / 2;
        } else {
            hi = t;
            // After 250000 fits, the next trial is (-1 + 250000) / 2 = 124999. Each pass starts
            // again at first and overwrites what the one before left.
            t = t == lo + 1 ? t - 1 : (lo + t) / 2;
        }
    }
    // The last trial may have been one that failed, leaving its entries and a partial error
    // behind, so the pass is repeated with the tolerance that fits. Places after the returned
    // count can still hold values from earlier passes.
    return GreedyPass(pixels, entries, first, limit, hi, error);
}
