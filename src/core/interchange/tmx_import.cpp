/*
 * Imports a TMX file, making a map element of each tile layer and an object list element of each
 * object layer. RunImport carries one Import through the steps: options, document, cell plan,
 * output records, entries and cells, then saving. PrepareOutputs must come before EntriesAndCells,
 * which fills import.maps by layer index. A step that fails returns false and ends the import. The
 * project gets its map and list elements after their files have been committed together.
 */
#include "interchange/tmx_import.h"

#include <filesystem>
#include <map>
#include <new>
#include <set>

#include "base/file_io.h"
#include "base/host.h"
#include "base/write_group.h"
#include "formats/c_identifier.h"
#include "formats/element_files.h"
#include "formats/object_list.h"
#include "interchange/tmx_cell_plan.h"
#include "interchange/tmx_import_options.h"
#include "interchange/tmx_limits.h"
#include "interchange/tmx_object_import.h"
#include "interchange/tmx_output_paths.h"
#include "interchange/tmx_reader.h"
#include "interchange/tmx_tile_entries.h"
#include "interchange/tmx_tile_pairs.h"
#include "interchange/tmx_xml_values.h"
#include "project/elements.h"

namespace {
// One per tile layer, at the same index as in map.tileLayers. The tileset stays -1 until FillCells
// finds a shown tile or falls back on the main tileset.
struct ImportedMap {
    Element record;
    std::vector<uint32_t> cells;
    int mapType = MAP_TYPE_16;
    int tileset = -1;  // project element
};

// Holds no tileset of its own, as lists are saved with Import::mainTileset.
struct ImportedList {
    Element record;
    ObjectList list;
};

// The state shared by the steps of one import. Each step relies on the members that the earlier
// ones have filled.
struct Import {
    std::string path, folder, stem;
    TmxImportOptions options;
    TmxMap map;
    TmxCellPlan plan;
    std::vector<ImportedMap> maps;
    std::vector<ImportedList> lists;
    std::vector<std::string> warnings;
    int mainTileset = -1;  // the tileset the lists (and empty maps) are drawn with
};

// Returns false so that callers can refuse and return in one statement. The full stop is added
// here, so the reason should come without one.
bool Refuse(const std::string& path, const std::string& why) {
    ShowMessageBox("Error", "Unable to import " + path + ": " + why + ".", MsgButtons::Ok,
                   MsgIcon::Error);
    return false;
}

// A file named by the map: read whole when it is no larger than a map or tileset may be.
std::optional<std::string> ReadOutsideFile(const std::string& path) {
    // The size is asked for first, so that a huge file is not loaded just to be turned down. A
    // missing file sets the error code and ends in the same empty result.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(ResolvePath(path), error);
    if (error || size > kTmxMaxFileBytes) {
        return std::nullopt;
    }
    return ReadWholeFile(path);
}

// The element names of the layers: STEM for a single one, else STEM-LAYER made unique.
template <typename Layer>
std::vector<std::string> LayerNames(const std::string& stem, const std::vector<Layer>& layers) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const Layer& layer : layers) {
        // Two layers both called "bg" under the stem "level" become "level-bg" and "level-bg-2",
        // as long as the name helpers leave those words unchanged.
        std::string name = layers.size() == 1 ? stem : stem + "-" + FileNamePart(layer.name);
        name = ElementNameFromPath(name);
        std::string unique = name;
        for (int n = 2; taken.contains(unique); ++n) {
            std::string suffix = std::to_string(n);
            suffix.insert(suffix.begin(), '-');
            // Shortens the name to make room for the suffix, so the result stays within
            // kElementNameLength even when "-9" grows to "-10".
            unique = name.substr(0, kElementNameLength - suffix.size());
            unique.append(suffix);
        }
        taken.insert(unique);
        names.push_back(unique);
    }
    return names;
}

