// The dialogs driven through their real widgets on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "base/app_state.h"
#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "formats/gba_platform.h"
#include "formats/models.h"
#include "formats/output_format.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/creation_form_widget.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/options_pages.h"
#include "project/elements.h"
#include "script/script_runner.h"
#include "support/make_element.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// What the project tree would be told.
struct AddedLog : ProjectObserver {
    // The indices are kept in the order they arrive, so a test can check the order of the
    // additions as well as their number.
    std::vector<int> added;
    void ElementAdded(int index) override { added.push_back(index); }
};

// The observer is registered by address, so it is taken back in the destructor body, which runs
// before `log` itself is destroyed. A test just keeps one of these as a local.
struct Observing {
    AddedLog log;
    Observing() { SetProjectObserver(&log); }
    ~Observing() { SetProjectObserver(nullptr); }
};

// Each 8 pixel column block is a tile with its own number: x = 17 gives tile 17 / 8 + 1 = 3,
// column 1. The result does not depend on the image's width, so a 16 pixel wide image holds
// exactly the first two tiles of a 24 pixel wide one.
uint32_t ThreeTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y, 8);
}

// A real mouse click is sent, so a disabled button does not react, as for a user. A missing button
// is reported by Child and the click is left out.
void Click(QWidget* parent, const char* name) {
    if (auto* button = Child<QPushButton>(parent, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// The button box is found by its type and the button by its standard role, so a dialog needs no
// object name for either.
void ClickOk(QWidget* dialog) {
    if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
}

class DialogsGui : public testing::Test {
  protected:
    void SetUp() override {
        DialogTestApp();
        InstallDialogHooks();
        // With the scratch folder as the current one, a form can be given a plain name such as
        // "hero.png" and the test finds the same file through `dir`.
        dir.Enter();
    }
    ScratchFolder dir;
};
}  // namespace

TEST_F(DialogsGui, TilemapFormBrowsesConvertsAndAddsThreeElements) {
    WritePng(dir / "hero.png", 24, 8, ThreeTiles);
    Observing tree;
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    form->show();
    // The answer is laid out before the click, because the file dialog is asked for and answered
    // while the click is being handled.
    TestHost().openDialogAnswers = {(dir / "hero.png").string()};
    Click(form.get(), "sourceBrowse");
    // The dialog answered with a full path, but the form shows it relative to the current folder.
    // The three destinations are made from the image's name without its extension: hero.png gives
    // hero.til.c, hero.pal.c and hero.map.c.
    EXPECT_EQ(Child<QLineEdit>(form.get(), "source")->text(), "hero.png");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "tilesetFile")->text(), "hero.til.c");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "paletteFile")->text(), "hero.pal.c");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "mapFile")->text(), "hero.map.c");
    ASSERT_EQ(TestHost().dialogs.size(), 1u);
    EXPECT_EQ(TestHost().dialogs[0].filters.at(0).first,
              "Image files (.bmp, .png, .jpg, .gif, .tif)");

    Click(form.get(), "ok");
    // This check is fatal because the lines below read records 0 to 2.
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(tree.log.added, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Project[0].Type(), TYPE_TILESET);
    EXPECT_EQ(Project[1].Type(), TYPE_PALETTE);
    EXPECT_EQ(Project[2].Type(), TYPE_MAP);
    // The image is 24 by 8 pixels with three different tiles, so the file must hold three: no
    // duplicate and no additional empty tile.
    EXPECT_EQ(ReadTiles("hero.til.c").tiles8, 3);
    EXPECT_TRUE(TestHost().boxes.empty());
    // The new palette and tileset are offered to the next conversion.
    EXPECT_EQ(Child<QComboBox>(form.get(), "paletteList")->itemText(0), "hero");
}

TEST_F(DialogsGui, TilemapFormTakesSeveralImagesForOneTilesetAndPalette) {
    WritePng(dir / "hero.png", 24, 8, ThreeTiles);
    WritePng(dir / "more.png", 16, 8, ThreeTiles);  // hero's first two tiles
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    form->show();
    // Several chosen files come back as one text with a line break between them. The form turns
    // that into a list separated by commas.
    TestHost().openDialogAnswers = {(dir / "hero.png").string() + "\n" +
                                    (dir / "more.png").string()};
    Click(form.get(), "sourceBrowse");
    EXPECT_EQ(Child<QLineEdit>(form.get(), "source")->text(), "hero.png,more.png");
    // The shared tileset is named after the first image of the list.
    EXPECT_EQ(Child<QLineEdit>(form.get(), "tilesetFile")->text(), "hero.til.c");
    // Each map is named after its image: no map destination to give.
    EXPECT_EQ(Child<QLineEdit>(form.get(), "mapFile")->text(), "");
    EXPECT_FALSE(Child<QLineEdit>(form.get(), "mapFile")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form.get(), "mapFileBrowse")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(form.get(), "mapType")->isEnabled());

    Click(form.get(), "ok");
    // The text after << is built only when the check fails, that is when there is at least one
    // box, so front() is not called on an empty list.
    EXPECT_TRUE(TestHost().boxes.empty()) << TestHost().BoxLines().front();
    // Four records are one tileset, one palette and a map for each of the two images.
    ASSERT_EQ(Project.count(), 4);
    EXPECT_EQ(Project[2].file, "hero.map.c");
    EXPECT_EQ(Project[3].file, "more.map.c");
    // The second image repeats tiles of the first, so converting both still leaves three tiles in
    // the common tileset.
    EXPECT_EQ(ReadTiles("hero.til.c").tiles8, 3);

    // One image again: the map destination is back.
    Child<QLineEdit>(form.get(), "source")->setText("hero.png");
    EXPECT_TRUE(Child<QLineEdit>(form.get(), "mapFile")->isEnabled());
}

