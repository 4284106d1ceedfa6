/*
 * Computes a multi-palette conversion the slow and direct way, recalculating errors from the
 * pixels each time instead of caching them. ReferenceOctree reduces a list of pixels to a palette
 * by merging branches of a colour tree. ReferenceMultiPalette hands its arguments to Plain, whose
 * Run seeds the colour groups, assigns tiles to them, optionally fills free entries and finally
 * maps the pixels. The groups change from step to step but are judged against a private copy of
 * the pixels, and the caller's tiles are overwritten with indexes only at the end.
 */
#include "multi_palette_reference.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
int Red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
int Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
int Blue(uint32_t c) {
    return c & 0xFF;
}
int Alpha(uint32_t c) {
    return c >> 24;
}
// Squared colour distance plus 1 when the alphas differ by any amount, so 0 means the same value
// in all four channels. The largest result is 3 * 255 * 255 + 1 = 195076.
int Distance(uint32_t p, uint32_t e) {
    int db = Blue(p) - Blue(e), dg = Green(p) - Green(e), dr = Red(p) - Red(e);
    return db * db + dg * dg + dr * dr + (Alpha(p) != Alpha(e) ? 1 : 0);
}
int Root(int d) {
    return static_cast<int>(std::sqrt(static_cast<double>(d)));
}

// The sums cover the pixels that ended in this leaf; an inner node holds zeros until Reduce folds
// its children into it. Parents own their children, and next only links nodes.
struct OctNode {
    std::unique_ptr<OctNode> child[8];
    bool leaf = false;
    long long count = 0, red = 0, green = 0, blue = 0;
    OctNode* next = nullptr;  // in its level's list of reducible nodes
};

struct Octree {
    std::unique_ptr<OctNode> root = std::make_unique<OctNode>();
    OctNode* lists[8] = {};
    int leaves = 0;
    Octree() { lists[0] = root.get(); }
};

// Folds the newest node of the deepest non-empty level into a leaf. With nothing reducible below
// it, its children are all leaves, so their sums are complete. The node leaves its list here,
// before its parent can be folded and free it.
void Reduce(Octree& tree) {
    int level = 7;
    while (level >= 0 && tree.lists[level] == nullptr) {
        --level;
    }
    if (level < 0) {
        return;
    }
    OctNode* node = tree.lists[level];
    tree.lists[level] = node->next;
    int children = 0;
    for (auto& c : node->child) {
        if (c) {
            node->count += c->count;
            node->red += c->red;
            node->green += c->green;
            node->blue += c->blue;
            c.reset();
            ++children;
        }
    }
    node->leaf = true;
    tree.leaves = tree.leaves - children + 1;
}

void Walk(const OctNode* node, std::vector<uint32_t>& out) {
    if (node->leaf) {
        // The colour is the truncated mean of the leaf's pixels. The count cannot be 0, because a
        // new leaf receives its first pixel right after creation.
        out.push_back(0xFF000000u | static_cast<uint32_t>(node->red / node->count) << 16 |
                      static_cast<uint32_t>(node->green / node->count) << 8 |
                      static_cast<uint32_t>(node->blue / node->count));
        return;
    }
    for (const auto& c : node->child) {
        if (c) {
            Walk(c.get(), out);
        }
    }
}
}  // namespace

std::vector<uint32_t> ReferenceOctree(const std::vector<uint32_t>& pixels, int maxColours) {
    Octree tree;
    for (uint32_t p : pixels) {
        if (Alpha(p) == 0) {
            continue;
        }
        int r = Red(p), g = Green(p), b = Blue(p);
        OctNode* node = tree.root.get();
        for (int level = 0; !node->leaf; ++level) {
            int bit = 7 - level;
            // One bit of each channel picks the child, from the top bit down: red and blue 0x80
            // with green 0 choose child 5 at the root.
            int which = ((r >> bit) & 1) * 4 + ((g >> bit) & 1) * 2 + ((b >> bit) & 1);
            if (!node->child[which]) {
                node->child[which] = std::make_unique<OctNode>();
                OctNode* made = node->child[which].get();
                if (level + 1 == 8) {
                    made->leaf = true;
                    ++tree.leaves;
                } else {
                    made->next = tree.lists[level + 1];
                    tree.lists[level + 1] = made;
                }
            }
            node = node->child[which].get();
        }
        node->count += 1;
        node->red += r;
        node->green += g;
        node->blue += b;
        // Repeats because folding a node with a single child removes no leaf. It ends at the
        // latest when the root is folded into one leaf, so maxColours must be at least 1.
        while (tree.leaves > maxColours) {
            Reduce(tree);
        }
    }
    std::vector<uint32_t> out;
    if (tree.leaves > 0) {
        Walk(tree.root.get(), out);
    }
    return out;
}

