/*
 * Runs CheckConversionRequest over a table of requests, each built afresh from one that converts
 * and then altered by its row, and compares the problem in the refusal with the expected one. Some
 * rows carry two faults at once, which pins down the rule that answers first. A second table hands
 * ready-made refusals to SayRefusal and reads the boxes back from the recording host. Checking and
 * telling are tested apart: the check has to leave the host's list of boxes empty.
 */
#include "convert/conversion_request_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/gba_platform.h"
#include "support/recording_host.h"

namespace {
// A tileset request in the 4-bit mode with 16 colours and every file named: one that converts.
ConversionRequest Convertible() {
    // Tile size, map type and options are not set below, so they keep what NewConversionRequest
    // gives; the rows that expect acceptance depend on those starting values passing the check.
    ConversionRequest request = NewConversionRequest(ConversionKind::Tileset);
    request.sourceFile = "hero.png";
    request.colourMode = GBA_MODE_4BIT;
    request.colours = 16;
    request.targetFile = "hero.til.c";
    request.paletteFile = "hero.pal.c";
    request.mapFile = "hero.map.c";
    return request;
}
}  // namespace

TEST(ConversionRequestCheck, EachProblemInItsOrder) {
    struct Case {
        const char* what;
        std::function<void(ConversionRequest&)> change;
        // Empty when the request has to be accepted.
        std::optional<RequestProblem> problem;
    };
    const Case cases[] = {
        {"nothing wrong", [](ConversionRequest&) {}, std::nullopt},
        {"a C name", [](ConversionRequest& r) { r.cNames.palette = "my-hero"; },
         RequestProblem::CName},
        {"the C name before the colours",
         [](ConversionRequest& r) {
             // Both the name and the count are wrong here; expecting CName proves the names are
             // checked first.
             r.cNames.map = "2hero";
             r.colours = 0;
         },
         RequestProblem::CName},
        {"an unknown mode", [](ConversionRequest& r) { r.colourMode = 9; },
         RequestProblem::ColourMode},
        {"no colour", [](ConversionRequest& r) { r.colours = 0; }, RequestProblem::ColourCount},
        {"too many colours", [](ConversionRequest& r) { r.colours = 256; },
         RequestProblem::ColourCount},
        {"any count without a palette",
         [](ConversionRequest& r) {
             // This mode has no palette, so a count of 0, refused in the 4-bit mode above, does
             // not matter.
             r.colourMode = GBA_MODE_15BIT;
             r.colours = 0;
         },
         std::nullopt},
        {"a negative map", [](ConversionRequest& r) { r.destHeight = -8; },
         RequestProblem::NegativeMapSize},
        {"tiles of 12", [](ConversionRequest& r) { r.tileWidth = 12; }, RequestProblem::TileSize},
        {"tiles of 72", [](ConversionRequest& r) { r.tileHeight = 72; }, RequestProblem::TileSize},
        {"tiles of 64", [](ConversionRequest& r) { r.tileWidth = r.tileHeight = 64; },
         std::nullopt},
        {"banks in 8-bit entries",
         [](ConversionRequest& r) {
             // 64 colours at 16 to a bank make 4 banks, and an 8-bit map entry has no bits to say
             // which one a tile uses.
             r.colours = 64;
             r.mapType = MAP_TYPE_8;
         },
         RequestProblem::BanksWithoutBankBits},
        {"banks without a map",
         [](ConversionRequest& r) {
             // The same 4 banks pass once no map is made, because no entry has to name a bank.
             r.colours = 64;
             r.mapType = MAP_TYPE_8;
             r.options.makeMap = false;
         },
         std::nullopt},
        {"+share in 8-bit entries: its own reason",
         [](ConversionRequest& r) {
             // Without the share option these values give BanksWithoutBankBits, so this row shows
             // that the merge rule answers before the bank rule.
             r.colours = 64;
             r.mapType = MAP_TYPE_8;
             r.options.shareBankTiles = true;
         },
         RequestProblem::TileMerge},
        {"+share with one bank", [](ConversionRequest& r) { r.options.shareBankTiles = true; },
         RequestProblem::TileMerge},
        {"+flip with -opt",
         [](ConversionRequest& r) {
             r.options.mirrorTiles = true;
             r.options.optimizeTiles = false;
         },
         RequestProblem::TileMerge},
        {"no tileset file", [](ConversionRequest& r) { r.targetFile.clear(); },
         RequestProblem::NoDestination},
        {"no map file", [](ConversionRequest& r) { r.mapFile.clear(); },
         RequestProblem::NoDestination},
        {"no map file for no map",
         [](ConversionRequest& r) {
             r.mapFile.clear();
             r.options.makeMap = false;
         },
         std::nullopt},
        {"no palette file without a palette",
         [](ConversionRequest& r) {
             r.colourMode = GBA_MODE_32BIT;
             r.paletteFile.clear();
         },
         std::nullopt},
        {"a bitmap: the tiles are not its",
         [](ConversionRequest& r) {
             // The width of 12, sharing with one bank and the missing map file would each refuse a
             // tileset; a bitmap passes with all three.
             r.kind = ConversionKind::Bitmap;
             r.tileWidth = 12;
             r.options.shareBankTiles = true;
             r.mapFile.clear();
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionRequest request = Convertible();
        c.change(request);
        std::optional<RequestRefusal> refusal = CheckConversionRequest(request);
        // A fatal check, because the comparison below dereferences c.problem: once both sides
        // agree on having a value, a refusal guarantees that the row has one too.
        ASSERT_EQ(refusal.has_value(), c.problem.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->problem, *c.problem);
        }
    }
    EXPECT_TRUE(TestHost().boxes.empty());  // the check itself says nothing
}

TEST(ConversionRequestCheck, TheBoxesTheCallersShowAlike) {
    struct Case {
        RequestProblem problem;
        const char* text;
        const char* line;  // "": no box
    };
    const Case cases[] = {
        {RequestProblem::CName, "x", "Error: Unable to convert: x"},
        {RequestProblem::BanksWithoutBankBits, "y", "Error: Unable to convert: y"},
        {RequestProblem::TileMerge, "z", "Error: z"},
        {RequestProblem::NoDestination, "w", "Error: w"},
        {RequestProblem::TileSize, "t", "Debuging: t"},
        {RequestProblem::NegativeMapSize, "n", "Debuging: n"},
        {RequestProblem::ColourCount, "v", ""},
        {RequestProblem::ColourMode, "", ""},
    };
    for (const Case& c : cases) {
        // The host gathers boxes across calls, so without this a row would also see those of the
        // rows before it.
        TestHost().boxes.clear();
        SayRefusal(RequestRefusal{c.problem, c.text});
        // The first character of an empty line is the terminating zero, so such a row expects an
        // empty list rather than one blank box.
        EXPECT_EQ(TestHost().BoxLines(),
                  *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}
