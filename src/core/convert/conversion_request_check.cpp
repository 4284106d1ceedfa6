/*
 * Each check looks at one part of the request and returns nothing when that part can be converted,
 * or a refusal that pairs a problem code with the text to show. CheckConversionRequest chains the
 * checks and stops at the first refusal, so a request with several faults reports one of them. The
 * colour mode has to be known before the colour and tile checks run, because they read their
 * limits through ModeOf. SayRefusal turns a refusal into a message box, or into nothing for the
 * two colour problems.
 */
#include "convert/conversion_request_check.h"

#include "base/host.h"
#include "convert/conversion_command_state.h"
#include "convert/image_set.h"
#include "convert/tile_merge.h"
#include "formats/c_identifier.h"

namespace {
std::optional<RequestRefusal> Refusal(RequestProblem problem, std::string text) {
    return RequestRefusal{problem, std::move(text)};
}

std::optional<RequestRefusal> CheckColours(const ConversionRequest& request) {
    const ColourMode& mode = ModeOf(request);
    // A direct-colour mode passes whatever the count is, even 0. Elsewhere both ends are allowed:
    // with a maximum of 256, 1 and 256 pass while 0 and 257 are refused.
    if (mode.paletteKind == PALETTE_DIRECT ||
        (request.colours >= 1 && request.colours <= mode.maxColours)) {
        return std::nullopt;
    }
    return Refusal(RequestProblem::ColourCount,
                   std::to_string(request.colours) + " colours is not between 1 and " +
                       std::to_string(mode.maxColours) + " for the colour mode \"" + mode.longName +
                       "\".");
}

const char* MapTypeLabel(int mapType) {
    switch (mapType) {
        case MAP_TYPE_8:
            return "8-bit";
        case MAP_TYPE_32:
            return "32-bit";
        default:
            return "16-bit";
    }
}

// Tiles of several palette banks need a map entry with a bank field, else every tile would be
// drawn with bank 0. +share says the same with its own reason (CheckTileMerge).
std::optional<RequestRefusal> CheckBankBits(const ConversionRequest& request) {
    if (!SpreadOverBanks(request) || !request.options.makeMap || request.options.shareBankTiles) {
        return std::nullopt;
    }
    const MapEntryLayout& layout = MapLayoutOf(request);
    // A mask alone is not enough: a shift of 32 or more would put the bank field outside a 32-bit
    // entry, so it counts as having no bank bits.
    if (layout.paletteMask != 0 && layout.paletteShift < 32) {
        return std::nullopt;
    }
    std::string entries = std::string(MapTypeLabel(request.mapType)) + " map entries";
    if (request.mapType == MAP_TYPE_16) {
        entries += " with palettemask=0";
    }
    // The count of banks is rounded up: 17 colours at 16 per bank give (17 + 15) / 16 = 2. The
    // division needs coloursPerBank to be above 0.
    const int perBank = ModeOf(request).coloursPerBank;
    return Refusal(RequestProblem::BanksWithoutBankBits,
                   std::to_string(request.colours) + " colours need " +
                       std::to_string((request.colours + perBank - 1) / perBank) +
                       " palette banks, and " + entries +
                       " have no bank bits; give mapmode=16 with palettemask=1, col=" +
                       std::to_string(perBank) + " or fewer, or -gmap.");
}

std::optional<RequestRefusal> CheckTiles(const ConversionRequest& request) {
    // Only values below 0 are refused; a size of 0 passes.
    if (request.destWidth < 0 || request.destHeight < 0) {
        return Refusal(RequestProblem::NegativeMapSize, "Negative map dimensions");
    }
    if (!ConvertibleTileSide(request.tileWidth) || !ConvertibleTileSide(request.tileHeight)) {
        return Refusal(RequestProblem::TileSize, kTileSizeRefusal);
    }
    if (std::optional<RequestRefusal> banks = CheckBankBits(request)) {
        return banks;
    }
    const TileOptions& options = request.options;
    // An empty text means that the merge options can be applied; anything else is the refusal
    // itself. Requests with +share reach this point without a bank-bit refusal, as CheckBankBits
    // leaves them to this call.
    std::string merge =
        TileMergeRefusal(options.mirrorTiles, options.shareBankTiles, request.mapType,
                         MapLayoutOf(request), SpreadOverBanks(request), options.optimizeTiles);
    if (!merge.empty()) {
        return Refusal(RequestProblem::TileMerge, merge);
    }
    return std::nullopt;
}

// A file to write without a name: the writers could not create it. The maps of several images
// are named after them.
bool DestinationsNamed(const ConversionRequest& request) {
    // The target always needs a name, the palette only in a paletted mode, and the map only when
    // one is written for a single image.
    return !request.targetFile.empty() && (!Paletted(request) || !request.paletteFile.empty()) &&
           (!WritesMap(request) || IsImageSet(request) || !request.mapFile.empty());
}
}  // namespace

