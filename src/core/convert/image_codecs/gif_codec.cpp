// GIF through giflib's record-level interface (only the first frame is read, so a file of many
// frames costs no more than one). giflib, opened on first use, reports errors by return codes and
// prints nothing.
#include <cstring>
#include <unordered_map>

#include "convert/image_codecs/codec_support.h"
#include "convert/image_codecs/gif_library.h"

namespace {
// Every giflib call below comes after a public function found the library loaded.
const GiflibFunctions& Loaded() {
    return *Giflib();
}

// The read cursor over the caller's bytes, which are not copied, so they must outlive the giflib
// handle that reads through it. position never passes size.
struct MemoryInput {
    const unsigned char* data;
    size_t size;
    size_t position;
};

// Callback through which giflib pulls its input. It hands over at most what is left, so with 3
// bytes remaining a request for 10 copies 3 and returns 3; giflib takes the short count as a
// failed read, which is how a cut file ends decoding.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    size_t given = std::min(wanted, input->size - input->position);
    std::memcpy(out, input->data + input->position, given);
    input->position += given;
    return static_cast<int>(given);
}

// Callback that appends giflib's output to the string given to EGifOpen. No exception may pass
// through the C library, so a failed append becomes a count of 0, which giflib reports as a write
// error.
int WriteToString(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<std::string*>(gif->UserData);
    try {
        out->append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    } catch (...) {
        return 0;
    }
    return count;
}

// Owns the giflib handle on the reading side, so every early return in DecodeGif closes it. A null
// handle, left by a failed open, is skipped.
struct OpenedForReading {
    GifFileType* gif = nullptr;
    ~OpenedForReading() {
        if (gif != nullptr) {
            int error = 0;
            Loaded().DGifCloseFile(gif, &error);
        }
    }
};

// Skips to the first image descriptor, noting the transparent index of a graphic control
// extension on the way. False at the end of the file or on an error.
bool FindFirstImage(GifFileType* gif, int& transparentIndex) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (Loaded().DGifGetRecordType(gif, &type) != GIF_OK) {
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            // Besides filling gif->Image, this call prepares giflib's decompressor, so the frame's
            // lines can be read straight afterwards.
            return Loaded().DGifGetImageDesc(gif) == GIF_OK;
        }
        if (type != EXTENSION_RECORD_TYPE) {
            return false;  // the terminator, or junk
        }
        int code = 0;
        GifByteType* block = nullptr;
        if (Loaded().DGifGetExtension(gif, &code, &block) != GIF_OK) {
            return false;
        }
        // block[0] is the length of the sub-block and its data starts at block[1]: bit 0 of the
        // flags says whether block[4] is a transparent index. A later control extension replaces
        // an earlier one, back to -1 if its bit is clear.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
            transparentIndex = (block[1] & 1) ? block[4] : -1;
        }
        // The remaining sub-blocks must be consumed before the next record type can be read;
        // giflib sets block to null at the end of the extension.
        while (block != nullptr) {
            if (Loaded().DGifGetExtensionNext(gif, &block) != GIF_OK) {
                return false;
            }
        }
    }
}

// Rows of an interlaced frame arrive in four passes.
std::vector<int> FrameRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            order.push_back(y);
        }
        return order;
    }
    // For a height of 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9, so each row
    // appears exactly once. A pass whose start lies beyond a short frame adds nothing.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) {
            order.push_back(y);
        }
    }
    return order;
}