// An element of the same type and name is taken over with the file it already has, so importing
// again writes to that file. A new record gets a file beside the TMX and the TMX path as its base.
Element OutputRecord(ElementType type, const std::string& name, const Import& import,
                     const char* extension) {
    const int existing = FindElement(type, name);
    if (existing >= 0) {
        return Project[existing];
    }
    Element record;
    record.flags = type;
    record.name = name;
    record.file = ResolveTmxPath(import.folder, name + extension);
    record.base = import.path;
    return record;
}

// Refuses an output file that already belongs to something else in the project, with the owner's
// description in the message.
bool MayWrite(const Element& record, const Import& import) {
    if (std::optional<std::string> owner = ElementUsingFile(record.file, &record)) {
        return Refuse(import.path, record.file + " is " + *owner);
    }
    return true;
}

// Reads the "maptype" property that the export writes. A missing property, a value that is no
// integer or a number other than 8, 16 or 32 gives the fallback.
int LayerMapType(const TmxTileLayer& layer, int fallback) {
    if (const TmxProperty* type = FindProperty(layer.properties, "maptype")) {
        std::optional<int64_t> bits = ParseWholeInteger(type->value);
        // An empty optional compares unequal to each number, so a failed parse needs no test of
        // its own.
        if (bits == 8) {
            return MAP_TYPE_8;
        }
        if (bits == 32) {
            return MAP_TYPE_32;
        }
        if (bits == 16) {
            return MAP_TYPE_16;
        }
    }
    return fallback;
}

// The project tileset that a map of the file can point into when no tile tells: the one given
// by util=, or one that a tileset of the file names.
int ProjectTilesetOfFile(const Import& import) {
    // The option decides alone: when its tileset does not exist the result is -1, even if a
    // tileset of the file names one.
    if (!import.options.existingTileset.empty()) {
        return FindElement(TYPE_TILESET, import.options.existingTileset);
    }
    for (const TmxTileset& tileset : import.map.tilesets) {
        if (const int element = NamedProjectTileset(tileset); element >= 0) {
            return element;
        }
    }
    return -1;
}

// The first cell that a flip would need mirror bits for, when the written maps have none.
std::optional<std::string> FlipWithoutMirrorBits(const Import& import, int mapType) {
    // Both mirror masks are required, so a layout with just one of them counts as having none.
    const MapEntryLayout& layout = LayoutOfMapType(mapType);
    const bool mirrors =
        layout.hMirrorMask != 0 && layout.vMirrorMask != 0 && !import.options.mirrorBitsOff;
    if (mirrors || !import.plan.anyFlip) {
        return std::nullopt;
    }
    for (const TmxTileLayer& layer : import.map.tileLayers) {
        for (size_t cell = 0; cell < layer.gids.size(); ++cell) {
            // A gid made of flag bits alone names no tile and shows nothing, so its flip does not
            // matter.
            if ((layer.gids[cell] & (kGidFlipHorizontal | kGidFlipVertical)) != 0 &&
                (layer.gids[cell] & ~kGidFlagBits) != 0) {
                return CellLabel(layer, import.map.width, cell);
            }
        }
    }
    return std::nullopt;
}

// Leaves the list as it is; a caller that may show warnings again later has to clear it.
void ShowWarnings(const Import& import) {
    for (const std::string& warning : import.warnings) {
        ShowMessageBox("Warning", warning, MsgButtons::Ok, MsgIcon::Warning);
    }
}

