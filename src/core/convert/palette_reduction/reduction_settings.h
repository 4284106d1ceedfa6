// The settings a palette reduction follows besides its parameters: what the conversion request
// carries (conversion_request.h) and each of its reduction jobs holds (reduction_job.h).
#pragma once

#include <cstdint>

// The settings a reduction follows, carried by the conversion request and copied into its jobs.
struct ReductionSettings {
    // "Always fill palettes" (convert.useMaxColors): a method reports its whole limit as used,
    // padding the palette after the colours it built.
    bool fillPalettes = false;
    // The tolerance the searches start from (convert.maxPrecision).
    int32_t maxPrecision = 512;
    // Whether the searches may ask before a long filter, and be cancelled (questions allowed
    // when the request was made).
    bool askQuestions = false;
};
