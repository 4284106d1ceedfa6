// Working bitmaps: every image surface the engine draws into or reads pixel by pixel, the one
// surface that is the current drawing target, and the primitives that draw into that target.
//
// Pixels: one 32-bit word per pixel, bytes in memory blue, green, red, alpha, so a word reads
// 0xAARRGGBB. Alpha 0 is transparent; readers treat any word above 0x00FFFFFF as opaque.
//
// Coordinates: (x, y) with y = 0 the top row of the image. Rows are stored bottom-up: image row
// y is stored row (rows - 1 - y), so pixel (x, y) is word (rows - 1 - y) * stride + x counted
// from `pixels`. Use Row(y) rather than doing that arithmetic at each call site.
//
// Ownership: a WorkBitmap owns its storage; `pixels` and the DrawTarget's copies stay valid until
// the next successful Resize or Release of that bitmap. A WorkBitmap cannot be copied or moved
// (the DrawTarget refers to it by address); the globals below live for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WorkBitmap {
  public:
    WorkBitmap() = default;  // no storage, 32 bits per pixel
    ~WorkBitmap();
    WorkBitmap(const WorkBitmap&) = delete;
    WorkBitmap& operator=(const WorkBitmap&) = delete;

    // Stores the depth (8, 16, 24 or 32; any other shows an internal-error box first and goes
    // on), then resizes. noLimit skips the preview memory limit (used for conversion sources).
    bool Create(int32_t width, int32_t height, int32_t bitsPerPixel, bool noLimit = false);
    // Resizes to width x height. Unless noLimit, a request of system.MaxMemory / 4 pixels or
    // more is shrunk to fit that many pixels with the same aspect ratio, and memoryNeeded
    // records the bytes the full size needed. The same size keeps the contents; a new size
    // starts all zero (transparent black). Returns false when no storage could be had (a size
    // below 1, more memory than the machine has, an allocation failure): the old storage and
    // sizes then remain, and memoryNeeded records the request when it was a growth.
    bool Resize(int32_t width, int32_t height, bool noLimit = false);
    // Makes this bitmap the DrawTarget with the clip set to its full size.
    void Select();
    // Frees the storage; back to the state of a new object. Clears the DrawTarget if selected.
    void Release();

    bool HasStorage() const { return pixels != nullptr; }
    // Image row y (top-down) of a 32-bit bitmap; y must be in 0..height-1.
    uint32_t* Row(int32_t y) { return pixels + static_cast<ptrdiff_t>(rows - 1 - y) * stride; }
    const uint32_t* Row(int32_t y) const {
        return pixels + static_cast<ptrdiff_t>(rows - 1 - y) * stride;
    }
    // The pixel at (x, y), or 0 outside the bitmap.
    uint32_t PixelAt(int32_t x, int32_t y) const;

    int32_t stride = 0;  // row length in pixels: width rounded up to a multiple of 4
    int32_t rows = 0;    // stored rows, equal to height
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = nullptr;  // first stored row (the bottom row of the image)
    int32_t bitsPerPixel = 32;
    // What the last Resize left short: 0 at its start; the bytes (width x height x 4) of a
    // request that the memory limit shrank or that failed for lack of memory.
    uint64_t memoryNeeded = 0;

  private:
    std::vector<uint32_t> storage_;
    int32_t storageBits_ = 32;  // depth the storage was made for
};

// The surface every primitive and converter draws into or reads. Holds copies of the selected
// bitmap's fields (refreshed whenever that bitmap is resized). Drawing coordinates have the
// origin added and are clipped to 0 <= x < clipWidth, 0 <= y < clipHeight; the clip never
// exceeds the bitmap.
struct DrawTargetState {
    WorkBitmap* bitmap = nullptr;
    uint32_t* pixels = nullptr;
    int32_t stride = 0, rows = 0, width = 0, height = 0;
    int32_t clipWidth = 0, clipHeight = 0;
    int32_t originX = 0, originY = 0;

    uint32_t* Row(int32_t y) const {
        return pixels + static_cast<ptrdiff_t>(rows - 1 - y) * stride;
    }
};

extern DrawTargetState DrawTarget;
// Preview surface, the source of the image export and the clipboard save. 1 x 1 at start-up.
extern WorkBitmap PreviewBitmap;

// Sets the drawing clip of the target, cut to the target's size.
void SetDrawClip(int32_t clipWidth, int32_t clipHeight);

// Writes the 32-bit pixel value into every target pixel of the rectangle inside the clip.
void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// Copies w x h words (rows top-down, w words a row, nothing between rows) to (x, y), clipped
// like FillRect; source words that fall outside are skipped. Returns source + w * h.
const uint32_t* BlitPixels(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* source);
// Like BlitPixels, but each source word is an index and the target gets palette[index]. The
// palette is used when lookup is 1, or when lookup is non-zero and modeHasPalette (the caller's
// colour mode has a palette); otherwise this is BlitPixels. paletteSize bounds the lookup: an
// index at or beyond it gives 0.
const uint32_t* BlitIndexed(int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* source,
                            const uint32_t* palette, size_t paletteSize, int32_t lookup,
                            bool modeHasPalette);

// An 8-, 16- or 24-bit bitmap with a colour table, in the bottom-up layout of a device-
// independent bitmap: rows are `rowBytes` apart (a multiple of 4) and there are height + 1
// stored rows, the first being an extra row below the image. The halftone method draws into it.
struct IndexedBitmap {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
    int32_t rowBytes = 0;
    std::vector<uint32_t> colours;  // colour table, 0x00RRGGBB
    std::vector<uint8_t> bytes;     // (height + 1) * rowBytes

    // Image row y (top-down), y in 0..height-1: stored row height - y.
    uint8_t* Row(int32_t y) { return bytes.data() + static_cast<size_t>(height - y) * rowBytes; }
    const uint8_t* Row(int32_t y) const {
        return bytes.data() + static_cast<size_t>(height - y) * rowBytes;
    }
};

// Makes `out` a width x height bitmap of 8, 16 or 24 bits with `count` colour-table entries
// (0x00RRGGBB each) from `entries`. A depth other than those, or storage that cannot be had,
// shows an internal-error box and fails; a width or height below 1 fails without a box.
bool CreateIndexedBitmap(IndexedBitmap& out, int32_t width, int32_t height, int32_t bitsPerPixel,
                         const uint32_t* entries, int32_t count);

// Back to the start-up state: PreviewBitmap 1 x 1, no target.
void ResetWorkBitmaps();
