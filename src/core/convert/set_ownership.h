// Which conversion a file of the project belongs to, so that a conversion never replaces the files
// of another element's set unless the person asked to share them.
//
// A conversion writes a set: its target (a tileset or a bitmap), the palette in modes with one and,
// for tilesets, the map. The project's records carry the image each was made from (`base`); a
// palette or map belongs to the target made from the same image, and when one image gave several
// targets (a tilemap and a bitmap of one picture), to the one whose file links it (a tileset or
// bitmap names its palette, a map its tileset). A conversion may replace a file of its own set:
// converting the same image to the same target again, as make does, stays silent. It may not
// replace the palette or map of another target, a target made from another image whose palette or
// map it leaves behind, or a file that is an element of another type. Files taken from existing
// elements (upal=, util=, the forms' "Existing palette" and "Existing tileset") were asked for and
// are not checked.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_request.h"

// A file the conversion would replace although it belongs to another element's set.
struct ForeignSetFile {
    std::string file;              // as the conversion names it
    ElementType writtenAs = 0;     // what the conversion writes there (TYPE_PALETTE...)
    int record = -1;               // the project record of that file
    int user = -1;                 // the element whose set it belongs to (may be the record itself)
    bool namedAfterImage = false;  // a map of several images' set, which no token renames
};

// The files among the request's target, palette (modes with one) and map (tile conversions that
// make one) that belong to another element's set, in that order. Reads the links of the project's
// files only where one image gave several targets.
std::vector<ForeignSetFile> FilesOfOtherSets(const ConversionRequest& request);

// The elements whose file a form creating a new element (an empty giant map or object list) would
// replace: any record of that file, with the target whose set it belongs to.
std::vector<ForeignSetFile> ElementsOfFile(const std::string& file, ElementType writtenAs);

// The conversion command's refusal: what the file is, and the tokens that lead out ("give
// upal=NAME to share it, or pal= another name").
std::string CommandRefusalText(const ForeignSetFile& foreign);
// The creation forms' question (Yes/No): what each file is and the way to share instead, then
// "Replace it anyway?".
std::string FormQuestionText(const std::vector<ForeignSetFile>& foreign);
