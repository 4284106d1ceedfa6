/*
 * Builds small PNG, JPEG, GIF, TIFF and BMP files for tests and returns their bytes in a
 * std::string. PNG and GIF output is appended to the string through library callbacks, JPEG is
 * compressed into a memory buffer and then copied, and TIFF goes through a file on disk. BMP is
 * put together byte by byte without a library. Pixel data comes from the caller in row order, and
 * its length must match the stated dimensions because the encoders index it directly.
 */
#include "image_fixtures.h"

#include <cstddef>
#include <cstdio>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_folder.h"

namespace {
// The io pointer is the address of the string in MakePng, so that string has to stay alive until
// writing ends.
void AppendToString(png_structp png, png_bytep data, size_t count) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), count);
}

void NoFlush(png_structp) {}

// Samples per pixel. A palette pixel counts as one because it stores only an index.
int Channels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
    }
}

// One row packed as PNG stores it: sub-byte samples from the high bits, 16-bit big-endian.
std::vector<png_byte> PackRow(const PngSpec& layout, uint32_t y) {
    int channels = Channels(layout.colourType);
    size_t count = static_cast<size_t>(layout.width) * channels;
    const uint16_t* samples = layout.samples.data() + y * count;
    // Rounds up to whole bytes: five 1-bit samples need (5 + 7) / 8 = 1 byte. The zero fill
    // matters because the sub-byte branch ORs into the row.
    std::vector<png_byte> row((count * layout.bitDepth + 7) / 8, 0);
    for (size_t i = 0; i < count; ++i) {
        if (layout.bitDepth == 16) {
            row[i * 2] = static_cast<png_byte>(samples[i] >> 8);
            row[i * 2 + 1] = static_cast<png_byte>(samples[i]);
        } else if (layout.bitDepth == 8) {
            row[i] = static_cast<png_byte>(samples[i]);
        } else {
            size_t bit = i * layout.bitDepth;
            // With a bit depth of 2, sample 1 starts at bit 2 and shifts by 8 - 2 - 2 = 4, so the
            // value 3 becomes 0x30. A sample must fit its bit depth, or its extra bits land on the
            // neighbour before it.
            row[bit / 8] |= static_cast<png_byte>(samples[i] << (8 - layout.bitDepth - bit % 8));
        }
    }
    return row;
}
}  // namespace