TEST_F(DialogsGui, BitmapFormOfATilemapsImageAsksBeforeTakingItsPalette) {
    // Eighteen colours: more than the tilemap's 16-colour bank holds.
    WritePng(dir / "sheet.png", 48, 8, [](int x, int y) { return Rgb(x * 5, y * 30, 64); });
    std::unique_ptr<QWidget> tilemap(ShowCreationForm(CreationForm::Tilemap, nullptr));
    TestHost().openDialogAnswers = {(dir / "sheet.png").string()};
    Click(tilemap.get(), "sourceBrowse");
    Child<QComboBox>(tilemap.get(), "colourMode")->setCurrentIndex(GBA_MODE_4BIT);
    Click(tilemap.get(), "ok");
    ASSERT_EQ(Project.count(), 3);
    // The palette's bytes are kept so that both later attempts can be shown to leave the tilemap's
    // colours alone.
    const std::string palette = dir.Read("sheet.pal.c");

    std::unique_ptr<QWidget> bitmap(ShowCreationForm(CreationForm::SimpleImage, nullptr));
    bitmap->show();
    TestHost().openDialogAnswers = {(dir / "sheet.png").string()};
    Click(bitmap.get(), "sourceBrowse");
    // The destinations come from the form's own image, the name the tilemap's palette has.
    EXPECT_EQ(Child<QLineEdit>(bitmap.get(), "bitmapFile")->text(), "sheet.bmp.c");
    EXPECT_EQ(Child<QLineEdit>(bitmap.get(), "paletteFile")->text(), "sheet.pal.c");
    TestHost().answers = {MsgAnswer::No};
    Click(bitmap.get(), "ok");
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this sentence. The rest of the message is left free.
    EXPECT_EQ(
        TestHost().boxes[0].text.rfind("sheet.pal.c is the palette of the tileset sheet.\n", 0), 0u)
        << TestHost().boxes[0].text;
    EXPECT_EQ(TestHost().boxes[0].defaultButton, 1);
    // A refusal must leave nothing half done: the palette has its old bytes, no bitmap file was
    // written and the project has no new record.
    EXPECT_EQ(dir.Read("sheet.pal.c"), palette);
    EXPECT_FALSE(fs::exists(dir / "sheet.bmp.c"));
    EXPECT_EQ(Project.count(), 3);
    EXPECT_TRUE(bitmap->isEnabled());  // the form stays for another destination

    // Only the palette's destination changes. The C name stays as it was, which is what leads to
    // the warning below.
    Child<QLineEdit>(bitmap.get(), "paletteFile")->setText("sheet_bitmap.pal.c");
    Click(bitmap.get(), "ok");
    // Its own palette: nothing asked. The form's C name is the tilemap's, so the new palette file
    // declares the tilemap palette's symbol too: that is warned of, as the command warns of it.
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[1].title, "Warning");
    EXPECT_EQ(TestHost().boxes[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(TestHost().boxes[1].text.rfind("The C name sheet written in sheet_bitmap.pal.c ", 0),
              0u)
        << TestHost().boxes[1].text;
    // The three records of the tilemap are joined by the bitmap and its own palette.
    EXPECT_EQ(Project.count(), 5);
    EXPECT_EQ(dir.Read("sheet.pal.c"), palette);
}

// In the right half the column is 15 - x, so x = 9 repeats column 6 and the second tile is the
// first one mirrored. With mirroring ticked both are stored as one tile, hence the count of 1.
TEST_F(DialogsGui, TilemapFormReachesMirroredAndSharedTiles) {
    // A tile and its mirror image side by side.
    WritePng(dir / "pair.png", 16, 8,
             [](int x, int y) { return NumberedTilePixel(0x2F5, x < 8 ? x : 15 - x, y, 8); });
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    form->show();
    TestHost().openDialogAnswers = {(dir / "pair.png").string()};
    Click(form.get(), "sourceBrowse");
    auto* mirror = Child<QCheckBox>(form.get(), "mirrorTiles");
    auto* share = Child<QCheckBox>(form.get(), "shareBankTiles");
    EXPECT_FALSE(mirror->isChecked());  // convert.flip is off
    EXPECT_FALSE(share->isChecked());
    // click() acts like the user: it toggles the box and sends the clicked signal, which
    // setChecked() does not send.
    mirror->click();
    Click(form.get(), "ok");
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(ReadTiles("pair.til.c").tiles8, 1);

    // +share with one bank is refused as the command refuses it.
    Child<QComboBox>(form.get(), "colourMode")->setCurrentIndex(GBA_MODE_4BIT);
    // The 4 bit mode sets the form to 16 colours, which is one bank, so ticking this box asks for
    // something that needs several.
    share->click();
    // The file of the first conversion is read before the refused one, to show that the refusal
    // did not write over it.
    const std::string tiles = dir.Read("pair.til.c");
    Click(form.get(), "ok");
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: +share needs several 16-colour banks (+16c with "
                                       "col= above 16): with one palette every tile already has "
                                       "its own pixels."});
    EXPECT_EQ(dir.Read("pair.til.c"), tiles);
    EXPECT_EQ(Project.count(), 3);

    // The conversion options' "Store mirrored tiles once" sets the box when it changes there.
    mirror->setChecked(false);
    // The box was cleared just before, so if it is ticked at the end, the tick came from the
    // options dialog and not from the earlier click.
    WhenShown("conversionOptions", [](QWidget* dialog) {
        Click(dialog, "advanced");
        Child<QCheckBox>(dialog, "mirrorTiles")->setChecked(true);
        ClickOk(dialog);
    });
    // The checks follow directly, so this click has to return after the options dialog has been
    // confirmed by the queued action.
    Click(form.get(), "more");
    EXPECT_EQ(Settings.convert.flip, 1);
    EXPECT_TRUE(mirror->isChecked());
}

