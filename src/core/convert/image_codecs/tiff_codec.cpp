// TIFF through libtiff (opened on first use), on memory buffers. Only the first page is read.
// Errors and warnings go to handlers that print nothing; libtiff then returns failure codes.
#include <cstring>
#include <mutex>

#include "convert/image_codecs/codec_support.h"
#include "convert/image_codecs/tiff_library.h"

namespace {
// Every libtiff call below comes after a public function found the library loaded.
const LibtiffFunctions& Loaded() {
    return *Libtiff();
}

// A memory file for libtiff: read-only over a view, or a growing string when writing.
struct MemoryFile {
    const unsigned char* data = nullptr;
    size_t size = 0;
    // Decides the mode: when set, the file is the string and data and size are ignored; when null,
    // the file is the fixed view.
    std::string* output = nullptr;
    // Shared by reads, writes and seeks. While writing it may lie past the end of the string after
    // a seek.
    uint64_t position = 0;

    size_t Size() const { return output != nullptr ? output->size() : size; }
    const unsigned char* Bytes() const {
        return output != nullptr ? reinterpret_cast<const unsigned char*>(output->data()) : data;
    }
};

// Gives what is left when less than count remains: at position 8 of 10 bytes, a request for 4
// returns 2. At or past the end it returns 0, and that test also keeps the subtraction below from
// wrapping.
tmsize_t ReadProc(thandle_t handle, void* out, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (count <= 0 || file->position >= file->Size()) {
        return 0;
    }
    size_t given = std::min<uint64_t>(static_cast<uint64_t>(count), file->Size() - file->position);
    std::memcpy(out, file->Bytes() + file->position, given);
    file->position += given;
    return static_cast<tmsize_t>(given);
}

// Overwrites in place and grows the string only when the write ends past it: with 8 bytes stored,
// writing 10 at position 4 resizes to 14. Overwriting matters because libtiff goes back to patch
// offsets it wrote earlier.
tmsize_t WriteProc(thandle_t handle, void* in, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (file->output == nullptr || count < 0) {
        return -1;
    }
    // No exception may pass through libtiff's C frames, so a failed allocation becomes the -1 that
    // libtiff takes as a write error.
    try {
        size_t end = static_cast<size_t>(file->position) + static_cast<size_t>(count);
        if (end > file->output->size()) {
            file->output->resize(end);
        }
        std::memcpy(file->output->data() + file->position, in, static_cast<size_t>(count));
    } catch (...) {
        return -1;
    }
    file->position += static_cast<uint64_t>(count);
    return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    uint64_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->Size() : 0;
    // The offset is unsigned, so a step back arrives as a huge number and the sum wraps to the
    // right place: base 100 with offset -4 gives 96. For a reader, a step to before the start
    // wraps to a huge target, which the next test refuses.
    uint64_t target = base + offset;
    // A reader may not seek past the end; a writer may (the gap is filled on the next write).
    if (file->output == nullptr && target > file->size) {
        return static_cast<toff_t>(-1);
    }
    file->position = target;
    return target;
}

// The bytes belong to the caller of DecodeTiff or EncodeTiff's own string, so there is nothing to
// release.
int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->Size();
}

// A reader lets libtiff use the caller's bytes directly, without a copy. A writer refuses with 0,
// because the string's buffer can move when it grows; libtiff then uses the read and write
// procedures.
int MapProc(thandle_t handle, void** base, toff_t* size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (file->output != nullptr) {
        return 0;
    }
    *base = const_cast<unsigned char*>(file->data);
    *size = file->size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

int SwallowMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;  // handled: the process-wide handler is not called
}

// Messages libtiff gives without a file handle go to the process-wide handlers.
void SilenceGlobalHandlers() {
    // The handlers belong to the whole process, so one call is enough, however many threads open
    // images.
    static std::once_flag once;
    std::call_once(once, [] {
        Loaded().SetErrorHandler(nullptr);
        Loaded().SetWarningHandler(nullptr);
    });
}

// Frees the options when OpenMemory returns, on its early exit too; they are needed only for the
// open call itself.
struct OpenOptions {
    TIFFOpenOptions* options = Loaded().OpenOptionsAlloc();
    ~OpenOptions() { Loaded().OpenOptionsFree(options); }
};

