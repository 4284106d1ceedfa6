/*
 * Works out which palette bank each tile of a tileset is drawn in, and turns that choice into list
 * entries and back. TileBanksOfProjectMap finds the first map record linked to the tileset's file,
 * loads that map and takes one bank per tile from its entries. The result, possibly empty, is what
 * TileBanksShown expects as ofMap when it fills in exactly one bank per tile. Loading works
 * through shared state in CData and Formats, so a scope object puts both back afterwards.
 */
#include "preview/tileset_banks.h"

#include <algorithm>
#include <new>

#include "base/host.h"
#include "formats/element_files.h"
#include "formats/element_links.h"
#include "formats/output_format.h"
#include "formats/placeholders.h"
#include "formats/platform.h"
#include "project/elements.h"

namespace {
// Puts back what reading a map may change: the C data engine's state (its no-error flag) and
// the current format (automatic format selection).
class ReaderStateScope {
  public:
    // Both values are copied at construction, so the object has to exist before the first read
    // that may change them.
    ReaderStateScope() : data_(CData), format_(Formats.current) {}
    ~ReaderStateScope() {
        CData = data_;
        if (Formats.current != format_) {
            SelectFormat(format_);
        }
    }
    ReaderStateScope(const ReaderStateScope&) = delete;
    ReaderStateScope& operator=(const ReaderStateScope&) = delete;

  private:
    CDataState data_;
    int format_;
};

const Element* MapNamingTileset(const std::string& tilesetFile) {
    for (const Element& record : Project.records) {
        if (!record.IsFolder() && record.Type() == TYPE_MAP) {
            std::optional<std::string> link = ReadLinkOfElementFile(record);
            if (link && *link == tilesetFile) {
                return &record;
            }
        }
    }
    return nullptr;
}

// Per tile, the bank of the first entry that uses it.
std::vector<uint8_t> BanksOfEntries(const std::vector<uint32_t>& map, const MapEntryLayout& layout,
                                    int32_t tileCount) {
    std::vector<uint8_t> banks(static_cast<size_t>(tileCount), 0);
    std::vector<bool> seen(banks.size(), false);
    for (uint32_t entry : map) {
        // With a valueMask of 0x3FF, a paletteMask of 0xF000 and a paletteShift of 12, entry
        // 0x3005 gives tile 5 bank 3. Entries naming a tile beyond tileCount are skipped, and
        // later entries for tile 5 change nothing.
        const uint32_t tile = entry & layout.valueMask;
        if (tile < banks.size() && !seen[tile]) {
            seen[tile] = true;
            banks[tile] = static_cast<uint8_t>((entry & layout.paletteMask) >> layout.paletteShift);
        }
    }
    return banks;
}
}  // namespace

std::vector<uint8_t> TileBanksOfProjectMap(const Element& tileset, int32_t tileCount,
                                           int32_t tileWidth, int32_t tileHeight) {
    if (tileCount <= 0 || Platforms.current == nullptr) {
        return {};
    }
    ReaderStateScope state;
    const Element* mapElement = MapNamingTileset(tileset.file);
    if (mapElement == nullptr) {
        return {};
    }
    PaletteEntries palette{};
    std::vector<uint32_t> tiles, map;
    QuietBoxes quiet;  // the map's own faults are said when it is shown
    ElementReading reading;
    try {
        reading = LoadMap(CurrentElementFormat(), &palette, tiles, map, *mapElement);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!reading.read) {
        return {};
    }
    const MapEntryLayout& layout = EntryLayoutOf(reading.format);
    // The shift test must stay ahead of BanksOfEntries, because shifting a 32-bit value by 32 or
    // more is undefined. With another tile size the map's tile numbers would not mean this
    // tileset's tiles.
    if (layout.paletteMask == 0 || layout.paletteShift >= 32 ||
        reading.format.tileWidth != tileWidth || reading.format.tileHeight != tileHeight) {
        return {};
    }
    return BanksOfEntries(map, layout, tileCount);
}

std::vector<uint8_t> TileBanksShown(int32_t choice, const std::vector<uint8_t>& ofMap,
                                    int32_t tileCount, int32_t banks) {
    const size_t count = static_cast<size_t>(std::max(tileCount, 0));
    if (choice == TILESET_BANK_OF_MAP) {
        std::vector<uint8_t> shown(ofMap.begin(), ofMap.begin() + std::min(count, ofMap.size()));
        shown.resize(count, 0);
        return shown;
    }
    // The inner max keeps the upper bound at 0 or more, as std::clamp requires, even when banks is
    // 0. Choice 20 of 16 banks becomes 15.
    const int32_t bank = std::clamp(choice, 0, std::max(banks - 1, 0));
    return std::vector<uint8_t>(count, static_cast<uint8_t>(std::min(bank, 255)));
}

std::vector<std::string> TilesetBankChoices(int32_t banks, bool fromMap) {
    std::vector<std::string> choices;
    if (fromMap) {
        choices.push_back("From the map");
    }
    for (int32_t bank = 0; bank < banks; ++bank) {
        choices.push_back(std::to_string(bank));
    }
    return choices;
}

// "From the map" takes index 0 when it is listed and moves the banks up by one: bank 2 is index 3,
// and TilesetBankOfChoiceIndex turns 3 back into 2.
int32_t TilesetBankChoiceIndex(int32_t choice, bool fromMap) {
    if (fromMap) {
        return choice == TILESET_BANK_OF_MAP ? 0 : choice + 1;
    }
    return std::max(choice, 0);
}

int32_t TilesetBankOfChoiceIndex(int32_t index, bool fromMap) {
    if (fromMap) {
        return index <= 0 ? TILESET_BANK_OF_MAP : index - 1;
    }
    return std::max(index, 0);
}
