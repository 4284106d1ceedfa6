/*
 * Reduces a picture to a palette in one greedy pass, working on distinct colours instead of
 * pixels. The constructor collects and unpacks those colours once; each Pass then reloads the
 * fixed entries, lets AppendNewColours build the palette, and has WriteIndexes replay the pixels
 * if indexes are wanted. The two steps share countAfter_, which records how far the palette had
 * grown at each colour's first pixel, so WriteIndexes must follow a successful AppendNewColours of
 * the same pass.
 */
#include "convert/palette_reduction/standard_quantizer.h"

#include <algorithm>
#include <new>

namespace {
int32_t Channel(uint32_t colour, int shift) {
    return int32_t((colour >> shift) & 0xFF);
}
}  // namespace

StandardQuantizer::StandardQuantizer(ReductionJob& job, StandardVariant variant)
    : job_(job), variant_(variant) {
    // Written into the caller's job, so a destination size set earlier is lost for this variant.
    if (variant == StandardVariant::Bitmap) {
        job.destWidth = job.sourceWidth;
        job.destHeight = job.sourceHeight;
    }
    ready_ = PrepareDestination(job, 256);
    if (!ready_) {
        return;
    }
    image_ = CollectDistinctColours(job.source.target, job.sourceWidth, job.sourceHeight,
                                    job.destWidth, job.destHeight, job.rules.hook);
    size_t count = image_.colours.size();
    red_.resize(count);
    green_.resize(count);
    blue_.resize(count);
    alpha_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t colour = image_.colours[i];
        red_[i] = Channel(colour, 16);
        green_[i] = Channel(colour, 8);
        blue_[i] = Channel(colour, 0);
        alpha_[i] = Channel(colour, 24);
    }
    countAfter_.resize(count);
}

StandardQuantizer::PassResult StandardQuantizer::Pass(const StandardParams& params,
                                                      bool writeIndexes) {
    if (!ready_) {
        return {};
    }
    int32_t reserved = job_.rules.reservesColourZero ? 1 : 0;
    int32_t tolerance = std::max(params.tolerance, 0);
    int32_t firstFree = std::clamp(params.firstFree, 0, 256);
    int32_t searchStart = std::clamp(params.searchStart, 0, firstFree);
    // Reserving colour 0 costs one place: limit 16 leaves 15 entries, written as indexes 1 to 15.
    int32_t maxEntries = params.limit - reserved;  // L'

    size_t clearEnd = std::min<size_t>(256, job_.palette.size());
    // Removes colours left by an earlier pass, so repeated passes with the same firstFree start
    // from the same palette. Entries below firstFree are kept and read back as the fixed colours.
    for (size_t i = size_t(firstFree); i < clearEnd; ++i) {
        job_.palette[i] = 0;
    }
    entryRed_.clear();
    entryGreen_.clear();
    entryBlue_.clear();
    entryAlpha_.clear();
    for (int32_t i = 0; i < firstFree; ++i) {
        uint32_t colour = job_.palette[size_t(i)];
        entryRed_.push_back(Channel(colour, 16));
        entryGreen_.push_back(Channel(colour, 8));
        entryBlue_.push_back(Channel(colour, 0));
        entryAlpha_.push_back(Channel(colour, 24));
    }
    if (!AppendNewColours(tolerance, searchStart, maxEntries)) {
        return {-1, -1};
    }
    int32_t used = int32_t(entryRed_.size());
    if (writeIndexes) {
        WriteIndexes(params, tolerance, searchStart);
    }
    // With fillPalettes the two numbers differ: result reports the full limit, while colours keeps
    // the real count, fixed entries included.
    return {job_.settings.fillPalettes ? maxEntries : used, used};
}

