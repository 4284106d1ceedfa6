/*
 * Prepares what a game-ready conversion leaves beside its data: the storage facts in the records
 * of binary files, and the header that declares the set. A ConversionHeader must be built before
 * the set's writers run, since it gathers their entries and remembers how the old palette file was
 * declared. Write then saves the gathered text and swaps the old palette declaration for the new
 * one in the project's other headers. HeaderBaseOf names the header in both steps, so each target
 * leads to the same path every time.
 */
#include "convert/set_header_output.h"

#include <sys/stat.h>

#include "base/file_io.h"
#include "convert/tile_conversion_palette.h"
#include "formats/element_files.h"
#include "formats/platform.h"
#include "project/elements.h"

namespace {
bool Exists(const std::string& path) {
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

// The header entry the palette file declared before this conversion: its committed contents
// written again through the writer, writing nothing. Empty when there was no such file.
// `format` is the one the conversion writes the palette in (its C name said about already).
std::string PaletteEntryOnDisk(const ElementFormat& format, const Element& palette) {
    // No file, an unreadable one or one without colours gives an empty entry, which later turns
    // the refresh of other headers off.
    if (palette.file.empty() || !Exists(palette.file)) {
        return {};
    }
    PaletteEntries entries{};
    const ElementReading reading = LoadPaletteScaled(format, entries, palette.file, true);
    Platform& platform = CurrentPlatform();
    if (!reading.read || reading.colours <= 0 || platform.savePalette == nullptr) {
        return {};
    }
    // A gathering of its own keeps the old declaration apart from the entries of the conversion
    // itself.
    SetHeaderGathering dryRun(false);
    platform.savePalette(
        format, palette,
        std::span<const uint32_t>(entries.data(), static_cast<size_t>(reading.colours)));
    return dryRun.Text().header[KIND_PALETTE];
}

// Every other header of the project's tilesets and bitmaps that holds the old declaration of the
// palette takes the new one.
bool RefreshPaletteElsewhere(const ConversionRecords& records, const std::string& oldEntry,
                             const std::string& newEntry) {
    // An empty oldEntry would match at every position and the replacing loop would never end; an
    // empty newEntry would erase the declaration.
    if (oldEntry.empty() || newEntry.empty() || oldEntry == newEntry) {
        return true;
    }
    const std::string own = HeaderBaseOf(records.target) + ".h";
    for (const Element& record : Project.records) {
        if (record.IsFolder() || (record.Type() != TYPE_TILESET && record.Type() != TYPE_BITMAP)) {
            continue;
        }
        const std::string header = HeaderBaseOf(record) + ".h";
        // The set's own header has just been written from the gathered text.
        if (header == own) {
            continue;
        }
        std::optional<std::string> text = ReadWholeFile(ResolvePath(header));
        // The match is on the exact text, so a header that declares the palette in any other
        // wording is left alone.
        if (!text || text->find(oldEntry) == std::string::npos) {
            continue;
        }
        // The search resumes behind the inserted text, so a newEntry that contains oldEntry is not
        // replaced again.
        for (size_t at = text->find(oldEntry); at != std::string::npos;
             at = text->find(oldEntry, at + newEntry.size())) {
            text->replace(at, oldEntry.size(), newEntry);
        }
        // Headers are rewritten one by one: a failure stops here, and those already written keep
        // the new entry.
        if (!WriteFileSafely(ResolvePath(header), *text)) {
            return false;
        }
    }
    return true;
}
}  // namespace

void NoteSetFacts(ConversionRecords& records, const SetFacts& facts) {
    Element& target = records.target;
    Element& palette = records.palette;
    Element& map = records.map;
    // Fields that don't apply to the target's type are set to zero, so nothing remains from what
    // the record held before.
    if (target.storage.binary) {
        ElementStorage& storage = target.storage;
        storage.depth = facts.bits;
        storage.tileWidth = target.Type() == TYPE_TILESET ? facts.tileWidth : 0;
        storage.tileHeight = target.Type() == TYPE_TILESET ? facts.tileHeight : 0;
        storage.count = target.Type() == TYPE_TILESET ? facts.tiles : 0;
        storage.width = target.Type() == TYPE_BITMAP ? facts.width : 0;
        storage.height = target.Type() == TYPE_BITMAP ? facts.height : 0;
        storage.link = facts.paletteEntries > 0 ? palette.file : "";
    }
    // Without palette entries the record keeps the count it had.
    if (palette.storage.binary && facts.paletteEntries > 0) {
        palette.storage.count = facts.paletteEntries;
    }
    if (map.storage.binary) {
        ElementStorage& storage = map.storage;
        storage.depth = facts.mapBits;
        storage.tileWidth = facts.tileWidth;
        storage.tileHeight = facts.tileHeight;
        storage.width = facts.mapWidth;
        storage.height = facts.mapHeight;
        storage.link = target.file;
    }
}

ConversionHeader::ConversionHeader(const ConversionRequest& request) {
    if (!request.gameReady.header) {
        return;
    }
    gathering_.emplace();
    // Read now: the palette file on disk is the one before this conversion until it commits,
    // but its record may be rewritten in between.
    ElementFormat format = ConversionFormat(request);
    // The old entry is rebuilt under the C name this conversion uses, so that it can differ from
    // the new one in content but not in name.
    format.cName = request.cNames.palette;
    format.cNameChecked = true;
    oldPaletteEntry_ = PaletteEntryOnDisk(format, RecordsOf(request).palette);
}

bool ConversionHeader::Write(const ConversionRecords& records) {
    if (!gathering_) {
        return true;
    }
    const Element& target = records.target;
    const SetHeaderText& text = gathering_->Text();
    // The other headers are touched only once the set's own is written. A conversion that gathered
    // no palette entry passes an empty text, and the refresh does nothing.
    return WriteSetHeader(HeaderBaseOf(target), target.base, text) &&
           RefreshPaletteElsewhere(records, oldPaletteEntry_, text.header[KIND_PALETTE]);
}

std::string HeaderBaseOf(const Element& target) {
    const int kind = target.Type() == TYPE_BITMAP ? KIND_BITMAP : KIND_TILESET;
    const std::string& file = target.file;
    // The current templates are tried before the standard format, and each ".c" extension also in
    // its binary form: ".til.c" gives ".til.bin". The file must be longer than the extension, so
    // the base is never empty here.
    for (const std::string& ext :
         {Formats.templates.sets[size_t(kind)].ext, StandardFormat().sets[size_t(kind)].ext}) {
        if (ext.empty() || !ext.ends_with(".c")) {
            continue;
        }
        for (const std::string& written : {ext, ext.substr(0, ext.size() - 2) + ".bin"}) {
            if (file.size() > written.size() && file.ends_with(written)) {
                return file.substr(0, file.size() - written.size());
            }
        }
    }
    // Otherwise only the last extension goes, provided its dot is in the file name:
    // "pics/hero.dat" gives "pics/hero", but "pics.old/hero" stays whole because its dot comes
    // before the slash.
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.find_last_of('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? file
               : file.substr(0, dot);
}
