/*
 * Checks how a conversion request is filled from the global settings and the current platform
 * mode, and what is later derived from it. The tests write to the globals, make a request and read
 * its fields; one then changes the globals again to show that the finished request keeps its
 * values. The last test follows a request into RecordsOf, which turns its file names and kind into
 * the target, palette and map elements.
 */
#include "convert/conversion_request.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "formats/gba_platform.h"

// Codes 0 to 3 each have their method; 4 and -1, just outside that range on either side, fall back
// to Normal.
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
    // The colour mode is taken from the platform state, not from the convert settings, so it has
    // to be set separately before the request is made.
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
    // A bank holds 16 colours, so 17 is the first count that needs a second one and 16 the last
    // that does not.
    request.colours = 17;
    EXPECT_TRUE(SpreadOverBanks(request));
    request.colours = 16;
    EXPECT_FALSE(SpreadOverBanks(request));
    EXPECT_FALSE(WritesMap(request));  // a bitmap
    request.kind = ConversionKind::Tileset;
    EXPECT_TRUE(WritesMap(request));
}

TEST(ConversionRequest, CarriesEverySettingTheConversionFollows) {
    ConvertSettings& convert = Settings.convert;
    // The two colours share no component, so a mix-up between mask and zero colour would fail the
    // comparison.
    convert.maskColor = Rgb8{1, 2, 3};
    convert.zerocolor = Rgb8{4, 5, 6};
    // 0.25 has an exact binary form, which makes the plain equality check below dependable.
    convert.gamma[2] = 0.25;
    convert.add[1] = 7;
    convert.alpha[0] = -8;
    convert.shades = 15;
    convert.shadesBefore = 1;
    convert.useMaxColors = 1;
    convert.maxPrecision = 99;
    convert.colorization = 2;
    convert.fastPalReduction = 0;
    convert.palReducPost = 0;
    convert.tilex = 16;
    convert.tiley = 32;
    Settings.system.maxImageSide = 640;
    Settings.messages = 1;
    // Copied out by value, because the request itself is a temporary that ends with this
    // statement.
    const ConversionSettings settings = NewConversionRequest(ConversionKind::Tileset).settings;
    EXPECT_EQ(settings.maskColour, (Rgb8{1, 2, 3}));
    EXPECT_EQ(settings.zeroColour, (Rgb8{4, 5, 6}));
    EXPECT_EQ(settings.effects.gamma[2], 0.25);
    EXPECT_EQ(settings.effects.add[1], 7);
    EXPECT_EQ(settings.effects.alpha[0], -8);
    EXPECT_EQ(settings.effects.shades, 15);
    EXPECT_TRUE(settings.effects.shadesBefore);
    EXPECT_TRUE(settings.reduction.fillPalettes);
    EXPECT_EQ(settings.reduction.maxPrecision, 99);
    EXPECT_TRUE(settings.reduction.askQuestions);
    EXPECT_EQ(settings.colorization, 2);
    EXPECT_FALSE(settings.fastBankReduction);
    EXPECT_FALSE(settings.refineBanks);
    EXPECT_EQ(settings.userTileWidth, 16);
    EXPECT_EQ(settings.userTileHeight, 32);
    EXPECT_EQ(settings.limits.maxSide, 640u);
    // Questions are allowed as they were when the request was made.
    Settings.messages = 0;
    EXPECT_FALSE(NewConversionRequest(ConversionKind::Bitmap).settings.reduction.askQuestions);
}

TEST(ConversionRequest, RecordsAreNamedAfterTheirFilesAndMadeFromTheImage) {
    ConversionRequest request = NewConversionRequest(ConversionKind::Tileset);
    request.sourceFile = "gfx/hero-1.png";
    request.targetFile = "gfx/hero-1.til.c";
    request.paletteFile = "shared.pal.c";
    request.mapFile = "maps/level.map.c";
    // Each name is its own file's, less the folder and the double ending: maps/level.map.c gives
    // level, whatever the source is called. The hyphen in hero-1 is kept.
    ConversionRecords records = RecordsOf(request);
    EXPECT_EQ(records.target.Type(), TYPE_TILESET);
    EXPECT_EQ(records.palette.Type(), TYPE_PALETTE);
    EXPECT_EQ(records.map.Type(), TYPE_MAP);
    EXPECT_EQ(records.target.name, "hero-1");
    EXPECT_EQ(records.palette.name, "shared");
    EXPECT_EQ(records.map.name, "level");
    // The base is the source image for all three, including the palette and map whose names differ
    // from it.
    for (const Element* record : {&records.target, &records.palette, &records.map}) {
        EXPECT_EQ(record->base, "gfx/hero-1.png");
    }
    EXPECT_EQ(records.map.file, "maps/level.map.c");
    request.kind = ConversionKind::Bitmap;
    EXPECT_EQ(RecordsOf(request).target.Type(), TYPE_BITMAP);
}
