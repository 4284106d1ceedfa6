// Small maps on disk for the editor tests: a palette, a tileset of numbered blocks and maps
// made through the platform's own writers, added to the project like converted elements.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_planes.h"
#include "formats/element_files.h"
#include "formats/gba_platform.h"
#include "formats/platform.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

class EditorTest : public testing::Test {
  protected:
    void SetUp() override {
        folder.Enter();
        WriteTileset("tiles", 16, 16, 8);
    }

    // A 256-colour palette and `blocks` blocks of blockWidth x blockHeight pixels whose pixels
    // are the block's number plus one.
    void WriteTileset(const std::string& name, int blockWidth, int blockHeight, int blocks) {
        Element palette = MakeElement(TYPE_PALETTE, name + "_pal", name + ".pal.c");
        std::vector<uint32_t> colours(256);
        for (uint32_t i = 0; i < 256; ++i) {
            colours[i] = 0xFF000000u | (i & 31) | ((i / 8 & 31) << 8);
        }
        ASSERT_TRUE(GbaSavePalette(FormatOf(GBA_MODE_8BIT), palette, colours));
        Element tileset = MakeElement(TYPE_TILESET, name, name + ".til.c");
        const int tilesPerBlock = blockWidth * blockHeight / 64;
        std::vector<uint32_t> pixels(size_t(blocks) * tilesPerBlock * 64);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = uint32_t(i / (size_t(tilesPerBlock) * 64) + 1);
        }
        ASSERT_TRUE(GbaSaveTileset(FormatOf(GBA_MODE_8BIT, blockWidth, blockHeight), tileset,
                                   &palette, pixels, blocks));
        tilesetFile = tileset.file;
        tileWidth = blockWidth;
        tileHeight = blockHeight;
    }

    // Writes a 16-bit map of the given cells using the last tileset and adds it to the project.
    int AddMap(const std::string& name, int width, int height, const std::vector<uint32_t>& cells,
               int mapType = MAP_TYPE_16) {
        Element tileset = MakeElement(TYPE_TILESET, "tiles", tilesetFile);
        Element map = MakeElement(TYPE_MAP, name, name + ".map.c");
        EXPECT_TRUE(GbaSaveMap(FormatOf(GBA_MODE_8BIT, tileWidth, tileHeight, mapType), map,
                               &tileset, cells, width, height));
        // The size must come from the file, not from the settings.
        Settings.convert.tilex = Settings.convert.tiley = 8;
        AppendElement(map);
        return Project.count() - 1;
    }

    // Cells numbered 0, 1, 2 ... masked to the blocks of the tileset.
    static std::vector<uint32_t> Numbered(int width, int height, uint32_t modulo) {
        std::vector<uint32_t> cells(size_t(width) * height);
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i] = uint32_t(i % modulo);
        }
        return cells;
    }

    MapEditor& editor = CurrentEditor();
    ScratchFolder folder;
    std::string tilesetFile;
    int tileWidth = 16, tileHeight = 16;
};
