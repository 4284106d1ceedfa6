/*
 * Reuses an image's own palette as the working palette and maps the pixels onto it.
 * MatchingSourceEntries counts the leading colours already in place; SourcePaletteFits uses that
 * count to tell whether the rest has room, and QuantizeWithSourcePalette uses it to append the
 * rest. The fit test changes nothing in the job, so it can run first.
 */
#include "convert/palette_reduction/source_palette.h"

#include <algorithm>
#include <new>

#include "base/host.h"
#include "convert/colour_tables.h"
#include "convert/palette_reduction/distinct_colours.h"
#include "convert/palette_reduction/nearest_entry.h"

namespace {
// The image's count is capped by the palette's real size, so loops over it stay inside the span.
int32_t UsedEntries(const ReductionJob& job) {
    return std::min<int32_t>(job.source.paletteUsed, int32_t(job.source.palette.size()));
}

// Above the largest ColourDistance, 3 x 255 x 255 + 1 = 195076, so as a starting best it rules out
// no entry.
constexpr int32_t kFirstSearchBest = 16777215;
}  // namespace

int32_t MatchingSourceEntries(const ReductionJob& job, int32_t firstFree) {
    int32_t compared = std::min({UsedEntries(job), firstFree, int32_t(job.palette.size())});
    int32_t i = 0;
    while (i < compared) {
        uint32_t converted = ConvertColour(job.source.palette[size_t(i)], job.rules.hook);
        if (((converted ^ job.palette[size_t(i)]) & 0x00FFFFFFu) != 0) {
            break;
        }
        ++i;
    }
    return i;
}

bool SourcePaletteFits(const ReductionJob& job, int32_t firstFree, int32_t limit) {
    int32_t used = UsedEntries(job);
    if (used < 1) {
        return false;
    }
    // With 20 used entries, 5 of them matching, firstFree 16 and limit 32, the remaining 15 fit in
    // the 16 free places.
    return used - MatchingSourceEntries(job, firstFree) <= limit - firstFree;
}

int32_t QuantizeWithSourcePalette(ReductionJob& job, int32_t firstFree, int32_t searchStart,
                                  int32_t limit, bool paletteShared) {
    try {
        if (!PrepareDestination(job, 256) || firstFree < 0) {
            return 0;
        }
        int32_t used = UsedEntries(job);
        int32_t next = firstFree;
        int32_t end = std::min<int32_t>(limit, int32_t(job.palette.size()));
        // When every used entry matches, nothing is appended and next stays at firstFree; a search
        // starting there then has an empty range, the case handled below.
        for (int32_t i = MatchingSourceEntries(job, firstFree); i < used && next < end; ++i) {
            job.palette[size_t(next++)] =
                ConvertColour(job.source.palette[size_t(i)], job.rules.hook);
        }
        uint32_t fill = (job.rules.bankAligned && !paletteShared) ? uint32_t(next) : 0;
        DistinctColourImage image =
            CollectDistinctColours(job.source.target, job.sourceWidth, job.sourceHeight,
                                   job.destWidth, job.destHeight, job.rules.hook);
        int32_t from = std::max(searchStart, 0);
        if (from >= next && !image.colours.empty()) {
            DebugBox("BUG: gdipCalcPalette#1");
            from = 0;
        }
        std::vector<int32_t> nearest =
            NearestEntries(image, job.palette, from, next, kFirstSearchBest);
        for (size_t i = 0; i < image.ids.size(); ++i) {
            uint32_t id = image.ids[i];
            // Transparent and outside pixels have no distinct colour, so their id must not be used
            // to index nearest.
            int32_t entry = id == DistinctColourImage::kNone ? -1 : nearest[id];
            job.indexes[i] = entry < 0 ? fill : uint32_t(entry);
        }
        return job.settings.fillPalettes ? limit : next;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
