/*
 * Keeps drawing surfaces in memory and draws pixel blocks into the one that is selected. Select
 * copies a bitmap's pixel pointer and sizes into the shared DrawTarget, and the fill and blit
 * functions write through that copy after clipping. The copy goes stale when the storage changes,
 * so Resize, Release and the destructor refresh or reset it. Fills and blits write to 32-bit
 * bitmaps only; indexed bitmaps are built apart from the target, as byte rows with a colour table.
 */
#include "drawing/work_bitmap.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/host.h"
#include "base/machine_memory.h"
#include "base/settings.h"

// Defined before PreviewBitmap and so destroyed after it, because that bitmap's destructor still
// reads the target.
DrawTargetState DrawTarget;
WorkBitmap PreviewBitmap;

namespace {
bool IsWorkDepth(int32_t bits) {
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

void InternalError(const char* condition) {
    ShowMessageBox(
        "Internal error",
        std::string("An error has happened because the following condition is false: ") + condition,
        MsgButtons::Ok, MsgIcon::Error);
}

// Copies the selected bitmap's fields into the target and resets the clip to its full size.
void RefreshTarget(WorkBitmap& bitmap) {
    // The origin is left alone here, so resizing the selected bitmap keeps it; only the clip
    // starts afresh.
    DrawTarget.bitmap = &bitmap;
    DrawTarget.pixels = bitmap.pixels;
    DrawTarget.stride = bitmap.stride;
    DrawTarget.rows = bitmap.rows;
    DrawTarget.width = bitmap.width;
    DrawTarget.height = bitmap.height;
    DrawTarget.clipWidth = bitmap.width;
    DrawTarget.clipHeight = bitmap.height;
}

// The part of a rectangle that lies inside the target's clip, in target coordinates.
struct ClippedRect {
    int32_t x0, y0, x1, y1;  // x0 <= x < x1, y0 <= y < y1
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The origin is added in 64 bits so that extreme positions cannot overflow, and a negative size
// counts as 0. With origin 0 and a clip 240 wide, x = -8 and w = 16 give x0 = 0 and x1 = 8.
ClippedRect ClipToTarget(int32_t x, int32_t y, int32_t w, int32_t h) {
    int64_t ax = int64_t{x} + DrawTarget.originX;
    int64_t ay = int64_t{y} + DrawTarget.originY;
    int64_t clipW = std::min(DrawTarget.clipWidth, DrawTarget.width);
    int64_t clipH = std::min(DrawTarget.clipHeight, DrawTarget.height);
    if (DrawTarget.pixels == nullptr) {
        clipW = clipH = 0;
    }
    ClippedRect r;
    r.x0 = static_cast<int32_t>(std::clamp<int64_t>(ax, 0, clipW));
    r.y0 = static_cast<int32_t>(std::clamp<int64_t>(ay, 0, clipH));
    r.x1 = static_cast<int32_t>(std::clamp<int64_t>(ax + std::max(w, 0), 0, clipW));
    r.y1 = static_cast<int32_t>(std::clamp<int64_t>(ay + std::max(h, 0), 0, clipH));
    return r;
}

ptrdiff_t BlockWords(int32_t w, int32_t h) {
    return (w > 0 && h > 0) ? static_cast<ptrdiff_t>(w) * h : 0;
}

// Runs fn(targetRow, sourceRow, count) for each clipped row of a w x h block placed at (x, y).
template <typename RowCopy>
void ForEachBlockRow(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* source,
                     RowCopy copy) {
    ClippedRect r = ClipToTarget(x, y, w, h);
    if (r.Empty() || DrawTarget.bitmap == nullptr || DrawTarget.bitmap->bitsPerPixel != 32) {
        return;
    }
    int64_t ax = int64_t{x} + DrawTarget.originX;
    int64_t ay = int64_t{y} + DrawTarget.originY;
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        // Skips the source rows and columns that were clipped away: a block 16 wide placed at -8
        // starts 8 values into each source row.
        const uint32_t* from = source + (ty - ay) * w + (r.x0 - ax);
        copy(DrawTarget.Row(ty) + r.x0, from, r.x1 - r.x0);
    }
}
}  // namespace

WorkBitmap::~WorkBitmap() {
    if (DrawTarget.bitmap == this) {
        DrawTarget = DrawTargetState{};
    }
}

// An unsupported depth gets its message here and then fails in Resize, which checks the depth
// again.
bool WorkBitmap::Create(int32_t w, int32_t h, int32_t bits, bool noLimit) {
    if (!IsWorkDepth(bits)) {
        InternalError(
            "(ibitcount == 8) || (ibitcount == 16) || (ibitcount == 24) || (ibitcount == 32)");
    }
    bitsPerPixel = bits;
    return Resize(w, h, noLimit);
}

// A change of size or depth gives zeroed pixels, while a call that changes neither keeps the
// contents. True can also mean a smaller bitmap than asked for; memoryNeeded is then not 0.
bool WorkBitmap::Resize(int32_t w, int32_t h, bool noLimit) {
    memoryNeeded = 0;
    int64_t newW = w, newH = h;
    if (!noLimit && newW >= 1 && newH >= 1) {
        uint64_t limit = Settings.system.MaxMemory;
        uint64_t area = static_cast<uint64_t>(newW) * static_cast<uint64_t>(newH);
        // Shrinks to the allowed pixel count at about the same aspect ratio. A limit of 4000000
        // bytes allows 1000000 pixels, so 2000 x 1000 becomes 1414 x 707 and memoryNeeded reports
        // the 8000000 bytes of the full size.
        if (limit != 0 && area >= limit / 4) {
            memoryNeeded = area * 4;
            double pixelsAllowed = static_cast<double>(limit / 4);
            double ratio = static_cast<double>(newW) / static_cast<double>(newH);
            newW = static_cast<int64_t>(std::sqrt(pixelsAllowed) * std::sqrt(ratio));
            newH = static_cast<int64_t>(std::sqrt(pixelsAllowed) / std::sqrt(ratio));
        }
    }
    // The depth is compared too, since Create sets bitsPerPixel before calling and the old storage
    // may have been laid out for another one.
    if (newW == width && newH == height && HasStorage() && storageBits_ == bitsPerPixel) {
        return true;
    }
    // Rounds up to a multiple of 4 pixels: width 5 gives stride 8, which at 24 bits fills exactly
    // 6 words.
    uint64_t newStride = (static_cast<uint64_t>(std::max<int64_t>(newW, 0)) + 3) & ~uint64_t{3};
    bool usable = newW >= 1 && newH >= 1 && IsWorkDepth(bitsPerPixel) && newStride <= INT32_MAX;
    std::vector<uint32_t> fresh;
    if (usable) {
        // Rows of 8, 16 and 24 bits still end on a word, since the stride is a multiple of 4.
        uint64_t pixelCount = newStride * static_cast<uint64_t>(newH);  // below 2^62
        // The pixel count is held against the machine's memory before it is multiplied by the
        // depth, as the product could wrap round otherwise.
        uint64_t words = pixelCount <= MachineMemoryBytes()
                             ? pixelCount * static_cast<uint64_t>(bitsPerPixel) / 32
                             : UINT64_MAX;
        usable = words <= MachineMemoryBytes() / 4 && words <= fresh.max_size();
        if (usable) {
            try {
                fresh.assign(static_cast<size_t>(words), 0);
            } catch (const std::bad_alloc&) {
                usable = false;
            }
        }
    }
    // On failure the previous storage and sizes stay in place, and a selected bitmap gets its full
    // clip back.
    if (!usable) {
        if (width < newW || height < newH) {
            memoryNeeded = static_cast<uint64_t>(std::max<int64_t>(newW, 0)) *
                           static_cast<uint64_t>(std::max<int64_t>(newH, 0)) * 4;
        }
        if (DrawTarget.bitmap == this) {
            RefreshTarget(*this);
        }
        return false;
    }
    // The old pixels are freed on return, so old and new storage exist together for a while and
    // pointers taken earlier become invalid.
    storage_.swap(fresh);
    storageBits_ = bitsPerPixel;
    width = static_cast<int32_t>(newW);
    height = static_cast<int32_t>(newH);
    stride = static_cast<int32_t>(newStride);
    rows = height;
    pixels = storage_.data();
    if (DrawTarget.bitmap == this) {
        RefreshTarget(*this);
    }
    return true;
}

void WorkBitmap::Select() {
    RefreshTarget(*this);
    DrawTarget.originX = 0;
    DrawTarget.originY = 0;
}

void WorkBitmap::Release() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint32_t>().swap(storage_);
    storageBits_ = 32;
    stride = rows = width = height = 0;
    pixels = nullptr;
    bitsPerPixel = 32;
    memoryNeeded = 0;
    if (DrawTarget.bitmap == this) {
        DrawTarget = DrawTargetState{};
    }
}

