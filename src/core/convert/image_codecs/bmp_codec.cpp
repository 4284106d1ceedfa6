// The Windows bitmap format, read and written here. Every read is bounds-checked against the
// buffer and every size is computed in 64 bits before it is compared with the file's length.
//
// Layout reminders: a 14-byte file header ("BM", size, two reserved words, offset of the
// pixels), then an information header of 12 bytes (OS/2: 16-bit sizes, palette entries of three
// bytes) or of 40 bytes and more (32-bit sizes, compression, palette entries of four bytes,
// colour masks from 52 bytes on). A positive height stores rows bottom-up; a negative one
// top-down. Uncompressed rows are padded to a multiple of four bytes.
#include <bit>
#include <cstring>

#include "convert/image_codecs/codec_support.h"

namespace {
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    uint8_t U8(size_t offset) const { return static_cast<uint8_t>(bytes_[offset]); }
    uint16_t U16(size_t offset) const {
        return static_cast<uint16_t>(U8(offset) | U8(offset + 1) << 8);
    }
    uint32_t U32(size_t offset) const {
        return uint32_t{U16(offset)} | uint32_t{U16(offset + 2)} << 16;
    }
    const uint8_t* At(size_t offset) const {
        return reinterpret_cast<const uint8_t*>(bytes_.data()) + offset;
    }

  private:
    std::string_view bytes_;
};

// One colour channel of a bit-field pixel: where it sits and how to widen it to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m = 0) : mask(m) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            bits = std::bit_width(mask >> shift);
        }
    }
    uint32_t Widen(uint32_t pixel) const {
        // A header may leave a colour's bit field empty: that colour is absent.
        if (bits == 0) {
            return 0;
        }
        uint32_t value = (pixel & mask) >> shift;
        if (bits > 8) {
            return value >> (bits - 8);
        }
        uint32_t top = (uint32_t{1} << bits) - 1;
        return (value * 255 + top / 2) / top;
    }
};

struct BmpHeader {
    int64_t width = 0;
    int64_t height = 0;  // always positive here; topDown says the row order
    bool topDown = false;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = BI_RGB;
    uint64_t pixelOffset = 0;
    Channel red, green, blue, alpha;
    bool alphaMask = false;  // the header gave an alpha bit field
};

bool ReadMasks(const ByteReader& in, uint32_t headerSize, BmpHeader& h) {
    uint64_t masksAt = 14 + 40;
    uint32_t maskCount = h.compression == BI_ALPHABITFIELDS ? 4 : 3;
    if (headerSize >= 56) {
        maskCount = 4;
    }
    if (!in.Has(masksAt, maskCount * 4)) {
        return false;
    }
    h.red = Channel(in.U32(masksAt));
    h.green = Channel(in.U32(masksAt + 4));
    h.blue = Channel(in.U32(masksAt + 8));
    if (maskCount == 4) {
        h.alpha = Channel(in.U32(masksAt + 12));
        h.alphaMask = h.alpha.mask != 0;
    }
    return h.red.mask != 0 || h.green.mask != 0 || h.blue.mask != 0;
}