// Decodes the first frame onto a canvas of the logical screen's size; canvas pixels outside the
// frame keep the zero, transparent value from AllocatePixels. A false return leaves any reason
// already noted in the gate, and DecodeGif turns it into the refusal.
bool DecodeFirstFrame(GifFileType* gif, DecodedImage& image, DecodeGate& gate) {
    // The logical screen, as soon as the file gives it.
    if (gif->SWidth > 0 && gif->SHeight > 0 &&
        !gate.Admit(static_cast<uint64_t>(gif->SWidth), static_cast<uint64_t>(gif->SHeight))) {
        return false;
    }
    int transparentIndex = -1;
    if (!FindFirstImage(gif, transparentIndex)) {
        return false;
    }
    const GifImageDesc& frame = gif->Image;
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (map == nullptr || map->Colors == nullptr || frame.Width <= 0 || frame.Height <= 0 ||
        frame.Left < 0 || frame.Top < 0) {
        return false;
    }
    // Each of the frame's rows is decoded, even where the screen cuts it.
    if (!gate.Admit(static_cast<uint64_t>(frame.Width), static_cast<uint64_t>(frame.Height))) {
        return false;
    }
    int64_t canvasWidth = gif->SWidth, canvasHeight = gif->SHeight;
    // Without a usable screen size the canvas is just large enough for the frame at its offset:
    // left 5 and width 20 give 25.
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        canvasWidth = int64_t{frame.Left} + frame.Width;
        canvasHeight = int64_t{frame.Top} + frame.Height;
    }
    // This admits the canvas size again, so on success the report holds the canvas size and not
    // the frame's, which was recorded just before.
    if (!AllocatePixels(image, static_cast<uint32_t>(canvasWidth),
                        static_cast<uint32_t>(canvasHeight), gate)) {
        return false;
    }
    // All 256 slots are filled because a line's pixels are bytes: whatever index the data holds,
    // the lookup stays inside the array.
    uint32_t colours[256];
    int count = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < 256; ++i) {
        colours[i] = 0xFF000000;  // an index beyond the table shows black
    }
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        uint32_t alpha = i == transparentIndex ? 0 : 255;
        colours[i] = Argb(alpha, c.Red, c.Green, c.Blue);
    }
    image.palette.assign(colours, colours + count);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    // giflib delivers lines in file order, so the loop has to follow that order and place each
    // line at the row it belongs to.
    for (int y : FrameRowOrder(frame.Height, frame.Interlace)) {
        if (Loaded().DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) {
            return false;
        }
        int64_t canvasY = int64_t{frame.Top} + y;
        // Skips the row but goes on, since in an interlaced frame a row cut off by the screen can
        // be followed by a visible one: row 8 comes before row 4.
        if (canvasY >= canvasHeight) {
            continue;
        }
        uint32_t* target = image.pixels.data() + static_cast<size_t>(canvasY) * image.width;
        // Clips at the right edge: a frame 8 wide at left 6 on a canvas of 10 shows 4 pixels. A
        // frame wholly to the right gives zero or less, and the loop copies nothing.
        int64_t visible = std::min<int64_t>(frame.Width, canvasWidth - frame.Left);
        for (int64_t x = 0; x < visible; ++x) {
            target[frame.Left + x] = colours[line[static_cast<size_t>(x)]];
        }
    }
    return true;
}

// Maps colours to the nearest palette entry, remembering each answer.
class NearestEntry {
  public:
    explicit NearestEntry(const std::vector<uint32_t>& palette) : palette_(palette) {}

