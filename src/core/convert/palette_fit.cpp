/*
 * Takes an image's distinct opaque colours, removes those the palette holds and, when the rest
 * outnumber the free entries, works out merges and words them as a report. The set difference
 * needs both lists in increasing order: Sorted sees to that for the colours, the caller for
 * room.kept. PairSearch has a fixed order of use: its constructor queues a nearest neighbour per
 * colour to place, Merge consumes the queue, and Merges reads the links left behind.
 * PaletteKeepsEveryColour takes an empty report as success.
 */
#include "convert/palette_fit.h"

#include <algorithm>
#include <iterator>
#include <queue>
#include <tuple>

#include "convert/fit_report_text.h"
#include "convert/palette_reduction/source_pixels.h"

namespace {
// Beyond this many colours to place, the pair search would cost more than the report is worth.
constexpr size_t kMostColoursSearched = 4096;

std::vector<uint32_t> Sorted(std::vector<uint32_t> colours) {
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

// A colour still to place, its nearest other colour still standing and their distance; the
// closest first, then the lower colour, so that the merges are always the same.
using Pair = std::tuple<int32_t, uint32_t, int, int>;

// Colours are handled by their index in all_, where the kept ones come first. Kept colours are
// never queued, so they can receive a merge but not be merged away.
class PairSearch {
  public:
    PairSearch(std::vector<uint32_t> all, size_t firstToPlace)
        : all_(std::move(all)), standing_(all_.size(), 1), into_(all_.size(), -1) {
        for (size_t i = firstToPlace; i < all_.size(); ++i) {
            PushNearest(static_cast<int>(i));
        }
    }

    // Merges `count` colours; false when fewer could be merged.
    bool Merge(int count) {
        int done = 0;
        while (done < count && !queue_.empty()) {
            auto [distance, colour, from, into] = queue_.top();
            queue_.pop();
            if (!standing_[static_cast<size_t>(from)]) {
                continue;
            }
            // The target was merged away after this pair was queued, so the search runs again.
            // Targets only ever disappear, so a queued distance can be too short but never too
            // long, and a top pair whose target still stands is the closest one.
            if (!standing_[static_cast<size_t>(into)]) {
                PushNearest(from);
                continue;
            }
            into_[static_cast<size_t>(from)] = into;
            standing_[static_cast<size_t>(from)] = 0;
            ++done;
        }
        return done == count;
    }

    std::vector<ColourMerge> Merges() const {
        std::vector<ColourMerge> merges;
        for (size_t i = 0; i < all_.size(); ++i) {
            int end = into_[i];
            if (end < 0) {
                continue;
            }
            // Follows the links to a colour that still stands: after A into B and B into C, A is
            // reported as going into C. The walk ends because a target stands when it is chosen
            // and a merged colour never stands again.
            while (into_[static_cast<size_t>(end)] >= 0) {
                end = into_[static_cast<size_t>(end)];
            }
            const uint32_t into = all_[static_cast<size_t>(end)];
            merges.push_back(ColourMerge{all_[i], into, ColourDistance(all_[i], into)});
        }
        // Distances were taken anew to the final colours, so the order of merging does not sort
        // the list; equal distances keep the order of all_.
        std::stable_sort(
            merges.begin(), merges.end(),
            [](const ColourMerge& a, const ColourMerge& b) { return a.distance < b.distance; });
        return merges;
    }

  private:
    void PushNearest(int from) {
        int best = -1;
        int32_t bestDistance = 0;
        for (size_t j = 0; j < all_.size(); ++j) {
            if (static_cast<int>(j) == from || !standing_[j]) {
                continue;
            }
            int32_t distance = ColourDistance(all_[static_cast<size_t>(from)], all_[j]);
            // The strict comparison keeps the lowest index on a tie, so a kept colour wins over an
            // equally near one still to place.
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(j);
                bestDistance = distance;
            }
        }
        if (best >= 0) {
            queue_.emplace(bestDistance, all_[static_cast<size_t>(from)], from, best);
        }
    }

    std::vector<uint32_t> all_;
    std::vector<char> standing_;
    // Index of the colour merged into, -1 while the colour stands.
    std::vector<int> into_;
    std::priority_queue<Pair, std::vector<Pair>, std::greater<Pair>> queue_;
};

std::vector<uint32_t> ToPlace(const std::vector<uint32_t>& colours, const PaletteRoom& room) {
    std::vector<uint32_t> toPlace;
    std::set_difference(colours.begin(), colours.end(), room.kept.begin(), room.kept.end(),
                        std::back_inserter(toPlace));
    return toPlace;
}

std::string ColoursText(size_t count) {
    return std::to_string(count) + (count == 1 ? " colour" : " colours");
}
}  // namespace

