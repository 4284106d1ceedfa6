// Image files of a few bytes whose headers declare a huge size, one of each format. Header only,
// so that the tests of the program (tests/cli) use them too.
#pragma once

#include <cstdint>
#include <string>

struct HugeImage {
    const char* name;
    const char* hex;
    uint64_t width, height;
};

// A header, and only as much of the rest as each library wants to see.
inline const HugeImage kHugeImages[] = {
    // IHDR 100000 x 100000 RGB, one IDAT of a few bytes, IEND.
    {"huge.png",
     "89504e470d0a1a0a0000000d49484452000186a0000186a0080200000027309c9f0000000c49444154789c6360"
     "6060000000040001f61738550000000049454e44ae426082",
     100000, 100000},
    // SOF0 65500 x 65500 grey, SOS, EOI.
    {"huge.jpg", "ffd8ffc0000b08ffdcffdc01011100ffda0008010100003f000000ffd9", 65500, 65500},
    // A 65535 x 65535 screen and frame, two colours.
    {"huge.gif", "474946383961ffffffff800000000000ffffff2c00000000ffffffff0002024401003b", 65535,
     65535},
    // One strip of 30000 x 30000 grey bytes that the file does not hold.
    {"huge.tif",
     "49492a000800000009000001040001000000307500000101040001000000307500000201030001000000080000000"
     "3"
     "010300010000000100000006010300010000000100000011010400010000007a00000015010300010000000100"
     "0000160104000100000030750000170104000100000000e9a435000000000000000000000000",
     30000, 30000},
    // Run-length 8 bits, 60000 x 60000, whose data ends at once (valid at any size).
    {"huge.bmp",
     "424d3c000000000000003a0000002800000060ea000060ea0000010008000100000002000000130b0000130b0000"
     "0100000000000000010203000001",
     60000, 60000},
};

inline std::string HugeImageBytes(const HugeImage& image) {
    std::string bytes;
    const std::string hex = image.hex;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}