TEST_F(DialogsGui, TilemapFormReachesExactColoursAndGameReadyOutput) {
    WritePng(dir / "pair.png", 16, 8,
             [](int x, int y) { return NumberedTilePixel(0x2F5, x < 8 ? x : 15 - x, y, 8); });
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    form->show();
    TestHost().openDialogAnswers = {(dir / "pair.png").string()};
    Click(form.get(), "sourceBrowse");

    // +exact with fewer colours than the image holds is refused as the command refuses it.
    Child<QComboBox>(form.get(), "colourMode")->setCurrentIndex(GBA_MODE_4BIT);
    // Two colours with the exact box ticked cannot hold the tiles of this image, so the conversion
    // must fail before it writes or adds anything.
    Child<QLineEdit>(form.get(), "colours")->setText("2");
    Child<QCheckBox>(form.get(), "exactColours")->click();
    Click(form.get(), "ok");
    ASSERT_FALSE(TestHost().boxes.empty());
    EXPECT_EQ(Project.count(), 0);
    EXPECT_FALSE(fs::exists(dir / "pair.til.c"));
    // The boxes of the refused attempt are dropped, so that the message of the record count below
    // lists those of the second attempt alone.
    TestHost().boxes.clear();

    // Header, binary files and LZ77: the files the command's +header +bin comp=lz77 writes.
    Child<QCheckBox>(form.get(), "exactColours")->click();
    // The exact box has been clicked a second time and is off again. The 16 colours now fit the
    // bank of the 4 bit mode.
    Child<QLineEdit>(form.get(), "colours")->setText("16");
    Child<QCheckBox>(form.get(), "headerFile")->click();
    Child<QCheckBox>(form.get(), "binaryFiles")->click();
    Child<QComboBox>(form.get(), "compression")->setCurrentText("lz77");
    Click(form.get(), "ok");
    ASSERT_EQ(Project.count(), 3) << testing::PrintToString(TestHost().BoxLines());
    // Binary output replaces the C files: there is one .bin for each of tileset, map and palette,
    // with the header and the .s file beside them, and no pair.til.c.
    for (const char* file : {"pair.til.bin", "pair.map.bin", "pair.pal.bin", "pair.h", "pair.s"}) {
        EXPECT_TRUE(fs::exists(dir / file)) << file;
    }
    EXPECT_FALSE(fs::exists(dir / "pair.til.c"));
    // The record is looked up by type and name, so this check does not depend on the order in
    // which the three were added.
    EXPECT_EQ(Project[FindElement(TYPE_TILESET, "pair")].file, "pair.til.bin");
    const std::string tiles = dir.Read("pair.til.bin");
    ASSERT_FALSE(tiles.empty());
    // The cast makes the comparison one of byte values, whether or not plain char is signed.
    EXPECT_EQ(uint8_t(tiles[0]), 0x10);  // the BIOS header of LZ77 data

    // The command given the same choices writes the same bytes.
    std::map<std::string, std::string> fromForm;
    for (const char* file : {"pair.til.bin", "pair.map.bin", "pair.pal.bin", "pair.h", "pair.s"}) {
        fromForm[file] = dir.Read(file);
        // Each file is removed once its bytes are kept, so the comparison below cannot pass on a
        // file that the form left behind.
        fs::remove(dir / file);
    }
    // The options repeat the form's choices one by one: +16c for the 4 bit mode, col=16 for the
    // colours field, then header, binary files and compression.
    ASSERT_TRUE(RunConversionCommand("-tset src=pair.png +16c col=16 +header +bin comp=lz77"));
    for (const auto& [file, bytes] : fromForm) {
        EXPECT_EQ(dir.Read(file), bytes) << file;
    }
}

