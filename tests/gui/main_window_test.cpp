// The main window driven through its real widgets on the offscreen platform: the tree's
// commands, drops, folders, the script prompt, the close request, Enter on the panel, long work,
// and what the window tells the person (the element a form made shown, documents without a
// desktop launcher, the progress text, the preview's zoom).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <bit>
#include <filesystem>
#include <optional>
#include <random>

#include "base/settings.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "formats/platform.h"
#include "gui/desktop_fixture.h"
#include "gui/desktop_host.h"
#include "gui/dialog_test_support.h"
#include "gui/dialogs/dialogs.h"
#include "gui/document_window.h"
#include "gui/element_panel.h"
#include "gui/engine_text.h"
#include "gui/long_work.h"
#include "gui/main_window.h"
#include "gui/preview_view.h"
#include "gui/project_tree.h"
#include "gui/start_windows.h"
#include "gui/status_banner.h"
#include "project/elements.h"
#include "project/project_file.h"
#include "project/project_path.h"
#include "script/script_events.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Elements and folders share the Project list, so the kind is tested along with the name: an
// element called like the folder is passed over. Gives the position of the first match, or -1. A
// position is good only until the list changes, which is why the tests ask again after a drop or a
// conversion.
int FolderIndex(const std::string& name) {
    for (int i = 0; i < Project.count(); ++i) {
        if (Project[i].IsFolder() && Project[i].name == name) {
            return i;
        }
    }
    return -1;
}

// Tiles are numbered from 1 across the 24 pixels: x = 17 is column 1 of tile 3. y is passed on
// without a modulo, so the function suits a picture that is one tile, 8 pixels, high.
uint32_t ThreeTiles(int x, int y) {
    return NumberedTilePixel(x / 8 + 1, x % 8, y, 8);
}

class MainWindowGui : public DesktopTest {
  protected:
    // hero.png of three tiles converted by the engine: tileset, palette and map "hero".
    void ConvertHero() {
        // The ASSERT below leaves only this helper when the conversion fails; the test that called
        // it goes on and meets the missing elements. It can be called again in one test to bring
        // back an element that was deleted.
        WritePng(dir / "hero.png", 24, 8, ThreeTiles);
        ASSERT_TRUE(RunConversionCommand("-tset src=hero.png"));
    }
    QLineEdit* LabelEditor() {
        // The tree lays its label editor over the current item as an index widget. The result is
        // null when no edit is open there, so callers assert on it before they type.
        return qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->currentIndex()));
    }
    void Drop(QMimeData* data, QTreeWidgetItem* onto) {
        // Positions are in viewport coordinates. Without an item the point lies 5 pixels above the
        // bottom edge, which is below every item as long as the tree does not fill its viewport.
        QPoint at = onto ? Tree()->visualItemRect(onto).center()
                         : QPoint(5, Tree()->viewport()->height() - 5);
        // Qt delivers a drop only inside a real drag: the test calls what the drop event does.
        Tree()->DropAt(data, at);
        // Drop takes over the mime data: it must come from new, and the caller may not touch it
        // afterwards. It can go at once because the drop has been handled when DropAt returns.
        delete data;
    }
    void DropRecord(int index, QTreeWidgetItem* onto) {
        auto* data = new QMimeData;
        // The payload is the record's position in Project as decimal text, 2 becoming "2", so the
        // index has to be current when the drop is made.
        data->setData(kRecordMimeType, QByteArray::number(index));
        Drop(data, onto);
    }
};
}  // namespace

TEST_F(MainWindowGui, MenusAndCaption) {
    Window();
    EXPECT_TRUE(Window().windowTitle().startsWith("Tessellatrix 1.00b"));
    QStringList menus;
    for (QAction* menu : Window().menuBar()->actions()) {
        menus << menu->text();
    }
    EXPECT_EQ(menus, QStringList({"File", "Edit", "View", "Tools", "Procedures", "Help"}));
    struct Key {
        const char* command;
        const char* keys;
    } keys[] = {
        {"actionQuit", "Ctrl+Q"}, {"actionNew", "Ctrl+N"},         {"actionOpen", "Ctrl+O"},
        {"actionSave", "Ctrl+S"}, {"actionCopyPreview", "Ctrl+C"}, {"actionExport", "Ctrl+X"},
        {"actionRefresh", "F5"},  {"actionScript", "Ctrl+I"},      {"actionDocumentation", "F1"},
        {"actionUserHelp", "F3"},
    };
    // A command that is missing stops the test before its shortcut is read, and each message
    // carries the command's name, so a failure tells which row of the table it was.
    for (const Key& key : keys) {
        QAction* action = Window().Command(key.command);
        ASSERT_NE(action, nullptr) << key.command;
        EXPECT_EQ(action->shortcut(), QKeySequence(key.keys)) << key.command;
    }
    QStringList file;
    // Separators are collected as "-", so the comparison covers the grouping of the entries as
    // well as their order and wording.
    for (QAction* item : Window().menuBar()->actions()[0]->menu()->actions()) {
        file << (item->isSeparator() ? QString("-") : item->text());
    }
    EXPECT_EQ(file,
              QStringList({"New", "Open", "Save", "Save as...", "-", "Import a TMX map...", "-",
                           "Platform...", "File formats...", "-", "Quit without saving"}));
    EXPECT_EQ(Window().Banner()->Text(), "Welcome! Please select an element...");
}

TEST_F(MainWindowGui, RenameByF2KeepsWithEnterAndDiscardsWithEscape) {
    ConvertHero();
    struct Case {
        Qt::Key end;
        const char* name;
    } cases[] = {{Qt::Key_Escape, "hero"}, {Qt::Key_Return, "boss"}};
    // The order of the cases matters: Escape leaves the tileset called hero, so the second pass
    // still finds it by that name and Return can then rename it. Both passes type the same text;
    // only the key that ends the edit differs.
    for (const Case& c : cases) {
        int index = FindElement(TYPE_TILESET, Project[0].name);
        Tree()->setCurrentItem(Tree()->ItemOf(index));
        QTest::keyClick(Tree(), Qt::Key_F2);
        QLineEdit* editor = LabelEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromStdString(Project[index].name));
        // With the old name selected the typed letters replace it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "boss");
        QTest::keyClick(editor, c.end);
        EXPECT_FALSE(Tree()->LabelEditOpen());
        // The record is looked up by name again, and the item through the new index, so the check
        // does not rely on a rename leaving the order of the records alone.
        int now = FindElement(TYPE_TILESET, c.name);
        ASSERT_GE(now, 0) << c.name;
        EXPECT_EQ(Tree()->ItemOf(now)->text(0), c.name);
    }
    EXPECT_EQ(FindElement(TYPE_TILESET, "hero"), -1);
}

