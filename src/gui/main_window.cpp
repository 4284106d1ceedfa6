/*
 * Builds the main window and joins the menus, tree, panel and map editor to the engine's
 * functions. A command runs through AddCommand, which ignores it while long work is busy; slow
 * ones go on through RunLong to LongWork, whose reports return by ReportProgress. Texts for the
 * banner pass through SetStatusText, which holds them back until the work ends. While an editor is
 * open, commands that would replace the project's elements stop at RefusedWhileEditing. After a
 * new, opened or re-saved project, the outside watch must follow again and the caption be
 * refreshed. The constructor hands hooks to the engine, and the destructor takes them back.
 */
#include "gui/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/edit_at_start.h"
#include "app/open_in_editor.h"
#include "app/window_commands.h"
#include "base/settings.h"
#include "formats/output_format.h"
#include "formats/platform.h"
#include "gui/dialogs/dialogs.h"
#include "gui/editor/editor_window.h"
#include "gui/element_panel.h"
#include "gui/engine_text.h"
#include "gui/long_work.h"
#include "gui/outside_watch.h"
#include "gui/project_tree.h"
#include "gui/script_prompt.h"
#include "gui/status_banner.h"
#include "interchange/tmx_commands.h"
#include "interchange/tmx_import.h"
#include "preview/image_export.h"
#include "project/elements.h"
#include "script/script_events.h"
#include "script/script_state.h"

namespace {
// PlatformChanged receives no window, so it finds it here. Set by the constructor and null again
// after the destructor, which is why the hook tests it first.
MainWindow* theWindow = nullptr;

void PlatformChanged() {
    if (theWindow) {
        theWindow->Panel()->Refresh();
    }
}
}  // namespace

// The order of creation matters: the panel is given the tree, LongWork is given the bar and the
// Stop button, and SetStatusText asks work_ whether it is busy, so work_ must exist before the
// first status text.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    theWindow = this;
    setAcceptDrops(true);
    tree_ = new ProjectTree(this);
    tree_->setMinimumWidth(150);
    banner_ = new StatusBanner(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    stop_ = new QPushButton("Stop", this);
    stop_->setToolTip("Stop the work: nothing is written");
    panel_ = new ElementPanel(tree_, this);
    work_ = new LongWork(
        progress_, stop_,
        [this](bool busy) {
            // When the work ends, this brings back statusText_, which holds the latest text set
            // before or during the work. The repaint draws at once, without waiting for the event
            // loop that the work is about to block.
            banner_->SetText(busy ? QString(kBusyText) : statusText_);
            banner_->repaint();
        },
        this);
    watch_ = new OutsideWatch(this);

    // The progress and Stop keep their place while hidden, so the panel does not jump when work
    // starts.
    for (QWidget* shownWhileBusy :
         {static_cast<QWidget*>(progress_), static_cast<QWidget*>(stop_)}) {
        QSizePolicy policy = shownWhileBusy->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhileBusy->setSizePolicy(policy);
    }
    auto* bannerRow = new QHBoxLayout;
    bannerRow->addWidget(banner_);
    bannerRow->addWidget(progress_, 1);
    bannerRow->addWidget(stop_);
    bannerRow->addStretch();
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(bannerRow);
    rightLayout->addWidget(panel_, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(right);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The preview grows with the free part of the window (see FitPreview).
    panelRoom_ = scroll->viewport();
    // The viewport's Resize events reach eventFilter, which fits the preview anew; the window's
    // own resize would miss a moved splitter handle.
    panelRoom_->installEventFilter(this);
    bannerRow_ = bannerRow;
    auto* splitter = new QSplitter(this);
    splitter->addWidget(tree_);
    splitter->addWidget(scroll);
    // The right side takes the extra width when the window grows; the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});
    setCentralWidget(splitter);
    resize(800, 560);

    connect(tree_, &ProjectTree::selectionShown, panel_, &ElementPanel::ShowItem);
    connect(panel_->EditButton(), &QPushButton::clicked, this,
            [this] { EditMap(tree_->RecordOf(tree_->currentItem())); });
    // An item view receives its mouse events on the viewport, so a filter on the tree itself would
    // not see the double click.
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &ProjectTree::editRequested, this, &MainWindow::EditMap);
    connect(tree_, &ProjectTree::statusText, this, &MainWindow::SetStatusText);
    connect(panel_, &ElementPanel::statusText, this, &MainWindow::SetStatusText);
    connect(panel_, &ElementPanel::longWork, this, &MainWindow::RunLong);
    // A notice of the form's work (what a C name became) stays in the banner over the new
    // element's own text.
    connect(panel_, &ElementPanel::createdElementShown, this, [this] {
        if (!workNotice_.isEmpty()) {
            SetStatusText(workNotice_);
        }
    });
    connect(tree_, &ProjectTree::propertiesRequested, this, [this](int index) {
        // The order counts: RefusedWhileEditing shows a message and raises the editor, so it is
        // asked only for an element that the editor has open. Properties of other elements stay
        // available.
        if (OpenInEditor(index) && RefusedWhileEditing()) {
            return;
        }
        if (ShowElementPropertiesDialog(index, this) == 1) {
            panel_->Refresh();
        }
    });
    BuildMenus();
    SetStatusText(kWelcomeText);
    RefreshCaption();

    // These hooks capture this window, so they must not outlive it; the destructor resets them.
    ScriptWindows.setMainWindowVisible = [this](bool visible) { setVisible(visible); };
    ScriptWindows.setTreeReactions = [this](bool on) { tree_->SetReactions(on); };
    Platforms.onPlatformChanged = &PlatformChanged;
}