TEST_F(DialogsGui, FormControlsFollowTheirChoices) {
    // The project holds a palette but no tileset, so the palette box can be used while the tileset
    // box must stay grey.
    AppendElement(MakeElement(TYPE_PALETTE, "sky", "sky.pal.c"));
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    form->show();
    auto* palette = Child<QCheckBox>(form.get(), "existingPalette");
    auto* mode = Child<QComboBox>(form.get(), "colourMode");
    auto* colours = Child<QLineEdit>(form.get(), "colours");
    EXPECT_TRUE(palette->isTristate());
    EXPECT_EQ(colours->text(), "256");
    EXPECT_FALSE(Child<QComboBox>(form.get(), "paletteList")->isEnabled());
    // A box with three states goes from unticked to partly ticked on its first click. That is
    // already enough to open the list of palettes and to close the field for a new palette file.
    palette->click();
    EXPECT_TRUE(Child<QComboBox>(form.get(), "paletteList")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(form.get(), "paletteFile")->isEnabled());
    // The mode rewrites the number of colours, from 256 to 16 here, without the test touching the
    // field.
    mode->setCurrentIndex(GBA_MODE_4BIT);
    EXPECT_EQ(colours->text(), "16");
    // A 15 bit image stores colours in its pixels and has no palette, so both the palette box and
    // the number of colours are greyed.
    mode->setCurrentIndex(GBA_MODE_15BIT);
    EXPECT_FALSE(palette->isEnabled());
    EXPECT_FALSE(colours->isEnabled());
    // No tileset in the project: nothing to start from.
    EXPECT_FALSE(Child<QCheckBox>(form.get(), "existingTileset")->isEnabled());
    // The map box starts ticked, so one click switches it off, and the destination, its browse
    // button and the map type go grey together.
    Child<QCheckBox>(form.get(), "makeMap")->click();
    EXPECT_FALSE(Child<QLineEdit>(form.get(), "mapFile")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form.get(), "mapFileBrowse")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(form.get(), "mapType")->isEnabled());
}

TEST_F(DialogsGui, ScriptStatementsDriveTheForm) {
    WritePng(dir / "sky.png", 24, 8, ThreeTiles);
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    // The statements reach the open form by the names of its controls, and the final ok converts.
    // The map type can be set from a script even though check-map 0 has just switched the map off.
    RunScript(nullptr, std::nullopt,
              "text-source \"sky.png\";text-tileset \"sky.til.c\";text-palette \"sky.pal.c\";"
              "check-map 0;combo-map \"ROTATION (8 BITS)\";ok");
    EXPECT_EQ(Child<QComboBox>(form.get(), "mapType")->currentIndex(), 0);
    EXPECT_FALSE(Child<QLineEdit>(form.get(), "mapFile")->isEnabled());
    ASSERT_EQ(Project.count(), 2);  // no map asked for
    EXPECT_TRUE(fs::exists(dir / "sky.til.c"));
    EXPECT_FALSE(fs::exists(dir / "sky.map.c"));
    // A list entry that does not exist is a script error.
    RunScript(nullptr, std::nullopt, "combo-size \"3x3\"");
    // Exactly one box also shows that the first script ran without any message.
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].text,
              "Object: combo-size.\nThe searched text into the combobox has not been found (3x3).");
    // Once the form is gone the statements do nothing.
    form.reset();
    RunScript(nullptr, std::nullopt, "text-source \"x\";ok");
    // The count is still that of the first script: neither the text nor the ok found a form to
    // work on.
    EXPECT_EQ(Project.count(), 2);
}

TEST_F(DialogsGui, TileSizeDialogStoresOrRestoresTheChoice) {
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
    auto* blocks = Child<QComboBox>(form.get(), "blockSize");
    blocks->setCurrentIndex(1);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so the
    // test has to send it itself after each change.
    emit blocks->activated(1);
    // "Perso..." cancelled: 16x16 comes back.
    WhenShown("tileSizeDialog", [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    blocks->setCurrentIndex(3);
    emit blocks->activated(3);
    // The list returns to index 1, the last choice that was accepted. This is why the test
    // activates 16x16 before it tries the entry that opens the dialog.
    EXPECT_EQ(blocks->currentIndex(), 1);
    // 24 x 16 after the editor question.
    TestHost().answers = {MsgAnswer::Yes};
    WhenShown("tileSizeDialog", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "width")->setText("24");
        Child<QLineEdit>(dialog, "height")->setText("16");
        ClickOk(dialog);
    });
    blocks->setCurrentIndex(3);
    emit blocks->activated(3);
    EXPECT_EQ(blocks->currentIndex(), 3);
    // The accepted size replaces the text of the fourth entry, so 24 by 16 shows as "24x16" and
    // the list stays on it.
    EXPECT_EQ(blocks->itemText(3), "24x16");
    EXPECT_EQ(Settings.convert.tilex, 24);
    EXPECT_EQ(Settings.convert.tiley, 16);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Oops...");
}

