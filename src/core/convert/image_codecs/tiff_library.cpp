/*
 * Loads libtiff at run time and offers its functions as one table. The first call of Libtiff()
 * opens the library and resolves every name; later calls return the stored result.
 * LibtiffProblem() makes sure that this attempt has happened before it reads the reason from the
 * same SharedLibrary object.
 */
#include "convert/image_codecs/tiff_library.h"

#include "convert/image_codecs/shared_library.h"

namespace {
SharedLibrary& Library() {
    static SharedLibrary library(TESSELLATRIX_TIFF_SONAME, "libtiff");
    return library;
}

// One missing name makes the whole library unusable: a libtiff without the TIFFOpenOptions
// functions is refused for reading and writing alike. Each string has to match its field, as the
// cast in Resolve() checks nothing.
bool ResolveAll(SharedLibrary& library, LibtiffFunctions& f) {
    return library.Open() && library.Resolve("TIFFClientOpenExt", f.ClientOpenExt) &&
           library.Resolve("TIFFClose", f.Close) &&
           library.Resolve("TIFFDefaultStripSize", f.DefaultStripSize) &&
           library.Resolve("TIFFGetField", f.GetField) &&
           library.Resolve("TIFFGetFieldDefaulted", f.GetFieldDefaulted) &&
           library.Resolve("TIFFIsTiled", f.IsTiled) &&
           library.Resolve("TIFFOpenOptionsAlloc", f.OpenOptionsAlloc) &&
           library.Resolve("TIFFOpenOptionsFree", f.OpenOptionsFree) &&
           library.Resolve("TIFFOpenOptionsSetErrorHandlerExtR",
                           f.OpenOptionsSetErrorHandlerExtR) &&
           library.Resolve("TIFFOpenOptionsSetMaxSingleMemAlloc",
                           f.OpenOptionsSetMaxSingleMemAlloc) &&
           library.Resolve("TIFFOpenOptionsSetWarningHandlerExtR",
                           f.OpenOptionsSetWarningHandlerExtR) &&
           library.Resolve("TIFFRGBAImageOK", f.RGBAImageOK) &&
           library.Resolve("TIFFReadRGBAImageOriented", f.ReadRGBAImageOriented) &&
           library.Resolve("TIFFReadScanline", f.ReadScanline) &&
           library.Resolve("TIFFScanlineSize", f.ScanlineSize) &&
           library.Resolve("TIFFSetErrorHandler", f.SetErrorHandler) &&
           library.Resolve("TIFFSetField", f.SetField) &&
           library.Resolve("TIFFSetWarningHandler", f.SetWarningHandler) &&
           library.Resolve("TIFFWriteDirectory", f.WriteDirectory) &&
           library.Resolve("TIFFWriteScanline", f.WriteScanline);
}
}  // namespace

const LibtiffFunctions* Libtiff() {
    static LibtiffFunctions functions;
    static const bool usable = ResolveAll(Library(), functions);
    // After a failure the table may be partly filled, so it is withheld; Loaded() in the codec
    // dereferences this result without a test.
    return usable ? &functions : nullptr;
}

std::string LibtiffProblem() {
    return Libtiff() != nullptr ? std::string() : Library().Problem();
}
