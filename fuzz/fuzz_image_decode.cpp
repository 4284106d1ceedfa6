// Image files of every format through DecodeImage, as the image loader reads them, on a machine
// of 1 GiB: a decoder must refuse what needs more before it allocates it.
#include "convert/image_codecs/image_codecs.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    std::optional<DecodedImage> image = DecodeImage(AsBytes(data, size), uint64_t{1} << 30);
    if (image && image->pixels.size() != size_t(image->width) * size_t(image->height)) {
        __builtin_trap();
    }
    return 0;
}
