#include "formats/element_link.h"

#include <cstdint>
#include <string_view>

#include "base/element.h"
#include "base/file_io.h"
#include "formats/element_files_internal.h"
#include "formats/placeholders.h"
#include "formats/template_reader.h"

namespace {
int KindOf(ElementType type) {
    switch (type) {
        case TYPE_MOSAIQUE:
            return KIND_TILESET;
        case TYPE_BITMAP:
            return KIND_BITMAP;
        case TYPE_CARTE:
            return KIND_MAP;
        default:
            return KIND_EMPTY;
    }
}

// The reader says "The file format doesn't match..." when the template's first piece of text is
// not in the file: that case is answered here, quietly, before the reader runs.
bool StartsAsTemplate(std::string_view buffer, std::string_view declaration) {
    size_t start = declaration.find_first_not_of('\b');
    if (start == std::string_view::npos) {
        return true;
    }
    size_t end = declaration.find('%', start);
    std::string_view piece = declaration.substr(start, end - start);
    return piece.empty() || FindLiteral(buffer, 0, piece) != std::string_view::npos;
}

std::optional<std::string> MatchLink(std::string_view buffer, const std::string& declaration) {
    PlaceholderScope scope;
    PrepareUserTexts();
    std::string link;
    // The tile size the file declares must not reach the user's setting.
    int32_t tileX = 0, tileY = 0;
    PointPlaceholderText("link", &link);
    PointPlaceholderVariable("tilex", &tileX);
    PointPlaceholderVariable("tiley", &tileY);
    CData.noErrorFlag = 1;  // a piece missing further on ends the match without a box
    if (MatchTemplate(0, buffer, declaration) > buffer.size()) {
        return std::nullopt;
    }
    return link;
}
}  // namespace

std::optional<std::string> ReadElementLink(const Element& record) {
    int kind = KindOf(record.Type());
    if (kind == KIND_EMPTY || record.IsFolder()) {
        return std::nullopt;
    }
    // A binary file's link is in its record; a compressed file declares it its own way.
    if (record.storage.binary) {
        return record.storage.link.empty() ? std::nullopt
                                           : std::optional<std::string>(record.storage.link);
    }
    std::optional<std::string> bytes = ReadWholeFile(record.file);
    const std::string& declaration = record.storage.compression == ConsoleCompression::None
                                         ? CurrentSet(kind).declaration
                                         : Formats.templates.gameReady.packed[size_t(kind)];
    if (!bytes || !StartsAsTemplate(*bytes, declaration)) {
        return std::nullopt;
    }
    const CDataState before = CData;
    std::optional<std::string> link = MatchLink(*bytes, declaration);
    CData = before;
    return link;
}
