/*
 * Runs a StandardQuantizer over and over with different tolerances until one keeps the colours
 * within the limit. A negative `colours` from a pass means that it overflowed. Search passes are
 * made with false as second argument and only their count is read; the pass at the chosen
 * tolerance is repeated with true, and its `result` is what the caller gets. The overloads taking
 * a ReductionJob build the quantizer and turn std::bad_alloc into 0, while those taking a
 * quantizer let it through.
 */
#include "convert/palette_reduction/tolerance_search.h"

#include <new>

#include "base/host.h"

namespace {
constexpr const char* kCountUnreachable =
    "Unable to convert the bitmap because the required colors count cannot be reached.";

int32_t ShowUnreachable(ReductionJob& job) {
    ShowMessageBox("Oops...", kCountUnreachable, MsgButtons::Ok, MsgIcon::Error);
    job.stop = ReductionStop::Said;
    return 0;
}

// `params` is taken by value, so the caller's tolerance stays as it was from pass to pass.
StandardParams WithTolerance(StandardParams params, int64_t tolerance) {
    params.tolerance = int32_t(tolerance);
    return params;
}
}  // namespace

int32_t FindToleranceBinary(StandardQuantizer& quantizer, const StandardParams& params,
                            int32_t* chosen) {
    if (!quantizer.Ready()) {
        return 0;
    }
    if (quantizer.job().settings.askQuestions) {
        MsgAnswer answer = ShowMessageBox(
            "Oops...",
            "The source bitmap contains more colors than wanted.\nA filter will be applied "
            "(don't worry, it will be much better than with paint ;)\nHowever, this can be very "
            "long!\nIt is still recommended to continue.",
            MsgButtons::OkCancel, MsgIcon::Information);
        if (answer == MsgAnswer::Cancel) {
            quantizer.job().stop = ReductionStop::Cancelled;
            return 0;
        }
    }
    // 64-bit so that a huge maxPrecision cannot overflow the halving.
    int64_t hi = quantizer.job().settings.maxPrecision, lo = -1, t = hi;
    // `lo` is the highest tolerance known to overflow (-1: none yet) and `hi` the lowest known to
    // fit, once the first pass, made at maxPrecision itself, has fitted. With maxPrecision 10 and
    // 3 as the smallest fit, t goes 10, 4, 1, 2, 3 and hi ends at 3. If 10 overflows, lo becomes
    // 10 and the loop ends at once, with hi still 10. Halving relies on larger tolerances fitting
    // whenever a smaller one does.
    while (hi > 0 && lo + 1 < hi) {
        if (quantizer.Pass(WithTolerance(params, t), false).colours < 0) {
            lo = t;
            t = (t == hi - 1) ? t + 1 : (t + hi) / 2;
        } else {
            hi = t;
            t = (t == lo + 1) ? t - 1 : (lo + t) / 2;
        }
    }
    if (chosen != nullptr) {
        *chosen = int32_t(hi);
    }
    // When even maxPrecision overflowed, this pass fails again and leads to the message.
    int32_t result = quantizer.Pass(WithTolerance(params, hi), true).result;
    return result >= 1 ? result : ShowUnreachable(quantizer.job());
}

// With fillPalettes every fitting pass reports the same count, so the comparison uses
// the entries each pass really used; otherwise the first fitting tolerance, the highest and
// poorest, would be kept.
int32_t FindToleranceDescending(StandardQuantizer& quantizer, const StandardParams& params,
                                int32_t* chosen) {
    if (!quantizer.Ready()) {
        return 0;
    }
    if (quantizer.job().settings.askQuestions) {
        MsgAnswer answer = ShowMessageBox(
            "Question",
            "The bitmaps contains more colors than required.\nA filter will be applied, and it "
            "can take long...",
            MsgButtons::OkCancel);
        if (answer == MsgAnswer::Cancel) {
            quantizer.job().stop = ReductionStop::Cancelled;
            return 0;
        }
    }
    int64_t t = quantizer.job().settings.maxPrecision;
    // Below any real count, so that a first pass that overflows leaves bestT at 0.
    int32_t best = -1;
    int64_t bestT = 0;
    for (;;) {
        int32_t used = quantizer.Pass(WithTolerance(params, t), false).colours;
        // Strictly greater, so equal counts keep the higher tolerance: counts of 10, 14, 14 and -1
        // at tolerances 4, 3, 2 and 1 choose 3.
        if (used > best) {
            best = used;
            bestT = t;
        }
        // An overflow ends the walk without trying smaller tolerances.
        if (used == -1 || t <= 0) {
            break;
        }
        --t;
    }
    if (chosen != nullptr) {
        *chosen = int32_t(bestT);
    }
    int32_t result = quantizer.Pass(WithTolerance(params, bestT), true).result;
    return result >= 1 ? result : ShowUnreachable(quantizer.job());
}

int32_t FindToleranceBinary(ReductionJob& job, const StandardParams& params, int32_t* chosen) {
    try {
        StandardQuantizer quantizer(job, StandardVariant::Tiles);
        return FindToleranceBinary(quantizer, params, chosen);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t FindToleranceDescending(ReductionJob& job, const StandardParams& params, int32_t* chosen) {
    try {
        StandardQuantizer quantizer(job, StandardVariant::Bitmap);
        return FindToleranceDescending(quantizer, params, chosen);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t QuantizeStandardWithSearch(ReductionJob& job, StandardVariant variant,
                                   const StandardParams& params, int32_t* chosen) {
    try {
        StandardQuantizer quantizer(job, variant);
        if (chosen != nullptr) {
            *chosen = 0;
        }
        // Made with true because this pass is already the final one if it fits; the question is
        // asked only after it overflowed.
        StandardQuantizer::PassResult exact = quantizer.Pass(WithTolerance(params, 0), true);
        if (exact.colours >= 0) {
            return exact.result;
        }
        return variant == StandardVariant::Tiles
                   ? FindToleranceBinary(quantizer, params, chosen)
                   : FindToleranceDescending(quantizer, params, chosen);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