// The project is empty in this test. Each of the three forms then has a notice in place of its
// controls, and running it creates nothing.
TEST_F(DialogsGui, FormsWithoutTilesetShowTheirNotice) {
    struct Case {
        CreationForm kind;
        const char* text;
    } cases[] = {
        {CreationForm::GiantMap,
         "You must at least have one tileset and one palette to create a map!"},
        {CreationForm::ObjectList, "You must at leaste have a tileset to create a list!"},
        {CreationForm::Palettes, "Palettes are generated with images conversions"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> form(ShowCreationForm(c.kind, nullptr));
        auto* notice = Child<QLabel>(form.get(), "notice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), c.text);
        // findChild is used directly because the button has to be absent, while Child would record
        // a failure for a missing control.
        EXPECT_EQ(form->findChild<QPushButton*>("ok"), nullptr);
        EXPECT_FALSE(RunCreationForm(form.get()));
    }
}

TEST_F(DialogsGui, PropertiesRenameTheFileOnDisk) {
    // The file is written first, because the rename is checked on disk as well as in the record.
    dir.Write("old.til.c", "tiles");
    Element record;
    record.flags = TYPE_TILESET;
    record.name = "old";
    record.file = "old.til.c";
    AppendElement(record);
    WhenShown("elementProperties", [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Properties of old");
        EXPECT_FALSE(Child<QComboBox>(dialog, "type")->isEnabled());
        Child<QLineEdit>(dialog, "file")->setText("new.til.c");
        Child<QLineEdit>(dialog, "name")->setText("renamed");
        ClickOk(dialog);
    });
    // The call gives 1 after OK and, as the second half of this test shows, 2 after Cancel.
    EXPECT_EQ(ShowElementPropertiesDialog(0, nullptr), 1);
    // The old name is gone and the new one has the same content, so the file was renamed and not
    // just the record.
    EXPECT_FALSE(fs::exists(dir / "old.til.c"));
    EXPECT_EQ(dir.Read("new.til.c"), "tiles");
    EXPECT_EQ(Project[0].file, "new.til.c");
    EXPECT_EQ(Project[0].name, "renamed");

    // "+" asks before the type list opens; Cancel leaves the record as it was.
    TestHost().answers = {MsgAnswer::Ok};
    WhenShown("elementProperties", [](QWidget* dialog) {
        // Confirming the question opens the type list and greys the button that asked, so the
        // question cannot be put twice in one dialog.
        QTest::mouseClick(Child<QToolButton>(dialog, "unlockType"), Qt::LeftButton);
        EXPECT_TRUE(Child<QComboBox>(dialog, "type")->isEnabled());
        EXPECT_FALSE(Child<QToolButton>(dialog, "unlockType")->isEnabled());
        Child<QComboBox>(dialog, "type")->setCurrentIndex(0);
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(ShowElementPropertiesDialog(0, nullptr), 2);
    // The type list was moved inside the dialog, but the choice was never stored because the
    // dialog was rejected.
    EXPECT_EQ(Project[0].Type(), TYPE_TILESET);
}

TEST_F(DialogsGui, AddAFolderStaysOpenOnAClash) {
    WhenShown("addFolder", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "name")->setText("levels");
        // The place is given as text and ends up in the new record's `folder` field, while the
        // name goes into the record itself.
        Child<QComboBox>(dialog, "place")->setCurrentText("maps");
        ClickOk(dialog);
    });
    EXPECT_EQ(AskFolderName(nullptr), 1);
    ASSERT_EQ(Project.count(), 1);
    EXPECT_TRUE(Project[0].IsFolder());
    EXPECT_EQ(Project[0].folder, "maps");

    WhenShown("addFolder", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "name")->setText("levels");
        // The name "levels" is already taken by the folder added above. After the refusal the test
        // has to reject the dialog itself, or the call that runs it would not return.
        ClickOk(dialog);  // refused: the dialog stays
        EXPECT_TRUE(dialog->isVisible());
        static_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(AskFolderName(nullptr), 2);
    // The refused folder left no record behind, and the one box shows that the user was told.
    EXPECT_EQ(Project.count(), 1);
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Error");
}

TEST_F(DialogsGui, OptionsRoundTripIntoSettings) {
    {
        // The block destroys this dialog before the checks, so the second dialog further down can
        // take its values from the stored settings alone.
        OptionsDialogWidget dialog;
        dialog.show();
        auto* save = Child<QCheckBox>(&dialog, "saveMapsParams");
        auto* autoSave = Child<QCheckBox>(&dialog, "saveMapsParamsAuto");
        autoSave->setChecked(true);
        save->click();  // off: automatic saving goes off and grey
        EXPECT_FALSE(autoSave->isChecked());
        EXPECT_FALSE(autoSave->isEnabled());
        // Several fields are stored in another form than typed: 2 objects become 3, "Max." memory
        // becomes 0 and 16 shades are kept as 15. The second dialog shows 3, "Max." and 16 again.
        Child<QLineEdit>(&dialog, "maxObjects")->setText("2");
        Child<QLineEdit>(&dialog, "timing")->setText("25");
        Child<QComboBox>(&dialog, "maxMemory")->setCurrentText("Max.");
        Child<QLineEdit>(&dialog, "shades")->setText("16");
        Child<QComboBox>(&dialog, "method")->setCurrentIndex(3);
        Child<QComboBox>(&dialog, "dither")->setCurrentIndex(1);
        Child<QCheckBox>(&dialog, "firstTileEmpty")->setChecked(true);
        Child<QCheckBox>(&dialog, "mirrorTiles")->setChecked(true);
        Child<QLineEdit>(&dialog, "gamma")->setText("2.");
        // Key presses are used because setText() does not send Qt's textEdited signal. The 5
        // completes "2." to 2.5, and the slider counts in hundredths, hence 250.
        QTest::keyClicks(Child<QLineEdit>(&dialog, "gamma"), "5");  // typing moves the slider
        EXPECT_EQ(Child<QSlider>(&dialog, "gammaSlider")->value(), 250);
        dialog.Ok();
    }
    EXPECT_EQ(Settings.system.maxObjects, 3);
    EXPECT_EQ(Settings.system.saveMapsParams, 0);
    EXPECT_EQ(Settings.editor.Timing, 25);
    EXPECT_EQ(Settings.system.MaxMemory, 0u);
    EXPECT_EQ(Settings.convert.shades, 15);
    EXPECT_EQ(Settings.convert.mode, 3);
    EXPECT_EQ(Settings.convert.dither, 1);
    EXPECT_EQ(Settings.convert.firsttileempty, 1);
    EXPECT_EQ(Settings.convert.flip, 1);
    // The field holds 2.5 but the setting keeps its reciprocal, 1 / 2.5 = 0.4. The second dialog
    // turns it back and shows it with two decimals as "2.50".
    EXPECT_DOUBLE_EQ(Settings.convert.gamma[1], 1 / 2.5);

    OptionsDialogWidget again;
    EXPECT_EQ(Child<QLineEdit>(&again, "maxObjects")->text(), "3");
    EXPECT_EQ(Child<QComboBox>(&again, "maxMemory")->currentText(), "Max.");
    EXPECT_EQ(Child<QLineEdit>(&again, "shades")->text(), "16");
    EXPECT_EQ(Child<QLineEdit>(&again, "gamma")->text(), "2.50");
    EXPECT_EQ(Child<QComboBox>(&again, "method")->currentText(), "Best quality");
    EXPECT_EQ(Child<QComboBox>(&again, "dither")->currentText(), "Floyd-Steinberg");
    EXPECT_FALSE(Child<QCheckBox>(&again, "saveMapsParams")->isChecked());
}

TEST_F(DialogsGui, AdvancedPageSwapsWithTheFirstOne) {
    OptionsDialogWidget dialog;
    dialog.show();
    auto* tabs = Child<QTabWidget>(&dialog, "tabs");
    tabs->setCurrentIndex(1);
    auto* stack = Child<QStackedWidget>(&dialog, "conversionStack");
    // The pointer is used on the next line, so a missing stack has to end the test here.
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget()->objectName(), "conversionPage");
    // The two pages share one place in the tab. The test follows the page's object name there, as
    // the tab itself does not change.
    Click(&dialog, "advanced");
    EXPECT_EQ(stack->currentWidget()->objectName(), "advancedPage");
    Click(&dialog, "back");
    EXPECT_EQ(stack->currentWidget()->objectName(), "conversionPage");
}

TEST_F(DialogsGui, ModelsTabEditsAWorkingCopy) {
    OptionsDialogWidget dialog;
    dialog.show();
    Child<QTabWidget>(&dialog, "tabs")->setCurrentIndex(2);
    Child<QLineEdit>(&dialog, "paramName")->setText("speed");
    Child<QLineEdit>(&dialog, "paramSize")->setText("4");
    Child<QLineEdit>(&dialog, "paramDefault")->setText("7");
    // Adding fills the list in the dialog, while the parameters of the current model stay empty
    // until the model is saved.
    Click(&dialog, "addParam");
    auto* params = Child<QTreeWidget>(&dialog, "params");
    ASSERT_EQ(params->topLevelItemCount(), 1);
    // No type was chosen in the test, so a new parameter is an integer by default.
    EXPECT_EQ(params->topLevelItem(0)->text(1), "Integer");
    EXPECT_TRUE(CurrentModel().params.empty());  // only the working copy changed

    // Selecting it turns "Add" into "Update".
    params->setCurrentItem(params->topLevelItem(0));
    EXPECT_EQ(Child<QPushButton>(&dialog, "addParam")->text(), "Update");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "paramName")->text(), "speed");

    // Saved under a new name: a new model, which the General page offers too.
    Child<QComboBox>(&dialog, "models")->setCurrentText("Enemies");
    Click(&dialog, "saveModel");
    // Saving under an unused name appends a model, so the first one keeps its place at index 0 and
    // the new one is at index 1.
    ASSERT_EQ(Models.models.size(), 2u);
    EXPECT_EQ(Models.models[1].name, "Enemies");
    EXPECT_EQ(Models.models[1].params.size(), 1u);
    // "model" is the list of the General page and "models" the one of this tab. Both must know the
    // new model.
    EXPECT_EQ(Child<QComboBox>(&dialog, "model")->count(), 2);

    // OK with the working copy still different from the current model asks first.
    TestHost().answers = {MsgAnswer::No};
    dialog.Ok();
    // This is the first box of the test: adding the parameter and saving under the new name asked
    // nothing. The answer No leaves the first model without parameters.
    ASSERT_EQ(TestHost().boxes.size(), 1u);
    EXPECT_EQ(TestHost().boxes[0].title, "Warning");
    EXPECT_TRUE(Models.models[0].params.empty());
    // The General page chose the saved model, as the models list told it.
    EXPECT_EQ(CurrentModel().name, "Enemies");
}