TEST_F(MainWindowGui, RenameOntoATakenNameSaysSoAndKeepsTheLabel) {
    ConvertHero();
    // A second conversion of the same picture supplies the tileset boss that the rename will
    // collide with.
    ASSERT_TRUE(RunConversionCommand("-tset src=hero.png dst=boss name=boss"));
    const int hero = FindElement(TYPE_TILESET, "hero");
    Tree()->setCurrentItem(Tree()->ItemOf(hero));
    QTest::keyClick(Tree(), Qt::Key_F2);
    QLineEdit* editor = LabelEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("boss");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(TestHost().BoxLines(),
              std::vector<std::string>{"Error: The name boss is already taken by another "
                                       "tileset: please choose another one."});
    // The refused rename must leave the record at its old position with its old name, and the last
    // check makes sure that no numbered variant was taken silently in its place.
    EXPECT_EQ(FindElement(TYPE_TILESET, "hero"), hero);
    EXPECT_EQ(Tree()->ItemOf(hero)->text(0), "hero");
    EXPECT_EQ(FindElement(TYPE_TILESET, "boss2"), -1);
}

TEST_F(MainWindowGui, DuplicateGetsItsOwnFileUnderTheNameTyped) {
    ConvertHero();
    QTreeWidgetItem* hero = ItemOf(TYPE_TILESET, "hero");
    // Choosing Duplicate makes the copy the current item and opens its label for editing, which is
    // why LabelEditor finds the copy's editor and not that of hero.
    ChooseFromMenu(hero, "Duplicate");
    QLineEdit* editor = LabelEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("hero2");
    QTest::keyClick(editor, Qt::Key_Return);
    int copy = FindElement(TYPE_TILESET, "hero2");
    ASSERT_GE(copy, 0);
    // The name of the copy's file is left open; what counts is that it differs from the original's
    // and that the contents are equal. Two records on one file would change together.
    EXPECT_NE(Project[copy].file, "hero.til.c");
    EXPECT_EQ(FileText(dir / Project[copy].file), FileText(dir / "hero.til.c"));
    EXPECT_EQ(Tree()->ItemOf(copy)->parent(), Tree()->CategoryItem(TYPE_TILESET));

    // A duplicate whose name edit is abandoned goes away again.
    int before = Project.count();
    ChooseFromMenu(ItemOf(TYPE_TILESET, "hero"), "Duplicate");
    ASSERT_NE(LabelEditor(), nullptr);
    QTest::keyClick(LabelEditor(), Qt::Key_Escape);
    EXPECT_EQ(Project.count(), before);
}

TEST_F(MainWindowGui, DeleteAsksAboutTheFileAndUsesTheTrash) {
    // The question has three outcomes: Cancel keeps record and file, No removes the record and
    // leaves its file, Yes removes the record and sends the file to the trash.
    struct Case {
        MsgAnswer answer;
        bool removed;
        bool trashed;
    } cases[] = {
        {MsgAnswer::Cancel, false, false},
        {MsgAnswer::No, true, false},
        {MsgAnswer::Yes, true, true},
    };
    ConvertHero();
    for (const Case& c : cases) {
        // Only a case that removed the palette needs a new conversion: after Cancel it is still
        // there, after No it has gone, so the Yes case starts from a fresh one.
        if (FindElement(TYPE_PALETTE, "hero") < 0) {
            ConvertHero();
        }
        // The host collects trashed paths over the whole test; emptied here, the list counts those
        // of the current case alone.
        TestHost().trashed.clear();
        Tree()->setCurrentItem(ItemOf(TYPE_PALETTE, "hero"));
        TestHost().answers = {c.answer};
        QTest::keyClick(Tree(), Qt::Key_Delete);
        EXPECT_EQ(FindElement(TYPE_PALETTE, "hero") < 0, c.removed);
        // The project's record and the tree's item are checked apart, since a deletion has to
        // reach both.
        EXPECT_EQ(Tree()->CategoryItem(TYPE_PALETTE)->childCount(), c.removed ? 0 : 1);
        EXPECT_EQ(TestHost().trashed.size(), c.trashed ? 1u : 0u);
        if (c.trashed) {
            EXPECT_EQ(fs::path(TestHost().trashed[0]).filename(), "hero.pal.c");
        }
    }
}

TEST_F(MainWindowGui, DropsMoveRecordsAndAddDesktopFiles) {
    ConvertHero();
    ASSERT_TRUE(AddFolder("levels", "maps"));
    int folder = FolderIndex("levels");
    ASSERT_GE(folder, 0);
    QTreeWidgetItem* folderItem = Tree()->ItemOf(folder);
    EXPECT_EQ(folderItem->parent(), Tree()->CategoryItem(TYPE_MAP));

    // Onto the folder: the map goes into it; onto a record in the folder: the same place.
    DropRecord(FindElement(TYPE_MAP, "hero"), Tree()->ItemOf(folder));
    // Both indices are fetched again after the drop, because moving a record into a folder may
    // change positions in the list.
    int map = FindElement(TYPE_MAP, "hero");
    EXPECT_EQ(Project[map].folder, "levels");
    EXPECT_EQ(Tree()->ItemOf(map)->parent(), Tree()->ItemOf(FolderIndex("levels")));
    // Below every item: out of the folder, back to its category.
    DropRecord(map, nullptr);
    map = FindElement(TYPE_MAP, "hero");
    EXPECT_EQ(Tree()->ItemOf(map)->parent(), Tree()->CategoryItem(TYPE_MAP));

    // Files from the desktop: those whose extension a format knows become elements.
    fs::copy_file(dir / "hero.pal.c", dir / "extra.pal.c");
    // The second file has an extension that no format claims. It is dropped together with the
    // palette file to show that one unknown file neither stops the others nor becomes an element
    // itself.
    dir.Write("notes.txt", "x");
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "extra.pal.c").string())),
                    QUrl::fromLocalFile(QString::fromStdString((dir / "notes.txt").string()))});
    int before = Project.count();
    Drop(files, nullptr);
    // Two files were dropped and the count grows by one. The new element is called extra: the
    // whole ending .pal.c is taken off the file name, not just .c.
    ASSERT_EQ(Project.count(), before + 1);
    int extra = FindElement(TYPE_PALETTE, "extra");
    ASSERT_GE(extra, 0);
    EXPECT_EQ(Tree()->ItemOf(extra)->parent(), Tree()->CategoryItem(TYPE_PALETTE));
}

TEST_F(MainWindowGui, FolderMenuSetsTheDefaultFolderThatNewElementsJoin) {
    Window();
    ASSERT_TRUE(AddFolder("gfx", "root"));
    int folder = FolderIndex("gfx");
    // The last argument names the submenu in which the entry is looked for.
    ChooseFromMenu(Tree()->ItemOf(folder), "tilesets", "Default folder for...");
    EXPECT_EQ(DefFolder[TYPE_TILESET], "gfx");

    QStringList seen;
    // With an empty entry text nothing is chosen; the callback only reads the menu while it is
    // open. Disabled entries are marked in the collected text, so their state is compared along
    // with the wording.
    ChooseFromMenu(Tree()->CategoryItem(TYPE_TILESET), "", {}, [&seen](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                seen << action->text() + (action->isEnabled() ? "" : " (disabled)");
            }
        }
    });
    EXPECT_EQ(seen, QStringList({"Restore default folder", "Restore all folders",
                                 "Current folder: gfx (disabled)"}));

    ConvertHero();
    // The conversion has added records, so the folder's index is looked up again before it is
    // used.
    folder = FolderIndex("gfx");
    EXPECT_EQ(ItemOf(TYPE_TILESET, "hero")->parent(), Tree()->ItemOf(folder));
    // Default folders are kept per element type. Only tilesets were given one, so the palette of
    // the same conversion goes to its own category.
    EXPECT_EQ(ItemOf(TYPE_PALETTE, "hero")->parent(), Tree()->CategoryItem(TYPE_PALETTE));

    ChooseFromMenu(Tree()->CategoryItem(TYPE_TILESET), "Restore default folder");
    EXPECT_TRUE(DefFolder[TYPE_TILESET].empty());
}