    // Compares by squared distance in red, green and blue. Alpha is masked off first, so colours
    // differing only in alpha share one cache entry. On a tie the lowest index wins, and an empty
    // palette would give 0, which EncodeGif rules out beforehand.
    int Find(uint32_t colour) {
        colour &= 0x00FFFFFF;
        auto known = cache_.find(colour);
        if (known != cache_.end()) {
            return known->second;
        }
        int best = 0;
        int64_t bestDistance = INT64_MAX;
        for (size_t i = 0; i < palette_.size(); ++i) {
            int64_t dr = int64_t((colour >> 16) & 255) - ((palette_[i] >> 16) & 255);
            int64_t dg = int64_t((colour >> 8) & 255) - ((palette_[i] >> 8) & 255);
            int64_t db = int64_t(colour & 255) - (palette_[i] & 255);
            int64_t distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        cache_.emplace(colour, best);
        return best;
    }

  private:
    // Held by reference, so the palette must outlive this object and stay unchanged, or the cached
    // answers no longer match it.
    const std::vector<uint32_t>& palette_;
    std::unordered_map<uint32_t, int> cache_;
};

// Owns the output handle and the colour map built for it. Closing can still write through
// WriteToString, so the output string must be declared before this object.
struct OpenedForWriting {
    GifFileType* gif = nullptr;
    ColorMapObject* map = nullptr;
    ~OpenedForWriting() {
        if (gif != nullptr) {
            int error = 0;
            Loaded().EGifCloseFile(gif, &error);
        }
        Loaded().GifFreeMapObject(map);
    }
    // Closing writes the trailer; false when that failed.
    bool Close() {
        int error = 0;
        GifFileType* closing = gif;
        // Cleared before the call so that the destructor does not close the handle a second time,
        // whether or not closing succeeds.
        gif = nullptr;
        return Loaded().EGifCloseFile(closing, &error) == GIF_OK;
    }
};

bool WriteFrame(OpenedForWriting& file, const PixelView& image,
                const std::vector<uint32_t>& palette, bool withAlpha) {
    int entries = static_cast<int>(palette.size()) + (withAlpha ? 1 : 0);
    // A GIF colour table has a power of two entries, at least 2. Five colours plus the transparent
    // one make 6 entries and so a table of 8, the spare ones black.
    int tableSize = 2;
    while (tableSize < entries) {
        tableSize *= 2;
    }
    std::vector<GifColorType> table(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) {
        table[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16),
                                static_cast<GifByteType>(palette[i] >> 8),
                                static_cast<GifByteType>(palette[i])};
    }
    file.map = Loaded().GifMakeMapObject(tableSize, table.data());
    if (file.map == nullptr) {
        return false;
    }
    GifFileType* gif = file.gif;
    // The version has to be set before the screen descriptor, since that call writes the file's
    // signature; the transparency extension belongs to the 89a version.
    Loaded().EGifSetGifVersion(gif, true);
    if (Loaded().EGifPutScreenDesc(gif, image.width, image.height, 8, 0, file.map) != GIF_OK) {
        return false;
    }
    // The transparent entry sits right after the palette's colours. With alpha, EncodeGif allows
    // at most 255 colours, so this index still fits in a byte.
    int transparentIndex = static_cast<int>(palette.size());
    if (withAlpha) {
        // Flag bit 0 marks the transparent index as valid, the two middle bytes are a zero delay,
        // and the last is the index. The extension must precede the image it applies to, as
        // FindFirstImage expects when reading.
        GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparentIndex)};
        if (Loaded().EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) != GIF_OK) {
            return false;
        }
    }
    if (Loaded().EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_OK) {
        return false;
    }
    NearestEntry nearest(palette);
    std::vector<GifPixelType> line(static_cast<size_t>(image.width));
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* source = image.Row(y);
        for (int32_t x = 0; x < image.width; ++x) {
            // GIF has no partial transparency, so alpha is cut at the middle: 127 becomes
            // transparent, 128 fully opaque.
            bool transparent = withAlpha && (source[x] >> 24) < 128;
            line[static_cast<size_t>(x)] =
                static_cast<GifPixelType>(transparent ? transparentIndex : nearest.Find(source[x]));
        }
        if (Loaded().EGifPutLine(gif, line.data(), image.width) != GIF_OK) {
            return false;
        }
    }
    // Closed here and not left to the destructor, which could not report that writing the end of
    // the file failed.
    return file.Close();
}
}  // namespace

std::optional<DecodedImage> DecodeGif(std::string_view bytes, const DecodeLimits& limits,
                                      DecodeReport* report) {
    DecodeGate gate(limits, report);
    if (Giflib() == nullptr) {
        return gate.Refused();
    }
    MemoryInput input{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    OpenedForReading file;
    int error = 0;
    file.gif = Loaded().DGifOpen(&input, ReadFromMemory, &error);
    if (file.gif == nullptr) {
        // No handle exists to ask after a failed open, so the reason comes from the error
        // argument; later failures are read from the handle's Error field.
        if (error == D_GIF_ERR_NOT_ENOUGH_MEM) {
            gate.OutOfMemory();
        }
        return gate.Refused();
    }
    DecodedImage image;
    try {
        if (!DecodeFirstFrame(file.gif, image, gate)) {
            if (file.gif->Error == D_GIF_ERR_NOT_ENOUGH_MEM) {
                gate.OutOfMemory();
            }
            return gate.Refused();
        }
    } catch (const std::bad_alloc&) {
        gate.OutOfMemory();
        return gate.Refused();
    }
    return image;
}

std::optional<std::string> EncodeGif(const PixelView& image, const std::vector<uint32_t>& palette,
                                     bool withAlpha) {
    // Pixel indexes are single bytes, so transparency takes one of the 256 entries.
    size_t maxEntries = withAlpha ? 255 : 256;
    // GIF stores width and height in 16 bits, hence the limit of 65535.
    if (Giflib() == nullptr || image.width < 1 || image.height < 1 || image.width > 65535 ||
        image.height > 65535 || palette.empty() || palette.size() > maxEntries) {
        return std::nullopt;
    }
    std::string out;
    OpenedForWriting file;
    int error = 0;
    file.gif = Loaded().EGifOpen(&out, WriteToString, &error);
    if (file.gif == nullptr) {
        return std::nullopt;
    }
    try {
        if (!WriteFrame(file, image, palette, withAlpha)) {
            return std::nullopt;
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return out;
}