TEST_F(DialogsGui, PlatformsDialogAndGbaOptionsPopup) {
    // GBA is shared by the whole program, so the starting values are checked first. The changes
    // expected at the end mean something only from this state.
    ASSERT_EQ(GBA.mirrorMask, 1);
    ASSERT_EQ(GBA.align, 0);
    WhenShown("platformsDialog", [](QWidget* dialog) {
        auto* list = Child<QListWidget>(dialog, "list");
        EXPECT_EQ(list->currentItem()->text(), "Game Boy Advance, Nintendo");
        auto* options = Child<QPushButton>(dialog, "options");
        EXPECT_TRUE(options->isEnabled());
        // The popup is opened from within the first dialog, so its action is queued inside that
        // dialog's action, just before the click that opens it.
        WhenShown("popupPanel", [](QWidget* panel) {
            QList<QCheckBox*> boxes = panel->findChildren<QCheckBox*>();
            ASSERT_EQ(boxes.size(), 3);
            EXPECT_EQ(boxes[0]->text(), "__attribute__((aligned(4)))");
            boxes[0]->setChecked(true);
            boxes[1]->setChecked(false);  // mirror bits
            // Escape closes the panel without taking the ticks back: the new alignment and mirror
            // setting are both in force at the end.
            QTest::keyClick(panel, Qt::Key_Escape);
        });
        QTest::mouseClick(options, Qt::LeftButton);  // returns when the panel closed
        ClickOk(dialog);
    });
    EXPECT_EQ(ShowPlatformsDialog(nullptr), 1);
    EXPECT_EQ(GBA.align, 4);
    EXPECT_EQ(GBA.mirrorMask, 0);
    EXPECT_EQ(GBA.paletteMask, 1);
    // A GBA text map entry has the tile number in bits 0 to 9, the two flips in bits 10 and 11 and
    // the palette in bits 12 to 15. With mirroring off the flip bits count as part of the value,
    // so the mask grows from 0x03FF to 0x0FFF.
    EXPECT_EQ(CurrentPlatform().mapLayouts[MAP_TYPE_16].valueMask, 0x0FFFu);
}

