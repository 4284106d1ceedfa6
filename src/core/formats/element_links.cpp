/*
 * Finds the text that stands for %link% in an element file, without keeping a change to the global
 * template state. ReadLinkOfElementFile answers for folders and binary records itself and passes
 * the bytes of other files to ReadElementLink. That one saves the state, selects the file's
 * format, redirects the integer placeholders and then matches the declaration, in that order.
 */
#include "formats/element_links.h"

#include "base/file_io.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
// A sprite is read with the tileset templates; a type not listed here has no declaration to match.
std::optional<int> KindOf(ElementType type) {
    switch (type) {
        case TYPE_MAP:
            return KIND_MAP;
        case TYPE_SPRITE:
        case TYPE_TILESET:
            return KIND_TILESET;
        case TYPE_BITMAP:
            return KIND_BITMAP;
        case TYPE_PALETTE:
            return KIND_PALETTE;
        case TYPE_LIST:
            return KIND_LIST;
        default:
            return std::nullopt;
    }
}

// Puts the current format and the C data engine's state back when it goes out of scope.
class ReaderStateKept {
  public:
    ReaderStateKept() : format_(Formats.current), templates_(Formats.templates), data_(CData) {}
    ~ReaderStateKept() {
        Formats.current = format_;
        Formats.templates = std::move(templates_);
        CData = std::move(data_);
    }
    // A copy would put the same state back a second time, at another moment.
    ReaderStateKept(const ReaderStateKept&) = delete;
    ReaderStateKept& operator=(const ReaderStateKept&) = delete;

  private:
    int format_;
    OutputFormat templates_;
    CDataState data_;
};
}  // namespace

std::optional<ElementLink> ReadElementLink(ElementType type, const std::string& file,
                                           std::string_view bytes, const ElementStorage& storage) {
    std::optional<int> kind = KindOf(type);
    if (!kind || storage.binary) {
        return std::nullopt;
    }
    ReaderStateKept kept;
    SelectFormatForFile(file);
    // Taken after SelectFormatForFile, because the texts have to be those of the format chosen for
    // this file.
    const std::string declaration = storage.compression == ConsoleCompression::None
                                        ? Formats.templates.sets[*kind].declaration
                                        : Formats.templates.gameReady.packed[size_t(*kind)];
    RestorePlaceholders();
    // The declaration's integers go to scratch variables, not to the tile size settings.
    int32_t scratch[4] = {};
    PointPlaceholderVariable("tilex", &scratch[0]);
    PointPlaceholderVariable("tiley", &scratch[1]);
    PointPlaceholderVariable("gfxmask", &scratch[2]);
    PointPlaceholderVariable("tilebase", &scratch[3]);
    std::optional<TemplateValue> value = FindTemplateValue(0, bytes, declaration, "link");
    if (!value) {
        return std::nullopt;
    }
    // The offset counts from the start of `bytes`; the text is a copy and outlives them.
    return ElementLink{std::string(bytes.substr(value->offset, value->length)), value->offset,
                       value->length};
}

std::optional<std::string> ReadLinkOfElementFile(const Element& record) {
    if (record.IsFolder()) {
        return std::nullopt;
    }
    if (record.storage.binary) {
        // An empty stored link counts as no link.
        return record.storage.link.empty() ? std::nullopt
                                           : std::optional<std::string>(record.storage.link);
    }
    std::optional<std::string> bytes = ReadWholeFile(record.file);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<ElementLink> link =
        ReadElementLink(record.Type(), record.file, *bytes, record.storage);
    if (!link) {
        return std::nullopt;
    }
    return std::move(link->text);
}
