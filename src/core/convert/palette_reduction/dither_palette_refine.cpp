#include "convert/palette_reduction/dither_palette_refine.h"

#include <algorithm>
#include <new>
#include <vector>

#include "convert/palette_reduction/blurred_error.h"
#include "convert/palette_reduction/blurred_least_squares.h"
#include "convert/palette_reduction/dither_levels.h"

using namespace dither_levels;

namespace {
// Rounds beyond which the error has, on the pictures tried, stopped falling by any amount that
// shows; they only bound the time.
constexpr int kMaxRounds = 10;

int32_t MeanLevel(int64_t sum16, int64_t pixels, int32_t high) {
    // (sum / pixels) / 16, rounded half up.
    return std::clamp(int32_t((sum16 + 8 * pixels) / (16 * pixels)), 0, high);
}

// The palette with every movable entry that some pixel took at the mean of its pixels' targets.
std::vector<uint32_t> TargetMeans(std::span<const uint32_t> palette,
                                  std::span<const PaletteRange> movable,
                                  const DitheredPicture& dithered, int32_t high) {
    std::vector<uint32_t> result(palette.begin(), palette.end());
    for (const PaletteRange& range : movable) {
        for (int32_t e = range.from; e < range.to; ++e) {
            const EntryTargets& t = dithered.targets[size_t(e)];
            if (t.pixels == 0) {
                continue;
            }
            uint32_t& entry = result[size_t(e)];
            entry = (entry & 0xFF000000u) | uint32_t(MeanLevel(t.red, t.pixels, high)) << 16 |
                    uint32_t(MeanLevel(t.green, t.pixels, high)) << 8 |
                    uint32_t(MeanLevel(t.blue, t.pixels, high));
        }
    }
    return result;
}

struct Trial {
    std::vector<uint32_t> palette;
    DitheredPicture dithered;
    double error = 0;
};

Trial Try(std::vector<uint32_t> palette, const DitherPicture& picture,
          std::span<const PaletteRange> ranges, const DitherOptions& options) {
    Trial trial;
    trial.palette = std::move(palette);
    trial.dithered = DitherOntoPalettes(picture, trial.palette, ranges, options, true);
    trial.error = BlurredSquaredError(picture, trial.dithered, trial.palette);
    return trial;
}
}  // namespace

double RefinePaletteForDither(const DitherPicture& picture, std::span<uint32_t> palette,
                              std::span<const PaletteRange> ranges,
                              std::span<const PaletteRange> movable, const DitherOptions& options) {
    const int32_t high = HighestLevel(picture, palette, ranges);
    Trial kept;
    try {
        kept = Try(std::vector<uint32_t>(palette.begin(), palette.end()), picture, ranges, options);
        // Two moves each round, the better one kept: the least-squares colours for the pattern
        // the pixels took, which serve most palettes best, and the means of what the pixels aimed
        // at, which serve large palettes (each entry taken by few pixels) better.
        for (int round = 0; round < kMaxRounds && kept.error > 0; ++round) {
            Trial solved =
                Try(BlurredLeastSquaresPalette(picture, kept.dithered, kept.palette, movable, high),
                    picture, ranges, options);
            Trial means = Try(TargetMeans(kept.palette, movable, kept.dithered, high), picture,
                              ranges, options);
            Trial& better = means.error < solved.error ? means : solved;
            if (better.error >= kept.error) {
                break;
            }
            kept = std::move(better);
        }
    } catch (const std::bad_alloc&) {
        // The refinement is a gain, not a need: without memory for it the palette stays as far
        // as it got.
        if (kept.palette.empty()) {
            return -1;
        }
    }
    std::copy(kept.palette.begin(), kept.palette.end(), palette.begin());
    return kept.error;
}
