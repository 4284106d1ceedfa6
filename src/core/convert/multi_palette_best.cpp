/*
 * Shares out a fixed number of palette banks among tiles and rewrites each pixel as an index into
 * its tile's bank. Run first lists every tile's distinct opaque colours and tries to pack them
 * without loss. If that fails, it splits the tiles by mean colour, then alternates between
 * building banks from their tiles and moving tiles to the bank with the least error. The stages
 * communicate through the bank list and the per-tile bank and error arrays. The tile buffer
 * receives its indexes in the final mapping, so whatever needs the original colours must run
 * before that.
 */
#include "convert/multi_palette_best.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/host.h"
#include "convert/multi_palette_packing.h"
#include "convert/multi_palette_workers.h"
#include "convert/palette_reduction/kmeans_refine.h"
#include "convert/palette_reduction/reduction_job.h"
#include "convert/palette_reduction/weighted_colours.h"
#include "convert/palette_reduction/wu_quantizer.h"
#include "convert/tile_conversion_tiles.h"

namespace {
// Rounds of rebuilding and moving beyond which the error has, on every image tried, stopped
// falling; they only bound the time of a pathological image.
constexpr int kMaxRounds = 40;
// Swaps per bank in the last polish: on the photos tried, 30 gained a quarter dB for a few
// milliseconds; more gained little for their time.
constexpr int kPolishSwaps = 30;

// The distinct opaque colours of a sequence, sorted by value, with their counts.
WeightedColours Distinct(std::vector<uint32_t> pixels) {
    // Sorting puts equal values side by side, so comparing with the last stored colour is enough
    // to count them. Pixels 5, 3, 5 become colours 3, 5 with weights 1, 2.
    std::sort(pixels.begin(), pixels.end());
    WeightedColours out;
    for (uint32_t p : pixels) {
        if (!out.colours.empty() && out.colours.back() == p) {
            ++out.weights.back();
        } else {
            out.colours.push_back(p);
            out.weights.push_back(1);
        }
    }
    return out;
}

// Joins the colour lists of several tiles into one sorted list in which a shared colour appears
// once with its weights added. Lists {3: 1, 5: 2} and {5: 4} give {3: 1, 5: 6}; no parts give an
// empty list.
WeightedColours Merge(const std::vector<const WeightedColours*>& parts) {
    std::vector<std::pair<uint32_t, uint32_t>> all;
    for (const WeightedColours* part : parts) {
        for (size_t i = 0; i < part->colours.size(); ++i) {
            all.emplace_back(part->colours[i], part->weights[i]);
        }
    }
    // Pairs sort by colour first, which is what brings duplicates together for the single pass
    // below.
    std::sort(all.begin(), all.end());
    WeightedColours out;
    for (const auto& [colour, weight] : all) {
        if (!out.colours.empty() && out.colours.back() == colour) {
            out.weights.back() += weight;
        } else {
            out.colours.push_back(colour);
            out.weights.push_back(weight);
        }
    }
    return out;
}

// The entry vector keeps its full length P whatever the count is, because the banks are joined end
// to end in the result and bank g has to start at P * g.
struct Bank {
    std::vector<uint32_t> entries;  // P values; entry 0 transparent black
    int count = 1;                  // entries in use, entry 0 included
};

// Serves a single conversion: small_ is only ever cleared, and the final mapping replaces the
// pixels that a second run would need.
class BestRun {
  public:
    // The number of banks is rounded up: 100 colours at 16 per bank give (100 + 15) / 16 = 7
    // banks, so 112 entries.
    BestRun(uint32_t* tiles, int firstTile, int tileCount, int tileWidth, int tileHeight,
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
    // Per-tile vectors are indexed from 0 for tile first_, so first_ has to be added to reach the
    // tile buffer or the map values.
    int N() const { return count_ - first_; }
    void ReadTiles();
    bool PackWithoutLoss();
    void SeedByMeanColour();
    void BuildBank(int g, bool fromScratch, int swaps = 0);
    int64_t TileError(int t, int g) const;
    int64_t MoveTiles();
    void FillEmptyBanks();
    void FinalMapping(MultiPaletteResult& result);
    bool Progress(long long done, long long total);

    uint32_t* tiles_;
    // count_ is the end of the tile range and includes the tiles before first_; N() is the number
    // that gets converted.
    int first_, count_, tileWidth_, tileHeight_, values_;
    MultiPaletteOptions o_;
    int P_, G_;
    std::vector<WeightedColours> colours_;  // per tile
    // The tiles' colours as 16-bit channels when every channel is below 64 (the console's 5-bit
    // colours), so that every distance fits 16 bits and the error kernel runs in vector code.
    struct Channels {
        // Element i of each array belongs to colour i of the same tile in colours_, so its weight
        // is found at the same index.
        std::vector<int16_t> red, green, blue, alpha;
    };
    std::vector<Channels> channels_;
    bool small_ = true;
    std::vector<Bank> banks_;
    std::vector<int> bankOf_;       // per tile
    // Written by MoveTiles and read by FillEmptyBanks to find the worst tile. Run does not restore
    // it when it drops a round, since the next MoveTiles fills it again before anything reads it.
    std::vector<int64_t> errorOf_;  // per tile, against its bank
    std::unique_ptr<ParallelWorkers> workers_;
};

void BestRun::ReadTiles() {
    colours_.resize(N());
    std::vector<uint32_t> rows(values_);
    for (int t = 0; t < N(); ++t) {
        TileToRows(tiles_ + static_cast<size_t>(first_ + t) * values_, tileWidth_, tileHeight_,
                   rows.data());
        std::vector<uint32_t> opaque;
        for (uint32_t p : rows) {
            // A transparent pixel becomes index 0 in whichever bank its tile gets, so it must
            // neither take up an entry nor add to the error. A wholly transparent tile ends up
            // with an empty list and error 0 everywhere.
            if (!IsTransparent(p)) {
                opaque.push_back(p);
            }
        }
        colours_[t] = Distinct(std::move(opaque));
    }
    for (const WeightedColours& tile : colours_) {
        for (uint32_t c : tile.colours) {
            // The mask tests the top two bits of red, green and blue: 63 (0x3F) passes, 64 (0x40)
            // does not. Alpha is left out because it is only compared for equality. One large
            // channel in one tile switches all tiles to the general path.
            small_ = small_ && (c & 0x00C0C0C0u) == 0;
        }
    }
    if (!small_) {
        return;
    }
    channels_.resize(N());
    for (int t = 0; t < N(); ++t) {
        Channels& ch = channels_[t];
        for (uint32_t c : colours_[t].colours) {
            ch.red.push_back(static_cast<int16_t>((c >> 16) & 0xFF));
            ch.green.push_back(static_cast<int16_t>((c >> 8) & 0xFF));
            ch.blue.push_back(static_cast<int16_t>(c & 0xFF));
            ch.alpha.push_back(static_cast<int16_t>(c >> 24));
        }
    }
}

bool BestRun::PackWithoutLoss() {
    std::vector<const std::vector<uint32_t>*> sets;
    for (const WeightedColours& tile : colours_) {
        sets.push_back(&tile.colours);
    }
    ColourPacking packing;
    // Entry 0 is reserved for transparency, so a bank of 16 offers 15 places. On failure neither
    // the banks nor the assignment has been touched, and Run goes on with clustering. The sets are
    // pointers into colours_, which must stay as it is during the call.
    if (!PackColourSets(sets, G_, P_ - 1, packing)) {
        return false;
    }
    bankOf_ = packing.bankOf;
    for (int g = 0; g < G_; ++g) {
        const std::vector<uint32_t>& colours = packing.colours[g];
        std::copy(colours.begin(), colours.end(), banks_[g].entries.begin() + 1);
        banks_[g].count = 1 + static_cast<int>(colours.size());
    }
    return true;
}

// A first split: k-means of the tiles' mean colours, seeded by the farthest-point rule (the
// tile with the most pixels first), so that each bank starts with tiles of one colour region.
void BestRun::SeedByMeanColour() {
    struct Mean {
        double r = 0, g = 0, b = 0, weight = 0;
    };
    std::vector<Mean> means(N());
    for (int t = 0; t < N(); ++t) {
        const WeightedColours& c = colours_[t];
        Mean& m = means[t];
        for (size_t i = 0; i < c.colours.size(); ++i) {
            double w = c.weights[i];
            m.r += w * ((c.colours[i] >> 16) & 0xFF);
            m.g += w * ((c.colours[i] >> 8) & 0xFF);
            m.b += w * (c.colours[i] & 0xFF);
            m.weight += w;
        }
        // A tile without opaque pixels keeps weight 0. That avoids a division by zero, keeps the
        // tile from being chosen as a further seed and gives it no pull on a centre.
        if (m.weight > 0) {
            m.r /= m.weight;
            m.g /= m.weight;
            m.b /= m.weight;
        }
    }
    auto distance = [](const Mean& a, const Mean& b) {
        return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
    };
    std::vector<Mean> centres;
    int firstSeed = 0;
    for (int t = 1; t < N(); ++t) {
        if (means[t].weight > means[firstSeed].weight) {
            firstSeed = t;
        }
    }
    centres.push_back(means[firstSeed]);
    std::vector<double> nearest(N(), 1e300);
    while (static_cast<int>(centres.size()) < G_) {
        int far = -1;
        for (int t = 0; t < N(); ++t) {
            // Only the newest centre needs measuring, because nearest already holds the minimum
            // over the earlier ones.
            nearest[t] = std::min(nearest[t], distance(means[t], centres.back()));
            if (means[t].weight > 0 && (far < 0 || nearest[t] > nearest[far])) {
                far = t;
            }
        }
        // The farthest tile lies on a centre, so there are fewer different means than banks. The
        // remaining banks start without tiles and can receive some in FillEmptyBanks.
        if (far < 0 || nearest[far] <= 0) {
            break;
        }
        centres.push_back(means[far]);
    }
    for (int pass = 0; pass < 10; ++pass) {
        bool moved = false;
        for (int t = 0; t < N(); ++t) {
            int best = 0;
            for (int g = 1; g < static_cast<int>(centres.size()); ++g) {
                if (distance(means[t], centres[g]) < distance(means[t], centres[best])) {
                    best = g;
                }
            }
            moved = moved || best != bankOf_[t];
            bankOf_[t] = best;
        }
        // The first pass may not end the loop: bankOf_ starts at 0, so putting every tile in bank
        // 0 looks like no move although the centre is still a single tile's mean.
        if (!moved && pass > 0) {
            break;
        }
        std::vector<Mean> sums(centres.size());
        for (int t = 0; t < N(); ++t) {
            Mean& s = sums[bankOf_[t]];
            // Means are weighted by opaque pixels. A tile of 64 pixels with red 10 and one of 16
            // pixels with red 20 give (640 + 320) / 80 = 12.
            s.r += means[t].r * means[t].weight;
            s.g += means[t].g * means[t].weight;
            s.b += means[t].b * means[t].weight;
            s.weight += means[t].weight;
        }
        for (size_t g = 0; g < centres.size(); ++g) {
            // A centre that lost all its tiles stays where it was, which also avoids dividing by
            // zero.
            if (sums[g].weight > 0) {
                centres[g] = Mean{sums[g].r / sums[g].weight, sums[g].g / sums[g].weight,
                                  sums[g].b / sums[g].weight, sums[g].weight};
            }
        }
    }
}

// The bank's colours from the pixels of its tiles: Wu's quantiser (or the bank's own colours as
// the start of a later round), refined by k-means and `swaps` random swaps.
void BestRun::BuildBank(int g, bool fromScratch, int swaps) {
    std::vector<const WeightedColours*> parts;
    for (int t = 0; t < N(); ++t) {
        if (bankOf_[t] == g) {
            parts.push_back(&colours_[t]);
        }
    }
    WeightedColours pixels = Merge(parts);
    Bank& bank = banks_[g];
    // With few enough colours the bank holds them exactly and no quantiser is needed. A bank
    // without tiles also ends here, with count 1. Clearing first removes colours left from an
    // earlier round, as the whole bank goes into the palette.
    if (static_cast<int>(pixels.colours.size()) <= P_ - 1) {
        std::fill(bank.entries.begin() + 1, bank.entries.end(), 0u);
        std::copy(pixels.colours.begin(), pixels.colours.end(), bank.entries.begin() + 1);
        bank.count = 1 + static_cast<int>(pixels.colours.size());
        return;
    }
    // Refinement works on the entries in use, so a bank that was not full would keep its free
    // places unused. Such a bank is quantised again once its tiles have more colours than fit.
    if (fromScratch || bank.count < P_) {
        std::vector<uint32_t> start = WuPalette(pixels, P_ - 1);
        std::fill(bank.entries.begin() + 1, bank.entries.end(), 0u);
        std::copy(start.begin(), start.end(), bank.entries.begin() + 1);
        bank.count = 1 + static_cast<int>(start.size());
    }
    // The range starts at 1 so that entry 0 stays transparent black.
    SwapRefinePalette(pixels, bank.entries, RefineRange{1, 1, bank.count}, swaps);
}

int64_t BestRun::TileError(int t, int g) const {
    const WeightedColours& c = colours_[t];
    const Bank& bank = banks_[g];
    // Entry 0 only stands for an opaque pixel in a bank without colours.
    const int from = bank.count > 1 ? 1 : 0, to = std::max(bank.count, 1);
    // The error is the sum over distinct colours of pixel count times squared distance to the
    // nearest entry. Ten pixels at distance 4 and 54 exact ones give 40.
    int64_t error = 0;
    if (small_) {
        const Channels& ch = channels_[t];
        const size_t n = c.colours.size();
        // 4096 places cover a tile of 64 x 64 pixels that are all different.
        int16_t best[64 * 64];  // a tile's distinct colours
        std::fill(best, best + n, INT16_MAX);
        for (int e = from; e < to; ++e) {
            const uint32_t entry = bank.entries[e];
            const int16_t er = static_cast<int16_t>((entry >> 16) & 0xFF),
                          eg = static_cast<int16_t>((entry >> 8) & 0xFF),
                          eb = static_cast<int16_t>(entry & 0xFF),
                          ea = static_cast<int16_t>(entry >> 24);
            // The entries form the outer loop and the colours the inner one, so the inner loop
            // runs over plain 16-bit arrays without branches.
            for (size_t i = 0; i < n; ++i) {
                const int16_t dr = static_cast<int16_t>(ch.red[i] - er),
                              dg = static_cast<int16_t>(ch.green[i] - eg),
                              db = static_cast<int16_t>(ch.blue[i] - eb);
                // With channels up to 63 the largest value is 3 * 3969 + 1 = 11908, well inside 16
                // bits.
                const int16_t d =
                    static_cast<int16_t>(dr * dr + dg * dg + db * db + (ch.alpha[i] != ea ? 1 : 0));
                best[i] = std::min(best[i], d);
            }
        }
        for (size_t i = 0; i < n; ++i) {
            error += int64_t(c.weights[i]) * best[i];
        }
        return error;
    }
    for (size_t i = 0; i < c.colours.size(); ++i) {
        int32_t best = INT32_MAX;
        for (int e = from; e < to; ++e) {
            best = std::min(best, ColourDistance(c.colours[i], bank.entries[e]));
        }
        error += int64_t(c.weights[i]) * best;
    }
    return error;
}

// Every tile to the bank that maps it with the least error (the lowest bank on ties); returns
// the total error.
int64_t BestRun::MoveTiles() {
    // Each call reads the banks and writes only element t of the two arrays, so the threads need
    // no lock and the outcome does not depend on how tiles are shared out.
    workers_->RunInChunks(N(), [&](int t) {
        int best = bankOf_[t];
        int64_t bestError = TileError(t, best);
        for (int g = 0; g < G_; ++g) {
            if (g == best) {
                continue;
            }
            int64_t e = TileError(t, g);
            // The tie rule makes the choice independent of the bank the tile came from: if banks 2
            // and 5 both give error 0, the tile goes to 2 either way.
            if (e < bestError || (e == bestError && g < best)) {
                best = g;
                bestError = e;
            }
        }
        bankOf_[t] = best;
        errorOf_[t] = bestError;
    });
    int64_t total = 0;
    for (int64_t e : errorOf_) {
        total += e;
    }
    return total;
}

// A bank left without tiles takes the tile served worst, so that every bank keeps earning.
void BestRun::FillEmptyBanks() {
    std::vector<int> members(G_, 0);
    for (int t = 0; t < N(); ++t) {
        ++members[bankOf_[t]];
    }
    for (int g = 0; g < G_; ++g) {
        if (members[g] > 0) {
            continue;
        }
        int worst = -1;
        for (int t = 0; t < N(); ++t) {
            // Only a bank with at least two tiles may give one away; otherwise filling one bank
            // would empty another.
            if (members[bankOf_[t]] > 1 && (worst < 0 || errorOf_[t] > errorOf_[worst])) {
                worst = t;
            }
        }
        // Either no bank can spare a tile or the spare ones are all mapped exactly, so an extra
        // bank would gain nothing.
        if (worst < 0 || errorOf_[worst] == 0) {
            return;
        }
        --members[bankOf_[worst]];
        bankOf_[worst] = g;
        // A placeholder until MoveTiles measures the tile again; BuildBank first rebuilds bank g
        // from this tile alone.
        errorOf_[worst] = 0;
        ++members[g];
    }
}

void BestRun::FinalMapping(MultiPaletteResult& result) {
    result.mapValues.resize(count_);
    for (int t = 0; t < first_; ++t) {
        result.mapValues[t] = static_cast<uint32_t>(t);
    }
    for (int t = 0; t < N(); ++t) {
        const Bank& bank = banks_[bankOf_[t]];
        uint32_t* values = tiles_ + static_cast<size_t>(first_ + t) * values_;
        // Walks the buffer in its own block order, so each index lands where its colour was.
        for (int i = 0; i < values_; ++i) {
            if (IsTransparent(values[i])) {
                values[i] = 0;
                continue;
            }
            int32_t best = INT32_MAX;
            uint32_t index = 0;
            for (int e = 1; e < bank.count; ++e) {
                int32_t d = ColourDistance(values[i], bank.entries[e]);
                // Among equally near entries the last one wins: entries 3 and 7 at the same
                // distance give 7. The index stays 0 if the bank has no colours.
                if (d <= best) {
                    best = d;
                    index = static_cast<uint32_t>(e);
                }
            }
            values[i] = index;
        }
        uint32_t number = static_cast<uint32_t>(first_ + t);
        if (o_.paletteMask != 0) {
            // Tile 5 in bank 3 with shift 12 and mask 0xF000 becomes 0x3005.
            number |= (static_cast<uint32_t>(bankOf_[t]) << o_.paletteShift) & o_.paletteMask;
        }
        result.mapValues[first_ + t] = number;
    }
    result.palette.clear();
    for (const Bank& bank : banks_) {
        result.palette.insert(result.palette.end(), bank.entries.begin(), bank.entries.end());
    }
    result.colours = P_ * G_;
}

bool BestRun::Progress(long long done, long long total) {
    return CurrentHost().Progress("Building the palettes", done, total);
}

MultiPaletteResult BestRun::Run() {
    MultiPaletteResult result;
    // A bank needs at least two entries, one transparent and one colour. Outside these limits the
    // result keeps colours at 0, which tells the caller that no palette was built, and the tiles
    // are unchanged.
    if (P_ < 2 || P_ >= 256 || G_ < 1 || G_ >= 256) {
        return result;
    }
    banks_.assign(G_, Bank{std::vector<uint32_t>(P_, 0u), 1});
    workers_ =
        std::make_unique<ParallelWorkers>(o_.threads ? ParallelWorkers::SuitableThreads(64) : 0);
    ReadTiles();
    bankOf_.assign(N(), 0);
    errorOf_.assign(N(), 0);
    // Without new tiles the mapping still has to run, because it numbers the existing tiles and
    // outputs the blank banks.
    if (N() == 0 || PackWithoutLoss()) {
        FinalMapping(result);
        return result;
    }
    std::fill(bankOf_.begin(), bankOf_.end(), 0);
    SeedByMeanColour();
    for (int g = 0; g < G_; ++g) {
        BuildBank(g, true);
    }
    int64_t error = MoveTiles();
    for (int round = 0; round < kMaxRounds && error > 0; ++round) {
        // Stopping here returns before the final mapping, so the tiles still hold colours and the
        // palette is empty.
        if (!Progress(round + 1, kMaxRounds + 1)) {
            result.cancelled = true;
            return result;
        }
        // A round can make things worse, for instance by giving a tile to an empty bank, so the
        // state is saved before it starts.
        std::vector<Bank> keptBanks = banks_;
        std::vector<int> keptBankOf = bankOf_;
        FillEmptyBanks();
        for (int g = 0; g < G_; ++g) {
            BuildBank(g, false);
        }
        int64_t next = MoveTiles();
        // An equal total counts as no progress. Banks and assignment are restored together,
        // because each was fitted to the other.
        if (next >= error) {
            banks_ = std::move(keptBanks);
            bankOf_ = std::move(keptBankOf);
            break;
        }
        error = next;
    }
    {
        // A last polish: random swaps in every bank, kept when the tiles are served better.
        std::vector<Bank> keptBanks = banks_;
        std::vector<int> keptBankOf = bankOf_;
        for (int g = 0; g < G_; ++g) {
            BuildBank(g, false, kPolishSwaps);
        }
        int64_t next = MoveTiles();
        // If the error was already 0, nothing can be lower and the polish is undone.
        if (next >= error) {
            banks_ = std::move(keptBanks);
            bankOf_ = std::move(keptBankOf);
        }
    }
    // The answer is ignored: all the work but the mapping is done, so a request to stop no longer
    // matters.
    Progress(kMaxRounds + 1, kMaxRounds + 1);
    FinalMapping(result);
    return result;
}
}  // namespace

MultiPaletteResult ConvertMultiPaletteBest(uint32_t* tiles, int firstTile, int tileCount,
                                           int tileWidth, int tileHeight,
                                           const MultiPaletteOptions& options) {
    BestRun run(tiles, firstTile, tileCount, tileWidth, tileHeight, options);
    return run.Run();
}
