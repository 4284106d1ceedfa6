#include "convert/multi_palette.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

#include "base/host.h"
#include "convert/multi_palette_best.h"
#include "convert/multi_palette_colours.h"
#include "convert/multi_palette_dither.h"
#include "convert/multi_palette_octree.h"
#include "convert/multi_palette_workers.h"
#include "convert/tile_conversion_tiles.h"

namespace {
std::string* outputSink = nullptr;
std::mutex outputLock;

// The colours of one tile: its opaque pixels in row order and their distinct colours.
struct TileColours {
    std::vector<uint32_t> opaque;
    ColourHistogram histogram;
};

// A group of tiles sharing one bank. Beside its palette, colour count and tile list, it keeps
// what rebuilding its palette from its list needs, so that a rebuild with one more tile only
// adds that tile: the octree of its pixels (the tree's shape depends only on the order in which
// colours first appear, and a pixel's sums always end in the leaf that covers it, so a copy of
// the tree continued with the tile equals the tree of the whole list), its distinct colours and
// its pixels.
struct Group {
    std::vector<uint32_t> entries;  // P + 1 values: a failing greedy pass writes entry P
    int count = 1;
    std::vector<int> list;
    ContinuableOctree octree;
    ColourHistogram histogram;
    std::vector<uint32_t> pixels;
};

// A group's palette rebuilt with one more tile.
struct Candidate {
    std::vector<uint32_t> entries;
    int count = 1;
    int64_t error = 0;
    ContinuableOctree octree;
    std::vector<uint32_t> palette;  // scratch for the octree's colours
};

constexpr uint32_t MAX_TILES_PER_GROUP = 10000;

// Logged when even the greedy pass at the highest tolerance overflows a bank.
constexpr const char* kCountUnreachable =
    "Unable to convert the bitmap because the required number of colors can not be reached\n";

// Adds a pixel sequence by its distinct colours: each colour's pixels at the place of its first
// one, which gives the tree of the sequence itself.
void InsertColours(ContinuableOctree& tree, const ColourHistogram& colours) {
    for (int i = 0; i < colours.size(); ++i) {
        uint32_t c = colours.colour(i);
        tree.Insert(ChannelRed(c), ChannelGreen(c), ChannelBlue(c), colours.count(i));
    }
}

class MultiPaletteRun {
  public:
    MultiPaletteRun(uint32_t* tiles, int firstTile, int tileCount, int tileWidth, int tileHeight,
                    const MultiPaletteOptions& options)
        : tiles_(tiles),
          first_(firstTile),
          count_(tileCount),
          tileWidth_(tileWidth),
          tileHeight_(tileHeight),
          values_(tileWidth * tileHeight),
          o_(options),
          P_(options.perBank),
          G_((options.colours + options.perBank - 1) / options.perBank) {}

    MultiPaletteResult Run();

  private:
    int N() const { return count_ - first_; }
    int64_t& E(int t, int g) { return errors_[static_cast<size_t>(t) * G_ + g]; }

    void ReadTiles();
    int RegionColours(const TileColours& tile, std::vector<uint32_t>& entries, int n,
                      int64_t* error);
    Group SeedGroup(int t, int64_t* error);
    void ForEachTile(const std::function<void(int)>& work);
    void ComputeColumn(int g);
    void ComputeColumns();
    void ComputeBest();
    int BestGroupOf(int t, int64_t* error);
    void Evaluate(const Group& g, const TileColours& tile, Candidate& c);
    int64_t Colourization(const Group& g, int gi, const Candidate& c);
    void Assign(int t);
    bool PostProcess();
    void FinalMapping(MultiPaletteResult& result);
    void LogSeed(int t, int64_t error);
    bool ReportProgress(long long done, long long total);