// Closes the handle on each way out of a scope, exceptions included. A null tif means that there
// is nothing to close, either because opening failed or because the owner closed it already.
struct OpenedTiff {
    TIFF* tif = nullptr;
    ~OpenedTiff() {
        if (tif != nullptr) {
            Loaded().Close(tif);
        }
    }
};

// The returned handle keeps the address of file, so file must outlive it; both callers declare
// file before their OpenedTiff. Returns null when the options cannot be allocated or libtiff
// refuses the data.
TIFF* OpenMemory(MemoryFile& file, const char* mode, uint64_t memoryLimit) {
    SilenceGlobalHandlers();
    OpenOptions options;
    if (options.options == nullptr) {
        return nullptr;
    }
    Loaded().OpenOptionsSetErrorHandlerExtR(options.options, SwallowMessage, nullptr);
    Loaded().OpenOptionsSetWarningHandlerExtR(options.options, SwallowMessage, nullptr);
    // Caps each single allocation inside libtiff, not their sum. tmsize_t is signed, so the limit
    // is clamped first: the UINT64_MAX that EncodeTiff passes would otherwise turn into -1.
    Loaded().OpenOptionsSetMaxSingleMemAlloc(
        options.options, static_cast<tmsize_t>(std::min<uint64_t>(memoryLimit, INT64_MAX)));
    return Loaded().ClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc,
                                  SizeProc, MapProc, UnmapProc, options.options);
}

// libtiff's own rule: a colour map whose values all fit in 8 bits is an old-style 8-bit map.
uint32_t MapValue(uint16_t value, bool sixteenBit) {
    // A 16-bit map stores 0xFF00 for full intensity, which gives 255; in an 8-bit map 200 stays
    // 200.
    return sixteenBit ? static_cast<uint32_t>(value >> 8) : value;
}

// Leaves the palette empty when there is no map or the samples are wider than 8 bits, which also
// bounds the table at 256 entries. The three arrays belong to libtiff and are not freed here.
void ReadColourMap(TIFF* tif, uint16_t bitsPerSample, DecodedImage& image) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (bitsPerSample > 8 || !Loaded().GetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        return;
    }
    size_t count = size_t{1} << bitsPerSample;
    bool sixteenBit = false;
    // The whole map is examined before any entry is converted: a single value of 256 or more means
    // that all of them are scaled down.
    for (size_t i = 0; i < count; ++i) {
        sixteenBit = sixteenBit || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
    }
    image.palette.resize(count);
    for (size_t i = 0; i < count; ++i) {
        image.palette[i] = Argb(255, MapValue(red[i], sixteenBit), MapValue(green[i], sixteenBit),
                                MapValue(blue[i], sixteenBit));
    }
}

// Divides the colour by alpha, rounding to nearest: with a = 128, a stored 64 becomes (64 * 255 +
// 64) / 128 = 128. A colour larger than its alpha would pass 255 and is capped. Alpha 0 would
// divide by zero and 255 changes nothing, so both skip the arithmetic.
uint32_t Unpremultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 0 || a == 255) {
        return Argb(a, r, g, b);
    }
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return Argb(a, channel(r), channel(g), channel(b));
}

struct Layout {
    uint16_t photometric = 0, bitsPerSample = 1, samplesPerPixel = 1, planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    int alphaSample = -1;  // index of the alpha sample, or -1
    bool associatedAlpha = false;
};

