/*
 * Plain versions of the palette reductions, which the tests hold against the fast ones. Each
 * method settles the destination size, puts colours into the job's working palette and writes one
 * index per destination pixel, with padding and transparent pixels getting a fill value.
 * Nearest-colour searches scan the entries in order and accept equal distances, so the last of
 * several equally near entries wins; the fast code must reproduce that choice. The tolerance
 * searches run the standard pass repeatedly on the same job and overwrite its buffers, so they
 * finish with one more pass at the tolerance they settled on.
 */
#include "reference_quantize.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "convert/colour_tables.h"
#include "convert/palette_reduction/halftone.h"

namespace reference {
namespace {
void SetDestination(ReductionJob& job) {
    if (job.destWidth <= 0) {
        job.destWidth = job.sourceWidth;
    }
    if (job.destHeight <= 0) {
        job.destHeight = job.sourceHeight;
    }
}

// The alpha byte passes through the tables unchanged, but the hook sees the whole word and may
// replace any part of it. With 5-bit tables 0xFF102030 becomes 0xFF020406.
uint32_t Convert(uint32_t word, const ReductionJob& job) {
    uint32_t c = (word & 0xFF000000u) | uint32_t(ColourTables.red[(word >> 16) & 0xFF]) << 16 |
                 uint32_t(ColourTables.green[(word >> 8) & 0xFF]) << 8 |
                 ColourTables.blue[word & 0xFF];
    return job.rules.hook ? job.rules.hook(c) : c;
}

// Squared channel differences, plus 1 when the alpha bytes differ. Equal colours with different
// alpha are therefore at distance 1 and do not match at tolerance 0.
int32_t Distance(uint32_t p, uint32_t e) {
    int32_t db = int32_t(p & 0xFF) - int32_t(e & 0xFF);
    int32_t dg = int32_t((p >> 8) & 0xFF) - int32_t((e >> 8) & 0xFF);
    int32_t dr = int32_t((p >> 16) & 0xFF) - int32_t((e >> 16) & 0xFF);
    int32_t alpha = (p >> 24) != (e >> 24) ? 1 : 0;
    return db * db + dg * dg + dr * dr + alpha;
}

// The source pixel at (x, y), or nothing (outside the source or transparent).
bool OpaqueSourcePixel(const ReductionJob& job, const PixelView& view, int32_t x, int32_t y,
                       uint32_t& word) {
    // The bounds test must come before the pixel is read. When it fails, word is left unset, so
    // callers may use it only after a true result.
    if (x >= job.sourceWidth || y >= job.sourceHeight) {
        return false;
    }
    word = PixelAt(view, x, y);
    return (word >> 24) != 0;
}
}  // namespace

// Builds the palette in order of appearance: a pixel takes the nearest entry within the tolerance
// or adds its own colour. Returns the number of entries including those before firstFree, or -1 on
// overflow, when indexes and palette are left half written.
int32_t QuantizeStandard(ReductionJob& job, StandardVariant variant, const StandardParams& p) {
    if (variant == StandardVariant::Bitmap) {
        job.destWidth = job.sourceWidth;
        job.destHeight = job.sourceHeight;
    }
    SetDestination(job);
    int32_t reserved = job.rules.reservesColourZero ? 1 : 0;
    uint32_t fill = 0;
    if (variant == StandardVariant::Tiles && job.rules.bankAligned && !p.paletteShared) {
        // In a bank of its own, the empty pixels point at the bank's first index instead of 0:
        // with firstFree 16 they get 16.
        fill = uint32_t(p.firstFree);
    }
    // Removes colours left by an earlier pass, which would otherwise remain behind the entries
    // this pass adds.
    for (int32_t i = p.firstFree; i < 256; ++i) {
        job.palette[size_t(i)] = 0;
    }
    int32_t n = p.firstFree;
    int32_t limit = p.limit - reserved;
    for (int32_t y = 0; y < job.destHeight; ++y) {
        for (int32_t x = 0; x < job.destWidth; ++x) {
            uint32_t& out = job.indexes[size_t(y) * size_t(job.destWidth) + size_t(x)];
            uint32_t word;
            if (!OpaqueSourcePixel(job, job.source.target, x, y, word)) {
                out = fill;
                continue;
            }
            uint32_t colour = Convert(word, job);
            // Starting at the tolerance makes it the largest accepted distance; each hit then
            // lowers the bar for the entries after it.
            int32_t best = p.tolerance, candidate = -1;
            for (int32_t e = p.searchStart; e < n; ++e) {
                int32_t d = Distance(colour, job.palette[size_t(e)]);
                if (d <= best) {
                    candidate = e;
                    best = d;
                }
            }
            if (candidate < 0) {
                // The colour is stored before the limit is checked, so the palette needs one entry
                // beyond the limit. With limit 16 and a reserved colour, 15 entries fit and the
                // sixteenth is written before -1 is returned.
                job.palette[size_t(n)] = colour;
                candidate = n;
                n = n + 1;
                if (n > limit) {
                    return -1;
                }
            }
            out = uint32_t(candidate + reserved);
        }
    }
    return job.settings.fillPalettes ? limit : n;
}

// Bisects the tolerance: lo is one that overflowed, or -1, and hi is one that fitted, or the
// untried maximum. From a maximum of 8 where 3 is the least that fits, it tries 8, 3, 1 and 2 and
// settles on 3. A maximum of 0 skips the search.
int32_t FindToleranceBinary(ReductionJob& job, const StandardParams& params, int32_t* chosen) {
    StandardParams p = params;
    int32_t hi = job.settings.maxPrecision, lo = -1, t = hi;
    while (hi > 0 && lo + 1 < hi) {
        p.tolerance = t;
        if (reference::QuantizeStandard(job, StandardVariant::Tiles, p) == -1) {
            lo = t;
            // Next to hi the midpoint would round down to t again, so t is moved on explicitly.
            t = (t == hi - 1) ? t + 1 : (t + hi) / 2;
        } else {
            hi = t;
            t = (t == lo + 1) ? t - 1 : (lo + t) / 2;
        }
    }
    *chosen = hi;
    // The last trial may have been an overflow at a lower tolerance, so the pass is repeated to
    // leave complete buffers. If even the maximum overflows, the result is 0.
    p.tolerance = hi;
    int32_t r = reference::QuantizeStandard(job, StandardVariant::Tiles, p);
    return r >= 1 ? r : 0;
}

// Compares the colours each pass really used, so that fillPalettes (every fitting pass
// reporting the limit) does not keep the first, highest tolerance.
int32_t FindToleranceDescending(ReductionJob& job, const StandardParams& params, int32_t* chosen) {
    StandardParams p = params;
    const bool saved = job.settings.fillPalettes;
    int32_t t = job.settings.maxPrecision, best = -1, bestT = 0;
    for (;;) {
        p.tolerance = t;
        job.settings.fillPalettes = false;
        int32_t r = reference::QuantizeStandard(job, StandardVariant::Bitmap, p);
        job.settings.fillPalettes = saved;
        // Only a higher count replaces the best, so equal counts keep the higher tolerance. Counts
        // of 3, 5, 5 and then an overflow at tolerances 10 to 7 give 9.
        if (r > best) {
            best = r;
            bestT = t;
        }
        if (r == -1 || t <= 0) {
            break;
        }
        t = t - 1;
    }
    *chosen = bestT;
    // The caller's fillPalettes is back in force here, so this pass may report the limit instead
    // of the count.
    p.tolerance = bestT;
    int32_t r = reference::QuantizeStandard(job, StandardVariant::Bitmap, p);
    return r >= 1 ? r : 0;
}

namespace {
// A node owns its children, while nextReducible only links nodes of the same level. The sums are
// divided by count when the palette is read.
struct Node {
    std::unique_ptr<Node> child[8];
    bool leaf = false;
    uint64_t count = 0, sumRed = 0, sumGreen = 0, sumBlue = 0;
    Node* nextReducible = nullptr;
};

// Inner nodes stand in one list per level, 0 to 7, and full-depth leaves at level 8. A node leaves
// its list when it becomes a leaf.
struct Octree {
    std::unique_ptr<Node> root;
    Node* reducible[8] = {};
    int32_t leaves = 0;

