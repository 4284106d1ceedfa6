// Image files of every format through DecodeImage, as the image loader reads them: with the
// conversion's default side limit and its cost per pixel, on a machine of 1 GiB. A decoder must
// refuse what is beyond them before it allocates it, and say why consistently.
#include "convert/image_codecs/image_codecs.h"
#include "convert/image_limits.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    DecodeLimits limits(uint64_t{1} << 30);
    limits.maxSide = 8192;
    limits.bytesPerPixel = kConversionBytesPerPixel;
    limits.fixedBytes = kConversionFixedBytes;
    DecodeReport report;
    std::optional<DecodedImage> image = DecodeImage(AsBytes(data, size), limits, &report);
    if (image && image->pixels.size() != size_t(image->width) * size_t(image->height)) {
        __builtin_trap();
    }
    // A refusal for the size names a size beyond the limits; an image is within them.
    bool refusedForSize = report.failure == DecodeFailure::SideTooLong ||
                          report.failure == DecodeFailure::TooMuchMemory;
    if ((image && report.failure != DecodeFailure::None) ||
        (!image && report.failure == DecodeFailure::None) ||
        (refusedForSize && limits.Check(report.width, report.height) != report.failure) ||
        (image &&
         limits.Check(uint64_t(image->width), uint64_t(image->height)) != DecodeFailure::None)) {
        __builtin_trap();
    }
    return 0;
}