TEST_F(MainWindowGui, ScriptPromptRunsItsTextAndKeepsIt) {
    Window();
    const QString text = "convert.tilex 16\nconvert.tiley 32";
    // The handler has to be set before the command is triggered: the prompt is modal and trigger()
    // returns only after it has closed. The text is captured by value, the results further down by
    // reference, which is sound because the handler has run by the time they are read.
    WhenShown("scriptPrompt", [text](QWidget* prompt) {
        prompt->findChild<QPlainTextEdit*>()->setPlainText(text);
        qobject_cast<QDialog*>(prompt)->accept();
    });
    Window().Command("actionScript")->trigger();
    EXPECT_EQ(Settings.convert.tilex, 16);
    EXPECT_EQ(Settings.convert.tiley, 32);

    QString shown, selected;
    WhenShown("scriptPrompt", [&shown, &selected](QWidget* prompt) {
        auto* editor = prompt->findChild<QPlainTextEdit*>();
        shown = editor->toPlainText();
        selected = editor->textCursor().selectedText();
        qobject_cast<QDialog*>(prompt)->reject();
    });
    Window().Command("actionScript")->trigger();
    EXPECT_EQ(shown, text);
    // Only the lengths are compared. QTextCursor::selectedText() puts a paragraph separator where
    // the plain text has a line feed, so the strings differ while the count stays the same, here
    // 16 + 1 + 16 = 33 characters.
    EXPECT_EQ(selected.size(), text.size());
}

TEST_F(MainWindowGui, CloseRequestRefusedByOnquitLeavesTheWindowAndTheDiskAlone) {
    Window();
    // The window is already open when the script is written, and the script is replaced between
    // the two close requests. Each request therefore has to go by the file as it is at that
    // moment.
    dir.Write("script.spt", "onquit:\nreturn 0\n");
    EXPECT_FALSE(Window().close());
    EXPECT_TRUE(Window().isVisible());
    // The project file is the sign of a save: a refused close must not have written it, while the
    // accepted one below has to.
    EXPECT_FALSE(fs::exists(dir / "game.kpj"));

    dir.Write("script.spt", "onquit:\nreturn 1\n");
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(fs::exists(dir / "game.kpj"));
}

