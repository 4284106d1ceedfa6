// Palette steps shared by the tile and the bitmap conversion: the existing palette read first,
// the transparent colour 0, the request's reduction method and the formats the elements are
// written in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/settings.h"
#include "convert/palette_reduction/standard_quantizer.h"
#include "convert/tile_conversion.h"
#include "formats/element_format.h"

// Reads the palette file of `element` in the target's precision into the first entries of
// `palette` (the rest left as it is), in `format` (the conversion's: ConversionFormat, whose
// colour mode decides the transparent entry). Returns the entries read, 0 when the file could
// not be read (its loader said why).
int LoadExistingPalette(const Element& element, const ElementFormat& format,
                        std::vector<uint32_t>& palette);

// All entries move down by one (entry 0 is dropped), so that the working palette starts with the
// first real colour of a mode that reserves colour 0.
void DropFirstEntry(std::vector<uint32_t>& palette);
// All entries move up by one and entry 0 becomes zeroColour (the request's convert.zerocolor)
// with alpha 0.
void InsertZeroColour(std::vector<uint32_t>& palette, Rgb8 zeroColour);

// The working entries a reduction used (0 for an image without opaque pixels), or -1 and why it
// failed.
struct ReducedColours {
    int count = -1;
    ConversionFailure failure = ConversionFailure::None;
};

// The reduction `method`: Normal (the exact pass, then the variant's tolerance search);
// Dithered (the halftone palette where it fits the request, else the Normal palette with error
// diffusion); Optimal with bound optimalBound; or Best. The failure tells whether a message said
// why, the person cancelled a question, or memory ran out. `existingPalette` tells whether the
// conversion started from an existing palette (the halftone palette then never fits).
ReducedColours ReduceColours(ReductionJob& job, ConversionMethod method, StandardVariant variant,
                             const StandardParams& params, int optimalBound, bool existingPalette);

// The format a conversion reads and writes its elements in: the request's colour mode and, for
// a tile conversion, its map type and tile size (a bitmap's are the user's tile size the request
// holds).
ElementFormat ConversionFormat(const ConversionRequest& request);
// `format` with the C name given (empty: the element's own) for writing `element`, said about
// now when it is no identifier, so that every warning comes before the first file is written.
ElementFormat FormatToWrite(const Element& element, const std::string& cName,
                            const ElementFormat& format);