// Reads the headers and palette; false for anything this reader does not take.
bool ReadHeader(const ByteReader& in, BmpHeader& h, std::vector<uint32_t>& palette,
                uint64_t& paletteEnd) {
    if (!in.Has(0, 18) || in.U8(0) != 'B' || in.U8(1) != 'M') {
        return false;
    }
    uint32_t headerSize = in.U32(14);
    if (!in.Has(14, headerSize)) {
        return false;
    }
    uint32_t entryBytes = 4;
    uint32_t coloursUsed = 0;
    if (headerSize == 12) {
        h.width = in.U16(18);
        h.height = in.U16(20);
        h.bitsPerPixel = in.U16(24);
        entryBytes = 3;
    } else if (headerSize >= 40 && headerSize != 64 && headerSize <= 1024) {
        h.width = static_cast<int32_t>(in.U32(18));
        int32_t height = static_cast<int32_t>(in.U32(22));
        if (height == INT32_MIN) {
            return false;
        }
        h.topDown = height < 0;
        h.height = height < 0 ? -int64_t{height} : height;
        h.bitsPerPixel = in.U16(28);
        h.compression = in.U32(30);
        coloursUsed = in.U32(46);
    } else {
        return false;
    }
    if (h.width < 1 || h.height < 1) {
        return false;
    }
    uint32_t bpp = h.bitsPerPixel;
    bool depthKnown = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    bool compressionFits = h.compression == BI_RGB ||
                           (h.compression == BI_RLE8 && bpp == 8 && !h.topDown) ||
                           (h.compression == BI_RLE4 && bpp == 4 && !h.topDown) ||
                           ((h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) &&
                            (bpp == 16 || bpp == 32));
    if (!depthKnown || !compressionFits) {
        return false;
    }
    uint64_t paletteAt = 14 + uint64_t{headerSize};
    if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
        if (!ReadMasks(in, headerSize, h)) {
            return false;
        }
        if (headerSize == 40) {
            paletteAt += h.compression == BI_ALPHABITFIELDS ? 16 : 12;
        }
    } else if (bpp == 16) {
        h.red = Channel(0x7C00);
        h.green = Channel(0x03E0);
        h.blue = Channel(0x001F);
    } else if (bpp == 32) {
        h.red = Channel(0x00FF0000);
        h.green = Channel(0x0000FF00);
        h.blue = Channel(0x000000FF);
        h.alpha = Channel(0xFF000000);  // used only when some pixel sets it (see below)
    }
    paletteEnd = paletteAt;
    uint64_t declaredOffset = in.U32(10);
    bool offsetGiven = declaredOffset >= 14 + uint64_t{headerSize};
    if (bpp <= 8) {
        uint32_t most = uint32_t{1} << bpp;
        uint64_t count = (coloursUsed == 0 || coloursUsed > most) ? most : coloursUsed;
        // Writers that leave unused entries out say so by where the pixels start.
        if (offsetGiven && declaredOffset >= paletteAt &&
            declaredOffset < paletteAt + count * entryBytes) {
            count = (declaredOffset - paletteAt) / entryBytes;
        }
        if (count == 0 || !in.Has(paletteAt, count * entryBytes)) {
            return false;
        }
        palette.resize(static_cast<size_t>(count));
        for (uint64_t i = 0; i < count; ++i) {
            size_t at = static_cast<size_t>(paletteAt + i * entryBytes);
            palette[i] = Argb(255, in.U8(at + 2), in.U8(at + 1), in.U8(at));
        }
        paletteEnd = paletteAt + count * entryBytes;
    }
    h.pixelOffset = offsetGiven ? declaredOffset : paletteEnd;  // some writers leave it out
    return h.pixelOffset <= in.size();
}

// The colour of a palette index; an index beyond the palette shows black.
uint32_t PaletteColour(const std::vector<uint32_t>& palette, uint32_t index) {
    return index < palette.size() ? palette[index] : 0xFF000000;
}

uint32_t FieldPixel(const BmpHeader& h, uint32_t pixel, bool useAlpha) {
    uint32_t a = useAlpha ? h.alpha.Widen(pixel) : 255;
    return Argb(a, h.red.Widen(pixel), h.green.Widen(pixel), h.blue.Widen(pixel));
}

uint64_t RowBytes(const BmpHeader& h) {
    return (static_cast<uint64_t>(h.width) * h.bitsPerPixel + 31) / 32 * 4;
}

// Whether the file holds every uncompressed row; the last row's padding may be missing.
bool UncompressedDataPresent(const ByteReader& in, const BmpHeader& h) {
    uint64_t lastRowBytes = (static_cast<uint64_t>(h.width) * h.bitsPerPixel + 7) / 8;
    return in.Has(h.pixelOffset, RowBytes(h) * static_cast<uint64_t>(h.height - 1) + lastRowBytes);
}