// Gathers what the choice of reader and the alpha handling depend on. The defaulted getter fills
// in the TIFF default where a tag is absent; the photometric tag has none, so it is guessed from
// the number of samples.
Layout ReadLayout(TIFF* tif) {
    Layout layout;
    Loaded().GetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    Loaded().GetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    Loaded().GetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &layout.planar);
    Loaded().GetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    if (!Loaded().GetField(tif, TIFFTAG_PHOTOMETRIC, &layout.photometric)) {
        layout.photometric = layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    }
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    if (Loaded().GetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) && extraCount > 0) {
        // Extra samples follow the colour samples, so the first extra one has this index: 4
        // samples with 1 extra give 3, the fourth. Only that first one can become alpha; other
        // kinds leave alphaSample at -1.
        int colourSamples = layout.samplesPerPixel - extraCount;
        // As libtiff's RGBA reader does, an unspecified extra sample of a four-sample image
        // is taken as (associated) alpha.
        if (extraKinds[0] == EXTRASAMPLE_UNASSALPHA) {
            layout.alphaSample = colourSamples;
        } else if (extraKinds[0] == EXTRASAMPLE_ASSOCALPHA ||
                   (extraKinds[0] == EXTRASAMPLE_UNSPECIFIED && layout.samplesPerPixel > 3)) {
            layout.alphaSample = colourSamples;
            layout.associatedAlpha = true;
        }
    }
    return layout;
}

// Stripped, contiguous 8-bit RGB or grey: read as stored, so unassociated alpha stays exact.
bool ReadPlainScanlines(TIFF* tif, const Layout& layout, DecodedImage& image) {
    tmsize_t lineSize = Loaded().ScanlineSize(tif);
    // Makes sure that the sample indexing below stays inside the line: a width of 10 with 4
    // samples needs 40 bytes.
    if (lineSize < static_cast<tmsize_t>(image.width) * layout.samplesPerPixel) {
        return false;
    }
    std::vector<unsigned char> line(static_cast<size_t>(lineSize));
    bool rgb = layout.photometric == PHOTOMETRIC_RGB;
    for (int32_t y = 0; y < image.height; ++y) {
        if (Loaded().ReadScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0) {
            return false;
        }
        uint32_t* target = image.pixels.data() + static_cast<size_t>(y) * image.width;
        for (int32_t x = 0; x < image.width; ++x) {
            const unsigned char* s = line.data() + static_cast<size_t>(x) * layout.samplesPerPixel;
            // Grey repeats its one sample in all three channels, and a missing alpha sample counts
            // as opaque.
            uint32_t r = s[0], g = rgb ? s[1] : s[0], b = rgb ? s[2] : s[0];
            uint32_t a = layout.alphaSample >= 0 ? s[layout.alphaSample] : 255;
            target[x] = layout.associatedAlpha ? Unpremultiply(a, r, g, b) : Argb(a, r, g, b);
        }
    }
    return true;
}

// Everything else through libtiff's RGBA reader, which gives associated alpha.
bool ReadThroughRgba(TIFF* tif, const Layout& layout, DecodedImage& image) {
    // libtiff expects room for 1024 characters here; the text itself is not used.
    char message[1024] = {};
    if (!Loaded().RGBAImageOK(tif, message)) {
        return false;
    }
    static_assert(sizeof(uint32_t) == 4);
    // Writes into image.pixels directly, top row first. The last argument makes libtiff stop at
    // the first read error, so a damaged image fails.
    if (!Loaded().ReadRGBAImageOriented(tif, static_cast<uint32_t>(image.width),
                                        static_cast<uint32_t>(image.height), image.pixels.data(),
                                        ORIENTATION_TOPLEFT, 1)) {
        return false;
    }
    bool hasAlpha = layout.alphaSample >= 0;
    // Repacks each pixel in place: libtiff keeps red in the lowest byte, while WritePage shows red
    // in bits 16 to 23 here. The reader has multiplied unassociated alpha in as well, so every
    // image with alpha is divided again, which can lose some precision.
    for (uint32_t& p : image.pixels) {
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
        p = hasAlpha ? Unpremultiply(a, r, g, b) : Argb(a, r, g, b);
    }
    return true;
}