uint32_t WorkBitmap::PixelAt(int32_t x, int32_t y) const {
    if (pixels == nullptr || storageBits_ != 32 || x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return Row(y)[x];
}

// The clip counts from the bitmap's top-left corner and not from the origin, which ClipToTarget
// adds before it clips.
void SetDrawClip(int32_t clipWidth, int32_t clipHeight) {
    DrawTarget.clipWidth = std::clamp(clipWidth, 0, DrawTarget.width);
    DrawTarget.clipHeight = std::clamp(clipHeight, 0, DrawTarget.height);
}

void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    ClippedRect r = ClipToTarget(x, y, w, h);
    if (r.Empty() || DrawTarget.bitmap == nullptr || DrawTarget.bitmap->bitsPerPixel != 32) {
        return;
    }
    for (int32_t ty = r.y0; ty < r.y1; ++ty) {
        uint32_t* row = DrawTarget.Row(ty);
        std::fill(row + r.x0, row + r.x1, colour);
    }
}

const uint32_t* BlitPixels(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* source) {
    ForEachBlockRow(x, y, w, h, source, [](uint32_t* to, const uint32_t* from, int32_t count) {
        std::copy(from, from + count, to);
    });
    // Advances by the whole block even when it was clipped, so that consecutive blocks can be
    // drawn from one source run.
    return source + BlockWords(w, h);
}

