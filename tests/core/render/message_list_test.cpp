/*
 * Exercises the on-screen message list: how lines are added, replaced, aged and drawn. Lines enter
 * through ShowMessage or ShowMessageKeyed, grow older through Age or DrawMessages, and leave when
 * they expire, are replaced or are pushed out. For drawing, the box is checked on a Canvas and the
 * text through the calls recorded by TestHost.
 */
#include "render/message_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/builtin_font.h"
#include "core/render/canvas.h"
#include "support/recording_host.h"

namespace {
std::vector<std::string> Texts(const MessageList& list) {
    std::vector<std::string> texts;
    for (const MessageLine& line : list.Lines()) {
        texts.push_back(line.text);
    }
    return texts;
}
}  // namespace

TEST(MessageList, EleventhLineRemovesTheOldest) {
    MessageList list;
    for (int i = 0; i < 11; ++i) {
        list.ShowMessage("line %i", i);
    }
    std::vector<std::string> expected;
    for (int i = 1; i < 11; ++i) {
        expected.push_back("line " + std::to_string(i));
    }
    EXPECT_EQ(Texts(list), expected);
}

TEST(MessageList, KeyedLineReplacesEveryLineOfItsFormat) {
    MessageList list;
    list.ShowMessageKeyed("Zoom: %i%%", 100);
    list.ShowMessage("Pattern: %i (%04x)", 5, 5);
    list.ShowMessage("Zoom: %i%%", 150);  // not keyed: stays until a keyed one comes
    // Matching goes by the format, not the finished text, so both the 100% and the 150% line
    // disappear. The new line goes to the end rather than into the old place.
    list.ShowMessageKeyed("Zoom: %i%%", 200);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Pattern: 5 (0005)", "Zoom: 200%"}));
}

TEST(MessageList, LinesLiveThreeSecondsAndAreCut) {
    MessageList list;
    list.ShowMessage("first");
    list.Age(1000);
    list.ShowMessage("%s", std::string(2000, 'x').c_str());
    // The first line is now 2999 ms old and still present; one more millisecond brings it to 3000
    // and removes it.
    list.Age(1999);
    ASSERT_EQ(list.Lines().size(), 2u);
    EXPECT_EQ(list.Lines()[1].text.size(), MessageList::MAX_CHARS);
    list.Age(1);
    EXPECT_EQ(Texts(list), std::vector<std::string>{std::string(1023, 'x')});
    // The long line came 1000 ms later, so it reaches 3000 ms here.
    list.Age(1000);
    EXPECT_TRUE(list.Lines().empty());
}

TEST(MessageList, DrawsTheBoxFrameAndLinesAtTheBottomLeft) {
    const int32_t kW = 40, kH = 40;
    const uint32_t kBack = 0xFF808080;
    Canvas canvas(kW, kH, kBack);
    MessageList list;
    list.ShowMessage("ab");
    list.ShowMessage("abcd");
    list.DrawMessages(16);

    // n = 2 lines, W = the widest (4 characters of the built-in font).
    const int32_t n = 2, widest = 4 * BUILTIN_FONT_ADVANCE;
    ASSERT_EQ(TestHost().texts.size(), 2u);
    EXPECT_EQ(TestHost().texts[0].text, "ab");
    EXPECT_EQ(TestHost().texts[0].x, 2);
    // Lines are 14 pixels high and stacked up from the bottom: 40 - 28 = 12 for the older one, 26
    // for the newer.
    EXPECT_EQ(TestHost().texts[0].y, kH - 2 * 14);
    EXPECT_EQ(TestHost().texts[1].text, "abcd");
    EXPECT_EQ(TestHost().texts[1].y, kH - 14);
    EXPECT_EQ(TestHost().texts[1].colour, 0xFFFFFFu);

    // The box: 0x603000 (blue 0x60, green 0x30) at 128 inside, then 0x00C0FF (red 0xFF, green
    // 0xC0) at 192 on the frame; pixels of the text cells are left to the font. Both end one
    // row below the buffer (the frame's bottom row is cut away).
    Picture expected(kW, kH, kBack);
    for (int32_t y = kH - 14 * n + 2; y < kH; ++y) {
        for (int32_t x = 1; x < 1 + widest + 2; ++x) {
            // Picture pixels hold red above blue, the reverse of the colour reference, so 0x603000
            // becomes 0x003060. On grey 0x80 the blue channel gives (96 x 128 + 128 x 127) >> 8 =
            // 111.
            expected.At(x, y) = ReferenceBlend(0x003060, expected.At(x, y), 128);
        }
    }
    const int32_t top = kH - 14 * n + 1, right = widest + 3;
    for (int32_t y = top; y < kH; ++y) {
        for (int32_t x = 0; x <= right; ++x) {
            if (y == top || x == 0 || x == right) {
                expected.At(x, y) = ReferenceBlend(0xFFC000, expected.At(x, y), 192);
            }
        }
    }
    Picture shown = canvas.Read();
    int wrong = 0;
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            bool inText = false;
            for (const DrawnText& t : TestHost().texts) {
                inText |= x >= t.x && x < t.x + BuiltinTextWidth(t.text) && y >= t.y &&
                          y < t.y + BUILTIN_FONT_HEIGHT;
            }
            // Reports five pixels at most, but the count goes on so that the final check shows the
            // full extent.
            if (!inText && shown.At(x, y) != expected.At(x, y) && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(MessageList, ExpiredLinesAreNotDrawn) {
    Canvas canvas(20, 20, 0xFF000000);
    MessageList list;
    list.ShowMessage("gone");
    // The elapsed time passed in ages the lines before anything is drawn, so a whole lifetime
    // leaves neither text nor box.
    list.DrawMessages(MessageList::LIFETIME_MS);
    EXPECT_TRUE(TestHost().texts.empty());
    ExpectSamePicture(canvas.Read(), Picture(20, 20, 0xFF000000));
}