bool ReadUncompressed(const ByteReader& in, const BmpHeader& h,
                      const std::vector<uint32_t>& palette, DecodedImage& image) {
    uint64_t bpp = h.bitsPerPixel;
    uint64_t rowBytes = RowBytes(h);
    if (!UncompressedDataPresent(in, h)) {
        return false;
    }
    // 32-bit pixels without an alpha bit field carry alpha only if some pixel sets it; most
    // writers leave that byte zero and mean every pixel opaque.
    bool useAlpha = h.alphaMask;
    if (bpp == 32 && h.compression == BI_RGB) {
        for (int64_t row = 0; row < h.height && !useAlpha; ++row) {
            const uint8_t* p = in.At(static_cast<size_t>(h.pixelOffset + row * rowBytes));
            for (int64_t x = 0; x < h.width; ++x) {
                if (p[x * 4 + 3] != 0) {
                    useAlpha = true;
                    break;
                }
            }
        }
    }
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t* p = in.At(static_cast<size_t>(h.pixelOffset + row * rowBytes));
        int64_t y = h.topDown ? row : h.height - 1 - row;
        uint32_t* target = image.pixels.data() + static_cast<size_t>(y * h.width);
        for (int64_t x = 0; x < h.width; ++x) {
            switch (bpp) {
                case 1:
                    target[x] = PaletteColour(palette, (p[x >> 3] >> (7 - (x & 7))) & 1);
                    break;
                case 4:
                    target[x] = PaletteColour(palette, (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
                    break;
                case 8:
                    target[x] = PaletteColour(palette, p[x]);
                    break;
                case 16:
                    target[x] =
                        FieldPixel(h, uint32_t{p[x * 2]} | uint32_t{p[x * 2 + 1]} << 8, useAlpha);
                    break;
                case 24:
                    target[x] = Argb(255, p[x * 3 + 2], p[x * 3 + 1], p[x * 3]);
                    break;
                default: {
                    uint32_t v;
                    std::memcpy(&v, p + x * 4, 4);  // little-endian, as the format
                    target[x] = FieldPixel(h, v, useAlpha);
                }
            }
        }
    }
    return true;
}

// Run-length data: pairs (count, index) repeat one index (RLE4: two alternating nibbles);
// (0, 0) ends a row, (0, 1) ends the bitmap, (0, 2, dx, dy) moves right and up, (0, n) is
// followed by n literal indexes padded to an even byte count. Pixels never written stay
// transparent.
bool ReadRunLength(const ByteReader& in, const BmpHeader& h, const std::vector<uint32_t>& palette,
                   DecodedImage& image) {
    bool four = h.compression == BI_RLE4;
    uint64_t at = h.pixelOffset;
    int64_t x = 0, row = 0;  // row 0 is the bottom row
    auto put = [&](uint32_t index) {
        if (x < h.width && row < h.height) {
            image.pixels[static_cast<size_t>((h.height - 1 - row) * h.width + x)] =
                PaletteColour(palette, index);
        }
        ++x;
    };
    while (row < h.height) {
        if (!in.Has(at, 2)) {
            return false;  // cut before the end of the bitmap
        }
        uint32_t count = in.U8(static_cast<size_t>(at)), value = in.U8(static_cast<size_t>(at + 1));
        at += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (!in.Has(at, 2)) {
                return false;
            }
            x += in.U8(static_cast<size_t>(at));
            row += in.U8(static_cast<size_t>(at + 1));
            at += 2;
        } else {
            uint64_t dataBytes = four ? (value + 1) / 2 : value;
            uint64_t padded = (dataBytes + 1) & ~uint64_t{1};
            if (!in.Has(at, dataBytes)) {
                return false;
            }
            const uint8_t* data = in.At(static_cast<size_t>(at));
            for (uint32_t i = 0; i < value; ++i) {
                put(four ? ((i & 1) ? data[i / 2] & 15 : data[i / 2] >> 4) : data[i]);
            }
            at += padded;
        }
    }
    return true;
}