namespace {
// One bank. Entry 0 is kept for transparency, so count starts at 1 and colours go in from entry 1.
struct PlainGroup {
    uint32_t palette[256] = {};
    std::vector<int> list;  // tile numbers (position y / tile height in the tile image)
    int count = 1;
};

class Plain {
  public:
    Plain(uint32_t* tiles, int tileCount, int tileWidth, int tileHeight,
          const MultiPaletteOptions& o, std::string* log)
        : tiles_(tiles), n_(tileCount), w_(tileWidth), h_(tileHeight), o_(o), log_(log) {
        P_ = o.perBank;
        G_ = (o.colours + P_ - 1) / P_;
        // The tile image: the tiles one below the other in normal pixel order.
        image_.assign(static_cast<size_t>(w_) * h_ * n_, 0);
        for (int t = 0; t < n_; ++t) {
            const uint32_t* blocks = tiles + static_cast<size_t>(t) * w_ * h_;
            for (int by = 0; by < h_; by += 8) {
                for (int bx = 0; bx < w_; bx += 8) {
                    for (int y = 0; y < 8; ++y) {
                        for (int x = 0; x < 8; ++x) {
                            // The source runs through one 8x8 block after another. In a tile 16
                            // wide, value 64 is the first of the second block and lands at x = 8,
                            // y = 0. Width and height have to be multiples of 8.
                            image_[(static_cast<size_t>(t) * h_ + by + y) * w_ + bx + x] =
                                *blocks++;
                        }
                    }
                }
            }
        }
    }

    std::vector<uint32_t> TilePixels(int t) const {
        return std::vector<uint32_t>(image_.begin() + static_cast<size_t>(t) * w_ * h_,
                                     image_.begin() + static_cast<size_t>(t + 1) * w_ * h_);
    }

    int Nearest(uint32_t p, const uint32_t* palette, int count, int* dist) const {
        if (count <= 1) {
            *dist = Distance(p, palette[0]);
            return 0;
        }
        int best = 0x7FFFFFFF, index = 1;
        for (int e = 1; e < count; ++e) {
            int d = Distance(p, palette[e]);
            // On equal distance the later entry wins. Entry 0 never competes, being reserved for
            // transparent pixels.
            if (d <= best) {
                best = d;
                index = e;
            }
        }
        *dist = best;
        return index;
    }

    long long MapError(const std::vector<uint32_t>& pixels, const uint32_t* palette,
                       int count) const {
        long long e = 0;
        for (uint32_t p : pixels) {
            if (Alpha(p) != 0) {
                int d;
                Nearest(p, palette, count, &d);
                e += Root(d);
            }
        }
        return e;
    }

    // Greedy pass in pixel order: a pixel joins the nearest entry within the tolerance or else is
    // appended as a new entry at no error. Returns the new count, or -1 when it exceeds P_; by
    // then palette[P_] has been written, which is why P_ must stay below 256, as Run checks.
    int Pass(const std::vector<uint32_t>& pixels, uint32_t* palette, int n, int tolerance,
             long long* error) const {
        *error = 0;
        for (uint32_t p : pixels) {
            if (Alpha(p) == 0) {
                continue;
            }
            int best = tolerance, candidate = -1;
            for (int e = 1; e < n; ++e) {
                int d = Distance(p, palette[e]);
                if (d <= best) {
                    best = d;
                    candidate = e;
                }
            }
            if (candidate < 0) {
                palette[n] = p;
                n = n + 1;
                if (n > P_) {
                    return -1;
                }
            } else {
                *error += Root(best);
            }
        }
        return n;
    }

