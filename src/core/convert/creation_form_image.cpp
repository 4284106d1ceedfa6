// The creation forms that convert an image, "Create a tilemap" and "Create a simple image": the
// form becomes a conversion request and runs as the conversion command does, speaking as a form.
#include <algorithm>
#include <optional>

#include "base/host.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_run.h"
#include "convert/creation_form.h"
#include "convert/creation_form_support.h"
#include "convert/image_limits.h"
#include "convert/image_set.h"
#include "formats/platform.h"
#include "project/elements.h"

namespace {
// The form's request. The chosen existing elements give their files; `missingElement` is set when
// a box is checked whose list names no element.
ConversionRequest RequestOfForm(const ImageForm& form, ConversionKind kind, bool& missingElement) {
    const bool tileset = kind == ConversionKind::Tileset;
    ConversionRequest request = NewConversionRequest(kind);
    request.sourceFile = form.source;
    request.colourMode = form.colourMode;
    request.colours = DecimalValue(form.colours);
    if (tileset) {
        BlockSizeOf(form.blockSize, request.tileWidth, request.tileHeight);
        request.destWidth = request.destHeight = MapSizePixels(form.mapSize);
        request.mapType = form.mapType;
        request.options = form.options;
    }
    const bool paletteChecked =
        form.existingPalette != FORM_UNCHECKED && PalettedMode(form.colourMode);
    const bool tilesetChecked = tileset && form.existingTileset != FORM_UNCHECKED;
    const int palette = paletteChecked ? NthElement(TYPE_PALETTE, form.paletteChoice) : -1;
    const int tiles = tilesetChecked ? NthElement(TYPE_TILESET, form.tilesetChoice) : -1;
    missingElement = (paletteChecked && palette < 0) || (tilesetChecked && tiles < 0);
    request.useExistingTileset = tiles >= 0;
    request.targetFile = tiles >= 0 ? Project[tiles].file : form.targetFile;
    request.reuseTiles = form.existingTileset == FORM_CHECKED;
    request.useExistingPalette = palette >= 0;
    request.paletteFile = palette >= 0 ? Project[palette].file : form.paletteFile;
    request.sharePalette = form.existingPalette == FORM_CHECKED;
    // The form's destinations name C files; with "Binary files" the files written are their
    // .bin, as the command's +bin makes them.
    request.gameReady = form.gameReady;
    request.exactColours = form.exactColours;
    if (tiles < 0) {
        request.targetFile = FileAsWritten(request.targetFile, form.gameReady);
    }
    if (palette < 0) {
        request.paletteFile = FileAsWritten(request.paletteFile, form.gameReady);
    }
    request.mapFile = FileAsWritten(form.mapFile, form.gameReady);
    // The form's C name is the new data's; an element started from keeps the name it declares.
    ConversionCNames& names = request.cNames;
    (tileset ? names.tileset : names.bitmap) = tiles >= 0 ? "" : form.cName;
    names.palette = palette >= 0 ? "" : form.cName;
    names.map = form.cName;
    // Several images of the tilemap form make one tileset and palette, and a map each named
    // after its image, whose C name is the image's.
    if (std::vector<std::string> images = SourceImages(form.source); tileset && images.size() > 1) {
        request.set.names = images;
        request.set.images = images;
        request.set.guessed.assign(images.size(), 0);
        request.sourceFile = ImageSetText(images);
        names.map.clear();
    }
    return request;
}

// How a form speaks: its own words for what it shows itself (the colours, the C name), a question
// before another element's file is replaced, and silence when the conversion stops without a
// message.
class FormCaller final : public ConversionCaller {
  public:
    FormCaller(bool asksAboutEdges, bool missingElement)
        : asksAboutEdges_(asksAboutEdges), missingElement_(missingElement) {}

    void Refused(const RequestRefusal& refusal) override {
        switch (refusal.problem) {
            case RequestProblem::CName:
                Oops(refusal.text);
                break;
            case RequestProblem::ImageSet:
                Oops("Unable to convert: " + refusal.text);
                break;
            case RequestProblem::ColourCount:
                Oops("The entered color number is invalid.");
                break;
            case RequestProblem::NoDestination:
                Oops(
                    "The conversion has no destination file: fill in the destination of each "
                    "file to write.");
                break;
            default:
                SayRefusal(refusal);
                break;
        }
    }

    void Unloadable(const ConversionRequest& request, const DecodeReport& report) override {
        // An image refused for its size, or memory that ran out, is said as such.
        // Of several images, the one that could not be loaded is named.
        const ImageSetSource& set = request.set;
        const bool oneOfSet = !set.images.empty() && set.failed >= 0;
        const std::string image =
            oneOfSet ? set.images[static_cast<size_t>(set.failed)] : request.sourceFile;
        const std::string refusal =
            PictureRefusalText((oneOfSet || set.images.empty() ? "image " : "images ") + image,
                               report, request.settings.limits);
        ShowMessageBox("Error",
                       !refusal.empty() ? refusal
                       : oneOfSet       ? "Unable to load the specified bitmap file " + image
                                        : "Unable to load the specified bitmap file",
                       MsgButtons::Ok, MsgIcon::Error);
    }

    bool Accepts(const ConversionRequest& request) override {
        if (asksAboutEdges_ && EdgesOutsideTiles(request) &&
            ShowMessageBox("Oops",
                           "The bitmap dimensions (height and width) should be multiple of 8.\n"
                           "Edges will be filled with color 0...",
                           MsgButtons::OkCancel, MsgIcon::Warning) != MsgAnswer::Ok) {
            return false;
        }
        if (missingElement_) {
            Oops("The project holds no such element to start from.");
            return false;
        }
        return true;
    }

    bool MayReplace(const std::vector<ForeignSetFile>& foreign) override {
        return ::MayReplace(foreign);
    }

    void Failed(const ConversionRequest& /*request*/, ConversionFailure /*failure*/) override {}

  private:
    // An image converted at its own size whose edges are not whole tiles (of several images,
    // one of them).
    static bool EdgesOutsideTiles(const ConversionRequest& request) {
        if (!request.parts.empty()) {
            return request.destWidth == 0 &&
                   std::any_of(request.parts.begin(), request.parts.end(),
                               [](const MapPart& part) { return !part.wholeTiles; });
        }
        return request.destWidth == 0 && (request.image.width % request.tileWidth != 0 ||
                                          request.image.height % request.tileHeight != 0);
    }

    bool asksAboutEdges_;
    bool missingElement_;
};

bool RunImageForm(const ImageForm& form, ConversionKind kind) {
    return Guarded([&form, kind] {
        bool missingElement = false;
        ConversionRequest request = RequestOfForm(form, kind, missingElement);
        FormCaller caller(kind == ConversionKind::Tileset, missingElement);
        PreparePlatformWrite();
        return ConvertAndAddElements(request, caller);
    });
}
}  // namespace

bool RunTilemapForm(ImageForm& form) {
    return RunImageForm(form, ConversionKind::Tileset);
}

bool RunSimpleImageForm(ImageForm& form) {
    return RunImageForm(form, ConversionKind::Bitmap);
}
