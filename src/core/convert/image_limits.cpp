/*
 * Builds the limits for a conversion from the current settings and the machine's memory, and words
 * the message when a picture breaks them. The decoder fills a DecodeReport against those limits;
 * the same limits then go to PictureRefusalText(), so that the numbers in the message are the ones
 * applied.
 */
#include "convert/image_limits.h"

#include <algorithm>
#include <climits>

#include "base/settings.h"

namespace {
std::string SizeText(const DecodeReport& report) {
    return std::to_string(report.width) + " x " + std::to_string(report.height) + " pixels";
}

std::string LongestSideText(const DecodeLimits& limits) {
    // 0 means that no side was set, so the bound named is then INT32_MAX, without mention of the
    // setting.
    if (limits.maxSide != 0 && limits.maxSide <= INT32_MAX) {
        return "the largest side allowed is " + std::to_string(limits.maxSide) +
               " (system.maxImageSide)";
    }
    return "the largest side this program takes is " + std::to_string(INT32_MAX);
}
}  // namespace

DecodeLimits ConversionLimits() {
    DecodeLimits limits(MachineMemoryBytes());
    // Negative settings become 0 before the cast; -1 would otherwise turn into 4294967295.
    limits.maxSide = static_cast<uint32_t>(std::max(Settings.system.maxImageSide, 0));
    limits.bytesPerPixel = kConversionBytesPerPixel;
    limits.fixedBytes = kConversionFixedBytes;
    return limits;
}

std::string PictureRefusalText(const std::string& subject, const DecodeReport& report,
                               const DecodeLimits& limits) {
    switch (report.failure) {
        case DecodeFailure::SideTooLong:
            return "The " + subject + " is " + SizeText(report) + "; " + LongestSideText(limits) +
                   ".";
        case DecodeFailure::TooMuchMemory:
            return "The " + subject + " is " + SizeText(report) + "; converting it needs about " +
                   FormatMemorySize(limits.WorkBytes(report.width, report.height)) +
                   ", more than the " + FormatMemorySize(limits.memoryBytes) +
                   " of memory this machine has.";
        case DecodeFailure::OutOfMemory:
            // A zero side means that memory ran out before the size was known, so the message
            // leaves it out.
            if (report.width == 0 || report.height == 0) {
                return "Not enough memory to load the " + subject + ".";
            }
            return "Not enough memory to load the " + subject + " (" + SizeText(report) + ").";
        case DecodeFailure::None:
        case DecodeFailure::Damaged:
            break;
    }
    return {};
}
