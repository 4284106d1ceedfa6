/*
 * Makes a project tileset from the tiles a TMX map uses and tells which map entry shows each of
 * them. The tiles are cut from their tileset images, unmirrored, and put together in one sheet
 * picture, which the tset conversion command turns into a tileset, a palette and a map of the
 * sheet. That map is read back and dropped: its cell k + 1 holds the entry for tiles[k]. The
 * numbering made by SheetTiles must therefore stay the same from drawing the sheet to filling the
 * table.
 */
#include <filesystem>
#include <set>

#include "base/file_io.h"
#include "convert/conversion_command.h"
#include "convert/image_codecs/image_codecs.h"
#include "convert/tile_conversion_tiles.h"
#include "formats/element_files.h"
#include "interchange/tmx_output_paths.h"
#include "interchange/tmx_reader.h"
#include "interchange/tmx_tile_entries.h"
#include "interchange/tmx_tile_images.h"
#include "project/elements.h"

namespace {
constexpr int32_t kSheetColumns = 16;

// A used tile without its flips: the mirrored forms share one picture in the sheet.
struct SheetTile {
    int tileset = 0;
    int32_t id = 0;
    auto operator<=>(const SheetTile&) const = default;
};

// The used tiles unmirrored, in tileset and id order: sheet tile k + 1 is tiles[k].
std::vector<SheetTile> SheetTiles(const TmxCellPlan& plan) {
    // The set merges the forms: tile 5 used plain and mirrored gives one sheet tile.
    std::set<SheetTile> tiles;
    for (const UsedTile& used : plan.tiles) {
        tiles.insert(SheetTile{used.tileset, used.id});
    }
    return {tiles.begin(), tiles.end()};
}

std::optional<std::string> SheetPng(const TmxMap& map, const TmxCellPlan& plan,
                                    const std::vector<SheetTile>& tiles, std::string& error) {
    std::map<int, DecodedImage> images;
    for (int used : plan.tilesets) {
        std::optional<DecodedImage> image = LoadTilesetImage(map.tilesets[size_t(used)], error);
        if (!image) {
            return std::nullopt;
        }
        images[used] = std::move(*image);
    }
    // One more than the tiles, because sheet tile 0 stays fully transparent. With 20 tiles the
    // count is 21, which makes 16 columns and (21 + 15) / 16 = 2 rows.
    const size_t count = tiles.size() + 1;
    const int32_t columns = int32_t(std::min<size_t>(count, kSheetColumns));
    const int32_t rows = int32_t((count + columns - 1) / columns);
    const int32_t width = columns * map.tileWidth, height = rows * map.tileHeight;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
    for (size_t k = 0; k < tiles.size(); ++k) {
        const TmxTileset& tileset = map.tilesets[size_t(tiles[k].tileset)];
        std::optional<std::vector<uint32_t>> picture =
            CutTilesetTile(tileset, images[tiles[k].tileset], tiles[k].id, false, false);
        if (!picture) {
            error = "the image of the tileset \"" + tileset.name + "\" does not hold its tile " +
                    std::to_string(tiles[k].id);
            return std::nullopt;
        }
        // Places tiles[k] at sheet position k + 1: with 16 columns, k = 15 goes to column 0 of row
        // 1.
        const int32_t left = int32_t((k + 1) % size_t(columns)) * map.tileWidth;
        const int32_t top = int32_t((k + 1) / size_t(columns)) * map.tileHeight;
        for (int32_t y = 0; y < map.tileHeight; ++y) {
            std::copy_n(picture->begin() + ptrdiff_t(y) * map.tileWidth, map.tileWidth,
                        pixels.begin() + ptrdiff_t(top + y) * width + left);
        }
    }
    std::optional<std::string> png =
        EncodePng(PixelView{pixels.data(), width, width, height}, true);
    if (!png) {
        error = "the tiles could not be put together into one image";
    }
    // Still empty when the encoding failed, with error set just above.
    return png;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The sheet's map, read back (entries row by row), then dropped from the project with its file:
// the layers' maps are what the import makes.
std::optional<std::vector<uint32_t>> TakeSheetMap(const std::string& file, int& mapType) {
    int index = -1;
    for (int i = 0; i < Project.count(); ++i) {
        if (!Project[i].IsFolder() && Project[i].Type() == TYPE_MAP &&
            SameFile(Project[i].file, file)) {
            index = i;
        }
    }
    if (index < 0) {
        return std::nullopt;
    }
    std::vector<uint32_t> cells;
    PaletteEntries palette{};
    std::vector<uint32_t> tiles;
    const ElementReading reading =
        LoadMap(CurrentElementFormat(), &palette, tiles, cells, Project[index]);
    if (!reading.read) {
        return std::nullopt;
    }
    mapType = reading.format.mapType;
    // Makes the size agree with the stated width and height even if fewer entries were read; the
    // added cells are 0. A negative size counts as 0 instead of becoming a huge unsigned number.
    cells.resize(size_t(std::max(reading.width, 0)) * size_t(std::max(reading.height, 0)));
    // Everything needed has been taken from the element by now; index must not be used after this.
    RemoveElement(index);
    std::error_code ignored;
    std::filesystem::remove(ResolvePath(file), ignored);
    return cells;
}
}  // namespace

std::optional<TmxTileEntries> ConvertedTileEntries(const TmxMap& map, const TmxCellPlan& plan,
                                                   const std::string& options,
                                                   const std::string& folder,
                                                   const std::string& stem, std::string& error) {
    const std::vector<SheetTile> tiles = SheetTiles(plan);
    // Counts 8x8 blocks, including those of the empty sheet tile: 100 tiles of 16x16 need 101 * 2
    // * 2 = 404. This runs before any image is loaded or file written.
    const int64_t blocks = int64_t(tiles.size() + 1) * (map.tileWidth / 8) * (map.tileHeight / 8);
    if (blocks > MAX_TILE_BLOCKS) {
        error = "the map uses " + std::to_string(tiles.size()) +
                " different tiles, more than a "
                "converted tileset holds (" +
                std::to_string(MAX_TILE_BLOCKS) + " blocks of 8x8)";
        return std::nullopt;
    }
    std::optional<std::string> png = SheetPng(map, plan, tiles, error);
    if (!png) {
        return std::nullopt;
    }
    const std::string base = ResolveTmxPath(folder, stem);
    const std::string sheet = base + ".sheet.png";
    const std::string tilesetFile = base + ".til.c";
    const int existing = FindElement(TYPE_TILESET, ElementNameFromPath(tilesetFile));
    // The sheet is the tileset's source: only the tileset made from it may be replaced.
    std::optional<std::string> owner = ElementUsingFile(sheet);
    // Importing again under the same name passes, since the sheet then belongs to the tileset
    // about to be replaced. A sheet used by any other element is refused before it is overwritten.
    if (owner && !(existing >= 0 && SameFile(Project[existing].base, sheet))) {
        error = sheet + " is " + *owner;
        return std::nullopt;
    }
    std::error_code ignored;
    // Has to be asked before the write, after which the file exists in any case. A sheet that was
    // there earlier is not deleted when the conversion fails.
    const bool sheetWasThere = std::filesystem::exists(ResolvePath(sheet), ignored);
    if (!WriteFileSafely(sheet, *png)) {
        return std::nullopt;  // the writer said why
    }
    const std::string sheetMap = base + "_sheet";
    // The sheet's map gets a stem of its own, ending in "_sheet", which is how TakeSheetMap finds
    // it afterwards. Passing the map's tile size as tdim makes one map entry stand for one whole
    // tile of the sheet.
    const std::string command =
        "tset " + options + " src=" + Quoted(sheet) + " dst=" + Quoted(base) +
        " pal=" + Quoted(base) + " map=" + Quoted(sheetMap) +
        " tdim=" + std::to_string(map.tileWidth) + "x" + std::to_string(map.tileHeight);
    if (!RunConversionCommand(command)) {
        // A refused conversion leaves nothing behind: not even the picture made for it.
        if (!sheetWasThere) {
            std::filesystem::remove(ResolvePath(sheet), ignored);
        }
        return std::nullopt;  // the conversion said why
    }
    TmxTileEntries entries;
    std::optional<std::vector<uint32_t>> cells = TakeSheetMap(sheetMap + ".map.c", entries.mapType);
    // Looked up only now: the conversion may have added the tileset and TakeSheetMap has removed
    // an element, so the index in existing may no longer hold.
    const int element = FindElement(TYPE_TILESET, ElementNameFromPath(tilesetFile));
    // The map may have more cells than tiles, as the last row of the sheet is filled up: 21 sheet
    // tiles lie in 32 cells. Fewer cells would make the loop below read past the end.
    if (!cells || cells->size() < tiles.size() + 1 || element < 0) {
        error = "the converted tiles could not be read back";
        return std::nullopt;
    }
    for (size_t k = 0; k < tiles.size(); ++k) {
        // The keys carry no flips; CellEntry puts a cell's mirroring into the entry.
        entries.tiles[UsedTile{tiles[k].tileset, tiles[k].id, false, false}] =
            TileTarget{(*cells)[k + 1], element};
    }
    return entries;
}