    // Builds colours for a set of pixels from entry n, at most P in all.
    int Build(const std::vector<uint32_t>& pixels, uint32_t* palette, int n,
              long long* error) const {
        // The octree needs at least two free entries. If it yields fewer than two colours, the
        // tolerance search below overwrites its result from entry n.
        if (o_.fast && P_ - n >= 2) {
            std::vector<uint32_t> octree = ReferenceOctree(pixels, P_ - n);
            for (size_t i = 0; i < octree.size(); ++i) {
                palette[n + i] = octree[i];
            }
            if (octree.size() >= 2) {
                int count = n + static_cast<int>(octree.size());
                *error = MapError(pixels, palette, count);
                return count;
            }
        }
        int r = Pass(pixels, palette, n, 0, error);
        if (r == -1) {
            // Search after the exact pass failed: lo is the last tolerance that failed, -1 before
            // any, and hi the lowest one taken to fit. 250000 exceeds the largest Distance, so
            // there a single entry takes in every pixel. The first probes are 250000 and, if that
            // fits, 124999.
            int lo = -1, hi = 250000, t = hi;
            while (hi > 0 && lo + 1 < hi) {
                if (Pass(pixels, palette, n, t, error) == -1) {
                    lo = t;
                    t = t == hi - 1 ? t + 1 : (t + hi) / 2;
                } else {
                    hi = t;
                    t = t == lo + 1 ? t - 1 : (lo + t) / 2;
                }
            }
            // The last probe may have been one that failed, so the palette and error are produced
            // again at hi.
            r = Pass(pixels, palette, n, hi, error);
            if (r == -1) {
                *log_ +=
                    "Unable to convert the bitmap because the required number of colors can "
                    "not be reached\n";
                return n;
            }
        }
        return r;
    }

    // RegionPalette: adds colours for one tile to a copy of the group.
    PlainGroup Region(const PlainGroup& g, int t, long long* error) const {
        PlainGroup copy = g;
        copy.count = Build(TilePixels(t), copy.palette, g.count, error);
        return copy;
    }