    uint32_t* tiles_;
    int first_, count_, tileWidth_, tileHeight_, values_;
    MultiPaletteOptions o_;
    int P_, G_;
    std::vector<TileColours> colours_;
    std::vector<Group> groups_;
    std::vector<int64_t> errors_;  // TileError per (tile, group), for the groups in use
    std::vector<int64_t> bestError_;
    std::vector<int> bestGroup_;
    std::vector<Candidate> candidates_;
    std::unique_ptr<ParallelWorkers> workers_;
};

void MultiPaletteRun::ReadTiles() {
    colours_.resize(N());
    std::vector<uint32_t> rows(values_);
    for (int t = 0; t < N(); ++t) {
        TileToRows(tiles_ + static_cast<size_t>(first_ + t) * values_, tileWidth_, tileHeight_,
                   rows.data());
        TileColours& tile = colours_[t];
        for (uint32_t p : rows) {
            if (ChannelAlpha(p) != 0) {
                tile.opaque.push_back(p);
                tile.histogram.Add(p);
            }
        }
    }
}

// Adds colours for one tile's pixels from entry n on, at most P in all.
int MultiPaletteRun::RegionColours(const TileColours& tile, std::vector<uint32_t>& entries, int n,
                                   int64_t* error) {
    if (o_.fast && P_ - n >= 2) {
        ContinuableOctree tree(P_ - n);
        InsertColours(tree, tile.histogram);
        std::vector<uint32_t> palette;
        tree.Palette(palette);
        std::copy(palette.begin(), palette.end(), entries.begin() + n);
        int k = static_cast<int>(palette.size());
        if (k >= 2) {
            *error = tile.histogram.MappingError(entries.data(), n + k);
            return n + k;
        }
    }
    int count = GreedyPalette(tile.opaque, entries.data(), n, P_, error);
    if (count < 0) {
        WriteConversionOutput(kCountUnreachable);
        return n;
    }
    return count;
}

Group MultiPaletteRun::SeedGroup(int t, int64_t* error) {
    Group g;
    g.entries.assign(P_ + 1, 0);
    g.count = RegionColours(colours_[t], g.entries, 1, error);
    g.list.push_back(t);
    g.octree = ContinuableOctree(P_ - 1);
    InsertColours(g.octree, colours_[t].histogram);
    g.histogram = colours_[t].histogram;
    g.histogram.CacheNearest(g.entries.data(), g.count);
    g.pixels = colours_[t].opaque;
    return g;
}

void MultiPaletteRun::ForEachTile(const std::function<void(int)>& work) {
    workers_->RunInChunks(N(), work);
}

void MultiPaletteRun::ComputeColumn(int g) {
    const Group& group = groups_[g];
    ForEachTile([&](int t) {
        E(t, g) = colours_[t].histogram.MappingError(group.entries.data(), group.count);
    });
}

void MultiPaletteRun::ComputeColumns() {
    ForEachTile([&](int t) {
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
            E(t, g) =
                colours_[t].histogram.MappingError(groups_[g].entries.data(), groups_[g].count);
        }
    });
}

void MultiPaletteRun::ComputeBest() {
    for (int t = 0; t < N(); ++t) {
        bestGroup_[t] = BestGroupOf(t, &bestError_[t]);
    }
}

int MultiPaletteRun::BestGroupOf(int t, int64_t* error) {
    int best = 0;
    for (int g = 1; g < static_cast<int>(groups_.size()); ++g) {
        if (E(t, g) < E(t, best)) {
            best = g;
        }
    }
    *error = E(t, best);
    return best;
}

void MultiPaletteRun::LogSeed(int t, int64_t error) {
    const Group& g = groups_.back();
    int y = t * tileHeight_;
    char line[96];
    if (g.count <= 1) {
        std::snprintf(line, sizeof line, "ERROR %i %i %i\n", static_cast<int>(groups_.size()), 0,
                      y);
        WriteConversionOutput(line);
    }
    // The log line has room for four numbers: the row of the tile is not written.
    std::snprintf(line, sizeof line, "%i %i %i %i\n", static_cast<int>(groups_.size()),
                  static_cast<int>(static_cast<uint32_t>(error)),
                  static_cast<int>(static_cast<uint64_t>(error) >> 32), 0);
    WriteConversionOutput(line);
}

// The copy of group g with the tile added, its palette rebuilt from entry 1 and its error.
void MultiPaletteRun::Evaluate(const Group& g, const TileColours& tile, Candidate& c) {
    c.entries = g.entries;
    if (o_.fast && P_ - 1 >= 2) {
        c.octree = g.octree;
        InsertColours(c.octree, tile.histogram);
        c.octree.Palette(c.palette);
        int k = static_cast<int>(c.palette.size());
        std::copy(c.palette.begin(), c.palette.end(), c.entries.begin() + 1);
        if (k >= 2) {
            c.count = 1 + k;
            int64_t groupError = g.histogram.HasCache() && g.histogram.CanCache(c.count)
                                     ? g.histogram.MappingErrorFromCache(c.entries.data(), c.count)
                                     : g.histogram.MappingError(c.entries.data(), c.count);
            c.error = groupError + tile.histogram.MappingError(c.entries.data(), c.count);
            return;
        }
    }
    // The greedy pass: at tolerance 0 it keeps the distinct colours in order of appearance.
    int distinct = g.histogram.size();
    for (int i = 0; i < tile.histogram.size(); ++i) {
        if (!g.histogram.Contains(tile.histogram.colour(i))) {
            ++distinct;
        }
    }
    if (distinct <= P_ - 1) {
        int n = 1;
        for (int i = 0; i < g.histogram.size(); ++i) {
            c.entries[n++] = g.histogram.colour(i);
        }
        for (int i = 0; i < tile.histogram.size(); ++i) {
            if (!g.histogram.Contains(tile.histogram.colour(i))) {
                c.entries[n++] = tile.histogram.colour(i);
            }
        }
        c.count = n;
        c.error = 0;
        return;
    }
    std::vector<uint32_t> pixels = g.pixels;
    pixels.insert(pixels.end(), tile.opaque.begin(), tile.opaque.end());
    int count = GreedyPalette(pixels, c.entries.data(), 1, P_, &c.error);
    if (count < 0) {
        WriteConversionOutput(kCountUnreachable);
        count = 1;
    }
    c.count = count;
}

