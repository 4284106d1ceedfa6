// PNG through libpng (opened on first use). libpng reports errors by longjmp to the setjmp of the
// function that drives it: those functions hold no objects with destructors of their own (buffers
// belong to the caller), and the error handler neither prints nor returns.
#include <csetjmp>
#include <cstring>

#include "convert/image_codecs/codec_support.h"
#include "convert/image_codecs/png_library.h"

namespace {
// Every libpng call below comes after a public function found the library loaded.
const LibpngFunctions& Loaded() {
    return *Libpng();
}

struct MemoryInput {
    const unsigned char* data;
    size_t size;
    size_t position;
};

// The buffer that libpng's errors jump to (what png_jmpbuf gives).
std::jmp_buf& JumpBuffer(png_structp png) {
    return *Loaded().set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf));
}

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* input = static_cast<MemoryInput*>(Loaded().get_io_ptr(png));
    if (count > input->size - input->position) {
        Loaded().error(png, "truncated");
    }
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

void WriteToString(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<std::string*>(Loaded().get_io_ptr(png));
    try {
        out->append(reinterpret_cast<const char*>(data), count);
    } catch (...) {
        Loaded().error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

[[noreturn]] void FailSilently(png_structp png, png_const_charp) {
    std::longjmp(JumpBuffer(png), 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStructs() { Loaded().destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { Loaded().destroy_write_struct(&png, info ? &info : nullptr); }
};

// Reads the header and palette and sets up the transformations that give 8-bit BGRA rows.
// Returns false on any libpng error or a size beyond the limits. `rows` and `image` belong to
// the caller so nothing here needs destroying when libpng jumps back.
bool ReadPngInto(png_structp png, png_infop info, DecodedImage& image, std::vector<png_bytep>& rows,
                 DecodeGate& gate) {
    if (setjmp(JumpBuffer(png))) {
        return false;
    }
    // The format allows 2^31 - 1 each way; the gate's limits are the real bound.
    Loaded().set_user_limits(png, 0x7fffffff, 0x7fffffff);
    Loaded().read_info(png, info);
    png_uint_32 width = Loaded().get_image_width(png, info);
    png_uint_32 height = Loaded().get_image_height(png, info);
    int colourType = Loaded().get_color_type(png, info);
    // The output plus, for an interlaced image, one row pointer per row.
    if (!gate.Admit(width, height) ||
        !PixelsFit(1, height, sizeof(png_bytep), gate.limits().memoryBytes / 2)) {
        return false;
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (Loaded().get_PLTE(png, info, &entries, &count) != 0) {
            png_bytep alphas = nullptr;
            int alphaCount = 0;
            Loaded().get_tRNS(png, info, &alphas, &alphaCount, nullptr);
            image.palette.resize(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                uint32_t alpha = (alphas != nullptr && i < alphaCount) ? alphas[i] : 255;
                image.palette[i] = Argb(alpha, entries[i].red, entries[i].green, entries[i].blue);
            }
        }
    }
    Loaded().set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to an alpha channel
    Loaded().set_scale_16(png);
    Loaded().set_gray_to_rgb(png);
    Loaded().set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    Loaded().set_bgr(png);
    int passes = Loaded().set_interlace_handling(png);
    Loaded().read_update_info(png, info);
    if (Loaded().get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        return false;
    }
    // The whole image is in once the last row is read; what follows the image data (the end
    // chunk) is not needed, so a file cut after it still loads.
    if (passes > 1) {
        // Every pass revisits the whole image.
        if (!AllocatePixels(image, width, height, gate)) {
            return false;
        }
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] =
                reinterpret_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * width);
        }
        Loaded().read_image(png, rows.data());
        return true;
    }
    if (!StartRows(image, width, height, gate)) {
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        Loaded().read_row(png, reinterpret_cast<png_bytep>(GrowRows(image, y + 1)), nullptr);
    }
    return true;
}

bool WritePngFrom(png_structp png, png_infop info, const PixelView& image, bool withAlpha,
                  std::vector<unsigned char>& row) {
    if (setjmp(JumpBuffer(png))) {
        return false;
    }
    Loaded().set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                      static_cast<png_uint_32>(image.height), 8,
                      withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                      PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    Loaded().write_info(png, info);
    size_t channels = withAlpha ? 4 : 3;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* source = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t p = source[x];
            unsigned char* out = row.data() + static_cast<size_t>(x) * channels;
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            if (withAlpha) {
                out[3] = static_cast<unsigned char>(p >> 24);
            }
        }
        Loaded().write_row(png, row.data());
    }
    Loaded().write_end(png, nullptr);
    return true;
}
}  // namespace

std::optional<DecodedImage> DecodePng(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report) {
    DecodeGate gate(limits, report);
    if (Libpng() == nullptr) {
        return gate.Refused();
    }
    ReadStructs structs;
    structs.png =
        Loaded().create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailSilently, IgnoreWarning);
    if (structs.png == nullptr) {
        gate.OutOfMemory();
        return gate.Refused();
    }
    structs.info = Loaded().create_info_struct(structs.png);
    if (structs.info == nullptr) {
        gate.OutOfMemory();
        return gate.Refused();
    }
    MemoryInput input{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    Loaded().set_read_fn(structs.png, &input, ReadFromMemory);
    DecodedImage image;
    std::vector<png_bytep> rows;
    try {
        if (!ReadPngInto(structs.png, structs.info, image, rows, gate)) {
            return gate.Refused();
        }
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
        return gate.Refused();
    }
    return image;
}

std::optional<std::string> EncodePng(const PixelView& image, bool withAlpha) {
    if (Libpng() == nullptr || image.width < 1 || image.height < 1) {
        return std::nullopt;
    }
    WriteStructs structs;
    structs.png =
        Loaded().create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailSilently, IgnoreWarning);
    if (structs.png == nullptr) {
        return std::nullopt;
    }
    structs.info = Loaded().create_info_struct(structs.png);
    if (structs.info == nullptr) {
        return std::nullopt;
    }
    std::string out;
    Loaded().set_write_fn(structs.png, &out, WriteToString, FlushNothing);
    try {
        std::vector<unsigned char> row(static_cast<size_t>(image.width) * 4);
        if (!WritePngFrom(structs.png, structs.info, image, withAlpha, row)) {
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return out;
}
