#include "convert/conversion_run.h"

#include "base/file_io.h"
#include "base/host.h"
#include "base/settings.h"
#include "convert/colour_tables.h"
#include "convert/conversion_c_names.h"
#include "convert/conversion_command_state.h"
#include "convert/conversion_reuse.h"
#include "convert/image_loading.h"
#include "convert/image_set.h"
#include "formats/c_identifier.h"
#include "project/elements.h"

namespace {
// Two files of one kind declaring the same symbol break the program's link: a new element
// whose name clashes gets a numbered name, but its file already holds the first one's symbol.
void WarnOfSharedCName(const Element& record, const ConversionCNames& names) {
    std::string cName = WrittenCName(record, names);
    for (int i = 0; i < Project.count(); ++i) {
        const Element& other = Project[i];
        if (other.Type() == record.Type() && CIdentifierFrom(other.name) == cName &&
            other.file != record.file) {
            ShowMessageBox("Warning",
                           "The C name " + cName + " written in " + record.file +
                               " is already used by the element " + other.name + " (" + other.file +
                               "): both files declare it, so the program will not link; "
                               "give name= to tell them apart.",
                           MsgButtons::Ok, MsgIcon::Warning);
            return;
        }
    }
}

// The elements a conversion adds (its target, the palette in modes with one, the map when one is
// made), with room for them in the table. Made before the conversion replaces its files, so that
// listing files already written asks for no memory that could run out.
std::vector<Element> ElementsToWrite(const ConversionRequest& request) {
    const ConversionRecords records = RecordsOf(request);
    std::vector<Element> written = {records.target};
    if (Paletted(request)) {
        written.push_back(records.palette);
    }
    for (Element& map : MapRecordsOf(request)) {
        written.push_back(std::move(map));
    }
    Project.records.reserve(Project.records.size() + written.size());
    return written;
}

// Several images (image_set.h): loaded one under the other, each with its map part.
bool LoadImageSetOf(ConversionRequest& request, DecodeReport& report) {
    ImageSetLayout layout;
    std::optional<SourceImage> image =
        LoadImageSet(request.set.images, ModeOf(request), request.settings.maskColour,
                     request.settings.limits, request.tileWidth, request.tileHeight,
                     request.destWidth, request.destHeight, layout, request.set.failed, &report);
    if (!image) {
        return false;
    }
    std::vector<std::string> mapFiles;
    for (const std::string& file : request.set.images) {
        mapFiles.push_back(MapFileOfImage(file));
    }
    request.parts = MapPartsOf(layout, mapFiles, request.sourceFile);
    request.image = std::move(*image);
    return true;
}

bool LoadImage(ConversionRequest& request, DecodeReport& report) {
    if (IsImageSet(request)) {
        return LoadImageSetOf(request, report);
    }
    const ColourMode& mode = ModeOf(request);
    std::optional<SourceImage> image =
        LoadSourceImage(ResolvePath(request.sourceFile), mode, request.settings.maskColour,
                        request.settings.limits, &report);
    if (!image) {
        return false;
    }
    request.image = std::move(*image);
    return true;
}
}  // namespace

void WarnOfSharedCNames(const std::vector<Element>& toWrite, const ConversionCNames& names) {
    for (const Element& record : toWrite) {
        WarnOfSharedCName(record, names);
    }
}

bool ConvertAndAddElements(ConversionRequest& request, ConversionCaller& caller) {
    if (std::optional<RequestRefusal> refusal = CheckConversionRequest(request)) {
        caller.Refused(*refusal);
        return false;
    }
    // The request's mode becomes the person's current one, as the window's lists show it.
    Platforms.currentMode = request.colourMode;
    BuildColourTablesFor(ModeOf(request).channels, request.settings.effects);
    // A batch run's second pass may put the load off (conversion_reuse.h): it then happens in
    // RunConversion, when the conversion of the first pass cannot be taken.
    DecodeReport report;
    bool loadFailed = false;
    auto load = [&] {
        loadFailed = !LoadImage(request, report);
        return !loadFailed;
    };
    if (!LoadConversionSource(request, load)) {
        caller.Unloadable(request, report);
        return false;
    }
    if (request.kind == ConversionKind::Tileset) {
        Settings.convert.tilex = request.tileWidth;
        Settings.convert.tiley = request.tileHeight;
    }
    if (!caller.Accepts(request)) {
        return false;
    }
    std::vector<ForeignSetFile> foreign = FilesOfOtherSets(request);
    if (!foreign.empty() && !caller.MayReplace(foreign)) {
        return false;
    }
    std::vector<Element> written = ElementsToWrite(request);
    WarnOfSharedCNames(written, request.cNames);
    const std::vector<std::string> notices = CNameNotices(written, request.cNames);
    const ConversionResult result = RunConversion(request, [&] {
        return request.kind == ConversionKind::Tileset ? ConvertTiles(request)
                                                       : ConvertBitmap(request);
    });
    if (result.failure != ConversionFailure::None) {
        if (loadFailed) {
            caller.Unloadable(request, report);
        } else {
            caller.Failed(request, result.failure);
        }
        return false;
    }
    // The records take the storage the conversion wrote (a binary file's facts are known once it
    // is written), also where the table already held the record.
    const ConversionRecords& made = result.records;
    for (Element& record : written) {
        for (const Element* wrote : {&made.target, &made.palette, &made.map}) {
            if (wrote->Type() == record.Type() && wrote->file == record.file) {
                record.storage = wrote->storage;
            }
        }
        const ElementStorage storage = record.storage;
        const int index = AddElement(std::move(record));
        Project[index].storage = storage;
    }
    SayCNameNotices(notices);
    return true;
}