std::string MakePng(const PngSpec& layout) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler supplied, a libpng error in a later call jumps back here with a
    // nonzero value. The test is then marked failed and the result is empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const Rgb& c : layout.palette) {
        palette.push_back(png_color{c.r, c.g, c.b});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_color_16 colour{};
    // At most one form of transparency is written, and palette alpha wins over a grey key, which
    // wins over an RGB key. The alpha list may be shorter than the palette, as PNG treats the
    // remaining entries as opaque.
    if (!layout.paletteAlpha.empty()) {
        png_set_tRNS(png, info, layout.paletteAlpha.data(),
                     static_cast<int>(layout.paletteAlpha.size()), nullptr);
    } else if (layout.transparentGrey) {
        colour.gray = *layout.transparentGrey;
        png_set_tRNS(png, info, nullptr, 0, &colour);
    } else if (layout.transparentRgb) {
        colour.red = (*layout.transparentRgb)[0];
        colour.green = (*layout.transparentRgb)[1];
        colour.blue = (*layout.transparentRgb)[2];
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // png_write_image takes the whole image at once and makes the Adam7 passes itself, so all
    // packed rows must stay in memory until it returns.
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    for (uint32_t y = 0; y < layout.height; ++y) {
        rows.push_back(PackRow(layout, y));
    }
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Samples are tightly packed rows in inputSpace, and libjpeg converts them to storedSpace. Both
// are J_COLOR_SPACE values passed as plain ints.
std::string MakeJpeg(int width, int height, int inputSpace, int components,
                     const std::vector<uint8_t>& samples, int storedSpace, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = static_cast<J_COLOR_SPACE>(inputSpace);
    // Defaults depend on in_color_space, so that is set first. This call and jpeg_set_colorspace
    // both reset the sampling factors, so the loop that sets them to 1 has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, static_cast<J_COLOR_SPACE>(storedSpace));
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution chroma keeps flat test colours close to what went in.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            samples.data() + static_cast<size_t>(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. The library allocated the
    // buffer with malloc, so it is copied and then released with free.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

namespace {
// giflib compares the result with the requested count, so returning count reports a complete
// write.
int AppendGif(GifFileType* gif, const GifByteType* data, int count) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), count);
    return count;
}

// Returns null for an empty list, meaning no colour map. GIF stores the table size as a power of
// two, so five colours give a table of 8 whose last three entries are black.
ColorMapObject* MakeMap(const std::vector<Rgb>& colours) {
    if (colours.empty()) {
        return nullptr;
    }
    int size = 2;
    while (size < static_cast<int>(colours.size())) {
        size *= 2;
    }
    std::vector<GifColorType> table(size, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i) {
        table[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
    }
    return GifMakeMapObject(size, table.data());
}
}  // namespace

std::string MakeGif(const GifSpec& layout) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGif, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(layout.globalColours);
    EXPECT_EQ(EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, 8, 0, global),
              GIF_OK);
    // giflib keeps its own copy of the map, so this one can be freed at once.
    GifFreeMapObject(global);
    for (const GifFrame& frame : layout.frames) {
        if (frame.transparentIndex >= 0) {
            // The leading 1 sets the transparency flag, the two zeros are the delay, and the last
            // byte is the transparent index. The block applies to the image that follows, so it
            // must precede the image descriptor.
            GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(frame.transparentIndex)};
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
        }
        ColorMapObject* local = MakeMap(frame.localColours);
        EXPECT_EQ(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height,
                                   frame.interlaced, local),
                  GIF_OK);
        GifFreeMapObject(local);
        // giflib takes the lines in file order: for an interlaced frame, pass by pass.
        std::vector<int> order;
        if (frame.interlaced) {
            // For a height of 8 the passes give rows 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
            const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int y = starts[pass]; y < frame.height; y += steps[pass]) {
                    order.push_back(y);
                }
            }
        } else {
            for (int y = 0; y < frame.height; ++y) {
                order.push_back(y);
            }
        }
        for (int y : order) {
            // Indexes are stored top to bottom even for interlaced frames. The line is copied
            // because EGifPutLine takes a mutable buffer.
            std::vector<GifPixelType> line(frame.indexes.begin() + y * frame.width,
                                           frame.indexes.begin() + (y + 1) * frame.width);
            EXPECT_EQ(EGifPutLine(gif, line.data(), frame.width), GIF_OK);
        }
    }
    // Closing writes the GIF trailer and frees the handle, so the string is complete only from
    // here on.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

std::string MakeTiff(const std::vector<TiffPage>& pages) {
    ScratchFolder folder;
    std::string path = (folder / "fixture.tif").string();
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    for (const TiffPage& page : pages) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samplesPerPixel);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
        // A negative value means the page has no extra sample and the tag is left out.
        if (page.extraSample >= 0) {
            uint16_t kind = static_cast<uint16_t>(page.extraSample);
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        if (!page.colourMap.empty()) {
            // The map holds all reds, then all greens, then all blues. For 4-bit pixels that is 48
            // values, so n is 16.
            size_t n = page.colourMap.size() / 3;
            std::vector<uint16_t> map = page.colourMap;
            TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
        }
        size_t rowBytes =
            (static_cast<size_t>(page.width) * page.samplesPerPixel * page.bitsPerSample + 7) / 8;
        if (page.tiled) {
            // TIFF requires tile sides to be multiples of 16.
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
            // Tiles are filled by copying whole bytes, so a tiled page needs a pixel size that is
            // a multiple of 8 bits.
            size_t pixelBytes = static_cast<size_t>(page.samplesPerPixel) * page.bitsPerSample / 8;
            std::vector<uint8_t> tile(16 * 16 * pixelBytes);
            for (uint32_t ty = 0; ty < page.height; ty += 16) {
                for (uint32_t tx = 0; tx < page.width; tx += 16) {
                    // Edge tiles are still written at full size. At a width of 20 the second tile
                    // has 4 real columns, and clearing keeps the previous tile's pixels out of the
                    // other 12.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t y = 0; y < 16 && ty + y < page.height; ++y) {
                        for (uint32_t x = 0; x < 16 && tx + x < page.width; ++x) {
                            std::memcpy(&tile[(y * 16 + x) * pixelBytes],
                                        &page.data[(ty + y) * rowBytes + (tx + x) * pixelBytes],
                                        pixelBytes);
                        }
                    }
                    TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
                }
            }
        } else {
            // Two rows per strip makes taller pages span several strips: 5 rows give 3.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
            for (uint32_t y = 0; y < page.height; ++y) {
                // TIFFWriteScanline takes a mutable buffer and may alter it while encoding, so it
                // gets a copy of the row.
                std::vector<uint8_t> row(page.data.begin() + y * rowBytes,
                                         page.data.begin() + (y + 1) * rowBytes);
                EXPECT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
            }
        }
        // Ends the current page, so the next round sets its tags on a new directory.
        TIFFWriteDirectory(tif);
    }
    // Closing flushes the file, so it must come before the bytes are read back.
    TIFFClose(tif);
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

