/*
 * Loads a project tileset through the element loaders and draws single tiles of it in console
 * colours. Loading settles the colour mode, tile size and tile count, and drawing relies on those
 * fields together with the platform's mode table. ConsoleColour then reduces a drawn pixel to 15
 * bits plus an opaque mark, so that pictures from different sources can be compared.
 */
#include "interchange/tmx_project_tileset.h"

#include <algorithm>

#include "convert/tile_conversion_tiles.h"
#include "formats/element_files.h"
#include "project/elements.h"

namespace {
// Repeats the top bits in the low ones so that the full range is reached: 31 gives 255, 16 gives
// 132 and 0 stays 0.
uint32_t Widen(uint32_t fiveBits) {
    return (fiveBits << 3) | (fiveBits >> 2);
}

// An entry with 8-bit components (5-bit values times 8) as an opaque console colour.
uint32_t EntryColour(uint32_t entry) {
    const uint32_t blue = (entry & 0xFF) >> 3, green = (entry >> 8 & 0xFF) >> 3;
    const uint32_t red = (entry >> 16 & 0xFF) >> 3;
    return 0xFF000000u | Widen(red) << 16 | Widen(green) << 8 | Widen(blue);
}

// Compares the file text exactly as the element stores it; another spelling of the same path gives
// an empty name.
std::string ElementNameOfFile(const std::string& file) {
    for (int i = 0; i < Project.count(); ++i) {
        const Element& record = Project[i];
        if (!record.IsFolder() && record.Type() == TYPE_TILESET && record.file == file) {
            return record.name;
        }
    }
    return {};
}
}  // namespace

// A colour mode outside the platform's table counts as not banked, which keeps the index in range.
bool ProjectTileset::Banked() const {
    const std::vector<ColourMode>& modes = CurrentPlatform().modes;
    return colourMode >= 0 && size_t(colourMode) < modes.size() &&
           modes[size_t(colourMode)].paletteKind == PALETTE_BANKED;
}

std::optional<ProjectTileset> LoadProjectTileset(const std::string& file, int32_t tileWidth,
                                                 int32_t tileHeight) {
    ProjectTileset tileset;
    tileset.file = file;
    tileset.elementName = ElementNameOfFile(file);
    const ElementReading reading =
        LoadTileset(CurrentElementFormat(), &tileset.palette, tileset.pixels, file, false);
    const int blocks = reading.tiles;
    if (!reading.read || blocks <= 0) {
        return std::nullopt;
    }
    tileset.colourMode = reading.format.colourMode;
    tileset.paletteColours = reading.colours;
    tileset.tileWidth = tileWidth > 0 ? tileWidth : reading.format.tileWidth;
    tileset.tileHeight = tileHeight > 0 ? tileHeight : reading.format.tileHeight;
    // Tiles are counted in 8x8 blocks: a 16x16 tile takes 4, so a file of 10 blocks gives 2 tiles
    // and the last 2 blocks are left out. A side below 8 gives 0 blocks a tile, and the count is
    // then 0 instead of a division by zero.
    const int64_t perTile = int64_t(tileset.tileWidth / 8) * (tileset.tileHeight / 8);
    // The loader's block count is capped by the pixels really held, 64 a block, so that
    // TilePicture cannot read past the end.
    const int64_t held = std::min<int64_t>(blocks, int64_t(tileset.pixels.size() / 64));
    tileset.tileCount = perTile > 0 ? static_cast<int32_t>(held / perTile) : 0;
    return tileset;
}

std::vector<uint32_t> TilePicture(const ProjectTileset& tileset, int64_t tile, int bank,
                                  bool mirrorX, bool mirrorY) {
    const int32_t width = tileset.tileWidth, height = tileset.tileHeight;
    const size_t values = size_t(width) * size_t(height);
    std::vector<uint32_t> picture(values, 0);
    // Sides that are no multiple of 8 are refused here, because the offset of a tile below equals
    // its block position only for whole blocks.
    if (tile < 0 || tile >= tileset.tileCount || width % 8 != 0 || height % 8 != 0) {
        return picture;
    }
    std::vector<uint32_t> rows(values);
    // Pixels are stored block after block, so they are put into plain rows before single pixels
    // are addressed.
    TileToRows(tileset.pixels.data() + size_t(tile) * values, width, height, rows.data());
    const ColourMode& mode =
        CurrentPlatform()
            .modes[size_t(std::clamp<int>(tileset.colourMode, 0, CurrentPlatform().modeCount - 1))];
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = rows[size_t(y) * width + x];
            uint32_t colour = 0;
            if (mode.paletteKind == PALETTE_DIRECT) {
                // A direct colour carries its own alpha, and 128 or more is opaque, the same
                // threshold as in ConsoleColour.
                colour = (value >> 24) >= 128 ? EntryColour(value) : 0;
            } else if (mode.paletteKind == PALETTE_BANKED) {
                const uint32_t index = value & 15;
                // Bank 2 with value 5 reads entry 37. The test for transparency uses the value
                // inside the bank, so colour 0 of each bank is transparent, not just entry 0.
                const size_t entry = (size_t(bank & 15) * 16 + index) & 255;
                colour =
                    index == 0 && mode.firstTransparent ? 0 : EntryColour(tileset.palette[entry]);
            } else {
                const uint32_t index = value & 255;
                colour =
                    index == 0 && mode.firstTransparent ? 0 : EntryColour(tileset.palette[index]);
            }
            // Mirroring moves the target pixel, not the source: at width 8, x 0 is written to
            // column 7.
            const int32_t px = mirrorX ? width - 1 - x : x, py = mirrorY ? height - 1 - y : y;
            picture[size_t(py) * width + px] = colour;
        }
    }
    return picture;
}

// Opaque black gives 0x8000 and a transparent pixel 0, so the two stay different. Opaque red,
// 0xFFFF0000, gives 0x801F, since red takes the lowest five bits.
uint16_t ConsoleColour(uint32_t argb) {
    if ((argb >> 24) < 128) {
        return 0;
    }
    return static_cast<uint16_t>(0x8000 | ((argb >> 19) & 0x1F) | ((argb >> 11) & 0x1F) << 5 |
                                 ((argb >> 3) & 0x1F) << 10);
}
