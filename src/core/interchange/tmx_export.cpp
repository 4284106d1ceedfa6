/*
 * Turns the gathered layers into the bytes of a TMX map, its TSX tilesets and their PNG sheets,
 * and writes them as one group. BuildTmxExport settles the tile and map size, then gathers one
 * sorted pair list per tileset with PairsOfTilesets. A pair's position in that list is at once its
 * place in the sheet, its TSX tile id and its distance from the tileset's first gid, so
 * SheetImage, TsxOf and TileLayerOf must be given the same list. Tilesets come before layers
 * because the layers need the first gids. WriteTmxExport checks the paths and puts the result on
 * disk.
 */
#include "interchange/tmx_export.h"

#include <algorithm>
#include <set>

#include "base/file_io.h"
#include "base/host.h"
#include "base/write_group.h"
#include "convert/image_codecs/image_codecs.h"
#include "formats/models.h"
#include "interchange/tmx_output_paths.h"
#include "interchange/tmx_reader.h"
#include "interchange/tmx_tile_pairs.h"
#include "interchange/tmx_writer.h"

namespace {
constexpr int32_t kSheetColumns = 16;

// The pairs each tileset shows, in the order of its TSX tiles.
std::vector<std::vector<TilePair>> PairsOfTilesets(const TmxExportSource& source) {
    // A set per tileset drops repeats and keeps the pairs sorted, which the binary search in
    // TileLayerOf depends on. The index layer.tileset is used unchecked, so it must be below
    // tilesets.size().
    std::vector<std::set<TilePair>> used(source.tilesets.size());
    for (const ExportTileLayer& layer : source.tileLayers) {
        const MapEntryLayout& layout = LayoutOfMapType(layer.mapType);
        for (uint32_t cell : layer.cells) {
            used[layer.tileset].insert(SplitMapEntry(cell, layout).pair);
        }
    }
    std::vector<std::vector<TilePair>> pairs(source.tilesets.size());
    for (size_t i = 0; i < source.tilesets.size(); ++i) {
        // Collects the tile numbers some map uses in whatever bank. With 8 tiles and the single
        // used pair (5, bank 2), the loop below adds tiles 0 to 4, 6 and 7 in bank 0 but no second
        // pair for tile 5, giving 8 pairs.
        std::set<uint32_t> shown;
        for (const TilePair& pair : used[i]) {
            shown.insert(pair.tile);
        }
        // Every tile can be painted with in the editor, in bank 0 where the maps never use it.
        for (int32_t tile = 0; tile < source.tilesets[i].tileCount; ++tile) {
            if (!shown.contains(uint32_t(tile))) {
                used[i].insert(TilePair{uint32_t(tile), 0});
            }
        }
        // Flattening the set fixes the index of each pair, from which sheet places and gids are
        // counted.
        pairs[i].assign(used[i].begin(), used[i].end());
    }
    return pairs;
}

// The tile number that a pair draws under the entry layout of the maps using its tileset.
uint32_t DrawnTile(const TilePair& pair, int mapType) {
    // Pairs that differ in bits outside valueMask get the same picture but keep separate places in
    // the sheet, so their entries stay distinct.
    return pair.tile & LayoutOfMapType(mapType).valueMask;
}

// Draws the pairs row by row into one picture and hands its size back through width and height,
// which TsxOf then needs. An empty pair list still gives a sheet of one blank tile, since columns
// and rows are kept at 1 or more.
std::optional<std::string> SheetImage(const ProjectTileset& tileset,
                                      const std::vector<TilePair>& pairs, int mapType,
                                      int32_t& width, int32_t& height) {
    const int32_t columns =
        std::min<int32_t>(kSheetColumns, std::max<int32_t>(1, int32_t(pairs.size())));
    // Rounds up to whole rows: 20 pairs give 16 columns and (20 + 15) / 16 = 2 rows, so 8x8 tiles
    // make a 128x16 image. With 3 pairs there are 3 columns and 1 row.
    const int32_t rows = std::max<int32_t>(1, int32_t((pairs.size() + columns - 1) / columns));
    width = columns * tileset.tileWidth;
    height = rows * tileset.tileHeight;
    // Places after the last pair keep the value 0 set here.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Drawn without mirroring, because flips travel in the gids and one picture serves all
        // four orientations.
        const std::vector<uint32_t> tile =
            TilePicture(tileset, DrawnTile(pairs[i], mapType), int(pairs[i].bank), false, false);
        // Pair 18 of a 16-column sheet of 8x8 tiles lands in column 2 of row 1, at left 16 and top
        // 8.
        const int32_t left = int32_t(i % size_t(columns)) * tileset.tileWidth;
        const int32_t top = int32_t(i / size_t(columns)) * tileset.tileHeight;
        for (int32_t y = 0; y < tileset.tileHeight; ++y) {
            std::copy_n(tile.begin() + ptrdiff_t(y) * tileset.tileWidth, tileset.tileWidth,
                        pixels.begin() + ptrdiff_t(top + y) * width + left);
        }
    }
    PixelView view{pixels.data(), width, width, height};
    return EncodePng(view, true);
}