// The hooks are cleared before the child widgets go, as QObject deletes those after this body; a
// later call would otherwise reach a destroyed tree or panel.
MainWindow::~MainWindow() {
    ScriptWindows.setMainWindowVisible = nullptr;
    ScriptWindows.setTreeReactions = nullptr;
    Platforms.onPlatformChanged = nullptr;
    theWindow = nullptr;
}

void MainWindow::Start() {
    setFocus();
    const bool quitAsked = RunStartEvent();
    if (quitAsked) {
        // Queued, so the window closes from the event loop after Start has returned, not in the
        // middle of the steps below, which run in either case.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    SelectPendingFormatAndModel();
    // Messages are switched on only after the start event and the pending format and model have
    // been dealt with.
    Settings.messages = 1;
    RememberSavedProject();
    watch_->Follow();
    // "--edit NAME" on the command line, once the start's busy window has gone (its box, when
    // the name is wrong, comes in front); an editor would keep a quitting window open.
    if (!quitAsked) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (const int element = TakeElementToEditAtStart(); element >= 0) {
                    OpenEditorWindow(element);
                }
            },
            Qt::QueuedConnection);
    }
}

// The name becomes the object name by which Command finds the action. The Busy test is made at
// each trigger, not at creation, and also covers triggers made in code, such as those of the
// editor's callback, which LongWork's input filter does not see. An empty key sequence gives a
// command without a shortcut.
QAction* MainWindow::AddCommand(QMenu* menu, const QString& name, const QString& text,
                                const QKeySequence& keys, const std::function<void()>& action) {
    auto* command = new QAction(text, this);
    command->setObjectName(name);
    command->setShortcut(keys);
    command->setShortcutContext(Qt::WindowShortcut);
    connect(command, &QAction::triggered, this, [this, action] {
        if (!work_->Busy()) {
            action();
        }
    });
    if (menu) {
        menu->addAction(command);
    } else {
        // A shortcut works only if its action belongs to a widget, so a command without a menu is
        // added to the window itself.
        addAction(command);
    }
    return command;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("File");
    AddCommand(file, "actionNew", "New", QKeySequence("Ctrl+N"), [this] {
        if (RefusedWhileEditing()) {
            return;
        }
        NewProjectCommand();
        watch_->Follow();
        RefreshCaption();
    });
    AddCommand(file, "actionOpen", "Open", QKeySequence("Ctrl+O"), [this] {
        if (RefusedWhileEditing()) {
            return;
        }
        if (std::optional<std::string> path = AskProjectToOpen()) {
            // Capturing path by reference is sound because RunLong returns only after the work has
            // run. A cancelled dialog gives no path, and then neither the project nor the watch is
            // touched.
            RunLong([&path] { OpenProject(*path); });
            watch_->Follow();
        }
        RefreshCaption();
    });
    AddCommand(file, "actionSave", "Save", QKeySequence("Ctrl+S"), [this] {
        SaveProjectCommand();
        RefreshCaption();
    });
    AddCommand(file, "actionSaveAs", "Save as...", {}, [this] {
        SaveProjectAsCommand();
        // The project may now live in another file and folder, so the watch must be set on those.
        watch_->Follow();
        RefreshCaption();
    });
    file->addSeparator();
    AddCommand(file, "actionImportTmx", "Import a TMX map...", {}, [this] {
        if (RefusedWhileEditing()) {
            return;
        }
        if (std::optional<std::string> path = AskTmxToImport()) {
            RunLong([&path] { ImportTmx(*path, ""); });
        }
    });
    file->addSeparator();
    AddCommand(file, "actionPlatform", "Platform...", {}, [this] { ShowPlatformsDialog(this); });
    AddCommand(file, "actionFormats", "File formats...", {}, [this] { ShowFormatsDialog(this); });
    file->addSeparator();
    AddCommand(file, "actionQuit", "Quit without saving", QKeySequence("Ctrl+Q"),
               [this] { QuitWithoutSaving(); });

    QMenu* edit = menuBar()->addMenu("Edit");
    AddCommand(edit, "actionCopyPreview", "Copy preview", QKeySequence("Ctrl+C"),
               [this] { CopyPreview(); });
    AddCommand(edit, "actionExport", "Export (image)", QKeySequence("Ctrl+X"),
               [this] { ExportImage(); });

    QMenu* view = menuBar()->addMenu("View");
    AddCommand(view, "actionRefresh", "Refresh tree", QKeySequence("F5"),
               [this] { tree_->RebuildTree(); });
    AddCommand(view, "actionAddFolder", "Add a folder", {}, [this] { AskFolderName(this); });

    QMenu* tools = menuBar()->addMenu("Tools");
    AddCommand(tools, "actionScript", "Script invite", QKeySequence("Ctrl+I"),
               [this] { OpenScriptPrompt(); });
    AddCommand(tools, "actionClean", "Clean project", {}, [this] {
        if (!RefusedWhileEditing()) {
            CleanProject();
        }
    });
    AddCommand(tools, "actionOptions", "Options...", {}, [this] {
        if (ShowOptionsDialog(this) == 1) {
            panel_->Refresh();
            if (editor_) {
                editor_->Frame();  // the new settings show at once, the frame period with them
            }
        }
    });

    procedures_ = menuBar()->addMenu("Procedures");
    FillProcedures();

    QMenu* help = menuBar()->addMenu("Help");
    AddCommand(help, "actionDocumentation", "Documentation", QKeySequence("F1"), [this] {
        if (!OpenManual()) {
            SetStatusText("The manual (help.html) could not be opened");
        }
    });
    AddCommand(help, "actionUserHelp", "User help...", QKeySequence("F3"), [this] {
        if (!OpenUserHelp()) {
            // UserHelp is a path, so it is converted with FromPath and not as engine text.
            SetStatusText("Unable to open " + FromPath(Settings.project.UserHelp));
        }
    });
    AddCommand(help, "actionAbout", "About...", {}, [] { ShowAboutBox(); });

    // Keys of the window that no menu shows. Text fields keep Enter, Escape and their own
    // Ctrl+C/X/V: a focused field takes its standard keys before the window's shortcuts.
    QAction* enter = AddCommand(nullptr, "actionEnter", "Enter", QKeySequence(Qt::Key_Return),
                                [this] { Enter(); });
    // Return is the main key and Enter the keypad's. This list replaces the single shortcut that
    // AddCommand has set.
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    AddCommand(nullptr, "actionEscape", "Escape", QKeySequence(Qt::Key_Escape),
               [this] { Escape(); });
}