TEST_F(MainWindowGui, EnterConfirmsTheCreationFormAndTheTreeShowsTheNewElements) {
    WritePng(dir / "hero.png", 24, 8, ThreeTiles);
    // Selecting a category, rather than an element, makes the panel show the creation form.
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    auto* source = Child<QLineEdit>(form, "source");
    ASSERT_NE(source, nullptr);
    source->setText("hero.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("hero.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("hero.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("hero.map.c");
    // The key goes to a line edit with the focus, not to the Ok button, so the test shows that
    // Enter in a field is enough to confirm the form.
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Return);
    // One confirmation makes three records: tileset, palette and map. The tileset file holds
    // exactly the three tiles of the picture, with no blank tile added.
    ASSERT_EQ(Project.count(), 3);
    EXPECT_EQ(ItemOf(TYPE_TILESET, "hero")->parent(), Tree()->CategoryItem(TYPE_TILESET));
    EXPECT_EQ(ItemOf(TYPE_PALETTE, "hero")->parent(), Tree()->CategoryItem(TYPE_PALETTE));
    EXPECT_EQ(ItemOf(TYPE_MAP, "hero")->parent(), Tree()->CategoryItem(TYPE_MAP));
    EXPECT_EQ(ReadTiles("hero.til.c").tiles8, 3);
}

namespace {
// Forwards the engine's progress to the window, as the desktop host does, and acts once on the
// first report, while the work is running.
class WindowProgressHost : public RecordingHost {
  public:
    // Not owned. It must be set before the first report arrives, since Progress uses it without a
    // test.
    MainWindow* window = nullptr;
    std::function<void()> onFirstReport;
    int reports = 0;
    bool Progress(const std::string& what, long long done, long long total) override {
        bool go = window->ReportProgress(what, done, total);
        // The counter goes up before the callback runs, so a report made from inside the callback
        // would not start it a second time.
        if (reports++ == 0 && onFirstReport) {
            onFirstReport();
            // The first answer was obtained before the callback had pressed Stop. Reporting the
            // same step once more fetches an answer that includes the press, so the work is told
            // to stop at its first report instead of a later one.
            go = window->ReportProgress(what, done, total);
        }
        return go;
    }
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint event and 0 for others. Returning false passes the
        // event on, so the widget still paints as usual.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
}  // namespace

TEST_F(MainWindowGui, SixteenBankConversionShowsProgressRefusesInputAndStops) {
    // 256 tiles of colours of their own: far more than 16 banks of 16 can hold.
    std::mt19937 random(7);
    // Four colours for each of the 256 tiles, 1024 in all. The generator has a fixed seed so that
    // runs repeat.
    std::vector<uint32_t> colours(256 * 4);
    for (uint32_t& colour : colours) {
        colour = Rgb(random() % 256, random() % 256, random() % 256);
    }
    WritePng(dir / "many.png", 128, 128, [&colours](int x, int y) {
        // The picture has 16 tiles to a row. Pixel (20, 9) lies in tile 1 * 16 + 2 = 18 and takes
        // colour 18 * 4 + 29 % 4 = 73.
        int tile = (y / 8) * 16 + x / 8;
        return colours[static_cast<size_t>(tile) * 4 + (x + y) % 4];
    });
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    Child<QLineEdit>(form, "source")->setText("many.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("many.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("many.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("many.map.c");
    Child<QComboBox>(form, "colourMode")->setCurrentIndex(0);  // 4 bits, banks of 16
    Child<QLineEdit>(form, "colours")->setText("255");         // 16 banks

    auto* bar = Window().findChild<QProgressBar*>();
    QPushButton* stop = Window().Work()->StopButton();
    PaintCounter painted;
    bar->installEventFilter(&painted);
    WindowProgressHost host;
    host.window = &Window();
    QTreeWidgetItem* selected = Tree()->currentItem();
    bool sawBusy = false;
    // Runs inside the mouse click on Ok, in the middle of the conversion. The busy state is stored
    // and checked afterwards, which also proves that the callback ran; otherwise the expectations
    // in here could be skipped without notice.
    host.onFirstReport = [&] {
        sawBusy = Window().Banner()->Text() == "Please wait..." && bar->isVisible() &&
                  stop->isVisible() && bar->value() > 0;
        // The work holds the event loop, so a paint event by now shows that the window repaints
        // the bar itself while reporting.
        EXPECT_GT(painted.paints, 0);
        // Input is refused: a click in the tree, a second Ok!, the close box.
        QTreeWidgetItem* maps = Tree()->CategoryItem(TYPE_MAP);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->visualItemRect(maps).center());
        EXPECT_EQ(Tree()->currentItem(), selected);
        // QWidget::close() returns false when the close event is ignored, as it must be while work
        // is running.
        EXPECT_FALSE(Window().close());
        EXPECT_TRUE(Window().isVisible());
        // Pressed last, after the other input was tried. The Stop button is the one control that
        // still answers during the work.
        QTest::mouseClick(stop, Qt::LeftButton);
    };
    SetHost(&host);
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    // The host is a local object, so the fixture's own host goes back in place before the test
    // ends and before anything else can report to it.
    SetHost(&TestHost());
    EXPECT_EQ(host.BoxLines(), std::vector<std::string>{});  // a stop is no failure

    EXPECT_TRUE(sawBusy);
    EXPECT_GT(host.reports, 0);
    // A stopped conversion leaves no part of itself behind: no record, and none of the three
    // files.
    EXPECT_EQ(Project.count(), 0);
    for (const char* file : {"many.til.c", "many.pal.c", "many.map.c"}) {
        EXPECT_FALSE(fs::exists(dir / file)) << file;
    }
    EXPECT_FALSE(Window().Work()->Busy());
    EXPECT_FALSE(bar->isVisible());
    // The banner returns to the text of the category that was selected before the work began.
    EXPECT_EQ(Window().Banner()->Text(), "Tilesets");
}

TEST_F(MainWindowGui, ProceduresMenuRunsTheScriptsLabels) {
    // The code before the label sets 32 and the code after it 16, so the final value tells where
    // the script was entered. The menu drops the label's leading underscore: _Build all appears as
    // "Build all".
    dir.Write("script.spt", "convert.tilex 32\nend\n_Build all:\nconvert.tilex 16\nend\n");
    QList<QAction*> items = Window().ProceduresMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "Build all");
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    EXPECT_EQ(Settings.convert.tilex, 16);  // from the label on, not from the script's start
}

TEST_F(MainWindowGui, OnstartThatQuitsClosesTheWindowAndSavesTheProject) {
    // The script is on the disk before the first call of Window(), so it is there when the window
    // starts.
    dir.Write("script.spt", "onstart:\nquit\n");
    Window();
    // The event loop has to turn for the start script to run and for its quit to close the window.
    QTest::qWait(50);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(fs::exists(dir / "game.kpj"));
}

TEST_F(MainWindowGui, TextFieldsKeepTheirCopyAndCutKeys) {
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    auto* source = Child<QLineEdit>(Window().Panel()->Form(), "source");
    ASSERT_NE(source, nullptr);
    // Ctrl+C and Ctrl+X are also the shortcuts of the preview's copy and export commands. With the
    // focus in a text field the field has to get them first; otherwise the preview would be
    // copied, or the export started, in place of the text.
    source->setFocus();
    source->setText("title.png");
    source->selectAll();
    QTest::keyClick(source, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "title.png");
    QTest::keyClick(source, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(source->text(), "");
    EXPECT_TRUE(TestHost().dialogs.empty());  // no export dialog
}

TEST_F(MainWindowGui, CopyPreviewGivesThePictureWithTheBackgroundInTheMaskColour) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    QImage shown = Window().Panel()->Preview()->Picture();
    ASSERT_FALSE(shown.isNull());
    // Emptied first, so that a picture left from earlier cannot pass for the copy. The focus then
    // goes to the tree, where Ctrl+C means the window's command and not that of a text field.
    QApplication::clipboard()->clear();
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_C, Qt::ControlModifier);
    QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), shown.size());
    // The panel gives its background as a colour without alpha, while QImage::pixel() returns
    // opaque pixels with 0xFF in the top byte; the two can be compared only after that byte is
    // added.
    QRgb background = 0xFF000000u | Window().Panel()->Background();
    int masked = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // A background pixel is expected in the mask colour with alpha 0; any other pixel has
            // to arrive unchanged.
            QRgb expected =
                shown.pixel(x, y) == background ? qRgba(255, 0, 254, 0) : shown.pixel(x, y);
            masked += shown.pixel(x, y) == background;
            ASSERT_EQ(copied.pixel(x, y), expected) << x << "," << y;
        }
    }
    // The map of three numbered tiles is opaque everywhere: nothing was masked.
    EXPECT_EQ(masked, 0);
    // The preview itself is unchanged.
    EXPECT_EQ(Window().Panel()->Preview()->Picture(), shown);
}

TEST_F(MainWindowGui, ATruncatedPreviewAsksBeforeCopyingOrExporting) {
    ConvertHero();
    // The limit has to be set before the map is selected, because the selection builds the
    // preview. The map needs 24 * 8 = 192 pixels, 768 bytes at 4 bytes each, so 256 bytes cut it
    // short.
    Settings.system.MaxMemory = 256;  // 64 pixels: less than the 24 x 8 map
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    ASSERT_GT(Window().Panel()->Picture().shortfall, 0u);
    QApplication::clipboard()->clear();
    // One answer for each of the two boxes, in the order in which they open.
    TestHost().answers = {MsgAnswer::Cancel, MsgAnswer::Cancel};
    Window().Command("actionCopyPreview")->trigger();
    Window().Command("actionExport")->trigger();
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    for (const MessageBoxSpec& box : TestHost().boxes) {
        EXPECT_EQ(box.title, "Warning");
        EXPECT_NE(box.text.find("at least 1 MB are required"), std::string::npos);
    }
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_TRUE(TestHost().dialogs.empty());  // Cancel: no file dialog
}

TEST_F(MainWindowGui, OptionsPanelChangesThePreviewWidth) {
    ConvertHero();
    struct Case {
        ElementType type;
        const char* text;
        int width;  // of the picture as shown
    } cases[] = {
        {TYPE_TILESET, "512", 512},
        {TYPE_TILESET, "4", 512},  // below 8: refused, the width stays
        {TYPE_PALETTE, "4", 4 * 16},
    };
    // The second case builds on the first: 512 is the width set just before, and the refused 4
    // must leave it in place. The palette's entry counts colours of 16 pixels each, so there 4 is
    // accepted and gives 64.
    for (const Case& c : cases) {
        Tree()->setCurrentItem(ItemOf(c.type, "hero"));
        WhenShown("popupPanel", [&c](QWidget* panel) {
            auto* width = panel->findChild<QComboBox*>("width");
            ASSERT_NE(width, nullptr);
            width->setEditText(c.text);
            QTest::keyClick(panel, Qt::Key_Return);
        });
        QTest::mouseClick(Window().Panel()->OptionsButton(), Qt::LeftButton);
        EXPECT_EQ(Window().Panel()->Preview()->Picture().width(), c.width) << c.text;
    }
}