// The colours a pass appends depend only on the order in which distinct colours first appear:
// a colour seen before always finds the entry it matched or appended, so only first
// appearances can append. Only whether some entry lies within the tolerance matters here.
bool StandardQuantizer::AppendNewColours(int32_t tolerance, int32_t searchStart,
                                         int32_t maxEntries) {
    int32_t count = int32_t(entryRed_.size());
    int32_t hint = -1;  // the entry the previous colour took; neighbours tend to share it
    for (size_t c = 0; c < image_.colours.size(); ++c) {
        int32_t r = red_[c], g = green_[c], b = blue_[c], a = alpha_[c];
        auto within = [&](int32_t e) {
            int32_t dr = r - entryRed_[size_t(e)], dg = g - entryGreen_[size_t(e)],
                    db = b - entryBlue_[size_t(e)];
            return db * db + dg * dg + dr * dr + (a != entryAlpha_[size_t(e)]) <= tolerance;
        };
        // The starting hint of -1 fails the first test because searchStart is at least 0. Trying
        // the hint first only saves time: any entry within the tolerance gives the same outcome
        // here, and the nearest one is chosen later in WriteIndexes.
        bool found = hint >= searchStart && hint < count && within(hint);
        for (int32_t e = count - 1; !found && e >= searchStart; --e) {
            if (within(e)) {
                found = true;
                hint = e;
            }
        }
        if (!found) {
            // The overflow test comes after the append, so the entry one past the limit can lie
            // outside the palette; it is then kept only in the channel vectors.
            if (size_t(count) < job_.palette.size()) {
                job_.palette[size_t(count)] = image_.colours[c];
            }
            entryRed_.push_back(r);
            entryGreen_.push_back(g);
            entryBlue_.push_back(b);
            entryAlpha_.push_back(a);
            hint = count;
            ++count;
            // Checked only after an append, so a picture whose colours all match existing entries
            // succeeds whatever the limit.
            if (count > maxEntries) {
                return false;
            }
        }
        countAfter_[c] = count;
    }
    return true;
}

// A pixel chooses among the entries present when the pass reaches it, so a colour's choice can
// move to a later entry as the palette grows. Each distinct colour keeps its running best and
// examines only the entries added since its previous pixel.
void StandardQuantizer::WriteIndexes(const StandardParams& params, int32_t tolerance,
                                     int32_t searchStart) {
    // Starting the best distance at the tolerance admits only entries within it. The -1 never
    // reaches the output: AppendNewColours made sure that each colour has a matching or appended
    // entry by its first pixel.
    choices_.assign(image_.colours.size(), Choice{searchStart, -1, tolerance});
    uint32_t reserved = job_.rules.reservesColourZero ? 1 : 0;
    const uint32_t fill = StandardFillIndex(job_, variant_, params);
    int32_t entries = std::clamp(params.firstFree, 0, 256);
    uint32_t nextNew = 0;
    const size_t pixels = image_.ids.size();
    const uint32_t* ids = image_.ids.data();
    uint32_t* out = job_.indexes.data();
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t id = ids[i];
        if (id == DistinctColourImage::kNone) {
            out[i] = fill;
            continue;
        }
        // Ids are numbered by first appearance, so meeting the next unseen id marks that colour's
        // first pixel, the only place where the palette can have grown.
        if (id == nextNew) {
            entries = countAfter_[id];
            ++nextNew;
        }
        Choice& choice = choices_[id];
        // Example with tolerance 4, no fixed entries and blues 10, 12, 13, 12: 12 is at distance 4
        // from 10 and shares entry 0, 13 is at distance 9 and appends entry 1, and the second 12
        // examines only entry 1, at distance 1, and moves to it. The indexes are 0, 0, 1, 1.
        if (choice.examined < entries) {
            int32_t r = red_[id], g = green_[id], b = blue_[id], a = alpha_[id];
            int32_t best = choice.bestDistance, bestEntry = choice.bestEntry;
            for (int32_t e = choice.examined; e < entries; ++e) {
                int32_t dr = r - entryRed_[size_t(e)], dg = g - entryGreen_[size_t(e)],
                        db = b - entryBlue_[size_t(e)];
                int32_t d = db * db + dg * dg + dr * dr + (a != entryAlpha_[size_t(e)]);
                // Using <= accepts a distance equal to the tolerance and gives ties to the later
                // entry.
                if (d <= best) {
                    best = d;
                    bestEntry = e;
                }
            }
            choice = Choice{entries, bestEntry, best};
        }
        out[i] = uint32_t(choice.bestEntry) + reserved;
    }
}

uint32_t StandardFillIndex(const ReductionJob& job, StandardVariant variant,
                           const StandardParams& params) {
    if (variant == StandardVariant::Tiles && job.rules.bankAligned && !params.paletteShared) {
        return uint32_t(params.firstFree);
    }
    return 0;
}

int32_t QuantizeStandard(ReductionJob& job, StandardVariant variant, const StandardParams& params) {
    try {
        StandardQuantizer quantizer(job, variant);
        return quantizer.Pass(params, true).result;
    } catch (const std::bad_alloc&) {
        // Memory can run out after the palette has been partly rewritten; it is not restored.
        return 0;
    }
}
