// The Standard reduction: one greedy pass over the pixels with a colour tolerance T. Each opaque
// pixel takes the last working entry (from the search start S on) within distance T of its
// converted colour, the nearest one winning and ties going to the later entry; a pixel with no
// such entry appends its colour at the next free index. A pass that needs more entries than the
// limit allows returns -1, the signal for the tolerance searches (tolerance_search.h).
#pragma once

#include <cstdint>
#include <vector>

#include "convert/palette_reduction/distinct_colours.h"
#include "convert/palette_reduction/reduction_job.h"

// The tile conversion may set a destination larger than the source and fills with F for a
// bank-aligned mode with an unshared existing palette; the bitmap conversion always converts the
// source size and fills with 0.
enum class StandardVariant { Tiles, Bitmap };

struct StandardParams {
    int32_t tolerance = 0;    // T; a negative tolerance is taken as 0
    int32_t firstFree = 0;    // F: new colours are appended from here; entries below are fixed
    int32_t searchStart = 0;  // S: the first entry pixels may match (0 <= S <= F)
    int32_t limit = 0;        // L: the palette's size, transparent colour 0 included
    // Whether pixels may match the existing palette's colours (S = 0); decides the fill index.
    bool paletteShared = true;
};

// The index of transparent pixels and pixels outside the source: the first new entry for the
// tiles of a bank-aligned mode whose existing palette is not shared (the bank's own transparent
// entry), else 0.
uint32_t StandardFillIndex(const ReductionJob& job, StandardVariant variant,
                           const StandardParams& params);

// One pass. Returns the number of working entries used (the limit less the reserved colour 0
// when the job's fillPalettes is set), -1 when the colours do not fit (the index buffer is then
// unspecified), 0 when the buffers do not fit the job. Indexes are written + 1 when the mode
// reserves colour 0; transparent and outside pixels get the fill index as it is.
int32_t QuantizeStandard(ReductionJob& job, StandardVariant variant, const StandardParams& params);

// The Standard method prepared once for a source: the converted pixels are grouped into distinct
// colours, so each pass (the tolerance searches run many) costs little more than a walk over the
// distinct colours. Gives exactly the indexes and palette of the pixel-by-pixel pass.
class StandardQuantizer {
  public:
    // May throw std::bad_alloc.
    StandardQuantizer(ReductionJob& job, StandardVariant variant);

    // False when the job's buffers cannot hold the destination; every pass then returns 0.
    bool Ready() const { return ready_; }
    // The job it works on.
    ReductionJob& job() const { return job_; }

    struct PassResult {
        int32_t result = 0;   // as QuantizeStandard returns it
        int32_t colours = 0;  // working entries used (n), or -1 on overflow
    };
    // Runs a pass; the index buffer is written only when writeIndexes is set (the palette
    // always is). A pass stops as soon as the colours overflow.
    PassResult Pass(const StandardParams& params, bool writeIndexes);

  private:
    bool AppendNewColours(int32_t tolerance, int32_t searchStart, int32_t maxEntries);
    void WriteIndexes(const StandardParams& params, int32_t tolerance, int32_t searchStart);

    ReductionJob& job_;
    StandardVariant variant_;
    bool ready_ = false;
    DistinctColourImage image_;
    // Channels of the distinct colours and of the working entries, unpacked for the distance.
    std::vector<int32_t> red_, green_, blue_, alpha_;
    std::vector<int32_t> entryRed_, entryGreen_, entryBlue_, entryAlpha_;
    // Per distinct colour: working entries present once its first pixel was handled, and the
    // pass's running choice (entries examined so far, best entry and its distance).
    std::vector<int32_t> countAfter_;
    struct Choice {
        int32_t examined, bestEntry, bestDistance;
    };
    std::vector<Choice> choices_;
};
