/*
 * Loads libpng at run time and hands out one shared table of its functions. The first call of
 * Libpng() opens the library and fills the table name by name; the outcome, good or bad, holds for
 * the rest of the process. Callers get the table only when every name was found, so they test one
 * pointer and not each function. LibpngProblem() goes through the same attempt, then reads the
 * reason from the SharedLibrary object that both use.
 */
#include "convert/image_codecs/png_library.h"

#include "convert/image_codecs/shared_library.h"

namespace {
SharedLibrary& Library() {
    static SharedLibrary library(TESSELLATRIX_PNG_SONAME, "libpng");
    return library;
}

// Stops at the first failure. Open() has to come first, because Resolve() finds nothing without an
// open library. Each string must name the same function as its field: Resolve() casts the address
// to the field's type unchecked.
bool ResolveAll(SharedLibrary& library, LibpngFunctions& f) {
    return library.Open() && library.Resolve("png_create_read_struct", f.create_read_struct) &&
           library.Resolve("png_create_write_struct", f.create_write_struct) &&
           library.Resolve("png_create_info_struct", f.create_info_struct) &&
           library.Resolve("png_destroy_read_struct", f.destroy_read_struct) &&
           library.Resolve("png_destroy_write_struct", f.destroy_write_struct) &&
           library.Resolve("png_set_longjmp_fn", f.set_longjmp_fn) &&
           library.Resolve("png_error", f.error) &&
           library.Resolve("png_get_io_ptr", f.get_io_ptr) &&
           library.Resolve("png_set_read_fn", f.set_read_fn) &&
           library.Resolve("png_set_write_fn", f.set_write_fn) &&
           library.Resolve("png_set_user_limits", f.set_user_limits) &&
           library.Resolve("png_read_info", f.read_info) &&
           library.Resolve("png_get_image_width", f.get_image_width) &&
           library.Resolve("png_get_image_height", f.get_image_height) &&
           library.Resolve("png_get_color_type", f.get_color_type) &&
           library.Resolve("png_get_PLTE", f.get_PLTE) &&
           library.Resolve("png_get_tRNS", f.get_tRNS) &&
           library.Resolve("png_set_expand", f.set_expand) &&
           library.Resolve("png_set_scale_16", f.set_scale_16) &&
           library.Resolve("png_set_gray_to_rgb", f.set_gray_to_rgb) &&
           library.Resolve("png_set_add_alpha", f.set_add_alpha) &&
           library.Resolve("png_set_bgr", f.set_bgr) &&
           library.Resolve("png_set_interlace_handling", f.set_interlace_handling) &&
           library.Resolve("png_read_update_info", f.read_update_info) &&
           library.Resolve("png_get_rowbytes", f.get_rowbytes) &&
           library.Resolve("png_read_image", f.read_image) &&
           library.Resolve("png_read_row", f.read_row) &&
           library.Resolve("png_set_IHDR", f.set_IHDR) &&
           library.Resolve("png_write_info", f.write_info) &&
           library.Resolve("png_write_row", f.write_row) &&
           library.Resolve("png_write_end", f.write_end);
}
}  // namespace

const LibpngFunctions* Libpng() {
    static LibpngFunctions functions;
    // A static initializer runs once, even when several threads arrive together.
    static const bool usable = ResolveAll(Library(), functions);
    return usable ? &functions : nullptr;
}

std::string LibpngProblem() {
    // Libpng() runs first, so the attempt has been made before its problem is read.
    return Libpng() != nullptr ? std::string() : Library().Problem();
}