TEST_F(MainWindowGui, ConfigButtonOpensOrTrashesTheMapsCompanionScript) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    QPushButton* config = Window().Panel()->ConfigButton();
    EXPECT_FALSE(config->isEnabled());                         // no companion script yet
    EXPECT_TRUE(Window().Panel()->EditButton()->isEnabled());  // the map editor opens

    // The companion script is named after the map's file: hero.map.c goes with hero.map.spt. It is
    // written without the panel knowing, so Refresh has to run before the button can become
    // enabled.
    dir.Write("hero.map.spt", "# the map's own statements\n");
    Window().Panel()->Refresh();
    ASSERT_TRUE(config->isEnabled());
    // Open comes first, because Delete takes away the file that Open needs.
    for (const char* entry : {"Open", "Delete"}) {
        WhenShown("configMenu", [entry](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    action->trigger();
                }
            }
            // Triggering an action from code does not close its menu, so the menu is closed here
            // to let the click return.
            menu->close();
        });
        QTest::mouseClick(config, Qt::LeftButton);
    }
    ASSERT_EQ(TestHost().openedDocuments.size(), 1u);
    EXPECT_EQ(fs::path(TestHost().openedDocuments[0]).filename(), "hero.map.spt");
    ASSERT_EQ(TestHost().trashed.size(), 1u);
    EXPECT_EQ(fs::path(TestHost().trashed[0]).filename(), "hero.map.spt");
    // No Refresh is called after the deletion: the panel has to notice by itself that the script
    // has gone.
    EXPECT_FALSE(config->isEnabled());
}

namespace {
// Shapes across tile edges on the mask colour, with odd low bits in every channel (the console
// keeps 5 bits a channel).
uint32_t ConsolePicture(int x, int y) {
    // The rectangle covers columns 3 to 20 and rows 2 to 12, so it crosses the tile edges at x = 8
    // and 16 and at y = 8. Shapes tested earlier lie on top: the diagonal shows only where the
    // rectangle leaves it free, as at (10, 0) and (21, 11).
    if (x >= 3 && x < 21 && y >= 2 && y < 13) {
        return Rgb(237, 51, 19);
    }
    if (x == y + 10) {
        return Rgb(17, 203, 77);
    }
    int dx = x - 30, dy = y - 9;
    // A disc around (30, 9) with a radius of about 5.5 pixels, lying across the corner at (32, 8)
    // where four tiles meet.
    if (dx * dx + dy * dy < 30) {
        return Rgb(43, 85, 250);
    }
    return Rgb(255, 0, 254);
}

// Ten tiles of two colours of their own each: 20 colours, more than one bank of 16 holds.
uint32_t BankedPicture(int x, int y) {
    // Five tiles to a row and two rows give tiles 0 to 9. The colour formulas stay within a byte
    // up to tile 9: 24 * 9 + 9 = 225 and 255 - 20 * 9 = 75. Every third diagonal is the mask
    // colour, which all tiles share.
    int tile = (y / 8) * 5 + x / 8;
    if ((x + y) % 3 == 0) {
        return Rgb(255, 0, 254);
    }
    return (x + y) % 3 == 1 ? Rgb(24 * tile + 9, 255 - 20 * tile, 100)
                            : Rgb(60, 13 * tile, 240 - 9 * tile);
}

// Ten tiles, each one asymmetric pattern mirrored one of four ways: +flip stores it once.
uint32_t MirroredPicture(int x, int y) {
    // Bit 0 of flip mirrors the columns and bit 1 the rows. Tile 6 has 6 % 4 = 2, so it is
    // mirrored vertically only; tiles 0 to 3 already show all four ways.
    const int tile = (y / 8) * 5 + x / 8, flip = tile % 4;
    const int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
    // The 5 added on one side of the diagonal keeps the pattern from being its own mirror image.
    // At cx = 2, cy = 1 the sum is 4 + 3 + 5 = 12, shade 5, colour (90, 152, 125). Shade 0 is the
    // mask colour.
    const int shade = (cx * 2 + cy * 3 + (cx > cy ? 5 : 0)) % 7;
    return shade == 0 ? Rgb(255, 0, 254) : Rgb(255 - shade * 33, shade * 29 + 7, 40 + shade * 17);
}
}  // namespace

// What the console shows at (x, y) of a 16-bit text map, by the console's own rule: the map
// entry gives the tile (bits 0-9), its mirrors (10, 11) and, with banks, its palette bank
// (12-15); the tile's index 0 is transparent; others look up the palette. Nothing for the
// transparent pixels.
std::optional<uint32_t> ConsolePixel(const WrittenMap& map, const WrittenTiles& tiles,
                                     const std::vector<uint32_t>& palette, bool banked, int x,
                                     int y) {
    // The map is stored row by row with one entry per 8 x 8 tile: with a width of 5, pixel (13, 9)
    // belongs to entry 1 * 5 + 1 = 6.
    uint32_t entry = map.entries[static_cast<size_t>(y / 8) * map.width + x / 8];
    int px = entry & 0x400 ? 7 - x % 8 : x % 8;
    int py = entry & 0x800 ? 7 - y % 8 : y % 8;
    // Each tile takes 64 values, row by row. Entry 0x2405 means tile 5, mirrored horizontally,
    // bank 2: at pixel (1, 0) px becomes 6 and the value read is number 5 * 64 + 6 = 326.
    uint32_t index = tiles.values[(entry & 0x3FF) * 64 + py * 8 + px];
    if (index == 0) {
        return std::nullopt;
    }
    // The shift is done before the mask, so bits 12 to 15 give the bank, and a bank starts at 16
    // times its number: bank 2 at colour 32. Without banks the index counts from the start of the
    // palette.
    size_t bank = banked ? (entry >> 12 & 0xF) * 16 : 0;
    // at() throws on an index past the palette's end, which fails the test instead of comparing
    // against stray memory. The alpha byte is dropped, as callers compare colours only.
    return palette.at(bank + index) & 0xFFFFFF;
}

