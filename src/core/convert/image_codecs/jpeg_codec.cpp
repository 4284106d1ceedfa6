// JPEG through libjpeg-turbo (opened on first use). Errors leave libjpeg by longjmp to the setjmp
// of the function that drives it; that function holds no objects with destructors (buffers belong
// to the caller), and the error manager never prints.
#include "convert/image_codecs/jpeg_library.h"

#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdlib>

#include "convert/image_codecs/codec_support.h"

namespace {
// Every libjpeg call below comes after a public function found the library loaded.
const LibjpegFunctions& Loaded() {
    return *Libjpeg();
}

// manager must stay the first member: libjpeg only knows a pointer to it, and the handlers cast
// that pointer back to SilentErrors to reach jump and damaged.
struct SilentErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    bool damaged = false;  // the entropy-coded data was cut or corrupt
};

// libjpeg requires error_exit not to return. The value 1 makes setjmp return non-zero, which
// selects the failure branch in DecompressInto or CompressFrom.
[[noreturn]] void ExitByJump(j_common_ptr info) {
    longjmp(reinterpret_cast<SilentErrors*>(info->err)->jump, 1);
}

// Warnings are not printed. Those saying the image data ended early or is corrupt mark the
// image damaged: libjpeg would fill the rest with grey, and a damaged file is refused.
void NoteWarning(j_common_ptr info, int level) {
    if (level >= 0) {
        return;  // trace messages
    }
    auto* errors = reinterpret_cast<SilentErrors*>(info->err);
    // Other warnings leave the image acceptable. libjpeg stores msg_code before it calls this
    // handler.
    switch (errors->manager.msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
            errors->damaged = true;
            break;
        default:
            break;
    }
}

void PrintNothing(j_common_ptr) {}

void InstallSilentErrors(SilentErrors& errors) {
    // std_error fills in every handler with its default, so the replacements have to come after
    // it.
    Loaded().std_error(&errors.manager);
    errors.manager.error_exit = ExitByJump;
    errors.manager.emit_message = NoteWarning;
    errors.manager.output_message = PrintNothing;
}

