/*
 * Checks the helpers that turn layer cells into bytes, compressed streams, Base64 text and CSV,
 * and back again. Valid input must come back unchanged, while input that holds more or less than
 * the caller's expected size is refused instead of being cut or padded. Refusals show as an empty
 * optional, and the CSV parser also fills an error text.
 */
#include "interchange/tmx_layer_data.h"

#include <gtest/gtest.h>

TEST(TmxLayerData, Base64RoundTripsAndRefusesForeignCharacters) {
    // The explicit length is needed because the literal starts with a zero byte. Lengths 0 to 8 go
    // through each Base64 ending: none, one or two padding signs.
    const std::string bytes("\x00\x01\xFF\x80tile", 8);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(DecodeBase64(EncodeBase64(part)), part) << length;
    }
    // Blanks and line ends between the digits, as the editor indents its data.
    EXPECT_EQ(DecodeBase64("\n   AAEC\n  /w==\n "), std::string("\x00\x01\x02\xFF", 4));
    EXPECT_FALSE(DecodeBase64("AA*C"));
    // Padding ends the data, so digits after it are refused.
    EXPECT_FALSE(DecodeBase64("AA==AA"));
}

TEST(TmxLayerData, InflatesExactlyTheCellsAsked) {
    // Four cells make 16 bytes, so the sizes 4 off below are wrong by exactly one cell.
    const std::string gids = BytesFromGids({1, 2, 0x80000003u, 0});
    for (LayerCompression compression : {LayerCompression::Zlib, LayerCompression::Gzip}) {
        const std::string stream = DeflateBytes(gids, compression).value();
        EXPECT_EQ(InflateExactly(stream, compression, gids.size()), gids);
        // More data than the layer's cells, fewer, a cut stream, another format.
        EXPECT_FALSE(InflateExactly(stream, compression, gids.size() - 4));
        EXPECT_FALSE(InflateExactly(stream, compression, gids.size() + 4));
        EXPECT_FALSE(InflateExactly(stream.substr(0, stream.size() - 3), compression, gids.size()));
    }
    EXPECT_FALSE(InflateExactly(DeflateBytes(gids, LayerCompression::Zlib).value(),
                                LayerCompression::Gzip, gids.size()));
}

TEST(TmxLayerData, ASmallStreamOfManyZerosInflatesNoFurtherThanTheLayer) {
    // 16 MiB of zeros compress to some 16 KiB: only the 16 bytes of a 2 x 2 layer are taken.
    const std::string bomb =
        DeflateBytes(std::string(size_t(16) << 20, '\0'), LayerCompression::Zlib).value();
    EXPECT_LT(bomb.size(), size_t(1) << 15);
    EXPECT_FALSE(InflateExactly(bomb, LayerCompression::Zlib, 16));
}

TEST(TmxLayerData, CsvHoldsExactlyTheLayersCells) {
    struct Case {
        const char* text;
        size_t count;
        bool read;
        // An empty text is found in any message, so accepted cases pass that check whatever the
        // error holds.
        const char* why;
    } cases[] = {
        {"1,2,\n3,4\n", 4, true, ""},          {" 0 , 4294967295 ", 2, true, ""},
        {"1,2,3", 2, false, "more values"},    {"1,2", 3, false, "fewer values"},
        {"1,x,3", 3, false, "no number"},      {"1,-2,3", 3, false, "no number"},
        {"1,4294967296", 2, false, "32 bits"}, {"", 1, false, "fewer values"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<std::vector<uint32_t>> gids = ParseCsvGids(c.text, c.count, error);
        EXPECT_EQ(gids.has_value(), c.read) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
    std::string error;
    // 2147483649 is 0x80000001: the top bit must survive parsing.
    EXPECT_EQ(ParseCsvGids("7,\r\n2147483649", 2, error), (std::vector<uint32_t>{7, 0x80000001u}));
}