TEST_F(DialogsGui, FormatsDialogSelectsTheChosenFormat) {
    // The second format is a copy of the standard one with another name, which gives the list two
    // rows without describing a whole format.
    OutputFormat other = StandardFormat();
    other.name = "Other";
    Formats.formats.push_back(other);
    WhenShown("formatsDialog", [](QWidget* dialog) {
        auto* list = Child<QListWidget>(dialog, "list");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        ClickOk(dialog);
    });
    EXPECT_EQ(ShowFormatsDialog(nullptr), 1);
    // The format is remembered by its row in the list, so the second row is stored as 1.
    EXPECT_EQ(Formats.current, 1);
}

namespace {
// A host that watches the progress of a conversion started from the form: while the work runs
// the form must refuse a second "Ok!"; the stop flag ends the work.
class ProgressWatcher : public RecordingHost {
  public:
    // Progress reads this pointer at every report, so it has to be set before the conversion
    // starts.
    QWidget* form = nullptr;
    bool stop = false;
    int reports = 0;
    long long lastDone = 0, lastTotal = 0;
    // Both flags start true and can only turn false, because each report combines them with &&.
    // One bad report among many is therefore still seen at the end.
    bool secondOkRefused = true;
    bool formDisabled = true;
    bool Progress(const std::string&, long long done, long long total) override {
        ++reports;
        lastDone = done;
        lastTotal = total;
        formDisabled = formDisabled && !form->isEnabled();
        // The form is started again from inside its own running conversion, the same way a second
        // "Ok!" would arrive. It has to return false each time.
        secondOkRefused = secondOkRefused && !RunCreationForm(form);
        // Returning false asks the conversion to stop, so with `stop` set the work ends at the
        // first report.
        return !stop;
    }
};
}  // namespace

TEST_F(DialogsGui, SixteenBankConversionReportsProgressAndStops) {
    WritePng(dir / "photo.png", 64, 64,
             [](int x, int y) { return Rgb(x * 4, y * 4, (x ^ y) * 4); });
    // The stopped run comes first, so the finished one also shows that the form can convert after
    // a stop, in a folder where the first run left no tileset or map.
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "finished");
        ClearProject();
        std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::Tilemap, nullptr));
        form->show();
        ProgressWatcher host;
        host.form = form.get();
        host.stop = stop;
        // The watcher is a local of this loop, so the usual host has to be put back before the
        // block ends. This is done right after the conversion, before any check.
        SetHost(&host);
        Child<QLineEdit>(form.get(), "source")->setText("photo.png");
        Child<QLineEdit>(form.get(), "tilesetFile")->setText("photo.til.c");
        Child<QLineEdit>(form.get(), "paletteFile")->setText("photo.pal.c");
        Child<QLineEdit>(form.get(), "mapFile")->setText("photo.map.c");
        Child<QComboBox>(form.get(), "colourMode")->setCurrentIndex(GBA_MODE_4BIT);
        // The colours are more than one bank can hold, so they are spread over several banks,
        // which is the long work that reports its progress.
        Child<QLineEdit>(form.get(), "colours")->setText("255");  // 16 banks of 16
        bool created = RunCreationForm(form.get());
        SetHost(&TestHost());
        // A stopped conversion counts as not created: no record is added and neither file exists.
        // A finished one adds tileset, palette and map.
        EXPECT_EQ(created, !stop);
        EXPECT_GT(host.reports, 0);
        EXPECT_TRUE(host.secondOkRefused);
        EXPECT_TRUE(host.formDisabled);
        EXPECT_TRUE(form->isEnabled());  // usable again afterwards
        EXPECT_EQ(Project.count(), stop ? 0 : 3);
        EXPECT_EQ(fs::exists(dir / "photo.til.c"), !stop);
        EXPECT_EQ(fs::exists(dir / "photo.map.c"), !stop);
        // A stopped run ends somewhere before the total, so just the finished one is held to a
        // last report of done equal to total.
        if (!stop) {
            EXPECT_EQ(host.lastDone, host.lastTotal);
        }
        // Stopping is the user's own choice, so it must not bring up an error box either.
        EXPECT_TRUE(host.boxes.empty());
    }
}

