/*
 * Collects the header and assembly stub entries of a set of elements while their files are being
 * written, then writes them out as one .h file and, if needed, one .s file. Constructing a
 * SetHeaderGathering makes it the open one, and AddSetHeaderEntries appends to it by element kind.
 * WriteSetHeader later puts the expanded start and end templates around that text.
 */
#include "formats/set_header.h"

#include "base/element.h"
#include "base/file_io.h"
#include "formats/c_identifier.h"
#include "formats/placeholders.h"
#include "formats/template_writer.h"

namespace {
// The innermost gathering, or null when none is open.
SetHeaderGathering* openGathering = nullptr;

// The order of a header: the palette, then what uses it.
constexpr int kHeaderOrder[] = {KIND_PALETTE, KIND_TILESET, KIND_BITMAP, KIND_MAP};

std::string Expanded(const std::string& text) {
    CTextWriter out;
    WriteTemplate(text, out);
    return out.Bytes();
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The header's or stub's text: its start and end around the entries of every kind.
std::string Assembled(const std::string& start, const std::array<std::string, KIND_COUNT>& entries,
                      const std::string& end) {
    std::string text = Expanded(start);
    // Entries come out by kind, whatever order they were added in; within a kind they keep that
    // order.
    for (int kind : kHeaderOrder) {
        text += entries[size_t(kind)];
    }
    return text + Expanded(end);
}
}  // namespace

bool SetHeaderText::HasStub() const {
    for (const std::string& entry : stub) {
        if (!entry.empty()) {
            return true;
        }
    }
    return false;
}

// The gathering open before is remembered and put back by the destructor, so gatherings must end
// in the reverse order of their creation.
SetHeaderGathering::SetHeaderGathering(bool writeFiles)
    : writeFiles_(writeFiles), outer_(openGathering) {
    openGathering = this;
}

SetHeaderGathering::~SetHeaderGathering() {
    openGathering = outer_;
}

void AddSetHeaderEntries(int kind, const Element& element, int64_t bytes, bool packed) {
    if (openGathering == nullptr || kind < 0 || kind >= KIND_COUNT) {
        return;
    }
    // The caller must already have pointed "name" at the element's C name; without a target the
    // macro is empty.
    const Placeholder* name = FindPlaceholder("name");
    std::string macro = MacroName(name && name->text ? *name->text : std::string());
    std::string data = element.file;
    PointPlaceholderText("macro", &macro);
    PointPlaceholderText("data", &data);
    SetPlaceholderValue("bytes", bytes);
    const GameReadyTemplates& templates = Formats.templates.gameReady;
    SetHeaderText& text = openGathering->text_;
    // Expanded at once, because the placeholders describe this element only during the call.
    text.header[size_t(kind)] +=
        Expanded(packed ? templates.headerPacked[size_t(kind)] : templates.header[size_t(kind)]);
    if (element.storage.binary) {
        text.stub[size_t(kind)] += Expanded(templates.stub[size_t(kind)]);
    }
    // Both targets are locals of this function, so they must be detached before it returns.
    PointPlaceholderText("macro", nullptr);
    PointPlaceholderText("data", nullptr);
}

// Only the innermost gathering decides; the flags of outer ones are not consulted.
bool ElementWritesFiles() {
    return openGathering == nullptr || openGathering->writeFiles_;
}

std::string MacroName(const std::string& cName) {
    std::string macro = cName;
    for (char& c : macro) {
        // Only the letters a to z change: "ball_Tiles2" becomes "BALL_TILES2".
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return macro;
}

bool WriteSetHeader(const std::string& base, const std::string& source, const SetHeaderText& text) {
    PlaceholderScope scope;
    // A scope made without a format leaves the user texts alone, so they are filled here.
    PrepareUserTexts();
    std::string file = source;
    std::string macro = MacroName(CIdentifierFrom(FileNameOf(base)));
    PointPlaceholderText("file", &file);
    PointPlaceholderText("macro", &macro);
    const GameReadyTemplates& templates = Formats.templates.gameReady;
    // The entries are already expanded, so only the start and end templates use these
    // placeholders. If the header cannot be written, the stub is not tried.
    if (!WriteFileSafely(ResolvePath(base + ".h"),
                         Assembled(templates.headerStart, text.header, templates.headerEnd))) {
        return false;
    }
    // Without stub entries no .s file is written, and the header alone counts as success.
    return !text.HasStub() ||
           WriteFileSafely(ResolvePath(base + ".s"),
                           Assembled(templates.stubStart, text.stub, templates.stubEnd));
}