namespace {
// Writes the low byte first, as BMP expects, and drops anything above 16 bits: 0x1234 becomes 34
// 12.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 255));
    out.push_back(static_cast<char>((v >> 8) & 255));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

std::string MakeBmp(const BmpSpec& layout) {
    std::string info;
    Put32(info, layout.headerSize);
    // The 12-byte header has 16-bit dimensions and ends after the bit depth.
    if (layout.headerSize == 12) {
        Put16(info, static_cast<uint32_t>(layout.width));
        Put16(info, static_cast<uint32_t>(layout.height));
        Put16(info, 1);
        Put16(info, layout.bitsPerPixel);
    } else {
        Put32(info, static_cast<uint32_t>(layout.width));
        // A negative height keeps its two's-complement bits through the cast, which BMP reads as
        // rows stored top down.
        Put32(info, static_cast<uint32_t>(layout.height));
        Put16(info, 1);
        Put16(info, layout.bitsPerPixel);
        Put32(info, layout.compression);
        Put32(info, static_cast<uint32_t>(layout.pixelData.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, layout.coloursUsed);
        Put32(info, 0);
        // Larger headers hold the masks inside themselves, with absent ones written as zero. The
        // resize then pads or cuts to the declared size, so 52 keeps just three masks.
        if (layout.headerSize > 40) {
            for (size_t i = 0; i < 4; ++i) {
                Put32(info, i < layout.masks.size() ? layout.masks[i] : 0);
            }
        }
        info.resize(layout.headerSize, '\0');
        // With a 40-byte header the masks follow it instead, so they are added after the resize,
        // which would otherwise cut them off.
        if (layout.headerSize == 40) {
            for (uint32_t mask : layout.masks) {
                Put32(info, mask);
            }
        }
    }
    for (const Rgb& c : layout.palette) {
        info.push_back(static_cast<char>(c.b));
        info.push_back(static_cast<char>(c.g));
        info.push_back(static_cast<char>(c.r));
        // Palette entries are blue, green, red, with a fourth zero byte except under the 12-byte
        // header.
        if (layout.headerSize != 12) {
            info.push_back('\0');
        }
    }
    std::string out = "BM";
    // The file header takes 14 bytes. With a 40-byte info header, two colours and 8 bytes of
    // pixels, info is 48 bytes, the pixels start at 62 and the file is 70 long.
    Put32(out, static_cast<uint32_t>(14 + info.size() + layout.pixelData.size()));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(14 + info.size()));
    return out + info + layout.pixelData;
}

std::string PadRows(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        // BMP rows fill a multiple of 4 bytes. A 5-byte row gets 3 zeros, and the outer modulo
        // makes an 8-byte row get none rather than 4.
        out.append((4 - row.size() % 4) % 4, '\0');
    }
    return out;
}