TEST_F(DialogsGui, EnterConfirmsTheGiantMapForm) {
    // The form needs a tileset and a palette in the project. Without them it shows its notice
    // instead of these fields.
    AppendElement(MakeElement(TYPE_TILESET, "tiles", "tiles.til.c"));
    AppendElement(MakeElement(TYPE_PALETTE, "colours", "colours.pal.c"));
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::GiantMap, nullptr));
    form->show();
    Child<QLineEdit>(form.get(), "file")->setText("world.map.c");
    Child<QLineEdit>(form.get(), "tableWidth")->setText("4");
    auto* height = Child<QLineEdit>(form.get(), "tableHeight");
    height->setText("2");
    // Return is pressed inside the last field and not on a button, so the test shows that the key
    // alone confirms the form.
    QTest::keyClick(height, Qt::Key_Return);
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(Project[2].Type(), TYPE_MAP);
    // The map file names the tileset's file and not just its record, so the text is searched for
    // "tiles.til.c".
    std::string text = dir.Read("world.map.c");  // linked to the chosen tileset
    EXPECT_NE(text.find("tiles.til.c"), std::string::npos);
}

TEST_F(DialogsGui, MoreOpensTheConversionPagesAndOkStoresThem) {
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::SimpleImage, nullptr));
    form->show();
    WhenShown("conversionOptions", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "shades")->setText("16");
        Child<QComboBox>(dialog, "method")->setCurrentIndex(2);
        Click(dialog, "advanced");
        Child<QCheckBox>(dialog, "useMaxColors")->setChecked(true);
        ClickOk(dialog);
    });
    Click(form.get(), "more");
    // The shades are stored as one less than the number shown, so 16 gives 15. After the cancelled
    // dialog below, 64 must not have turned this into 63.
    EXPECT_EQ(Settings.convert.shades, 15);
    EXPECT_EQ(Settings.convert.mode, 2);
    EXPECT_EQ(Settings.convert.useMaxColors, 1);

    // Cancel changes nothing.
    WhenShown("conversionOptions", [](QWidget* dialog) {
        Child<QLineEdit>(dialog, "shades")->setText("64");
        static_cast<QDialog*>(dialog)->reject();
    });
    Click(form.get(), "more");
    EXPECT_EQ(Settings.convert.shades, 15);
}

TEST_F(DialogsGui, ModelsTabIsRefusedWhileTheEditorIsOpen) {
    // The flag alone stands for an open editor here; no editor is made. It is shared by the whole
    // program, so it is cleared again further down.
    App.EditorOpenFlag = 1;
    OptionsDialogWidget dialog;
    dialog.show();
    Child<QTabWidget>(&dialog, "tabs")->setCurrentIndex(2);
    // The tab can still be selected, but its page is greyed and one box explains why.
    EXPECT_FALSE(Child<QWidget>(&dialog, "modelsPage")->isEnabled());
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: Impossible to work on parameters while the editor "
                                       "is open. Please close it before."});
    App.EditorOpenFlag = 0;
    // Clearing the flag does not open the page by itself. The tab has to be left and chosen again,
    // since selecting the current tab once more sends no change.
    Child<QTabWidget>(&dialog, "tabs")->setCurrentIndex(0);
    Child<QTabWidget>(&dialog, "tabs")->setCurrentIndex(2);
    EXPECT_TRUE(Child<QWidget>(&dialog, "modelsPage")->isEnabled());
}

TEST_F(DialogsGui, FormOptionsShowTheElementPageOfThePlatform) {
    std::unique_ptr<QWidget> form(ShowCreationForm(CreationForm::SimpleImage, nullptr));
    form->show();
    WhenShown("popupPanel", [](QWidget* panel) {
        QList<QCheckBox*> boxes = panel->findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 1);  // alignment only; the map bits belong to the platform page
        EXPECT_FALSE(boxes[0]->isChecked());
        boxes[0]->setChecked(true);
        // Return closes this panel and, like Escape in the platforms dialog, keeps the tick: the
        // alignment is 4 afterwards.
        QTest::keyClick(panel, Qt::Key_Return);
    });
    Click(form.get(), "platformOptions");
    EXPECT_EQ(GBA.align, 4);
}

TEST_F(DialogsGui, MaskColourSwatchChoosesTheTransparentColour) {
    OptionsDialogWidget dialog;
    dialog.show();
    Child<QTabWidget>(&dialog, "tabs")->setCurrentIndex(1);
    // The colour chooser is found by its class name, which also makes the cast below a valid one.
    WhenShown("QColorDialog", [](QWidget* chooser) {
        auto* colours = static_cast<QColorDialog*>(chooser);
        EXPECT_EQ(colours->currentColor(), QColor(255, 0, 254));  // the mask colour as it is
        colours->setCurrentColor(QColor(10, 200, 30));
        colours->accept();
    });
    Click(&dialog, "maskColour");
    // The chooser hands its colour to the options dialog, and the setting is checked once Ok() has
    // stored the options.
    dialog.Ok();
    // The brackets around Rgb8{...} keep the macro from taking the commas between the braces as
    // separators of its own arguments.
    EXPECT_EQ(Settings.convert.maskColor, (Rgb8{10, 200, 30}));
}