// Finds the actions because AddCommand makes them children of the window; an unknown name gives
// null, which callers must test.
QAction* MainWindow::Command(const QString& name) const {
    return findChild<QAction*>(name);
}

// Rebuilds the menu from the script's entries; clear() also deletes the old actions that the menu
// owns. A disabled entry is shown but gets no connection.
void MainWindow::FillProcedures() {
    procedures_->clear();
    for (const ProcedureEntry& entry : FillProceduresMenu(Settings.project.Script)) {
        QAction* item = procedures_->addAction(FromEngine(entry.text));
        item->setEnabled(entry.enabled);
        if (entry.enabled) {
            // The engine text is copied into the connection, since the entry is gone after the
            // loop. RunProcedure thus receives the original bytes and not the menu's converted
            // text.
            connect(item, &QAction::triggered, this, [this, text = entry.text] {
                if (!work_->Busy()) {
                    RunLong([&text] { RunProcedure(text); });
                }
            });
        }
    }
}

void MainWindow::RunLong(const std::function<void()>& work) {
    // Without this, createdElementShown could put a notice from earlier work over the text of a
    // newly created element.
    workNotice_.clear();
    work_->Run(work);
}

bool MainWindow::ReportProgress(const std::string& what, long long done, long long total) {
    return work_->Report(what, done, total);
}