// The cells of each layer from the entries; per layer, the project tileset they point into.
bool FillCells(Import& import, const std::map<int, TmxTileEntries>& byMapType) {
    // Needs one ImportedMap per tile layer, and entries that cover each tile the layers show,
    // because the lookups with at() throw on a missing key.
    const TmxMap& map = import.map;
    for (size_t i = 0; i < map.tileLayers.size(); ++i) {
        const TmxTileLayer& layer = map.tileLayers[i];
        ImportedMap& out = import.maps[i];
        // A single set of entries serves all layers, whatever type their records hold so far.
        // Several sets arise when layers state different types, and EntriesAndCells has then
        // stored each layer's type in out.mapType.
        const TmxTileEntries& entries =
            byMapType.size() == 1 ? byMapType.begin()->second : byMapType.at(out.mapType);
        out.mapType = entries.mapType;
        out.cells.assign(layer.gids.size(), 0);
        for (size_t cell = 0; cell < layer.gids.size(); ++cell) {
            std::optional<uint32_t> entry = CellEntry(map, entries, layer.gids[cell]);
            if (!entry) {
                return Refuse(import.path, CellLabel(layer, map.width, cell) +
                                               " is mirrored, and the written map's entries "
                                               "have no mirror bits");
            }
            out.cells[cell] = *entry;
            // A cell without a tile keeps the entry just stored but has no say in which tileset
            // the layer uses.
            std::optional<UsedTile> tile = CellTile(map, layer.gids[cell]);
            if (!tile) {
                continue;
            }
            UsedTile key = *tile;
            // When the entries were made without regard to flips, a mirrored tile is looked up
            // under its unmirrored key. Otherwise each orientation has a key of its own.
            if (!entries.flipsInKeys) {
                key.mirrorX = key.mirrorY = false;
            }
            const int element = entries.tiles.at(key).element;
            // The first shown tile settles the layer's tileset, and a later tile from another one
            // stops the import.
            if (out.tileset >= 0 && out.tileset != element) {
                return Refuse(import.path, "the layer \"" + layer.name +
                                               "\" shows tiles of two tilesets of the project (" +
                                               Project[out.tileset].name + " and " +
                                               Project[element].name +
                                               "), and a map points into one");
            }
            out.tileset = element;
            if (import.mainTileset < 0) {
                import.mainTileset = element;
            }
        }
    }
    // Runs after all layers are done, because the first shown tile, which sets the main tileset,
    // may be in a later layer than an empty one.
    for (ImportedMap& out : import.maps) {
        if (out.tileset < 0) {
            out.tileset = import.mainTileset;
        }
    }
    return true;
}

// Chooses one of four ways to turn the planned tiles into map entries, then lets FillCells apply
// them. The ways are no tiles at all, tiles that already name project tilesets, matching against
// the util= tileset, and converting the pictures into a new tileset.
bool EntriesAndCells(Import& import) {
    const int fallback = import.options.mapType.value_or(MAP_TYPE_16);
    std::map<int, TmxTileEntries> byMapType;
    std::string error;
    // Conversion options or util= override the tileset names that the file carries.
    const bool direct = !import.options.converts && import.options.existingTileset.empty() &&
                        NamesProjectTilesets(import.map, import.plan);
    // Comes first because there is nothing to match or convert. The maps are still saved with a
    // tileset, so one must be found by name.
    if (import.plan.tiles.empty()) {
        TmxTileEntries none;
        none.mapType = fallback;
        byMapType[fallback] = none;
        import.mainTileset = ProjectTilesetOfFile(import);
        if (import.mainTileset < 0) {
            return Refuse(import.path,
                          "its layers show no tile to make a tileset of; give util=TILESET, the "
                          "tileset its maps and lists are drawn with");
        }
    } else if (direct) {
        for (size_t i = 0; i < import.map.tileLayers.size(); ++i) {
            const int mapType = LayerMapType(import.map.tileLayers[i], fallback);
            import.maps[i].mapType = mapType;
            // Layers of the same map type share one set of entries, so two 16-bit layers and one
            // 8-bit layer make two sets.
            if (!byMapType.contains(mapType)) {
                std::optional<TmxTileEntries> entries =
                    DirectTileEntries(import.map, import.plan, mapType, error);
                if (!entries) {
                    return Refuse(import.path, error);
                }
                byMapType[mapType] = std::move(*entries);
            }
        }
    } else if (!import.options.existingTileset.empty()) {
        const int element = FindElement(TYPE_TILESET, import.options.existingTileset);
        if (element < 0) {
            return Refuse(import.path,
                          "the project has no tileset " + import.options.existingTileset);
        }
        std::optional<TmxTileEntries> entries =
            MatchedTileEntries(import.map, import.plan, element, fallback, error);
        if (!entries) {
            return Refuse(import.path, error);
        }
        byMapType[fallback] = std::move(*entries);
    } else {
        // Checked before the conversion starts, so a mirrored cell that cannot be kept is refused
        // before that work is done.
        if (std::optional<std::string> cell = FlipWithoutMirrorBits(import, fallback)) {
            return Refuse(import.path, *cell +
                                           " is mirrored, and the maps the options ask for "
                                           "have no mirror bits");
        }
        // Shown ahead of the conversion and then cleared, so that RunImport does not show the same
        // warnings again at the end.
        ShowWarnings(import);
        import.warnings.clear();
        std::optional<TmxTileEntries> entries =
            ConvertedTileEntries(import.map, import.plan, import.options.conversionTokens,
                                 import.folder, import.stem, error);
        if (!entries) {
            // An empty error text ends the import without a further message from here.
            return error.empty() ? false : Refuse(import.path, error);
        }
        // Filed under the type of the finished entries, which need not be the fallback.
        byMapType[entries->mapType] = std::move(*entries);
    }
    return FillCells(import, byMapType);
}