void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 255));
    out.push_back(static_cast<char>((v >> 8) & 255));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

std::optional<DecodedImage> DecodeBmp(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report) {
    DecodeGate gate(limits, report);
    ByteReader in(bytes);
    BmpHeader header;
    DecodedImage image;
    uint64_t paletteEnd = 0;
    try {
        if (!ReadHeader(in, header, image.palette, paletteEnd)) {
            return gate.Refused();
        }
        // The size is judged before the data: a run-length bitmap holds any size in a few bytes.
        if (!gate.Admit(static_cast<uint64_t>(header.width),
                        static_cast<uint64_t>(header.height))) {
            return gate.Refused();
        }
        bool runLength = header.compression == BI_RLE8 || header.compression == BI_RLE4;
        if ((!runLength && !UncompressedDataPresent(in, header)) ||
            !AllocatePixels(image, static_cast<uint32_t>(header.width),
                            static_cast<uint32_t>(header.height), gate)) {
            return gate.Refused();
        }
        bool read = runLength ? ReadRunLength(in, header, image.palette, image)
                              : ReadUncompressed(in, header, image.palette, image);
        if (!read) {
            return gate.Refused();
        }
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
        return gate.Refused();
    }
    return image;
}

std::optional<std::string> EncodeBmp(const PixelView& image, bool withAlpha) {
    if (image.width < 1 || image.height < 1) {
        return std::nullopt;
    }
    uint64_t bytesPerPixel = withAlpha ? 4 : 3;
    uint64_t rowBytes = (static_cast<uint64_t>(image.width) * bytesPerPixel + 3) & ~uint64_t{3};
    uint32_t headerSize = withAlpha ? 108 : 40;
    uint64_t pixelOffset = 14 + headerSize;
    uint64_t fileSize = pixelOffset + rowBytes * static_cast<uint64_t>(image.height);
    if (fileSize > UINT32_MAX) {
        return std::nullopt;
    }
    std::string out;
    try {
        out.reserve(static_cast<size_t>(fileSize));
        out += "BM";
        PutU32(out, static_cast<uint32_t>(fileSize));
        PutU32(out, 0);
        PutU32(out, static_cast<uint32_t>(pixelOffset));
        PutU32(out, headerSize);
        PutU32(out, static_cast<uint32_t>(image.width));
        PutU32(out, static_cast<uint32_t>(image.height));  // bottom-up
        PutU16(out, 1);
        PutU16(out, static_cast<uint32_t>(bytesPerPixel * 8));
        PutU32(out, withAlpha ? BI_BITFIELDS : BI_RGB);
        PutU32(out, static_cast<uint32_t>(rowBytes * static_cast<uint64_t>(image.height)));
        PutU32(out, 2835);  // 72 dots per inch
        PutU32(out, 2835);
        PutU32(out, 0);
        PutU32(out, 0);
        if (withAlpha) {
            PutU32(out, 0x00FF0000);
            PutU32(out, 0x0000FF00);
            PutU32(out, 0x000000FF);
            PutU32(out, 0xFF000000);
            PutU32(out, 0x73524742);    // colour space "sRGB"
            out.append(36 + 12, '\0');  // end points and gammas, unused with sRGB
        }
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int32_t y = image.height - 1; y >= 0; --y) {
            const uint32_t* source = image.Row(y);
            for (int32_t x = 0; x < image.width; ++x) {
                size_t at = static_cast<size_t>(x * bytesPerPixel);
                uint32_t p = source[x];
                row[at] = static_cast<char>(p & 255);
                row[at + 1] = static_cast<char>((p >> 8) & 255);
                row[at + 2] = static_cast<char>((p >> 16) & 255);
                if (withAlpha) {
                    row[at + 3] = static_cast<char>(p >> 24);
                }
            }
            out += row;
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return out;
}