bool ConvertibleTileSide(int size) {
    // The lower limit is needed beside the remainder test, since 0 and -8 are also multiples of 8.
    // Thus 8, 16 and 64 pass, while 12 and 72 do not.
    return size >= TILE_SIZE_MIN && size <= TILE_SIZE_MAX && size % 8 == 0;
}

std::optional<RequestRefusal> CheckCNames(const ConversionCNames& names) {
    // A C name given (name=, nametil=, namebmp=, namepal=, namemap=, a form's C name) is written
    // as given.
    for (const std::string* name : {&names.tileset, &names.bitmap, &names.palette, &names.map}) {
        // An empty name was not given and is skipped. The first bad name is reported, in the order
        // tileset, bitmap, palette, map.
        if (!name->empty() && !IsCIdentifier(*name)) {
            return Refusal(RequestProblem::CName, NotACIdentifierText(*name));
        }
    }
    return std::nullopt;
}

std::optional<RequestRefusal> CheckImageSet(const ConversionRequest& request) {
    const ImageSetSource& set = request.set;
    if (set.images.empty()) {
        return std::nullopt;
    }
    if (request.kind != ConversionKind::Tileset) {
        return Refusal(RequestProblem::ImageSet,
                       "src= names " + std::to_string(set.images.size()) +
                           " images, which make one tileset; -bmp converts one image.");
    }
    // The fields are filled by position, so this list must follow the member order of
    // ImageSetCheck. The map files start empty and get one entry per image below, in the order of
    // the images.
    ImageSetCheck check{set.names, set.images, {}, set.mapNamed, !request.cNames.map.empty()};
    for (const std::string& image : set.images) {
        check.mapFiles.push_back(MapFileOfImage(image));
    }
    std::string refusal = ImageSetRefusal(check);
    if (refusal.empty()) {
        return std::nullopt;
    }
    return Refusal(RequestProblem::ImageSet, std::move(refusal));
}

std::optional<RequestRefusal> CheckConversionRequest(const ConversionRequest& request) {
    if (std::optional<RequestRefusal> names = CheckCNames(request.cNames)) {
        return names;
    }
    if (std::optional<RequestRefusal> set = CheckImageSet(request)) {
        return set;
    }
    // Must stay ahead of CheckColours and CheckTiles, which look the mode up.
    if (!KnownColourMode(request)) {
        return Refusal(RequestProblem::ColourMode, "");
    }
    if (std::optional<RequestRefusal> colours = CheckColours(request)) {
        return colours;
    }
    // Tile sides, destination size, banks and merging matter to tilesets alone; a bitmap request
    // is not refused for them.
    if (request.kind == ConversionKind::Tileset) {
        if (std::optional<RequestRefusal> tiles = CheckTiles(request)) {
            return tiles;
        }
    }
    if (!DestinationsNamed(request)) {
        return Refusal(RequestProblem::NoDestination,
                       "The conversion has no destination file: give the conversion kind (tset "
                       "or bmp) before src=, or give dst=.");
    }
    return std::nullopt;
}

void SayRefusal(const RequestRefusal& refusal) {
    switch (refusal.problem) {
        // These texts are worded to follow the prefix, whereas the merge and destination texts
        // further down are shown as they stand.
        case RequestProblem::CName:
        case RequestProblem::ImageSet:
        case RequestProblem::BanksWithoutBankBits:
            ShowMessageBox("Error", "Unable to convert: " + refusal.text, MsgButtons::Ok,
                           MsgIcon::Error);
            break;
        case RequestProblem::NegativeMapSize:
        case RequestProblem::TileSize:
            DebugBox(refusal.text);
            break;
        case RequestProblem::TileMerge:
        case RequestProblem::NoDestination:
            ShowMessageBox("Error", refusal.text, MsgButtons::Ok, MsgIcon::Error);
            break;
        case RequestProblem::ColourMode:
        case RequestProblem::ColourCount:
            break;
    }
}