// The console display test shows that the emulated screen is the picture at 5 bits a channel,
// with the mask colour giving way to the backdrop. The window's preview of the same map must
// show what the console shows: the written files read by the console's rule, and, where the
// conversion is exact, the picture itself at 5 bits; the mask shows the window's background.
TEST_F(MainWindowGui, MapPreviewShowsWhatTheConsoleShows) {
    // exact tells that the conversion loses nothing beyond the reduction to 5 bits, so the screen
    // can also be compared with the source picture. Otherwise the preview is held against the
    // written files alone.
    struct Case {
        const char* command;
        uint32_t (*picture)(int, int);
        bool banked;
        bool exact;
    } cases[] = {
        {"-tset src=pic.png col=16 +16c", ConsolePicture, true, true},
        {"-tset src=pic.png col=256", ConsolePicture, false, true},
        // Several banks: each entry names its own.
        {"-tset src=pic.png +16c col=64", BankedPicture, true, false},
        // Tiles stored once for their mirror images: the entries mirror them.
        {"-tset src=pic.png +16c col=16 +flip", MirroredPicture, true, true},
    };
    for (const Case& c : cases) {
        // With the settings a project starts with: the preview reads a text map entry's bank
        // and mirror bits as the console does.
        WritePng(dir / "pic.png", 40, 16, c.picture);
        ASSERT_TRUE(RunConversionCommand(c.command)) << c.command;
        WrittenMap map = ReadMap("pic.map.c");
        WrittenTiles tiles = ReadTiles("pic.til.c", true);
        std::vector<uint32_t> palette = ReadPalette("pic.pal.c");
        ASSERT_TRUE(map.loaded);
        // 40 pixels make 5 tiles; the loop below uses this number as the row length when it picks
        // entries.
        ASSERT_EQ(map.width, 5);
        Tree()->setCurrentItem(ItemOf(TYPE_MAP, "pic"));
        QImage shown = Window().Panel()->Preview()->Picture();
        ASSERT_EQ(shown.size(), QSize(40, 16)) << c.command;
        QRgb background = 0xFF000000u | Window().Panel()->Background();
        int banksUsed = 0, mirrorsUsed = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 40; ++x) {
                std::optional<uint32_t> console = ConsolePixel(map, tiles, palette, c.banked, x, y);
                QRgb pixel = shown.pixel(x, y);
                const uint32_t entry = map.entries[static_cast<size_t>(y / 8) * 5 + x / 8];
                // Both variables collect one bit per value seen: bank 3 sets bit 3, and the two
                // mirror bits read as a number from 0 to 3 set one of bits 0 to 3. They show later
                // that the picture really exercised banks and mirrors.
                banksUsed |= 1 << (entry >> 12);
                mirrorsUsed |= 1 << (entry >> 10 & 3);
                if (!console) {
                    ASSERT_EQ(pixel, background) << c.command << " at " << x << "," << y;
                    continue;
                }
                // The preview keeps 8 bits a channel, the palette file 5, so the preview's pixel
                // is reduced before the comparison.
                ASSERT_EQ(Reduced(pixel) & 0xFFFFFF, *console)
                    << c.command << " at " << x << "," << y;
                if (c.exact) {
                    ASSERT_EQ(*console, Reduced(c.picture(x, y)) & 0xFFFFFF)
                        << c.command << " at " << x << "," << y;
                }
            }
        }
        if (!c.exact) {
            // Without this check the case would also pass if the tiles all sat in one bank, and
            // then it would say nothing about reading the bank bits.
            EXPECT_GT(std::popcount(static_cast<unsigned>(banksUsed)), 1) << c.command;
        }
        if (c.picture == MirroredPicture) {
            EXPECT_EQ(mirrorsUsed, 0xF) << c.command;  // all four ways
        }
        // The selection is dropped before the project is emptied, so the panel is no longer
        // showing a record when that record goes. The next case can then write the same file names
        // again.
        Tree()->setCurrentItem(nullptr);
        ClearProject();
    }
}

// A tileset converted into several banks: its preview starts with each tile in the bank its map
// gives it, and the "Bank" list shows every tile in one bank instead; selecting the tileset
// again starts from the map's banks.
TEST_F(MainWindowGui, ABankedTilesetShowsTheBanksOfItsMapOrTheOneChosen) {
    WritePng(dir / "pic.png", 40, 16, BankedPicture);
    ASSERT_TRUE(RunConversionCommand("-tset src=pic.png +16c col=64"));
    const WrittenMap map = ReadMap("pic.map.c");
    const WrittenTiles tiles = ReadTiles("pic.til.c", true);
    const std::vector<uint32_t> palette = ReadPalette("pic.pal.c");
    const int tileCount = tiles.tiles8;
    ASSERT_GT(tileCount, 0);
    // -1 marks a tile that no map entry has named yet. In the loop below the first entry that uses
    // a tile decides its bank, and later ones do not change it.
    std::vector<int> mapBank(static_cast<size_t>(tileCount), -1);
    for (uint32_t entry : map.entries) {
        int& bank = mapBank.at(entry & 0x3FF);
        if (bank < 0) {
            bank = static_cast<int>(entry >> 12);
        }
    }
    // With every tile in bank 0 the map's choice and the list's entry for bank 0 would look the
    // same, so the test needs a tile in a higher bank.
    ASSERT_GT(*std::max_element(mapBank.begin(), mapBank.end()), 0) << "the tiles use one bank";
    // Rounded up, so that a last bank that is only partly filled counts: 50 colours give 65 / 16 =
    // 4 banks.
    const int banks = static_cast<int>(palette.size() + 15) / 16;

    Tree()->setCurrentItem(ItemOf(TYPE_TILESET, "pic"));
    QComboBox* list = Window().Panel()->BankList();
    ASSERT_TRUE(list->isVisible());
    // The entry "From the map" comes before the banks, so entry n of the list stands for bank n -
    // 1 and the last entry, number banks, for bank banks - 1.
    ASSERT_EQ(list->count(), banks + 1);
    EXPECT_EQ(list->itemText(0), "From the map");
    EXPECT_EQ(list->itemText(banks), QString::number(banks - 1));
    EXPECT_EQ(list->currentIndex(), 0);
    ASSERT_TRUE(Window().grab().save(ShotFolder() + "/main-tileset-banks.png"));

    // Every tile in its bank: the preview's pixels against the written files.
    const QRgb background = 0xFF000000u | Window().Panel()->Background();
    // bankOf maps a tile's number to the bank it should be drawn in, and shown names the situation
    // in failure messages. The picture is fetched anew on each call, since a choice in the list
    // changes it.
    auto expectBanks = [&](auto bankOf, const char* shown) {
        const QImage picture = Window().Panel()->Preview()->Picture();
        for (int t = 0; t < tileCount; ++t) {
            for (int p = 0; p < 64; ++p) {
                // Index 0 and the entries a bank leaves unused (alpha 0) show the background.
                const uint32_t index = tiles.values[size_t(t) * 64 + size_t(p)];
                // Bank 2 with index 5 is colour 37. A position past the palette's end is treated
                // like an unused colour: the entry becomes 0, its alpha is 0, and the background
                // is expected.
                const size_t at = size_t(bankOf(t)) * 16 + index;
                const uint32_t entry = index == 0 || at >= palette.size() ? 0 : palette[at];
                // The preview lays out 32 tiles to a row. Pixel 10 of tile 35 is at x = 3 * 8 + 2
                // = 26 and y = 1 * 8 + 1 = 9.
                const QRgb pixel = picture.pixel(t % 32 * 8 + p % 8, t / 32 * 8 + p / 8);
                if ((entry >> 24) == 0) {
                    ASSERT_EQ(pixel, background) << shown << ": tile " << t << " pixel " << p;
                } else {
                    ASSERT_EQ(Reduced(pixel) & 0xFFFFFF, entry & 0xFFFFFF)
                        << shown << ": tile " << t << " pixel " << p;
                }
            }
        }
    };
    // A tile that the map does not use still holds -1 and is expected in bank 0.
    expectBanks([&](int t) { return std::max(mapBank[size_t(t)], 0); }, "the map's banks");
    list->setFocus();
    // The list is driven by keys, as a person would do it: Down goes from "From the map" to bank
    // 0, and End to the last bank.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), 1);
    expectBanks([](int) { return 0; }, "bank 0");
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_EQ(Window().Panel()->BankList()->currentIndex(), banks);
    expectBanks([banks](int) { return banks - 1; }, "the last bank");

    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "pic"));
    // The list belongs to tilesets and hides for a map. Selecting the tileset again must not bring
    // back the bank chosen before.
    EXPECT_FALSE(list->isVisible());
    Tree()->setCurrentItem(ItemOf(TYPE_TILESET, "pic"));
    EXPECT_EQ(list->currentIndex(), 0);
    expectBanks([&](int t) { return std::max(mapBank[size_t(t)], 0); }, "the map's banks again");
}