const uint32_t* BlitIndexed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* source,
                            const uint32_t* palette, size_t paletteSize, int32_t lookup,
                            bool modeHasPalette) {
    // Lookup 0 takes the source values as colours, 1 takes them as palette indexes, and other
    // values do so only when the mode has a palette.
    if (lookup == 0 || (lookup != 1 && !modeHasPalette)) {
        return BlitPixels(x, y, w, h, source);
    }
    ForEachBlockRow(x, y, w, h, source,
                    [palette, paletteSize](uint32_t* to, const uint32_t* from, int32_t count) {
                        for (int32_t i = 0; i < count; ++i) {
                            // An index past the end of the palette draws 0 instead of reading
                            // beyond it.
                            to[i] = from[i] < paletteSize ? palette[from[i]] : 0;
                        }
                    });
    return source + BlockWords(w, h);
}

bool CreateIndexedBitmap(IndexedBitmap& out, int32_t width, int32_t height, int32_t bitsPerPixel,
                         const uint32_t* entries, int32_t count) {
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24) {
        InternalError("(ibitcount == 8) || (ibitcount == 16) || (ibitcount == 24)");
        return false;
    }
    if (width < 1 || height < 1) {
        return false;
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes.
    uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    uint64_t total = rowBytes * (static_cast<uint64_t>(height) + 1);
    // Built aside and moved into `out` at the end, so a failure leaves `out` as it was.
    IndexedBitmap made;
    bool stored = rowBytes <= INT32_MAX && total <= MachineMemoryBytes();
    if (stored) {
        try {
            made.bytes.assign(static_cast<size_t>(total), 0);
            if (entries != nullptr && count > 0) {
                made.colours.assign(entries, entries + count);
            }
        } catch (const std::bad_alloc&) {
            stored = false;
        }
    }
    if (!stored) {
        InternalError("*hbm");
        return false;
    }
    made.width = width;
    made.height = height;
    made.bitsPerPixel = bitsPerPixel;
    made.rowBytes = static_cast<int32_t>(rowBytes);
    out = std::move(made);
    return true;
}

void ResetWorkBitmaps() {
    DrawTarget = DrawTargetState{};
    // Releasing first makes the 1 x 1 preview start zeroed, because Resize would keep the pixel of
    // a bitmap that already had that size.
    PreviewBitmap.Release();
    PreviewBitmap.Create(1, 1, 32);
}