// Settles names, files and object lists before any tile is converted, so a file clash or a faulty
// object layer stops the import early.
bool PrepareOutputs(Import& import) {
    const std::vector<std::string> mapNames = LayerNames(import.stem, import.map.tileLayers);
    for (size_t i = 0; i < mapNames.size(); ++i) {
        ImportedMap out;
        out.record = OutputRecord(TYPE_MAP, mapNames[i], import, ".map.c");
        if (!MayWrite(out.record, import)) {
            return false;
        }
        const TmxTileLayer& layer = import.map.tileLayers[i];
        // A map has no place for a layer offset, so the import goes on and the loss becomes a
        // warning.
        if (layer.offsetX != 0 || layer.offsetY != 0) {
            import.warnings.push_back("The layer \"" + layer.name + "\" of " + import.path +
                                      " is drawn with an offset, which the map " + out.record.name +
                                      " does not keep.");
        }
        import.maps.push_back(std::move(out));
    }
    const std::vector<std::string> listNames = LayerNames(import.stem, import.map.objectLayers);
    for (size_t i = 0; i < listNames.size(); ++i) {
        ImportedList out;
        out.record = OutputRecord(TYPE_LIST, listNames[i], import, ".lst.c");
        std::string error;
        std::optional<ObjectList> list = ObjectListOfLayer(import.map.objectLayers[i], error);
        if (!list) {
            return Refuse(import.path, error);
        }
        if (!MayWrite(out.record, import)) {
            return false;
        }
        out.list = std::move(*list);
        import.lists.push_back(std::move(out));
    }
    return true;
}

