/*
 * Loads giflib at run time and hands out a table of its functions. The first call to Giflib()
 * opens the library and fills the table, and both the table and the verdict are kept in statics,
 * so a failure is remembered as well as a success. GiflibProblem() asks the same library object
 * for the reason.
 */
#include "convert/image_codecs/gif_library.h"

#include "convert/image_codecs/shared_library.h"

namespace {
SharedLibrary& Library() {
    static SharedLibrary library(TESSELLATRIX_GIF_SONAME, "giflib");
    return library;
}

bool ResolveAll(SharedLibrary& library, GiflibFunctions& f) {
    // The && chain stops at the first failure, leaving later pointers null; Giflib() then
    // withholds the whole table.
    return library.Open() && library.Resolve("DGifOpen", f.DGifOpen) &&
           library.Resolve("DGifCloseFile", f.DGifCloseFile) &&
           library.Resolve("DGifGetRecordType", f.DGifGetRecordType) &&
           library.Resolve("DGifGetImageDesc", f.DGifGetImageDesc) &&
           library.Resolve("DGifGetExtension", f.DGifGetExtension) &&
           library.Resolve("DGifGetExtensionNext", f.DGifGetExtensionNext) &&
           library.Resolve("DGifGetLine", f.DGifGetLine) &&
           library.Resolve("EGifOpen", f.EGifOpen) &&
           library.Resolve("EGifCloseFile", f.EGifCloseFile) &&
           library.Resolve("EGifSetGifVersion", f.EGifSetGifVersion) &&
           library.Resolve("EGifPutScreenDesc", f.EGifPutScreenDesc) &&
           library.Resolve("EGifPutExtension", f.EGifPutExtension) &&
           library.Resolve("EGifPutImageDesc", f.EGifPutImageDesc) &&
           library.Resolve("EGifPutLine", f.EGifPutLine) &&
           library.Resolve("GifMakeMapObject", f.GifMakeMapObject) &&
           library.Resolve("GifFreeMapObject", f.GifFreeMapObject);
}
}  // namespace

const GiflibFunctions* Giflib() {
    static GiflibFunctions functions;
    static const bool usable = ResolveAll(Library(), functions);
    return usable ? &functions : nullptr;
}

std::string GiflibProblem() {
    // Giflib() runs first, so the library has been tried before its problem is asked for.
    return Giflib() != nullptr ? std::string() : Library().Problem();
}
