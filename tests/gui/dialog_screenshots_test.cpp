// Pictures of the tilemap and simple image forms, the options dialog and the properties dialog for
// a person to look at, written to screenshots/ beside the test program. Under Xvfb
// (QT_QPA_PLATFORM=xcb) the whole screen is taken with ImageMagick's import; elsewhere each window
// draws itself.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include "gui/dialog_test_support.h"
#include "gui/dialogs/creation_form_widget.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/options_pages.h"
#include "project/elements.h"
#include "support/make_element.h"
#include "support/scratch_folder.h"

namespace {
QString ScreenshotPath(const char* name) {
    QDir dir(QCoreApplication::applicationDirPath());
    // The path is relative to the program's folder, not to the current one, which the test moves
    // to a scratch folder. An existing folder is no error.
    dir.mkpath("screenshots");
    return dir.filePath(QString("screenshots/%1.png").arg(name));
}

// Takes the picture and checks that something was drawn (more than one colour).
void Capture(QWidget* window, const char* name) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Being exposed does not mean that painting is over. The wait keeps the event loop running for
    // 100 ms so the content can be drawn.
    QTest::qWait(100);
    QString path = ScreenshotPath(name);
    // Without this, a capture that wrote nothing could pass on the picture left by an earlier run.
    QFile::remove(path);
    // The screen is taken whole, so other visible windows would be in the picture too. That is why
    // the test hides each window before it shows the next.
    bool onScreen = QGuiApplication::platformName() == "xcb" &&
                    !QStandardPaths::findExecutable("import").isEmpty();
    if (onScreen) {
        EXPECT_EQ(QProcess::execute("import", {"-window", "root", path}), 0);
    } else {
        ASSERT_TRUE(window->grab().save(path));
    }
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Every third pixel in both directions is compared with the top left one, and both loops stop
    // at the first difference.
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3) {
            varied = image.pixel(x, y) != first;
        }
    }
    EXPECT_TRUE(varied) << path.toStdString() << " is blank";
}
}  // namespace

TEST(DialogScreenshots, TilemapFormOptionsAndProperties) {
    DialogTestApp();
    ScratchFolder dir;
    dir.Enter();
    // This record has two uses: it puts a palette in the project for the forms, and as element 0
    // it is the subject of the properties dialog at the end.
    AppendElement(MakeElement(TYPE_PALETTE, "hero", "gfx/hero.pal.c", "hero.png"));

    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    // The paths need not exist: they are there to fill the fields, and no conversion is started.
    form->findChild<QLineEdit*>("source")->setText("gfx/hero.png");
    form->findChild<QLineEdit*>("tilesetFile")->setText("gfx/hero.til.c");
    form->findChild<QLineEdit*>("paletteFile")->setText("gfx/hero.pal.c");
    form->findChild<QLineEdit*>("mapFile")->setText("gfx/hero.map.c");
    form->setWindowTitle("Create a tilemap");
    form->move(20, 20);
    form->show();
    Capture(form.get(), "tilemap_form");
    form->hide();

    std::unique_ptr<QWidget> image(ShowCreationForm(CreationForm::SimpleImage, nullptr));
    image->findChild<QLineEdit*>("source")->setText("gfx/title-screen.png");
    image->setWindowTitle("Create a simple image");
    image->move(20, 20);
    image->show();
    Capture(image.get(), "simple_image_form");
    image->hide();

    OptionsDialogWidget options;
    options.move(20, 20);
    options.show();
    Capture(&options, "options_dialog");
    options.findChild<QTabWidget*>("tabs")->setCurrentIndex(1);
    Capture(&options, "options_conversion");
    options.hide();

    // The action is queued before the dialog opens, because the call below runs the dialog until
    // it is closed. The reject() at its end is what lets that call return.
    WhenShown("elementProperties", [](QWidget* dialog) {
        dialog->move(20, 20);
        Capture(dialog, "element_properties");
        static_cast<QDialog*>(dialog)->reject();
    });
    ShowElementPropertiesDialog(0, nullptr);
}