// Adding 127 before dividing rounds to the nearest value. Inverted samples 100 for cyan and 201
// for black give red (20100 + 127) / 255 = 79, where plain division would give 78.
uint32_t CmykToRgb(const JSAMPLE* cmyk, bool inverted) {
    uint32_t c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Here each value is 255 minus the ink: red = (255 - cyan) * (255 - black) / 255.
    return Argb(255, (c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
}

bool DecompressInto(jpeg_decompress_struct& info, SilentErrors& errors, std::string_view bytes,
                    DecodedImage& image, std::vector<JSAMPLE>& cmykRow, DecodeGate& gate) {
    // Set before the first libjpeg call, since even CreateDecompress can raise an error. The
    // branch reads just errors and gate, which belong to the caller, so it relies on no local
    // changed since setjmp.
    if (setjmp(errors.jump)) {
        // libjpeg's own memory: what it could not have, or more than max_memory_to_use.
        if (errors.manager.msg_code == JERR_OUT_OF_MEMORY ||
            errors.manager.msg_code == JERR_NO_BACKING_STORE) {
            gate.OutOfMemory();
        }
        return false;
    }
    Loaded().CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    info.mem->max_memory_to_use =
        static_cast<long>(std::min<uint64_t>(gate.limits().memoryBytes, LONG_MAX));
    Loaded().mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
    Loaded().read_header(&info, TRUE);
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Photoshop writes CMYK inverted, and says so with its Adobe marker.
    bool inverted = info.saw_Adobe_marker;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those images are converted row by row
    // below. JCS_EXT_BGRA matches the pixel words' byte order and fills alpha with 255.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // The size is judged before start_decompress, which for a progressive file allocates working
    // memory for the whole image.
    if (!gate.Admit(info.image_width, info.image_height)) {
        return false;
    }
    Loaded().start_decompress(&info);
    if (!StartRows(image, info.output_width, info.output_height, gate)) {
        return false;
    }
    if (cmyk) {
        cmykRow.resize(static_cast<size_t>(info.output_width) * 4);
    }
    while (info.output_scanline < info.output_height) {
        uint32_t* target = GrowRows(image, info.output_scanline + 1);
        // BGRA rows are decoded straight into the image; CMYK rows go through cmykRow, 4 samples
        // per pixel.
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(target);
        if (Loaded().read_scanlines(&info, &row, 1) != 1) {
            return false;
        }
        if (cmyk) {
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                target[x] = CmykToRgb(cmykRow.data() + static_cast<size_t>(x) * 4, inverted);
            }
        }
        // A warning does not stop libjpeg, so the flag is checked after each row to avoid decoding
        // filler to the end.
        if (errors.damaged) {
            return false;
        }
    }
    Loaded().finish_decompress(&info);
    // finish_decompress reads on to the end marker and may warn on the way, so a file cut after
    // its last row is still refused here.
    return !errors.damaged;
}

struct MemoryOutput {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~MemoryOutput() { std::free(buffer); }
};

// row must hold width * 3 samples. It comes from the caller because a jump out of libjpeg would
// skip its destructor here.
bool CompressFrom(jpeg_compress_struct& info, SilentErrors& errors, const PixelView& image,
                  int quality, MemoryOutput& output, std::vector<JSAMPLE>& row) {
    if (setjmp(errors.jump)) {
        return false;
    }
    Loaded().CreateCompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    Loaded().mem_dest(&info, &output.buffer, &output.size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // set_defaults derives its settings from in_color_space, so that is assigned first;
    // set_quality follows because the defaults include a quality of their own.
    Loaded().set_defaults(&info);
    Loaded().set_quality(&info, quality, TRUE);
    Loaded().start_compress(&info, TRUE);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* source = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            // Alpha is dropped and the order becomes red, green, blue: 0xFF102030 is stored as
            // 0x10, 0x20, 0x30.
            row[static_cast<size_t>(x) * 3] = static_cast<JSAMPLE>(source[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>(source[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(source[x]);
        }
        JSAMPROW rowPointer = row.data();
        Loaded().write_scanlines(&info, &rowPointer, 1);
    }
    // Flushes the remaining data; output's buffer and size describe the complete file only after
    // this.
    Loaded().finish_compress(&info);
    return true;
}
}  // namespace

std::optional<DecodedImage> DecodeJpeg(std::string_view bytes, const DecodeLimits& limits,
                                       DecodeReport* report) {
    DecodeGate gate(limits, report);
    if (Libjpeg() == nullptr || bytes.empty()) {
        return gate.Refused();
    }
    // Zeroed so that destroy_decompress finds no memory manager to release if creation fails
    // early.
    jpeg_decompress_struct info{};
    SilentErrors errors;
    InstallSilentErrors(errors);
    // Must be set before CreateDecompress, which reports its own errors through err and preserves
    // it.
    info.err = &errors.manager;
    DecodedImage image;
    std::vector<JSAMPLE> cmykRow;
    bool decoded = false;
    try {
        decoded = DecompressInto(info, errors, bytes, image, cmykRow, gate);
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
        decoded = false;
    }
    // Reached after success, refusal, a libjpeg jump and a failed allocation alike, so libjpeg's
    // memory is released once on each path.
    Loaded().destroy_decompress(&info);
    if (!decoded) {
        return gate.Refused();
    }
    return image;
}

std::optional<std::string> EncodeJpeg(const PixelView& image, int quality) {
    // The size is checked here because the casts to JDIMENSION in CompressFrom would turn a
    // negative side into a huge one.
    if (Libjpeg() == nullptr || image.width < 1 || image.height < 1 ||
        image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
        return std::nullopt;
    }
    jpeg_compress_struct info{};
    SilentErrors errors;
    InstallSilentErrors(errors);
    info.err = &errors.manager;
    MemoryOutput output;
    bool encoded = false;
    try {
        // Allocated inside the try but outside CompressFrom, so a failed allocation gives nothing
        // and a jump never crosses the vector.
        std::vector<JSAMPLE> row(static_cast<size_t>(image.width) * 3);
        encoded = CompressFrom(info, errors, image, quality, output, row);
    } catch (const std::bad_alloc&) {
        encoded = false;
    }
    Loaded().destroy_compress(&info);
    if (!encoded) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(output.buffer), output.size);
}