// Saves the maps and lists as one group. It expects each map to have a valid tileset index and, if
// there are lists, a valid mainTileset, since both index Project directly.
bool WriteOutputs(Import& import) {
    std::vector<std::string> names;
    for (const ImportedMap& out : import.maps) {
        names.push_back(out.record.name);
    }
    for (const ImportedList& out : import.lists) {
        names.push_back(out.record.name);
    }
    PreparePlatformWrite();
    // Collected before the elements are added and said at the end, so a failed write returns
    // without them.
    const std::vector<std::string> notices = CNameNotices(names);
    // The maps and lists state the TMX tile size; each C name is said about before the first
    // file is written.
    ElementFormat format = CurrentElementFormat();
    format.tileWidth = import.map.tileWidth;
    format.tileHeight = import.map.tileHeight;
    std::vector<ElementFormat> mapFormats, listFormats;
    for (const ImportedMap& out : import.maps) {
        ElementFormat mapFormat = format;
        mapFormat.mapType = out.mapType;
        // The formats are kept in the order of import.maps and import.lists, as the saving loops
        // pair them by index.
        mapFormats.push_back(CheckCNameBeforeWriting(out.record, mapFormat));
    }
    for (const ImportedList& out : import.lists) {
        listFormats.push_back(CheckCNameBeforeWriting(out.record, format));
    }
    // Without a saveMap function of the platform this starts as false, so both loops save nothing
    // and the commit is skipped, for lists too.
    bool written = CurrentPlatform().saveMap != nullptr;
    {
        // The block ends the group's life before the project is changed. After a failed save the
        // && chain skips the remaining files and Commit.
        WriteGroup group;
        for (size_t i = 0; i < import.maps.size() && written; ++i) {
            const ImportedMap& out = import.maps[i];
            written = SaveMap(mapFormats[i], out.record, &Project[out.tileset], out.cells,
                              import.map.width, import.map.height);
        }
        for (size_t i = 0; i < import.lists.size(); ++i) {
            written = written && SaveObjectList(listFormats[i], import.lists[i].record,
                                                &Project[import.mainTileset], import.lists[i].list);
        }
        written = written && group.Commit();
    }
    if (!written) {
        return false;
    }
    // Reached after a successful commit, so the project does not gain elements whose files were
    // not written.
    for (ImportedMap& out : import.maps) {
        AddElement(out.record);
    }
    for (ImportedList& out : import.lists) {
        AddElement(out.record);
    }
    SayCNameNotices(notices);
    return true;
}

// Runs the steps in order and fills the Import on the way. The options are read first, so a
// mistake in them is reported before the file is opened.
bool RunImport(const std::string& path, const std::string& optionsText) {
    Import import;
    import.path = path;
    import.folder = FolderOfPath(path);
    import.stem = StemOfPath(path);
    std::string error;
    std::optional<TmxImportOptions> options = ReadTmxImportOptions(optionsText, error);
    if (!options) {
        return Refuse(path, error);
    }
    import.options = std::move(*options);
    std::optional<std::string> bytes = ReadOutsideFile(path);
    if (!bytes) {
        // Shifting right by 20 bits turns bytes into MiB.
        return Refuse(path, "the file cannot be read, or is larger than " +
                                std::to_string(kTmxMaxFileBytes >> 20) + " MiB");
    }
    // ReadOutsideFile is passed on as well, so files the map refers to come under the same size
    // limit as the map.
    std::optional<TmxMap> map = ReadTmx(*bytes, import.folder, ReadOutsideFile, error);
    if (!map) {
        return Refuse(path, error);
    }
    import.map = std::move(*map);
    if (import.map.tileLayers.empty() && import.map.objectLayers.empty()) {
        return Refuse(path, "it holds no tile layer and no object layer");
    }
    std::optional<TmxCellPlan> plan = PlanCells(import.map, error);
    if (!plan) {
        return Refuse(path, error);
    }
    import.plan = std::move(*plan);
    if (!PrepareOutputs(import) || !EntriesAndCells(import)) {
        return false;
    }
    // WriteOutputs uses mainTileset as an index into Project, so -1 must not get that far while
    // there are lists.
    if (!import.lists.empty() && import.mainTileset < 0) {
        return Refuse(path, "its object layers need a tileset to be drawn with; give util=TILESET");
    }
    // Shows the warnings that were not already shown before a conversion.
    ShowWarnings(import);
    return WriteOutputs(import);
}
}  // namespace

// Layer sizes come from the file and may ask for more memory than there is. Catching that here,
// around all the steps, turns it into an ordinary refusal.
bool ImportTmx(const std::string& path, const std::string& options) {
    try {
        return RunImport(path, options);
    } catch (const std::bad_alloc&) {
        return Refuse(path, "not enough memory");
    }
}
