/*
 * Loads libjpeg at run time and hands out a table of its functions. The first call to Libjpeg()
 * opens the library and resolves each name, and later calls reuse the stored outcome, good or bad.
 * The codec must find Libjpeg() non-null before it calls through the table.
 */
#include "convert/image_codecs/jpeg_library.h"

#include "convert/image_codecs/shared_library.h"

namespace {
SharedLibrary& Library() {
    static SharedLibrary library(TESSELLATRIX_JPEG_SONAME, "libjpeg");
    return library;
}

// A function added to LibjpegFunctions needs an entry here too; otherwise its pointer stays null
// while Libjpeg() still reports the table usable.
bool ResolveAll(SharedLibrary& library, LibjpegFunctions& f) {
    return library.Open() && library.Resolve("jpeg_std_error", f.std_error) &&
           library.Resolve("jpeg_CreateDecompress", f.CreateDecompress) &&
           library.Resolve("jpeg_CreateCompress", f.CreateCompress) &&
           library.Resolve("jpeg_destroy_decompress", f.destroy_decompress) &&
           library.Resolve("jpeg_destroy_compress", f.destroy_compress) &&
           library.Resolve("jpeg_mem_src", f.mem_src) &&
           library.Resolve("jpeg_mem_dest", f.mem_dest) &&
           library.Resolve("jpeg_read_header", f.read_header) &&
           library.Resolve("jpeg_start_decompress", f.start_decompress) &&
           library.Resolve("jpeg_read_scanlines", f.read_scanlines) &&
           library.Resolve("jpeg_finish_decompress", f.finish_decompress) &&
           library.Resolve("jpeg_set_defaults", f.set_defaults) &&
           library.Resolve("jpeg_set_quality", f.set_quality) &&
           library.Resolve("jpeg_start_compress", f.start_compress) &&
           library.Resolve("jpeg_write_scanlines", f.write_scanlines) &&
           library.Resolve("jpeg_finish_compress", f.finish_compress);
}
}  // namespace

const LibjpegFunctions* Libjpeg() {
    static LibjpegFunctions functions;
    // A static initialiser runs once, even with several threads calling, so the table is complete
    // before anyone receives it.
    static const bool usable = ResolveAll(Library(), functions);
    return usable ? &functions : nullptr;
}

std::string LibjpegProblem() {
    // Calling Libjpeg() first makes sure loading was attempted.
    return Libjpeg() != nullptr ? std::string() : Library().Problem();
}
