#include "convert/conversion_request.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "formats/gba_platform.h"

TEST(ConversionRequest, MethodsByTheirSettingCodes) {
    const std::pair<int, ConversionMethod> cases[] = {
        {0, ConversionMethod::Normal},  {1, ConversionMethod::Dithered},
        {2, ConversionMethod::Optimal}, {3, ConversionMethod::Best},
        {4, ConversionMethod::Normal},  {-1, ConversionMethod::Normal},
    };
    for (const auto& [code, method] : cases) {
        EXPECT_EQ(MethodOfSetting(code), method) << code;
    }
}

TEST(ConversionRequest, StartsFromTheSettings) {
    Settings.convert.mode = 3;
    Settings.convert.flip = 1;
    Settings.convert.firsttileempty = 1;
    Platforms.currentMode = GBA_MODE_4BIT;
    ConversionRequest request = NewConversionRequest(ConversionKind::Bitmap);
    EXPECT_EQ(request.kind, ConversionKind::Bitmap);
    EXPECT_EQ(request.method, ConversionMethod::Best);
    EXPECT_TRUE(request.options.mirrorTiles);
    EXPECT_TRUE(request.firstTileEmpty);
    EXPECT_EQ(request.colourMode, GBA_MODE_4BIT);
    // The request is its own from then on: the settings no longer reach it.
    Settings.convert.mode = 0;
    Platforms.currentMode = GBA_MODE_8BIT;
    EXPECT_EQ(request.method, ConversionMethod::Best);
    EXPECT_TRUE(Paletted(request));
    request.colours = 17;
    EXPECT_TRUE(SpreadOverBanks(request));
    request.colours = 16;
    EXPECT_FALSE(SpreadOverBanks(request));
    EXPECT_FALSE(WritesMap(request));  // a bitmap
    request.kind = ConversionKind::Tileset;
    EXPECT_TRUE(WritesMap(request));
}

TEST(ConversionRequest, RecordsAreNamedAfterTheirFilesAndMadeFromTheImage) {
    ConversionRequest request = NewConversionRequest(ConversionKind::Tileset);
    request.sourceFile = "gfx/hero-1.png";
    request.targetFile = "gfx/hero-1.til.c";
    request.paletteFile = "shared.pal.c";
    request.mapFile = "maps/level.map.c";
    ConversionRecords records = RecordsOf(request);
    EXPECT_EQ(records.target.Type(), TYPE_TILESET);
    EXPECT_EQ(records.palette.Type(), TYPE_PALETTE);
    EXPECT_EQ(records.map.Type(), TYPE_MAP);
    EXPECT_EQ(records.target.name, "hero-1");
    EXPECT_EQ(records.palette.name, "shared");
    EXPECT_EQ(records.map.name, "level");
    for (const Element* record : {&records.target, &records.palette, &records.map}) {
        EXPECT_EQ(record->base, "gfx/hero-1.png");
    }
    EXPECT_EQ(records.map.file, "maps/level.map.c");
    request.kind = ConversionKind::Bitmap;
    EXPECT_EQ(RecordsOf(request).target.Type(), TYPE_BITMAP);
}