// The text is stored even when it can't be shown. If work sets "Done" while busy, the banner keeps
// the busy text, and LongWork's end then calls busyText(false), which shows "Done".
void MainWindow::SetStatusText(const QString& text) {
    statusText_ = text;
    if (!work_->Busy()) {
        banner_->SetText(text);
    }
}

// The notice is kept apart from the status text, so that it can be shown again after the panel has
// set its own text for a created element. It lasts until the next RunLong.
void MainWindow::ShowNotice(const std::string& text) {
    workNotice_ = FromEngine(text);
    SetStatusText(workNotice_);
}

void MainWindow::RefreshCaption() {
    setWindowTitle(FromEngine(MainWindowCaption()));
}

void MainWindow::CopyPreview() {
    // A non-empty text says why there is no picture to take; it goes to the banner and the
    // clipboard stays as it was.
    if (std::string why = NoPictureText(panel_->Picture(), false); !why.empty()) {
        SetStatusText(FromEngine(why));
        return;
    }
    std::optional<DecodedImage> picture = CopyShownPicture(panel_->Picture(), panel_->Background());
    if (!picture || picture->width < 1 || picture->height < 1) {
        return;
    }
    // This QImage only wraps the decoded pixels, four bytes each, so a row of 256 pixels is 1024
    // bytes long. The clipboard gets a deep copy, because the pixels are freed when picture goes
    // out of scope.
    QImage image(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width,
                 picture->height, picture->width * 4, QImage::Format_ARGB32);
    QApplication::clipboard()->setImage(image.copy());
}

void MainWindow::ExportImage() {
    if (std::string why = NoPictureText(panel_->Picture(), true); !why.empty()) {
        SetStatusText(FromEngine(why));
        return;
    }
    ExportShownPicture(panel_->Picture(), panel_->Background());
}

void MainWindow::OpenScriptPrompt() {
    ScriptPrompt prompt(this);
    if (prompt.exec() != QDialog::Accepted) {
        return;
    }
    std::string text = ToEngine(prompt.Text());
    RunLong([&text] { RunScriptPrompt(text); });
}

void MainWindow::QuitWithoutSaving() {
    if (!QuitWithoutSavingRequest()) {
        return;
    }
    // Must be set before close(), because closeEvent reads it to skip CloseRequest: the user has
    // already been asked here.
    quitting_ = true;
    close();
}