TEST_F(MainWindowGui, ABoxThatLongWorkOpensCanBeAnswered) {
    Window();
    // -1 is neither Accepted nor Rejected, so it would show that the dialog never ended.
    int result = -1;
    bool inputRefused = false;
    Window().RunLong([&] {
        QTreeWidgetItem* maps = Tree()->CategoryItem(TYPE_MAP);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          Tree()->visualItemRect(maps).center());
        // The click aimed at the tree while the work runs must be lost, whereas the click on the
        // box below has to get through: input is refused to the window but not to a dialog opened
        // on top of it.
        inputRefused = Tree()->currentItem() != maps;
        QDialog box(&Window());
        box.setObjectName("question");
        auto* ok = new QPushButton("OK", &box);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        // Set before exec(), which blocks until the dialog ends.
        WhenShown("question", [ok](QWidget*) { QTest::mouseClick(ok, Qt::LeftButton); });
        // When the click never gets through: hidden without a close event, which would be
        // refused as well.
        QTimer::singleShot(3000, &box, [&box] {
            // Hiding the dialog ends exec(), which then returns the stored result, so the result
            // is set first.
            box.setResult(QDialog::Rejected);
            box.hide();
        });
        result = box.exec();
    });
    EXPECT_TRUE(inputRefused);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(MainWindowGui, NewEmptiesTheTreeAndOpenShowsTheOpenedProject) {
    ConvertHero();
    EXPECT_TRUE(Window().windowTitle().endsWith("game.kpj"));
    TestHost().answers = {MsgAnswer::No};
    Window().Command("actionNew")->trigger();
    EXPECT_EQ(Project.count(), 0);
    // The category items themselves stay in an emptied tree; only their children go.
    for (ElementType type : kCategoryTypes) {
        EXPECT_EQ(Tree()->CategoryItem(type)->childCount(), 0);
    }
    EXPECT_TRUE(Window().windowTitle().endsWith("(new project)"));

    ScratchFolder other;
    // The project is written by hand with one map whose file does not exist in that folder. The
    // element has to appear in the tree all the same.
    other.Write("other.kpj", std::string(kProjectHeader) +
                                 "\r\n.section files\r\nElement: "
                                 "level\r\nType: map\r\nFile: level.map.c\r\nEnd\r\n");
    TestHost().answers = {MsgAnswer::No};
    TestHost().openDialogAnswers = {(other / "other.kpj").string()};
    Window().Command("actionOpen")->trigger();
    EXPECT_TRUE(Window().windowTitle().endsWith("other.kpj"));
    ASSERT_NE(ItemOf(TYPE_MAP, "level"), nullptr);
    EXPECT_EQ(ItemOf(TYPE_MAP, "level")->parent(), Tree()->CategoryItem(TYPE_MAP));
    EXPECT_FALSE(Window().Work()->Busy());
}

TEST_F(MainWindowGui, ARebuiltTreeLeavesThePanelEmpty) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_TILESET, "hero"));
    EXPECT_EQ(Window().Panel()->Facts()->text(), "3 tiles");
    // F5 builds the tree again, which leaves no item selected. The panel and the banner have to
    // follow, or they would go on showing an element that is no longer selected.
    QTest::keyClick(Tree(), Qt::Key_F5);
    EXPECT_EQ(Tree()->currentItem(), nullptr);
    EXPECT_TRUE(Window().Panel()->Facts()->text().isEmpty());
    EXPECT_EQ(Window().Panel()->Picture().kind, PREVIEW_NONE);
    EXPECT_EQ(Window().Banner()->Text(), "Welcome! Please select an element...");
}

TEST_F(MainWindowGui, ElementFilesOpenFromTheTree) {
    ConvertHero();
    // Only the file names are kept, because the full paths contain the scratch folder. The order
    // of opening is preserved and is compared as well.
    auto opened = [] {
        std::vector<std::string> names;
        for (const std::string& path : TestHost().openedDocuments) {
            names.push_back(fs::path(path).filename().string());
        }
        return names;
    };
    QTreeWidgetItem* palette = ItemOf(TYPE_PALETTE, "hero");
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {},
                       Tree()->visualItemRect(palette).center());
    ChooseFromMenu(ItemOf(TYPE_TILESET, "hero"), "View the code");
    ChooseFromMenu(ItemOf(TYPE_TILESET, "hero"), "Base file");
    // A map opens in the map editor, not as text; nothing opens yet.
    QTreeWidgetItem* map = ItemOf(TYPE_MAP, "hero");
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {},
                       Tree()->visualItemRect(map).center());
    // Four items were opened but three documents are expected, in this order: the double click on
    // the map adds none.
    EXPECT_EQ(opened(), (std::vector<std::string>{"hero.pal.c", "hero.til.c", "hero.png"}));

    // A missing file: the menu says so instead of offering the code.
    fs::remove(dir / "hero.til.c");
    QStringList entries;
    ChooseFromMenu(ItemOf(TYPE_TILESET, "hero"), "", {}, [&entries](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries << action->text() + (action->isEnabled() ? "" : " (disabled)");
            }
        }
    });
    // "File not found" stands, disabled, where "View the code" was. The entry for the base file
    // stays, since the picture is still there.
    EXPECT_EQ(entries, QStringList({"File not found (disabled)", "Base file", "Duplicate",
                                    "Rename\t   F2", "Delete\t   Del", "Properties"}));
}

TEST_F(MainWindowGui, QuitWithoutSavingClosesWithoutWritingAndAsksWhenChanged) {
    Window();
    Settings.convert.mode = 2;  // a change the project file would keep
    struct Case {
        MsgAnswer answer;
        bool closed;
    } cases[] = {{MsgAnswer::No, false}, {MsgAnswer::Yes, true}};
    // No has to come first: it keeps the window open, so the second case can quit the same window
    // with Yes.
    for (const Case& c : cases) {
        TestHost().answers = {c.answer};
        Window().Command("actionQuit")->trigger();
        EXPECT_EQ(Window().isVisible(), !c.closed);
    }
    // Even the confirmed quit writes no project file, unlike an ordinary close.
    EXPECT_FALSE(fs::exists(dir / "game.kpj"));
    ASSERT_EQ(TestHost().boxes.size(), 2u);
    EXPECT_EQ(TestHost().boxes[0].title, "Attention");
}