    // The caller must take ownership of the returned node. New inner nodes go to the head of their
    // list, so the most recent one is reduced first.
    Node* Create(int32_t level) {
        Node* node = new Node;
        if (level == 8) {
            node->leaf = true;
            leaves = leaves + 1;
        } else {
            node->nextReducible = reducible[level];
            reducible[level] = node;
        }
        return node;
    }

    void Add(uint32_t r, uint32_t g, uint32_t b) {
        Node* node = root.get();
        int32_t level = 0;
        // After a reduction the path can end above level 8; the pixel then adds to that merged
        // leaf and its remaining bits are ignored.
        while (!node->leaf) {
            int bit = 7 - level;
            // One bit of each channel, highest first, selects the child: at the root (255, 0, 0)
            // goes to child 4 and (0, 0, 255) to child 1.
            int index = int(((r >> bit) & 1) * 4 + ((g >> bit) & 1) * 2 + ((b >> bit) & 1));
            if (!node->child[index]) {
                node->child[index].reset(Create(level + 1));
            }
            node = node->child[index].get();
            level = level + 1;
        }
        node->count += 1;
        node->sumRed += r;
        node->sumGreen += g;
        node->sumBlue += b;
    }

    // Turns the newest inner node of the deepest occupied level into a leaf. With no inner nodes
    // further down, all its children are leaves, so their sums can be added up and the children
    // freed.
    void Reduce() {
        int32_t level = 7;
        while (level >= 0 && reducible[level] == nullptr) {
            level = level - 1;
        }
        if (level < 0) {
            return;
        }
        Node* node = reducible[level];
        reducible[level] = node->nextReducible;
        int32_t children = 0;
        for (auto& c : node->child) {
            if (c) {
                node->count += c->count;
                node->sumRed += c->sumRed;
                node->sumGreen += c->sumGreen;
                node->sumBlue += c->sumBlue;
                c.reset();
                children = children + 1;
            }
        }
        node->leaf = true;
        // A node with a single child leaves the count unchanged, so one call may not be enough and
        // the caller has to repeat it.
        leaves = leaves - children + 1;
    }

