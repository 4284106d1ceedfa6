// Images found by fuzzing DecodeImage that once crashed or misbehaved; each must decode to a
// consistent image or be refused, as marked, and the sanitizer build must stay silent.
#include <gtest/gtest.h>

#include <string>

#include "convert/image_codecs/image_codecs.h"

namespace {
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

struct FuzzedImage {
    const char* what;
    const char* hex;
    bool decodes;
};

const FuzzedImage kImages[] = {
    {"bmp with bit fields whose red mask is empty (was a division by zero)",
     "424d2a020000fffffff97a0000006c00000006000000ffffffff0101100003000000b0010000130b00ff1700b6ff"
     "c4b642e78aff49ec8dffa87848f900000000000000bd87ffc4b6afff42e78affc4b6b6ffc4b68aff49ec8dfff9af"
     "7d4bffbd871f0000ff49ec8dffa80000000000bd87ffb6ff4bffbd87ffc4b6ffc4b6bd87ffc4b6ffc4b6",
     true},
};
}  // namespace

TEST(FuzzedImages, DecodeConsistentlyOrAreRefused) {
    for (const FuzzedImage& c : kImages) {
        std::optional<DecodedImage> image = DecodeImage(FromHex(c.hex), uint64_t{1} << 30);
        ASSERT_EQ(image.has_value(), c.decodes) << c.what;
        if (image) {
            EXPECT_EQ(image->pixels.size(), size_t(image->width) * size_t(image->height)) << c.what;
        }
    }
}