void MainWindow::Enter() {
    if (tree_->LabelEditOpen()) {
        tree_->EndLabelEdit(true);
    }
    panel_->Confirm();
}

void MainWindow::Escape() {
    tree_->EndLabelEdit(false);
}

// Relies on the panel lying directly in the widget whose layout also holds the banner row; that
// layout's margins and spacing are the ones subtracted.
void MainWindow::FitPreview() {
    // The panel's room: the scroll area's view less the banner row and the margins around them.
    // It is taken from the view, not from the panel, so a larger preview never makes its own
    // room larger.
    const QMargins margins = panel_->parentWidget()->layout()->contentsMargins();
    // A style without one uniform spacing can report a negative value, which would make the room
    // too large.
    const int spacing = std::max(0, panel_->parentWidget()->layout()->spacing());
    // With a view of 560 by 500, margins of 9, a banner row 24 high and a spacing of 6, the room
    // is 542 by 452: 560 - 18 wide and 500 - 18 - 30 high.
    QSize room =
        panelRoom_->size().shrunkBy(margins) - QSize(0, bannerRow_->sizeHint().height() + spacing);
    panel_->FitPreview(room);
}

// Only watches: the events go on to the base class and are not consumed here, so the scroll area
// and the tree still handle them.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panelRoom_ && event->type() == QEvent::Resize) {
        FitPreview();
    }
    // A double click on a map opens the editor; the tree opens the other elements' files.
    if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The position is relative to the viewport, as itemAt expects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int index = tree_->RecordOf(tree_->itemAt(at));
        EditMap(index);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Not a plain query: with an editor open it shows the refusal and brings the editor forward, so
// call it only when about to act. editor_ is a QPointer and becomes null by itself once the editor
// is destroyed.
bool MainWindow::RefusedWhileEditing() {
    if (!editor_) {
        return false;
    }
    // The editor holds the project's elements as planes; changing them under it would lose
    // the user's edits.
    ShowEditorOpenRefusal();
    editor_->raise();
    editor_->activateWindow();
    return true;
}

EditorWindow* MainWindow::Editor() const {
    return editor_;
}

void MainWindow::EditMap(int index) {
    // The range test comes first because it guards the indexing of Project. A negative index, a
    // folder or another type of element is passed over silently.
    if (index < 0 || Project[index].IsFolder() || Project[index].Type() != TYPE_MAP) {
        return;
    }
    OpenEditorWindow(index);
}

// Keeps to one editor at a time: with one open, index is ignored and that editor comes forward.
// The type is not tested here, as it is in EditMap.
void MainWindow::OpenEditorWindow(int index) {
    if (editor_) {
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    auto* editor = new EditorWindow(
        [this](WindowCommand command) {
            const char* name = command == WindowCommand::ScriptPrompt ? "actionScript"
                               : command == WindowCommand::Help       ? "actionDocumentation"
                                                                      : "actionUserHelp";
            // Goes through the menu's action, so the editor's keys obey the same Busy test as the
            // menu.
            if (QAction* action = Command(name)) {
                action->trigger();
            }
        },
        this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (!editor->Open(index)) {
        // The editor was neither shown nor stored yet, so it is deleted directly and editor_ stays
        // null.
        delete editor;
        return;
    }
    editor_ = editor;
    // What another run changed in the project waits for the editor to close.
    connect(editor, &QObject::destroyed, watch_, &OutsideWatch::CheckSoon);
    editor->show();
    editor->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (editor_) {
        // Quitting is refused while the editor is open; show the user where it is.
        editor_->raise();
    }
    // The order decides who is asked: busy work refuses the close without any question, and
    // CloseRequest is skipped once QuitWithoutSaving has set quitting_.
    if (work_->Busy() || (!quitting_ && !CloseRequest())) {
        event->ignore();
        RefreshCaption();
        return;
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only where the drag was accepted, so a drag without URLs never reaches
    // dropEvent.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (AddDroppedUrls(event->mimeData()->urls())) {
        event->acceptProposedAction();
    }
}
