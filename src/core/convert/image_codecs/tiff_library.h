// libtiff's functions, resolved when the first image of its kind is read or written.
#pragma once

#include <tiffio.h>

#include <string>

struct LibtiffFunctions {
    decltype(&::TIFFClientOpenExt) ClientOpenExt = nullptr;
    decltype(&::TIFFClose) Close = nullptr;
    decltype(&::TIFFDefaultStripSize) DefaultStripSize = nullptr;
    decltype(&::TIFFGetField) GetField = nullptr;
    decltype(&::TIFFGetFieldDefaulted) GetFieldDefaulted = nullptr;
    decltype(&::TIFFIsTiled) IsTiled = nullptr;
    decltype(&::TIFFOpenOptionsAlloc) OpenOptionsAlloc = nullptr;
    decltype(&::TIFFOpenOptionsFree) OpenOptionsFree = nullptr;
    decltype(&::TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR = nullptr;
    decltype(&::TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc = nullptr;
    decltype(&::TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR = nullptr;
    decltype(&::TIFFRGBAImageOK) RGBAImageOK = nullptr;
    decltype(&::TIFFReadRGBAImageOriented) ReadRGBAImageOriented = nullptr;
    decltype(&::TIFFReadScanline) ReadScanline = nullptr;
    decltype(&::TIFFScanlineSize) ScanlineSize = nullptr;
    decltype(&::TIFFSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&::TIFFSetField) SetField = nullptr;
    decltype(&::TIFFSetWarningHandler) SetWarningHandler = nullptr;
    decltype(&::TIFFWriteDirectory) WriteDirectory = nullptr;
    decltype(&::TIFFWriteScanline) WriteScanline = nullptr;
};

// Opens libtiff on the first call; nullptr when it cannot be used.
const LibtiffFunctions* Libtiff();
// Why Libtiff() gives nothing, or empty.
std::string LibtiffProblem();