int64_t MultiPaletteRun::Colourization(const Group& g, int gi, const Candidate& c) {
    int64_t term = 0;
    if (o_.colorization > 0) {
        for (int j = 0; j < c.count; ++j) {
            uint32_t a = c.entries[j], b = g.entries[j];
            if (a == b) {
                continue;
            }
            int dr = ChannelRed(a) - ChannelRed(b), dg = ChannelGreen(a) - ChannelGreen(b),
                db = ChannelBlue(a) - ChannelBlue(b);
            term +=
                static_cast<int64_t>(DistanceRoot(dr * dr + dg * dg + db * db)) * o_.colorization;
        }
    } else if (o_.colorization == -1) {
        term = static_cast<int64_t>(c.count - g.count) * 100;
    } else if (o_.colorization == -2) {
        // The error of the whole image with the copy standing in for g replaces the group error.
        int64_t total = 0;
        for (int t = 0; t < N(); ++t) {
            int64_t best = colours_[t].histogram.MappingError(c.entries.data(), c.count);
            for (int h = 0; h < G_; ++h) {
                if (h != gi && E(t, h) < best) {
                    best = E(t, h);
                }
            }
            total += best;
        }
        term = total - c.error;
    }
    return term;
}

void MultiPaletteRun::Assign(int t) {
    const TileColours& tile = colours_[t];
    auto evaluate = [&](int g) {
        Candidate& c = candidates_[g];
        Evaluate(groups_[g], tile, c);
        c.error += Colourization(groups_[g], g, c);
    };
    workers_->Run(G_, evaluate);
    int best = 0;
    for (int g = 1; g < G_; ++g) {
        if (candidates_[g].error < candidates_[best].error) {
            best = g;
        }
    }
    Group& group = groups_[best];
    if (group.list.size() >= MAX_TILES_PER_GROUP) {
        // The group keeps its list, so rebuilding it gives the palette it has.
        DebugBox("FATAL ERROR: TOO MUCH TILES PER PALETTE!");
        return;
    }
    Candidate& chosen = candidates_[best];
    group.list.push_back(t);
    std::swap(group.entries, chosen.entries);
    group.count = chosen.count;
    std::swap(group.octree, chosen.octree);
    group.histogram.AddAll(tile.histogram);
    group.histogram.CacheNearest(group.entries.data(), group.count);
    group.pixels.insert(group.pixels.end(), tile.opaque.begin(), tile.opaque.end());
    if (o_.colorization == -2) {
        ComputeColumn(best);
    }
}

// Gives free colours of the banks to the tiles that are represented worst. False when the person
// asked to stop.
bool MultiPaletteRun::PostProcess() {
    std::vector<char> treated(N(), 0);
    int done = 0;
    for (;;) {
        int free = 0;
        int target = -1;
        for (int g = 0; g < G_; ++g) {
            if (groups_[g].count < P_) {
                free += P_ - groups_[g].count;
                if (target < 0) {
                    target = g;
                }
            }
        }
        if (target < 0) {
            return true;
        }
        char line[48];
        std::snprintf(line, sizeof line, "Free colors: %i\n", free);
        WriteConversionOutput(line);
        int worst = -1;
        for (int t = 0; t < N(); ++t) {
            if (!treated[t] && (worst < 0 || bestError_[t] > bestError_[worst])) {
                worst = t;
            }
        }
        if (worst < 0) {
            return true;
        }
        Group& g = groups_[target];
        std::vector<uint32_t> before = g.entries;
        int beforeCount = g.count;
        int64_t unused;
        g.count = RegionColours(colours_[worst], g.entries, g.count, &unused);
        treated[worst] = 1;
        if (g.count != beforeCount || g.entries != before) {
            ComputeColumn(target);
            ComputeBest();
        }
        if (++done % 64 == 0 && !ReportProgress(2LL * N() + done, 3LL * N())) {
            return false;
        }
    }
}