    void Walk(const Node* node, std::vector<uint32_t>& out) const {
        if (node->leaf) {
            // A leaf has received at least one pixel, so count is not zero. The averages are
            // rounded down. An image without opaque pixels leaves the root an inner node without
            // children, and the palette comes out empty.
            out.push_back(0xFF000000u | uint32_t(node->sumRed / node->count) << 16 |
                          uint32_t(node->sumGreen / node->count) << 8 |
                          uint32_t(node->sumBlue / node->count));
            return;
        }
        for (const auto& c : node->child) {
            if (c) {
                Walk(c.get(), out);
            }
        }
    }
};
}  // namespace

std::vector<uint32_t> BuildOctreePalette(const PixelView& source, int32_t maxColours,
                                         ColourHook hook) {
    Octree tree;
    tree.root.reset(tree.Create(0));
    // Storage order: the bottom image row is stored first.
    for (int32_t y = source.height - 1; y >= 0; --y) {
        // The order of insertion matters, because reductions happen along the way and depend on
        // which nodes exist by then.
        const uint32_t* row = source.Row(y);
        for (int32_t x = 0; x < source.width; ++x) {
            if ((row[x] >> 24) == 0) {
                continue;
            }
            uint32_t c = (row[x] & 0xFF000000u) |
                         uint32_t(ColourTables.red[(row[x] >> 16) & 0xFF]) << 16 |
                         uint32_t(ColourTables.green[(row[x] >> 8) & 0xFF]) << 8 |
                         ColourTables.blue[row[x] & 0xFF];
            if (hook) {
                c = hook(c);
            }
            tree.Add((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            // Once the root itself has become a leaf nothing is left to reduce, and the second
            // condition ends the loop even if the count is still too high.
            while (tree.leaves > maxColours && tree.reducible[0] != nullptr) {
                tree.Reduce();
            }
        }
    }
    std::vector<uint32_t> out;
    tree.Walk(tree.root.get(), out);
    return out;
}

// Puts an octree palette behind the fixed colours and maps each opaque pixel to the nearest of
// both. Returns 0, with palette and indexes untouched, when fewer than two places are free or the
// octree finds fewer than two colours.
int32_t QuantizeOptimal(ReductionJob& job, int32_t firstFree, int32_t bound) {
    SetDestination(job);
    int32_t available = bound - firstFree;
    if (available < 2) {
        return 0;
    }
    std::vector<uint32_t> octree = BuildOctreePalette(job.source.loaded, available, job.rules.hook);
    if (octree.size() < 2) {
        return 0;
    }
    for (size_t i = 0; i < octree.size(); ++i) {
        job.palette[size_t(firstFree) + i] = octree[i];
    }
    int32_t count = firstFree + int32_t(octree.size());
    int32_t reserved = job.rules.reservesColourZero ? 1 : 0;
    for (int32_t y = 0; y < job.destHeight; ++y) {
        for (int32_t x = 0; x < job.destWidth; ++x) {
            uint32_t& out = job.indexes[size_t(y) * size_t(job.destWidth) + size_t(x)];
            uint32_t word;
            if (!OpaqueSourcePixel(job, job.source.target, x, y, word)) {
                out = 0;
                continue;
            }
            uint32_t colour = Convert(word, job);
            int32_t best = INT_MAX, index = 0;
            // The search starts at 0, so fixed colours compete too. A fixed colour repeated by the
            // octree loses to the later copy.
            for (int32_t e = 0; e < count; ++e) {
                int32_t d = Distance(colour, job.palette[size_t(e)]);
                if (d <= best) {
                    best = d;
                    index = e;
                }
            }
            out = uint32_t(index + reserved);
        }
    }
    return count;
}

int32_t QuantizeHalftone(ReductionJob& job) {
    SetDestination(job);
    std::array<uint32_t, 256> halftone = HalftonePalette();
    for (size_t i = 0; i < 256; ++i) {
        // The entry's top byte is kept and passed on to the conversion; only the colour is
        // replaced.
        job.palette[i] = Convert((job.palette[i] & 0xFF000000u) | halftone[i], job);
    }
    int32_t reserved = job.rules.reservesColourZero ? 1 : 0;
    // With colour 0 reserved the indexes are shifted by one, so the last entry is left out to keep
    // the highest index at 255.
    int32_t entries = reserved ? 255 : 256;
    int32_t width = std::min(job.sourceWidth, job.destWidth);
    int32_t height = std::min(job.sourceHeight, job.destHeight);
    // Floyd-Steinberg in sixteenths, over every palette entry.
    std::vector<int32_t> error(size_t(width + 2) * size_t(height + 1) * 3, 0);
    // Error cells have a spare column on each side and a spare row below, so spreading at the
    // edges needs no checks: x = -1 lands in column 0.
    auto at = [&](int32_t x, int32_t y, int c) -> int32_t& {
        return error[(size_t(y) * size_t(width + 2) + size_t(x + 1)) * 3 + size_t(c)];
    };
    std::vector<int32_t> dithered(size_t(width) * size_t(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t word = PixelAt(job.source.loaded, x, y);
            // A transparent pixel drops the error it received and passes none on.
            if ((word >> 24) == 0) {
                continue;
            }
            int32_t v[3] = {int32_t((word >> 16) & 0xFF), int32_t((word >> 8) & 0xFF),
                            int32_t(word & 0xFF)};
            for (int c = 0; c < 3; ++c) {
                int32_t e = at(x, y, c);
                // Rounds to the nearest whole step, halves away from zero: 24 gives 2 and -24
                // gives -2, where plain division would give 1 and -1.
                int32_t rounded = e >= 0 ? (e + 8) / 16 : -((-e + 8) / 16);
                v[c] = std::clamp(v[c] + rounded, 0, 255);
            }
            int32_t best = INT_MAX, index = 0;
            for (int32_t e = 0; e < entries; ++e) {
                uint32_t h = halftone[size_t(e)];
                int32_t dr = v[0] - int32_t((h >> 16) & 0xFF), dg = v[1] - int32_t((h >> 8) & 0xFF),
                        db = v[2] - int32_t(h & 0xFF);
                int32_t d = dr * dr + dg * dg + db * db;
                if (d <= best) {
                    best = d;
                    index = e;
                }
            }
            dithered[size_t(y) * size_t(width) + size_t(x)] = index;
            uint32_t h = halftone[size_t(index)];
            int32_t err[3] = {v[0] - int32_t((h >> 16) & 0xFF), v[1] - int32_t((h >> 8) & 0xFF),
                              v[2] - int32_t(h & 0xFF)};
            for (int c = 0; c < 3; ++c) {
                // The weights 7, 3, 5 and 1 add up to 16. Errors stay in sixteenths until a pixel
                // uses them, so nothing is lost to rounding while they are collected.
                at(x + 1, y, c) += err[c] * 7;
                at(x - 1, y + 1, c) += err[c] * 3;
                at(x, y + 1, c) += err[c] * 5;
                at(x + 1, y + 1, c) += err[c];
            }
        }
    }
    for (int32_t y = 0; y < job.destHeight; ++y) {
        for (int32_t x = 0; x < job.destWidth; ++x) {
            uint32_t& out = job.indexes[size_t(y) * size_t(job.destWidth) + size_t(x)];
            if (x >= width || y >= height || (PixelAt(job.source.loaded, x, y) >> 24) == 0) {
                out = 0;
            } else {
                out = uint32_t(dithered[size_t(y) * size_t(width) + size_t(x)] + reserved);
            }
        }
    }
    return 255;
}

namespace {
// Counts the leading source colours that equal the fixed colour at the same position, ignoring
// alpha, and stops at the first difference. Fixed A, B, C against source A, B, D gives 2.
int32_t Matching(const ReductionJob& job, int32_t firstFree) {
    int32_t u = job.source.paletteUsed;
    int32_t i = 0;
    while (i < std::min(u, firstFree) && (Convert(job.source.palette[size_t(i)], job) & 0xFFFFFF) ==
                                             (job.palette[size_t(i)] & 0xFFFFFF)) {
        i = i + 1;
    }
    return i;
}
}  // namespace

bool SourcePaletteFits(const ReductionJob& job, int32_t firstFree, int32_t limit) {
    int32_t u = job.source.paletteUsed;
    if (u < 1) {
        return false;
    }
    // Matched colours need no new entry: 20 used colours with 4 matched take 16 places from
    // firstFree on.
    return u - Matching(job, firstFree) <= limit - firstFree;
}

int32_t QuantizeWithSourcePalette(ReductionJob& job, int32_t firstFree, int32_t searchStart,
                                  int32_t limit, bool paletteShared) {
    SetDestination(job);
    int32_t n = firstFree;
    // Copying stops silently at the limit, so SourcePaletteFits has to be asked first if no colour
    // may be lost.
    for (int32_t i = Matching(job, firstFree); i < job.source.paletteUsed && n < limit; ++i) {
        job.palette[size_t(n)] = Convert(job.source.palette[size_t(i)], job);
        n = n + 1;
    }
    uint32_t fill = (job.rules.bankAligned && !paletteShared) ? uint32_t(n) : 0;
    int32_t from = searchStart < n ? searchStart : 0;  // empty range: the nearest fixed colour
    for (int32_t y = 0; y < job.destHeight; ++y) {
        for (int32_t x = 0; x < job.destWidth; ++x) {
            uint32_t& out = job.indexes[size_t(y) * size_t(job.destWidth) + size_t(x)];
            uint32_t word;
            if (!OpaqueSourcePixel(job, job.source.target, x, y, word)) {
                out = fill;
                continue;
            }
            uint32_t colour = Convert(word, job);
            // The start value is above the largest distance 8-bit channels can give, 3 * 255 * 255
            // + 1 = 195076, so index stays -1 only when there are no entries at all.
            int32_t best = 16777215, index = -1;
            for (int32_t e = from; e < n; ++e) {
                int32_t d = Distance(colour, job.palette[size_t(e)]);
                if (d <= best) {
                    best = d;
                    index = e;
                }
            }
            out = index < 0 ? fill : uint32_t(index);
        }
    }
    return job.settings.fillPalettes ? limit : n;
}

}  // namespace reference
