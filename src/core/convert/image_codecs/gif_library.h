// giflib's functions, resolved when the first image of its kind is read or written.
#pragma once

#include <gif_lib.h>

#include <string>

struct GiflibFunctions {
    decltype(&::DGifOpen) DGifOpen = nullptr;
    decltype(&::DGifCloseFile) DGifCloseFile = nullptr;
    decltype(&::DGifGetRecordType) DGifGetRecordType = nullptr;
    decltype(&::DGifGetImageDesc) DGifGetImageDesc = nullptr;
    decltype(&::DGifGetExtension) DGifGetExtension = nullptr;
    decltype(&::DGifGetExtensionNext) DGifGetExtensionNext = nullptr;
    decltype(&::DGifGetLine) DGifGetLine = nullptr;
    decltype(&::EGifOpen) EGifOpen = nullptr;
    decltype(&::EGifCloseFile) EGifCloseFile = nullptr;
    decltype(&::EGifSetGifVersion) EGifSetGifVersion = nullptr;
    decltype(&::EGifPutScreenDesc) EGifPutScreenDesc = nullptr;
    decltype(&::EGifPutExtension) EGifPutExtension = nullptr;
    decltype(&::EGifPutImageDesc) EGifPutImageDesc = nullptr;
    decltype(&::EGifPutLine) EGifPutLine = nullptr;
    decltype(&::GifMakeMapObject) GifMakeMapObject = nullptr;
    decltype(&::GifFreeMapObject) GifFreeMapObject = nullptr;
};

// Opens giflib on the first call; nullptr when it cannot be used.
const GiflibFunctions* Giflib();
// Why Giflib() gives nothing, or empty.
std::string GiflibProblem();