void MultiPaletteRun::FinalMapping(MultiPaletteResult& result) {
    result.mapValues.resize(count_);
    for (int t = 0; t < first_; ++t) {
        result.mapValues[t] = static_cast<uint32_t>(t);
    }
    ForEachTile([&](int t) {
        int g = bestGroup_[t];
        const Group& group = groups_[g];
        uint32_t* values = tiles_ + static_cast<size_t>(first_ + t) * values_;
        // Without memory for the diffusion the tile takes the nearest colours.
        if (!o_.dither || !DitherTileOntoBank(values, tileWidth_, tileHeight_, group.entries.data(),
                                              group.count)) {
            for (int i = 0; i < values_; ++i) {
                if (ChannelAlpha(values[i]) == 0) {
                    values[i] = 0;
                    continue;
                }
                int d;
                values[i] = static_cast<uint32_t>(
                    NearestBankEntry(values[i], group.entries.data(), group.count, &d));
            }
        }
        uint32_t number = static_cast<uint32_t>(first_ + t);
        if (o_.paletteMask != 0) {
            number |= (static_cast<uint32_t>(g) << o_.paletteShift) & o_.paletteMask;
        }
        result.mapValues[first_ + t] = number;
    });
    result.palette.clear();
    for (const Group& group : groups_) {
        result.palette.insert(result.palette.end(), group.entries.begin(),
                              group.entries.begin() + P_);
    }
    result.colours = P_ * static_cast<int>(groups_.size());
}

bool MultiPaletteRun::ReportProgress(long long done, long long total) {
    return CurrentHost().Progress("Building the palettes", done, total);
}

MultiPaletteResult MultiPaletteRun::Run() {
    MultiPaletteResult result;
    if (P_ < 1 || P_ >= 256 || G_ < 1 || G_ >= 256) {
        return result;
    }
    workers_ =
        std::make_unique<ParallelWorkers>(o_.threads ? ParallelWorkers::SuitableThreads(G_) : 0);
    ReadTiles();
    if (N() == 0) {
        // Nothing new to convert: every bank stays empty.
        groups_.resize(G_);
        for (Group& g : groups_) {
            g.entries.assign(P_ + 1, 0);
        }
        FinalMapping(result);
        return result;
    }
    errors_.assign(static_cast<size_t>(N()) * G_, 0);
    bestError_.assign(N(), 0);
    bestGroup_.assign(N(), 0);

    // The first group: the tile that one bank of its own represents worst.
    std::vector<int64_t> alone(N());
    ForEachTile([&](int t) {
        std::vector<uint32_t> entries(P_ + 1, 0);
        RegionColours(colours_[t], entries, 1, &alone[t]);
    });
    int seed = 0;
    int64_t seedError = -1;
    for (int t = 0; t < N(); ++t) {
        if (alone[t] > seedError) {
            seedError = alone[t];
            seed = t;
        }
    }
    int64_t unused;
    groups_.push_back(SeedGroup(seed, &unused));
    LogSeed(seed, seedError);
    ComputeColumn(0);
    ComputeBest();
    // The others: each time the tile worst represented by the groups so far.
    while (static_cast<int>(groups_.size()) < G_) {
        int worst = 0;
        for (int t = 1; t < N(); ++t) {
            if (bestError_[t] > bestError_[worst]) {
                worst = t;
            }
        }
        int64_t error = bestError_[worst];
        groups_.push_back(SeedGroup(worst, &unused));
        int g = static_cast<int>(groups_.size()) - 1;
        LogSeed(worst, error);
        ComputeColumn(g);
        for (int t = 0; t < N(); ++t) {
            if (E(t, g) < bestError_[t]) {
                bestError_[t] = E(t, g);
                bestGroup_[t] = g;
            }
        }
    }
    if (!ReportProgress(N(), 3LL * N())) {
        result.cancelled = true;
        return result;
    }

    candidates_.resize(G_);
    for (int t = 0; t < N(); ++t) {
        Assign(t);
        if ((t + 1) % 64 == 0 && !ReportProgress(N() + t + 1, 3LL * N())) {
            result.cancelled = true;
            return result;
        }
    }
    ComputeColumns();
    ComputeBest();

    if (o_.postProcess && !PostProcess()) {
        result.cancelled = true;
        return result;
    }
    ReportProgress(3LL * N(), 3LL * N());
    FinalMapping(result);
    return result;
}
}  // namespace

void WriteConversionOutput(const std::string& text) {
    std::lock_guard<std::mutex> hold(outputLock);
    if (outputSink != nullptr) {
        *outputSink += text;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void CaptureConversionOutput(std::string* sink) {
    outputSink = sink;
}

MultiPaletteResult ConvertMultiPalette(uint32_t* tiles, int firstTile, int tileCount, int tileWidth,
                                       int tileHeight, const MultiPaletteOptions& options) {
    if (options.best) {
        return ConvertMultiPaletteBest(tiles, firstTile, tileCount, tileWidth, tileHeight, options);
    }
    MultiPaletteRun run(tiles, firstTile, tileCount, tileWidth, tileHeight, options);
    return run.Run();
}
