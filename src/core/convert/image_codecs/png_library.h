// libpng's functions, resolved when the first image of its kind is read or written.
#pragma once

#include <png.h>

#include <string>

// One pointer per libpng function in use. decltype takes the type from png.h without a link-time
// reference to the symbol, so the program starts without the library. Libpng() gives out the table
// only when every pointer is set; after a failed attempt some stay null. A new function needs a
// field here and a line with its exact C name in ResolveAll().
struct LibpngFunctions {
    decltype(&::png_create_read_struct) create_read_struct = nullptr;
    decltype(&::png_create_write_struct) create_write_struct = nullptr;
    decltype(&::png_create_info_struct) create_info_struct = nullptr;
    decltype(&::png_destroy_read_struct) destroy_read_struct = nullptr;
    decltype(&::png_destroy_write_struct) destroy_write_struct = nullptr;
    // The png_jmpbuf macro calls png_set_longjmp_fn by name, which would bring back the link-time
    // dependency; code that uses setjmp goes through this pointer.
    decltype(&::png_set_longjmp_fn) set_longjmp_fn = nullptr;
    decltype(&::png_error) error = nullptr;
    decltype(&::png_get_io_ptr) get_io_ptr = nullptr;
    decltype(&::png_set_read_fn) set_read_fn = nullptr;
    decltype(&::png_set_write_fn) set_write_fn = nullptr;
    decltype(&::png_set_user_limits) set_user_limits = nullptr;
    decltype(&::png_read_info) read_info = nullptr;
    decltype(&::png_get_image_width) get_image_width = nullptr;
    decltype(&::png_get_image_height) get_image_height = nullptr;
    decltype(&::png_get_color_type) get_color_type = nullptr;
    decltype(&::png_get_PLTE) get_PLTE = nullptr;
    decltype(&::png_get_tRNS) get_tRNS = nullptr;
    decltype(&::png_set_expand) set_expand = nullptr;
    decltype(&::png_set_scale_16) set_scale_16 = nullptr;
    decltype(&::png_set_gray_to_rgb) set_gray_to_rgb = nullptr;
    decltype(&::png_set_add_alpha) set_add_alpha = nullptr;
    decltype(&::png_set_bgr) set_bgr = nullptr;
    decltype(&::png_set_interlace_handling) set_interlace_handling = nullptr;
    // Belongs after the png_set_... transformations and before get_rowbytes, which then gives the
    // size of a converted row.
    decltype(&::png_read_update_info) read_update_info = nullptr;
    decltype(&::png_get_rowbytes) get_rowbytes = nullptr;
    decltype(&::png_read_image) read_image = nullptr;
    decltype(&::png_read_row) read_row = nullptr;
    decltype(&::png_set_IHDR) set_IHDR = nullptr;
    decltype(&::png_write_info) write_info = nullptr;
    decltype(&::png_write_row) write_row = nullptr;
    decltype(&::png_write_end) write_end = nullptr;
};

// Opens libpng on the first call; nullptr when it cannot be used.
const LibpngFunctions* Libpng();
// Why Libpng() gives nothing, or empty.
std::string LibpngProblem();