TmxProperty IntegerProperty(const std::string& name, int64_t value) {
    return TmxProperty{name, "int", std::to_string(value)};
}

// Describes one sheet as a tileset. firstGid is left for BuildTmxExport to set, as it depends on
// the tilesets that come before.
TmxTileset TsxOf(const ProjectTileset& tileset, const std::vector<TilePair>& pairs,
                 const std::string& tsxName, const std::string& imageName, int32_t imageWidth,
                 int32_t imageHeight) {
    TmxTileset tsx;
    tsx.source = tsxName;
    tsx.name = tileset.elementName.empty() ? ElementNameOfTsx(tsxName) : tileset.elementName;
    tsx.tileWidth = tileset.tileWidth;
    tsx.tileHeight = tileset.tileHeight;
    // The editor makes a tile of every place of the image, the last row's empty ones too.
    tsx.columns = imageWidth / std::max(tileset.tileWidth, 1);
    // The std::max calls keep a tile size of 0 from dividing by zero. For 20 pairs in a 128x16
    // image of 8x8 tiles this is 16 * 2 = 32.
    tsx.tileCount = tsx.columns * (imageHeight / std::max(tileset.tileHeight, 1));
    tsx.imageSource = imageName;
    tsx.imageWidth = imageWidth;
    tsx.imageHeight = imageHeight;
    // Without an element name there is no project tileset to refer to, so the property is left out
    // and the name above comes from the TSX file name.
    if (!tileset.elementName.empty()) {
        tsx.properties.push_back(TmxProperty{"tileset", "string", tileset.elementName});
    }
    // Ids follow the pair order. Blank places after the last pair are counted in tileCount but get
    // no properties.
    for (size_t id = 0; id < pairs.size(); ++id) {
        tsx.tiles.push_back(TmxTile{
            int32_t(id),
            {IntegerProperty("tile", pairs[id].tile), IntegerProperty("bank", pairs[id].bank)}});
    }
    return tsx;
}

// LayerMapType of the import reads this number back. A type that is neither the 8-bit nor the
// 32-bit one counts as 16.
int MapTypeBits(int mapType) {
    return mapType == MAP_TYPE_8 ? 8 : mapType == MAP_TYPE_32 ? 32 : 16;
}

// Lays one map into a grid of the size of the whole TMX map, anchored at the top left. The pairs
// must be the list PairsOfTilesets made for this layer's tileset, and source.cells must hold width
// * height entries of the source.
TmxTileLayer TileLayerOf(const ExportTileLayer& source, int32_t id, int32_t width, int32_t height,
                         uint32_t firstGid, const std::vector<TilePair>& pairs) {
    TmxTileLayer layer;
    layer.id = id;
    layer.name = source.name;
    layer.visible = source.visible;
    layer.parallaxX = source.parallaxX;
    layer.parallaxY = source.parallaxY;
    layer.properties.push_back(IntegerProperty("maptype", MapTypeBits(source.mapType)));
    // Gid 0 is an empty cell, so what lies outside a smaller layer stays empty.
    layer.gids.assign(size_t(width) * size_t(height), 0);
    const MapEntryLayout& layout = LayoutOfMapType(source.mapType);
    for (int32_t y = 0; y < source.height; ++y) {
        for (int32_t x = 0; x < source.width; ++x) {
            // Reading steps by the layer's own width and writing by the map's. In a layer 10 wide
            // within a map 20 wide, cell (3, 2) is read at 23 and written at 43.
            const SplitEntry split =
                SplitMapEntry(source.cells[size_t(y) * source.width + x], layout);
            // The result is used without a check for a miss because PairsOfTilesets has put the
            // pair of each cell into this list.
            const auto found = std::lower_bound(pairs.begin(), pairs.end(), split.pair);
            uint32_t gid = firstGid + uint32_t(found - pairs.begin());
            // The flip flags lie above the tile numbers and are added after the sum: with firstGid
            // 33, the pair at index 4 gives gid 37, then the flags.
            gid |= split.mirrorX ? kGidFlipHorizontal : 0;
            gid |= split.mirrorY ? kGidFlipVertical : 0;
            layer.gids[size_t(y) * width + x] = gid;
        }
    }
    return layer;
}