TEST(StartWindows, TheSplashShowsOnlyAnImageThatLoads) {
    // This test has no fixture, and widgets need an application object before the first of them is
    // made.
    DialogTestApp();
    ScratchFolder dir;
    dir.Write("broken.png", "not an image");
    for (const char* name : {"", "missing.png", "broken.png"}) {
        QString path = *name ? FromPath((dir / name).string()) : QString();
        EXPECT_EQ(ShowSplash(path), nullptr) << name;
    }
    WritePng(dir / "splash.png", 480, 272, [](int x, int) { return Rgb(x % 256, 40, 90); });
    // QPointer turns null when its widget is deleted, and the last check relies on that.
    QPointer<QWidget> splash = ShowSplash(FromPath((dir / "splash.png").string()));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(480, 272));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->testAttribute(Qt::WA_QuitOnClose));  // the main window ends the program
    QTest::mouseClick(splash, Qt::LeftButton);
    // No event loop is running here, so the deletion that the click scheduled is carried out by
    // hand; deferred deletions would otherwise stay in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
}

TEST_F(MainWindowGui, APlatformChangeBuildsThePanelAgain) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_TILESET, "hero"));
    EXPECT_EQ(Window().Panel()->Facts()->text(), "3 tiles");
    // The panel reads the file again: a tileset that has meanwhile gone shows nothing.
    fs::remove(dir / "hero.til.c");
    // The hook is called directly in place of choosing another platform. It must have been set by
    // now, as the window exists.
    ASSERT_NE(Platforms.onPlatformChanged, nullptr);
    Platforms.onPlatformChanged();
    EXPECT_TRUE(Window().Panel()->Facts()->text().isEmpty());
    EXPECT_EQ(Window().Panel()->Picture().kind, PREVIEW_NONE);
}

namespace {
// The tilemap form filled in for hero.png and its three files.
void FillHeroForm(QWidget* form) {
    Child<QLineEdit>(form, "source")->setText("hero.png");
    Child<QLineEdit>(form, "tilesetFile")->setText("hero.til.c");
    Child<QLineEdit>(form, "paletteFile")->setText("hero.pal.c");
    Child<QLineEdit>(form, "mapFile")->setText("hero.map.c");
}

// The main window resized and its layouts settled.
void ResizeWindow(MainWindow& window, int width, int height) {
    window.resize(width, height);
    // Laying out one widget can post further layout and resize events for others, so one round is
    // not enough to reach the final sizes.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}
}  // namespace

TEST_F(MainWindowGui, OkOfTheTilemapFormSelectsAndShowsTheNewMap) {
    WritePng(dir / "hero.png", 24, 8, ThreeTiles);
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    QWidget* form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    FillHeroForm(form);
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    // The new map may be selected only after the click has returned, so the comparison is repeated
    // while events are processed. The form goes away with the selection, which is why the second
    // round below fetches a new one instead of using the old pointer.
    QTRY_COMPARE(Tree()->currentItem(), ItemOf(TYPE_MAP, "hero"));
    EXPECT_EQ(Window().Panel()->Form(), nullptr);
    EXPECT_EQ(Window().Panel()->Picture().kind, PREVIEW_MAP);
    EXPECT_EQ(Window().Panel()->Preview()->Picture().size(), QSize(24, 8));

    // The same form again over the same files (a re-conversion): its map is shown again.
    Tree()->setCurrentItem(Tree()->CategoryItem(TYPE_TILESET));
    form = Window().Panel()->Form();
    ASSERT_NE(form, nullptr);
    FillHeroForm(form);
    QTest::mouseClick(Child<QPushButton>(form, "ok"), Qt::LeftButton);
    QTRY_COMPARE(Tree()->currentItem(), ItemOf(TYPE_MAP, "hero"));
    // Converting again over the same files refreshes the three existing records and adds none.
    EXPECT_EQ(Project.count(), 3);
}

TEST_F(MainWindowGui, CopyAndExportWithNothingShownSayWhy) {
    ConvertHero();
    // A category has no picture of its own, so copy and export have nothing to work on.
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
    // The reason is given in the banner alone: neither a file dialog nor a message box interrupts
    // the person.
    EXPECT_TRUE(TestHost().dialogs.empty());
    EXPECT_TRUE(TestHost().boxes.empty());
}

TEST_F(MainWindowGui, WithoutALauncherDocumentsOpenInAWindowOfTheirOwn) {
    // The document windows have no owner in this test. This guard deletes them on leaving the
    // test, also when an ASSERT returns early.
    struct Closed {
        ~Closed() { qDeleteAll(OpenDocumentWindows()); }
    } closed;
    ConvertHero();
    dir.Write("notes.html",
              "<html><body><h1>Level notes</h1><a href='hero.png'>hero</a>"
              "</body></html>");
    // A PATH without any desktop launcher, as on a build machine or a bare X server.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (dir / "no-launchers").string().c_str());
    DesktopHost host;
    // The results are only stored at first and checked after PATH is back, so a failing check
    // cannot leave the changed PATH to later tests. The elements of a braced list are evaluated
    // from left to right, which fixes the order of the windows checked below.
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

TEST_F(MainWindowGui, TheProgressTextIsNeverCut) {
    // A narrow window with a long text, so that the layout has every reason to squeeze the bar.
    ResizeWindow(Window(), 500, 400);
    const std::string what = "Building the palettes of a rather long conversion step";
    QProgressBar* bar = Window().findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    Window().RunLong([&] { Window().ReportProgress(what, 50, 100); });
    // The work reports 50 of 100, yet the room is measured for 100%, the widest figure, so that
    // the bar need not grow on the way to the end.
    QString shown = QString::fromStdString(what) + " 100%";
    EXPECT_GE(bar->width(), bar->fontMetrics().horizontalAdvance(shown))
        << "bar " << bar->width() << " px";
    // The minimum width counts too: it is what keeps the layout from shrinking the bar below its
    // text.
    EXPECT_GE(bar->minimumWidth(), bar->fontMetrics().horizontalAdvance(shown));
}

TEST_F(MainWindowGui, ThePreviewGrowsWithTheWindowByWholeZoomFactors) {
    ConvertHero();
    Tree()->setCurrentItem(ItemOf(TYPE_MAP, "hero"));
    PreviewView* preview = Window().Panel()->Preview();
    const QImage picture = preview->Picture();
    ASSERT_EQ(picture.size(), QSize(24, 8));
    // The window's own size keeps the 256 x 256 preview at its own size; larger windows zoom it.
    QScrollArea* room = Window().findChild<QScrollArea*>();
    ASSERT_NE(room, nullptr);
    int lastZoom = 0;
    // The sizes rise, so the zoom may stay or grow from one to the next but never fall.
    for (QSize size : {QSize(640, 480), QSize(800, 560), QSize(1200, 900), QSize(1600, 1200)}) {
        ResizeWindow(Window(), size.width(), size.height());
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
                // The screen pixel is led back to the picture by whole division: at zoom 3, x = 7
                // belongs to pixel 2. Alpha is masked out, as only the colours matter on screen.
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
            // A scroll bar with a maximum of 0 has nowhere to go, so the contents fit.
            EXPECT_EQ(room->verticalScrollBar()->maximum(), 0) << at;
            EXPECT_EQ(room->horizontalScrollBar()->maximum(), 0) << at;
        }
    }
    // The loop alone would be content with a zoom of 2 at both large sizes; the largest window has
    // to reach at least 3.
    EXPECT_GE(lastZoom, 3);
}