    long long Rebuild(PlainGroup& g) const {
        std::vector<uint32_t> pixels;
        for (int t : g.list) {
            std::vector<uint32_t> p = TilePixels(t);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
        long long error = 0;
        // Starts again at entry 1, so earlier colours are discarded and all listed tiles compete,
        // in list order. A tile listed twice counts twice.
        g.count = Build(pixels, g.palette, 1, &error);
        return error;
    }

    long long TileError(const PlainGroup& g, int t) const {
        return MapError(TilePixels(t), g.palette, g.count);
    }

    // Needs at least one group; on a tie the lowest group number wins.
    int BestGroup(int t, long long* error) const {
        int best = 0;
        long long bestError = TileError(groups_[0], t);
        for (size_t g = 1; g < groups_.size(); ++g) {
            long long e = TileError(groups_[g], t);
            if (e < bestError) {
                bestError = e;
                best = static_cast<int>(g);
            }
        }
        *error = bestError;
        return best;
    }

    long long TotalError() const {
        long long total = 0;
        for (int t = 0; t < n_; ++t) {
            long long e;
            BestGroup(t, &e);
            total += e;
        }
        return total;
    }

    // Call it after the new group is in groups_, since it logs their number and looks at the last
    // one. A group without colours, from a wholly transparent tile, adds an ERROR line first.
    void Seeded(int t, long long error) {
        char line[96];
        if (groups_.back().count <= 1) {
            std::snprintf(line, sizeof line, "ERROR %i %i %i\n", static_cast<int>(groups_.size()),
                          0, t * h_);
            *log_ += line;
        }
        std::snprintf(line, sizeof line, "%i %i %i %i\n", static_cast<int>(groups_.size()),
                      static_cast<int>(static_cast<uint32_t>(error)),
                      static_cast<int>(static_cast<unsigned long long>(error) >> 32), 0);
        *log_ += line;
    }

    MultiPaletteResult Run() {
        MultiPaletteResult result;
        if (P_ >= 256 || G_ >= 256) {
            return result;
        }
        // 1. Seed the first group.
        int seed = 0;
        long long seedError = -1;
        PlainGroup empty;
        for (int t = 0; t < n_; ++t) {
            long long e;
            Region(empty, t, &e);
            if (e > seedError) {
                seedError = e;
                seed = t;
            }
        }
        long long e;
        PlainGroup first = Region(empty, seed, &e);
        first.list.push_back(seed);
        groups_.push_back(first);
        Seeded(seed, seedError);
        // 2. Seed the others.
        while (static_cast<int>(groups_.size()) < G_) {
            int worst = 0;
            long long worstError = -1;
            for (int t = 0; t < n_; ++t) {
                long long te;
                BestGroup(t, &te);
                if (te > worstError) {
                    worstError = te;
                    worst = t;
                }
            }
            PlainGroup g = Region(empty, worst, &e);
            g.list.push_back(worst);
            groups_.push_back(g);
            Seeded(worst, worstError);
        }
        // 3. Assign every tile.
        for (int t = 0; t < n_; ++t) {
            int best = -1;
            long long bestError = 0;
            for (size_t g = 0; g < groups_.size(); ++g) {
                // Each group is tried on a copy with the tile added and its palette rebuilt, so
                // rejected trials leave no trace. Seed tiles come by again too and may end up
                // listed twice.
                PlainGroup copy = groups_[g];
                copy.list.push_back(t);
                long long error = Rebuild(copy);
                int c = o_.colorization;
                // A positive value charges each entry that changed by its colour distance times c,
                // which favours groups whose palette stays as it is.
                if (c > 0) {
                    for (int j = 0; j < copy.count; ++j) {
                        if (copy.palette[j] != groups_[g].palette[j]) {
                            int dr = Red(copy.palette[j]) - Red(groups_[g].palette[j]);
                            int dg = Green(copy.palette[j]) - Green(groups_[g].palette[j]);
                            int db = Blue(copy.palette[j]) - Blue(groups_[g].palette[j]);
                            error += static_cast<long long>(Root(dr * dr + dg * dg + db * db)) * c;
                        }
                    }
                } else if (c == -1) {
                    // Charges 100 for each entry gained and credits 100 for each one lost.
                    error += static_cast<long long>(copy.count - groups_[g].count) * 100;
                } else if (c == -2) {
                    // Here the error of the whole picture replaces the group's own, so the trial
                    // group is swapped in for TotalError and then put back.
                    PlainGroup saved = groups_[g];
                    groups_[g] = copy;
                    error = TotalError();
                    groups_[g] = saved;
                }
                if (best < 0 || error < bestError) {
                    best = static_cast<int>(g);
                    bestError = error;
                }
            }
            groups_[best].list.push_back(t);
            Rebuild(groups_[best]);
        }
        // 4. Post-processing.
        if (o_.postProcess) {
            std::vector<bool> treated(n_, false);
            for (;;) {
                int free = 0;
                bool any = false;
                for (const PlainGroup& g : groups_) {
                    if (g.count < P_) {
                        free += P_ - g.count;
                        any = true;
                    }
                }
                if (!any) {
                    break;
                }
                char line[48];
                std::snprintf(line, sizeof line, "Free colors: %i\n", free);
                *log_ += line;
                int worst = -1;
                long long worstError = -1;
                for (int t = 0; t < n_; ++t) {
                    if (treated[t]) {
                        continue;
                    }
                    long long te;
                    BestGroup(t, &te);
                    if (te > worstError) {
                        worstError = te;
                        worst = t;
                    }
                }
                if (worst < 0) {
                    break;
                }
                for (PlainGroup& g : groups_) {
                    if (g.count < P_) {
                        // Only the first group with room gets the tile's colours. The tile is not
                        // added to its list, so a later Rebuild would drop them.
                        g = Region(g, worst, &e);
                        break;
                    }
                }
                // Each tile is treated once, so the loop ends even if free entries remain.
                treated[worst] = true;
            }
        }
        // 5. Final mapping.
        result.mapValues.resize(n_);
        for (int t = 0; t < n_; ++t) {
            long long te;
            int g = BestGroup(t, &te);
            uint32_t* values = tiles_ + static_cast<size_t>(t) * w_ * h_;
            for (int i = 0; i < w_ * h_; ++i) {
                int d;
                values[i] = Alpha(values[i]) == 0
                                ? 0
                                : Nearest(values[i], groups_[g].palette, groups_[g].count, &d);
            }
            result.mapValues[t] = static_cast<uint32_t>(t);
            if (o_.paletteMask != 0) {
                // With a shift of 12 and mask 0xF000, tile 5 in group 3 becomes 0x3005.
                result.mapValues[t] |=
                    (static_cast<uint32_t>(g) << o_.paletteShift) & o_.paletteMask;
            }
        }
        // 6. The palettes one after the other.
        for (const PlainGroup& g : groups_) {
            // Copies P_ entries whatever the count, so group g starts at g * P_.
            result.palette.insert(result.palette.end(), g.palette, g.palette + P_);
        }
        result.colours = P_ * static_cast<int>(groups_.size());
        return result;
    }

  private:
    uint32_t* tiles_;
    int n_, w_, h_;
    MultiPaletteOptions o_;
    std::string* log_;
    int P_ = 16, G_ = 1;
    std::vector<uint32_t> image_;
    std::vector<PlainGroup> groups_;
};
}  // namespace

// The log pointer must be valid, because seeding appends to it. If the group size or the number of
// groups is 256 or more, the tiles stay untouched and a default result comes back.
MultiPaletteResult ReferenceMultiPalette(uint32_t* tiles, int tileCount, int tileWidth,
                                         int tileHeight, const MultiPaletteOptions& options,
                                         std::string* log) {
    Plain plain(tiles, tileCount, tileWidth, tileHeight, options, log);
    return plain.Run();
}