// Makes one object per record, reading x, y and type at byte offsets 0, 4 and 8. nextObject runs
// on from layer to layer, so that object ids stay unique in the whole map.
TmxObjectLayer ObjectLayerOf(const ExportObjectLayer& source, int32_t id, int32_t& nextObject) {
    TmxObjectLayer layer;
    layer.id = id;
    layer.name = source.name;
    layer.visible = source.visible;
    layer.parallaxX = source.parallaxX;
    layer.parallaxY = source.parallaxY;
    const ObjectList& list = source.list;
    layer.properties.push_back(TmxProperty{"model", "string", list.modelName});
    const int model = FindModel(list.modelName);
    for (int32_t i = 0; i < list.count; ++i) {
        const uint8_t* record = list.Record(i);
        TmxObject object;
        object.id = nextObject++;
        object.x = RecordInt(record, 0);
        object.y = RecordInt(record, 4);
        object.width = source.tileWidth;
        object.height = source.tileHeight;
        object.type = std::to_string(RecordInt(record, 8));
        // With an unknown model the object keeps its position and type but gets no parameters. The
        // layer's "model" property still holds the name.
        if (model < 0) {
            layer.objects.push_back(std::move(object));
            continue;
        }
        const ParamModel& params = Models.models[size_t(model)];
        for (size_t k = 0; k < params.params.size(); ++k) {
            const ModelParam& param = params.params[k];
            const int32_t offset = ParamRecordOffset(params, int(k));
            // The sum is made in 64 bits so that it cannot overflow, and a negative size counts as
            // 0. With records of 16 bytes, a parameter at offset 12 fits with size 4 but is left
            // out with size 8.
            if (int64_t(offset) + std::max(param.size, 0) > list.recordSize) {
                continue;  // a model whose sizes do not add up to the list's records
            }
            // An Integer parameter narrower than 4 bytes matches neither branch and gets no
            // property.
            if (param.type == PARAM_INTEGER && param.size >= 4) {
                object.properties.push_back(IntegerProperty(param.name, RecordInt(record, offset)));
            } else if (param.type == PARAM_RAW) {
                object.properties.push_back(
                    TmxProperty{param.name, "string", RecordText(record, offset, param.size)});
            }
        }
        layer.objects.push_back(std::move(object));
    }
    return layer;
}

// Finds the one tile size of the map from the tilesets that tile layers use. The tile sizes of
// object layers are not compared, and they matter just when there is no tile layer.
bool SameTileSize(const TmxExportSource& source, int32_t& tileWidth, int32_t& tileHeight,
                  std::string& error) {
    tileWidth = tileHeight = 0;
    for (const ExportTileLayer& layer : source.tileLayers) {
        const ProjectTileset& tileset = source.tilesets[layer.tileset];
        // Width 0 stands for no size found yet, so the first layer sets what the later ones are
        // held to.
        if (tileWidth == 0) {
            tileWidth = tileset.tileWidth;
            tileHeight = tileset.tileHeight;
        } else if (tileset.tileWidth != tileWidth || tileset.tileHeight != tileHeight) {
            error = "the maps have tiles of different sizes (" + std::to_string(tileWidth) + "x" +
                    std::to_string(tileHeight) + " and " + std::to_string(tileset.tileWidth) + "x" +
                    std::to_string(tileset.tileHeight) + "), and a TMX map has one tile size";
            return false;
        }
    }
    if (tileWidth == 0) {
        // Object layers alone: the grid of the first list's tiles.
        tileWidth = source.objectLayers.empty() ? 8 : source.objectLayers[0].tileWidth;
        tileHeight = source.objectLayers.empty() ? 8 : source.objectLayers[0].tileHeight;
    }
    return true;
}

// The first layer using each tileset, for the layout its pairs are drawn with.
int MapTypeOfTileset(const TmxExportSource& source, size_t tileset) {
    for (const ExportTileLayer& layer : source.tileLayers) {
        if (layer.tileset == tileset) {
            return layer.mapType;
        }
    }
    // A tileset that no tile layer uses still gets a sheet of its tiles, drawn with the 16-bit
    // layout.
    return MAP_TYPE_16;
}
}  // namespace

