// The preview's information under the pointer, its scroll ranges, and the status banner's
// alignment, on pictures put straight into PreviewBitmap.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "drawing/work_bitmap.h"
#include "gui/dialog_test_support.h"
#include "gui/preview_view.h"
#include "gui/status_banner.h"

namespace {
constexpr uint32_t kBackground = 0x00EFEFEF;

// PreviewBitmap as width x height of colour(x, y).
void DrawPreview(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    ASSERT_TRUE(PreviewBitmap.Resize(width, height, true));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            PreviewBitmap.Row(y)[x] = 0xFF000000u | colour(x, y);
        }
    }
}

// Tile k of a row of 8 x 8 tiles: red 40 (k + 1); past `tiles` the background.
uint32_t TileColour(int x, int tiles) {
    int k = x / 8;
    return k < tiles ? static_cast<uint32_t>(40 * (k + 1)) << 16 : kBackground;
}

bool HasWhiteInColumns(const QImage& image, int from, int to) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = from; x < to; ++x) {
            QRgb p = image.pixel(x, y);
            // Text ink: near white (the gradient never is: its blue is low where red is high).
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) {
                return true;
            }
        }
    }
    return false;
}
}  // namespace

TEST(PreviewView, InformationUnderThePointer) {
    DialogTestApp();
    PreviewView view;
    struct Case {
        const char* what;
        int kind;
        QPoint at;
        QString info;
        uint32_t magnifiedColour;  // 0: no block shown
    } cases[] = {
        {"a tile", PREVIEW_TILESET, {9, 1}, "001|", 80u << 16},
        {"past the last tile: no number, the block still shown",
         PREVIEW_TILESET,
         {33, 1},
         "|",
         kBackground},
        {"below the picture: nothing", PREVIEW_TILESET, {9, 20}, "|", 0},
        {"a map block by column and row", PREVIEW_MAP, {17, 3}, "02,00|", 120u << 16},
    };
    for (const Case& c : cases) {
        DrawPreview(256, 8, [](int x, int) { return TileColour(x, 3); });
        ShownPicture shown;
        shown.kind = c.kind;
        shown.width = 256;
        shown.height = 8;
        shown.tileCount = 3;
        view.Show(shown, kBackground);
        view.PointAt(c.at.x(), c.at.y());
        EXPECT_EQ(view.InfoText(), c.info) << c.what;
        QImage block = view.Magnified();
        if (c.magnifiedColour == 0) {
            EXPECT_TRUE(block.isNull()) << c.what;
        } else {
            ASSERT_EQ(block.size(), QSize(8, 8)) << c.what;
            EXPECT_EQ(block.pixel(4, 4) & 0xFFFFFF, c.magnifiedColour) << c.what;
        }
    }
}

TEST(PreviewView, PaletteEntriesShowTheirIndexAndStoredComponents) {
    DialogTestApp();
    PreviewView view;
    // 20 colours, 16 to a row: entry i is red 8 i, green 16, blue 80 + 8 (i % 4).
    DrawPreview(16, 2, [](int x, int y) {
        int i = y * 16 + x;
        return i < 20 ? static_cast<uint32_t>(8 * i) << 16 | 16u << 8 | (80 + 8 * (i % 4))
                      : kBackground;
    });
    ShownPicture shown;
    shown.kind = PREVIEW_PALETTE;
    shown.width = 256;
    shown.height = 32;
    view.Show(shown, kBackground);
    EXPECT_EQ(view.Picture().size(), QSize(256, 32));  // each colour a 16 x 16 square
    view.PointAt(3 * 16 + 5, 16 + 2);                  // entry 19
    EXPECT_EQ(view.InfoText(), "Idx: 13 hex|019,002,013");
    view.PointAt(5 * 16, 16 + 1);  // entry 21 is the background: the information stays
    EXPECT_EQ(view.InfoText(), "Idx: 13 hex|019,002,013");
}

TEST(PreviewView, ScrollRangesFollowThePictureSize) {
    DialogTestApp();
    PreviewView view;
    struct Case {
        int width, height;
        int maxX, maxY;
    } cases[] = {{200, 100, 0, 0}, {256, 256, 0, 0}, {600, 300, 344, 44}};
    for (const Case& c : cases) {
        DrawPreview(c.width, c.height, [](int, int) { return 0x123456u; });
        ShownPicture shown;
        shown.kind = PREVIEW_MAP;
        shown.width = c.width;
        shown.height = c.height;
        view.Show(shown, kBackground);
        view.HorizontalBar()->setValue(32767);
        view.VerticalBar()->setValue(32767);
        EXPECT_EQ(view.ScrollOffset(), QPoint(c.maxX, c.maxY)) << c.width;
    }
}

TEST(StatusBanner, ALongTextKeepsItsEndVisible) {
    DialogTestApp();
    StatusBanner banner;
    banner.SetText("Hi");
    QImage shortText = banner.grab().toImage();
    EXPECT_TRUE(HasWhiteInColumns(shortText, 5, 30));
    EXPECT_FALSE(HasWhiteInColumns(shortText, 300, 376));
    banner.SetText(QString(80, 'W'));
    QImage longText = banner.grab().toImage();
    EXPECT_TRUE(HasWhiteInColumns(longText, 355, 376));
    // The gradient of the background: red grows from left to right, corners in the window's
    // colour.
    const QImage& background = banner.Background();
    EXPECT_EQ(qRed(background.pixel(0, 8)), 0);
    EXPECT_EQ(qRed(background.pixel(375, 8)), 225);
    EXPECT_EQ(background.pixel(0, 0), banner.palette().color(QPalette::Window).rgb());
}