std::vector<uint32_t> SourceColours(const ReductionJob& job) {
    ReductionJob copy = job;
    const int32_t width = job.destWidth > 0 ? job.destWidth : job.sourceWidth;
    const int32_t height = job.destHeight > 0 ? job.destHeight : job.sourceHeight;
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge counts.
    std::vector<uint32_t> pixels(static_cast<size_t>(std::max(width, 0)) *
                                 static_cast<size_t>(std::max(height, 0)));
    copy.indexes = pixels;
    if (!CopySourcePixels(copy, true)) {
        return {};
    }
    std::vector<uint32_t> colours;
    for (uint32_t pixel : pixels) {
        if (!IsTransparent(pixel)) {
            colours.push_back(pixel & 0x00FFFFFFu);
        }
    }
    return Sorted(std::move(colours));
}

std::vector<uint32_t> PaletteColours(const std::vector<uint32_t>& palette, int count) {
    std::vector<uint32_t> colours;
    for (int i = 1; i < count && i < static_cast<int>(palette.size()); ++i) {
        colours.push_back(palette[static_cast<size_t>(i)] & 0x00FFFFFFu);
    }
    return Sorted(std::move(colours));
}

std::vector<ColourMerge> PaletteMerges(const std::vector<uint32_t>& colours,
                                       const PaletteRoom& room) {
    std::vector<uint32_t> toPlace = ToPlace(colours, room);
    // With 20 colours to place and room for 15, 5 must merge; a negative room counts as none.
    const int excess = static_cast<int>(toPlace.size()) - std::max(room.room, 0);
    if (excess <= 0 || toPlace.size() > kMostColoursSearched) {
        return {};
    }
    std::vector<uint32_t> all = room.kept;
    all.insert(all.end(), toPlace.begin(), toPlace.end());
    PairSearch search(std::move(all), room.kept.size());
    // A partial result is dropped: with nothing kept, no room and 3 colours, 3 merges are wanted
    // but the last colour has no partner, so the list is empty.
    return search.Merge(excess) ? search.Merges() : std::vector<ColourMerge>{};
}

std::string PaletteFitReportText(const std::vector<uint32_t>& colours, const PaletteRoom& room) {
    const size_t toPlace = ToPlace(colours, room).size();
    const size_t fitting = static_cast<size_t>(std::max(room.room, 0));
    if (toPlace <= fitting) {
        return {};
    }
    std::string text = room.kept.empty() ? "The image has " + ColoursText(toPlace)
                                         : "The image has " + ColoursText(toPlace) +
                                               " that the palette does not hold";
    text += ", and the palette has room for " + std::to_string(fitting) + ".\n";
    std::vector<ColourMerge> merges = PaletteMerges(colours, room);
    if (merges.empty()) {
        return text;
    }
    return text + "These merges would make them fit (closest first):\n" + MergeLinesText(merges);
}

bool PaletteKeepsEveryColour(const ReductionJob& job, const PaletteRoom& room) {
    std::string report = PaletteFitReportText(SourceColours(job), room);
    if (report.empty()) {
        return true;
    }
    ShowFitFailure(report);
    return false;
}
