#include "formats/map_link.h"

#include "base/file_io.h"
#include "base/host.h"
#include "formats/element_files_internal.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
// Puts back the current format and the C data engine's state (the size variables, the user
// texts, the no-error flag) that reading a declaration changes.
class ReaderStateScope {
  public:
    ReaderStateScope() : format_(Formats.current), data_(CData) {}
    ~ReaderStateScope() {
        CData = data_;
        if (Formats.current != format_) {
            SelectFormat(format_);
        }
    }
    ReaderStateScope(const ReaderStateScope&) = delete;
    ReaderStateScope& operator=(const ReaderStateScope&) = delete;

  private:
    int format_;
    CDataState data_;
};
}  // namespace

std::optional<std::string> ReadMapLink(const std::string& mapFile) {
    QuietBoxes quiet;  // a file that is no map of this format is said about when it is opened
    ReaderStateScope state;
    SelectFormatForFile(mapFile);
    std::optional<std::string> bytes = ReadWholeFile(mapFile);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string declaration = CurrentSet(KIND_MAP).declaration;
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string link;
    int32_t sizeX = 0, sizeY = 0, tileX = 8, tileY = 8;
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("sizex", &sizeX);
    PointPlaceholderVariable("sizey", &sizeY);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    if (MatchTemplate(0, *bytes, declaration) > bytes->size()) {
        return std::nullopt;
    }
    return link;
}