// Looks for a dot in the last part of the path alone: "v1.2/level" becomes "v1.2/level.tmx", while
// "maps/level.xml" is kept as it is.
std::string TmxPathOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('.') == std::string::npos ? path + ".tmx" : path;
}

// Works in memory and writes nothing itself, so a failure here leaves the disk as it was.
std::optional<std::vector<TmxExportFile>> BuildTmxExport(const TmxExportSource& source,
                                                         const std::string& tmxPath,
                                                         std::string& error) {
    if (source.tileLayers.empty() && source.objectLayers.empty()) {
        error = "there is no map or object list to export";
        return std::nullopt;
    }
    TmxMap map;
    if (!SameTileSize(source, map.tileWidth, map.tileHeight, error)) {
        return std::nullopt;
    }
    // Starting from 1 gives a map of object layers alone a grid of 1x1 cells. Otherwise the map is
    // as wide as its widest layer and as high as its highest.
    map.width = map.height = 1;
    for (const ExportTileLayer& layer : source.tileLayers) {
        map.width = std::max(map.width, layer.width);
        map.height = std::max(map.height, layer.height);
    }
    const std::vector<std::vector<TilePair>> pairs = PairsOfTilesets(source);
    const std::vector<TilesetFileNames> names = ExportTilesetNames(source, tmxPath);
    // The first place is kept for the TMX. Its bytes are filled in last, once the tilesets and
    // layers are known.
    std::vector<TmxExportFile> files(1);
    files[0].path = tmxPath;
    std::vector<uint32_t> firstGids;
    // Gids start at 1 because 0 means an empty cell.
    uint32_t nextGid = 1;
    const std::string folder = FolderOfPath(tmxPath);
    for (size_t i = 0; i < source.tilesets.size(); ++i) {
        int32_t width = 0, height = 0;
        std::optional<std::string> png =
            SheetImage(source.tilesets[i], pairs[i], MapTypeOfTileset(source, i), width, height);
        if (!png) {
            error = "the tileset image " + names[i].image + " could not be encoded";
            return std::nullopt;
        }
        TmxTileset tsx =
            TsxOf(source.tilesets[i], pairs[i], names[i].tsx, names[i].image, width, height);
        tsx.firstGid = nextGid;
        firstGids.push_back(nextGid);
        // Advances by the places of the sheet, not by the pairs: after a first sheet of 32 places
        // the second tileset starts at gid 33. Counting at least 1 keeps the first gids apart.
        nextGid += uint32_t(std::max(tsx.tileCount, 1));
        files.push_back({ResolveTmxPath(folder, names[i].tsx), WriteTsxText(tsx)});
        files.push_back({ResolveTmxPath(folder, names[i].image), std::move(*png)});
        // The TSX text must be written before this move empties tsx.
        map.tilesets.push_back(std::move(tsx));
    }
    // Tile and object layers share one id counter, so a layer id is not used twice.
    int32_t layerId = 1, objectId = 1;
    for (const ExportTileLayer& layer : source.tileLayers) {
        map.tileLayers.push_back(TileLayerOf(layer, layerId++, map.width, map.height,
                                             firstGids[layer.tileset], pairs[layer.tileset]));
    }
    for (const ExportObjectLayer& layer : source.objectLayers) {
        map.objectLayers.push_back(ObjectLayerOf(layer, layerId++, objectId));
    }
    files[0].bytes = WriteTmxText(map);
    return files;
}

bool WriteTmxExport(const TmxExportSource& source, const std::string& tmxPath) {
    std::string error;
    std::optional<std::vector<TmxExportFile>> files = BuildTmxExport(source, tmxPath, error);
    if (!files) {
        ShowMessageBox("Error", "Unable to export " + tmxPath + ": " + error + ".", MsgButtons::Ok,
                       MsgIcon::Error);
        return false;
    }
    // The paths are checked in a loop of their own, so a clash in the last file is found before
    // the first one is written.
    for (const TmxExportFile& file : *files) {
        if (std::optional<std::string> owner = ElementUsingFile(file.path)) {
            ShowMessageBox("Error",
                           "Unable to export " + tmxPath + ": " + file.path + " is " + *owner +
                               "; give the TMX file another name.",
                           MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
    }
    // A failed write returns before Commit, which leaves the group uncommitted.
    WriteGroup group;
    for (const TmxExportFile& file : *files) {
        if (!WriteFileSafely(file.path, file.bytes)) {
            return false;
        }
    }
    return group.Commit();
}
