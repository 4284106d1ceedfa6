// What the main window tells the person: the element a form made is selected and shown, a copy
// or an export with nothing shown says why, documents open in a window of the program's own
// without a desktop launcher, the progress text is never cut, and the preview grows with the
// window by whole zoom factors.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "gui/desktop_fixture.h"
#include "gui/desktop_host.h"
#include "gui/dialog_test_support.h"
#include "gui/document_window.h"
#include "gui/element_panel.h"
#include "gui/long_work.h"
#include "gui/main_window.h"
#include "gui/preview_view.h"
#include "gui/project_tree.h"
#include "gui/status_banner.h"
#include "support/recording_host.h"

namespace fs = std::filesystem;

namespace {
uint32_t ThreeTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y, 8);
}

class WindowFeedbackGui : public DesktopTest {
  protected:
    void ConvertHero() {
        WritePng(dir / "hero.png", 24, 8, ThreeTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
    }
    // The window resized and its layouts settled.
    void ResizeWindow(int width, int height) {
        Window().resize(width, height);
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }
    void CloseDocumentWindows() {
        for (QWidget* document : OpenDocumentWindows()) {
            delete document;
        }
    }
    void TearDown() override {
        CloseDocumentWindows();
        DesktopTest::TearDown();
    }
};
}  // namespace

TEST_F(WindowFeedbackGui, OkOfTheTilemapFormSelectsAndShowsTheNewMap) {
    WritePng(dir / "hero.png", 24, 8, ThreeTiles);
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_MOSAIQUE));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    Child<QLineEdit>(form, "source")->setText("hero.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("hero.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("hero.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("hero.map.c");
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    QTRY_COMPARE(Tree()->currentItem(), ItemOf(TYPE_CARTE, "hero"));
    EXPECT_EQ(Window().Panel()->Form(), nullptr);
    EXPECT_EQ(Window().Panel()->Picture().kind, PREVIEW_MAP);
    EXPECT_EQ(Window().Panel()->Preview()->Picture().size(), QSize(24, 8));

    // The same form again over the same files (a re-conversion): its map is shown again.
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_MOSAIQUE));
    form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    Child<QLineEdit>(form, "source")->setText("hero.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("hero.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("hero.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("hero.map.c");
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    QTRY_COMPARE(Tree()->currentItem(), ItemOf(TYPE_CARTE, "hero"));
    EXPECT_EQ(Project.count(), 3);
}

TEST_F(WindowFeedbackGui, CopyAndExportWithNothingShownSayWhy) {
    ConvertHero();
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_PALETTE));
    QApplication::clipboard()->clear();
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Window().Banner()->Text().startsWith("Nothing to copy: select a tileset"))
        << Window().Banner()->Text().toStdString();
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    QTest::keyClick(Tree(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(Window().Banner()->Text().startsWith("Nothing to export: select a tileset"))
        << Window().Banner()->Text().toStdString();
    EXPECT_TRUE(TestHost().dialogs.empty());
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(WindowFeedbackGui, WithoutALauncherDocumentsOpenInAWindowOfTheirOwn) {
    ConvertHero();
    dir.Write("notes.html",
              "<html><body><h1>Level notes</h1><a href='hero.png'>hero</a>"
              "</body></html>");
    // A PATH without any desktop launcher, as on a build machine or a bare X server.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (dir / "no-launchers").string().c_str());
    DesktopHost host;
    const bool opened[] = {host.OpenDocument((dir / "notes.html").string()),
                           host.OpenDocument((dir / "hero.til.c").string()),
                           host.OpenDocument((dir / "hero.png").string())};
    qputenv("PATH", path);
    for (bool one : opened) {
        EXPECT_TRUE(one);
    }
    QList<QWidget*> windows = OpenDocumentWindows();
    ASSERT_EQ(windows.size(), 3);
    auto* page = qobject_cast<QTextBrowser*>(windows[0]);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains("Level notes"));
    EXPECT_EQ(page->windowTitle(), "notes.html");
    auto* code = qobject_cast<QPlainTextEdit*>(windows[1]);
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_TRUE(code->toPlainText().contains("hero_tiles")) << code->toPlainText().toStdString();
    EXPECT_EQ(windows[2]->windowTitle(), "hero.png");
    // Nothing is shown for what is no document (a missing file, binary bytes).
    dir.Write("blob.bin", std::string("\x01\x00\x02", 3));
    EXPECT_FALSE(ShowDocumentWindow(QString::fromStdString((dir / "missing.c").string())));
    EXPECT_FALSE(ShowDocumentWindow(QString::fromStdString((dir / "blob.bin").string())));
    EXPECT_EQ(OpenDocumentWindows().size(), 3);
}

TEST_F(WindowFeedbackGui, TheProgressTextIsNeverCut) {
    ResizeWindow(500, 400);
    const std::string what = "Building the palettes of a rather long conversion step";
    QProgressBar* bar = Window().findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    Window().RunLong([&] { Window().ReportProgress(what, 50, 100); });
    QString shown = QString::fromStdString(what) + " 100%";
    EXPECT_GE(bar->width(), bar->fontMetrics().horizontalAdvance(shown))
        << "bar " << bar->width() << " px";
    EXPECT_GE(bar->minimumWidth(), bar->fontMetrics().horizontalAdvance(shown));
}

TEST_F(WindowFeedbackGui, ThePreviewGrowsWithTheWindowByWholeZoomFactors) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_CARTE, "hero"));
    PreviewView* preview = Window().Panel()->Preview();
    const QImage picture = preview->Picture();
    ASSERT_EQ(picture.size(), QSize(24, 8));
    // The window's own size keeps the spec-sized 256 x 256 preview; larger windows zoom it.
    QScrollArea* room = Window().findChild<QScrollArea*>();
    ASSERT_NE(room, nullptr);
    int lastZoom = 0;
    for (QSize size : {QSize(640, 480), QSize(800, 560), QSize(1200, 900), QSize(1600, 1200)}) {
        ResizeWindow(size.width(), size.height());
        const int zoom = preview->Zoom();
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_GE(zoom, lastZoom) << at;
        lastZoom = zoom;
        if (size.width() <= 800) {
            EXPECT_EQ(zoom, 1) << at;
        } else {
            EXPECT_GE(zoom, 2) << at;
        }
        // Every pixel of the picture is a zoom x zoom square of its own colour on screen.
        QImage screen = preview->grab().toImage();
        for (int y = 0; y < picture.height() * zoom; ++y) {
            for (int x = 0; x < picture.width() * zoom; ++x) {
                ASSERT_EQ(screen.pixel(x, y) & 0xFFFFFFu,
                          picture.pixel(x / zoom, y / zoom) & 0xFFFFFFu)
                    << at << " at " << x << "," << y;
            }
        }
        // The pointer's information is that of the picture's pixel under it.
        preview->PointAt(9 * zoom, 3 * zoom);
        EXPECT_EQ(preview->InfoText(), "01,00|") << at;
        // A zoom larger than the smallest always fits: the panel needs no scrolling for it.
        if (zoom > 1) {
            EXPECT_EQ(room->verticalScrollBar()->maximum(), 0) << at;
            EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0) << at;
        }
    }
    EXPECT_GE(lastZoom, 3);
}
