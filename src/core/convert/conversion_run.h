// The one run of a conversion request, shared by the conversion command (and the script's `conv`)
// and the creation forms: validation, the image's load, the files of other elements' sets, the
// warnings about C names, the conversion and the elements it adds to the project. What differs
// between the callers is how they speak, which each says through a ConversionCaller.
#pragma once

#include <vector>

#include "convert/conversion_request.h"
#include "convert/conversion_request_check.h"
#include "convert/image_codecs/image_codecs.h"
#include "convert/set_ownership.h"
#include "convert/tile_conversion.h"

class ConversionCaller {
  public:
    virtual ~ConversionCaller() = default;
    // The request was refused before anything was read.
    virtual void Refused(const RequestRefusal& refusal) = 0;
    // The image could not be loaded; the report says why (a damaged or unreadable file, a size
    // beyond the limits, memory that ran out) and gives the size the file declared.
    virtual void Unloadable(const ConversionRequest& request, const DecodeReport& report) = 0;
    // The image is loaded: whether to go on (a form may ask first).
    virtual bool Accepts(const ConversionRequest& /*request*/) { return true; }
    // Files of other elements' sets would be replaced: whether they may be.
    virtual bool MayReplace(const std::vector<ForeignSetFile>& foreign) = 0;
    // The conversion failed.
    virtual void Failed(const ConversionRequest& request, ConversionFailure failure) = 0;
};

// Runs the request: CheckConversionRequest; the request's colour mode becomes the current one and
// its colour tables are built; the image is loaded into request.image (within the conversion's
// limits, image_limits.h); a tile conversion's tile size becomes convert.tilex and convert.tiley
// (the writers and the next forms read them); the caller accepts the image and the replacement of
// other sets' files; the clash of a written C name with another element's is warned of; then
// ConvertTiles or ConvertBitmap. On success the target, the palette (modes with one) and the map
// (when made) join the project, and what derived C names became is said. True when the elements
// were added. May throw std::bad_alloc before the conversion writes anything.
bool ConvertAndAddElements(ConversionRequest& request, ConversionCaller& caller);

// The warning, before anything is written, when a C name that the request writes is already the
// C name of another element of the same kind in another file (both files would declare it).
void WarnOfSharedCNames(const std::vector<Element>& toWrite, const ConversionCNames& names);