// The size is read first and AllocatePixels can refuse it before any pixel data is decoded; the
// readers rely on the width, height and pixels it has set.
bool DecodeFirstPage(TIFF* tif, DecodedImage& image, DecodeGate& gate) {
    uint32_t width = 0, height = 0;
    if (!Loaded().GetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !Loaded().GetField(tif, TIFFTAG_IMAGELENGTH, &height) ||
        !AllocatePixels(image, width, height, gate)) {
        return false;
    }
    Layout layout = ReadLayout(tif);
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // The palette is kept beside the pixels. Palette images never count as plain, so the RGBA
        // reader turns their indexes into colours.
        ReadColourMap(tif, layout.bitsPerSample, image);
    }
    // Each condition protects the byte indexing of ReadPlainScanlines. Tiles, separate planes,
    // 16-bit samples or white-is-zero grey all go to the RGBA reader.
    bool plain = !Loaded().IsTiled(tif) && layout.planar == PLANARCONFIG_CONTIG &&
                 layout.bitsPerSample == 8 && layout.sampleFormat == SAMPLEFORMAT_UINT &&
                 ((layout.photometric == PHOTOMETRIC_RGB && layout.samplesPerPixel >= 3) ||
                  (layout.photometric == PHOTOMETRIC_MINISBLACK && layout.samplesPerPixel >= 1));
    return plain ? ReadPlainScanlines(tif, layout, image) : ReadThroughRgba(tif, layout, image);
}

bool WritePage(TIFF* tif, const PixelView& image, bool withAlpha) {
    uint16_t samples = withAlpha ? 4 : 3;
    Loaded().SetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    Loaded().SetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    Loaded().SetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    Loaded().SetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    Loaded().SetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    Loaded().SetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Loaded().SetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    Loaded().SetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (withAlpha) {
        // Declares the alpha as not multiplied in, so the colours are stored unchanged; with LZW
        // being lossless, DecodeTiff gets the same values back through ReadPlainScanlines.
        uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        Loaded().SetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // Comes after the size and sample tags, because libtiff derives the default strip height from
    // the bytes in a row.
    Loaded().SetField(tif, TIFFTAG_ROWSPERSTRIP, Loaded().DefaultStripSize(tif, 0));
    std::vector<unsigned char> line(static_cast<size_t>(image.width) * samples);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* source = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            unsigned char* out = line.data() + static_cast<size_t>(x) * samples;
            // The file wants R, G, B, A byte order: 0x80FF4020 is written as 255, 64, 32 and, with
            // alpha, 128.
            out[0] = static_cast<unsigned char>(source[x] >> 16);
            out[1] = static_cast<unsigned char>(source[x] >> 8);
            out[2] = static_cast<unsigned char>(source[x]);
            if (withAlpha) {
                out[3] = static_cast<unsigned char>(source[x] >> 24);
            }
        }
        if (Loaded().WriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0) {
            return false;
        }
    }
    return Loaded().WriteDirectory(tif) != 0;
}
}  // namespace

std::optional<DecodedImage> DecodeTiff(std::string_view bytes, const DecodeLimits& limits,
                                       DecodeReport* report) {
    DecodeGate gate(limits, report);
    if (Libtiff() == nullptr) {
        return gate.Refused();
    }
    MemoryFile file;
    file.data = reinterpret_cast<const unsigned char*>(bytes.data());
    file.size = bytes.size();
    DecodedImage image;
    try {
        OpenedTiff opened;
        opened.tif = OpenMemory(file, "r", limits.memoryBytes);
        if (opened.tif == nullptr || !DecodeFirstPage(opened.tif, image, gate)) {
            return gate.Refused();
        }
    } catch (const std::bad_alloc&) {
        // Recorded before Refused(), so that running out of memory is told apart from a damaged
        // file.
        gate.OutOfMemory();
        return gate.Refused();
    }
    return image;
}

std::optional<std::string> EncodeTiff(const PixelView& image, bool withAlpha) {
    if (Libtiff() == nullptr || image.width < 1 || image.height < 1) {
        return std::nullopt;
    }
    std::string out;
    MemoryFile file;
    file.output = &out;
    try {
        OpenedTiff opened;
        opened.tif = OpenMemory(file, "w", UINT64_MAX);
        if (opened.tif == nullptr || !WritePage(opened.tif, image, withAlpha)) {
            return std::nullopt;
        }
        TIFF* tif = opened.tif;
        // Ownership leaves opened first, so its destructor finds null and the handle is closed
        // once. Closing flushes what libtiff still holds into out, which therefore has to be alive
        // here.
        opened.tif = nullptr;
        Loaded().Close(tif);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return out;
}
