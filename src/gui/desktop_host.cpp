/*
 * Carries out the engine's requests for boxes, file dialogs, documents, the trash, programs and
 * text drawing with Qt. Engine texts and paths are converted to Qt strings on the way in, and
 * chosen paths are converted back on the way out, with an empty optional or list when nothing was
 * chosen. Boxes and dialogs take their parent from Owner. Measuring and drawing share the font of
 * TextFont, so that their widths agree. The owner window and the two sinks are set from outside
 * and may be absent, and the methods that use them then fall back or do nothing.
 */
#include "gui/desktop_host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/trash.h"
#include "gui/document_window.h"
#include "gui/engine_text.h"

namespace {
// Two answers must not share a Qt button, because MessageBox finds the pressed answer by comparing
// buttons made here. The switch has no default label, so a compiler can warn when a new MsgAnswer
// is left out.
QMessageBox::StandardButton QtButton(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Retry:
            return QMessageBox::Retry;
        case MsgAnswer::Abort:
            return QMessageBox::Abort;
        case MsgAnswer::Ignore:
            return QMessageBox::Ignore;
    }
    // Reached only by a value outside the enumeration.
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Prefers the modal window already open, if there is one: a box opened from a dialog then belongs
// to that dialog and stays in front of it. With neither window the result is null and the box has
// no parent.
QWidget* Owner(QWidget* owner) {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : owner;
}

// The size is set in pixels, not points, so the text takes the same room on the engine's pixel
// surfaces whatever the screen's resolution.
QFont TextFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Qt reports a cancelled dialog as an empty path, which becomes an empty optional here.
std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ToPath(path);
}
}  // namespace

// The pattern text must match exactly: a filter of "*.kpj;*.bak" does not count as a project
// filter. One matching filter among several is enough, and a dialog without filters gives false.
bool AsksBeforeReplacing(const FileDialogSpec& dialog) {
    return std::any_of(dialog.filters.begin(), dialog.filters.end(),
                       [](const auto& filter) { return filter.second == "*.kpj"; });
}

// The engine separates patterns with semicolons where Qt expects spaces, and Qt separates whole
// filters with two semicolons. "*.png;*.bmp" described as "Images" becomes "Images (*.png *.bmp)".
// The semicolons must be replaced before the filters are joined.
QString QtFilterText(const FileDialogSpec& dialog) {
    QStringList parts;
    for (const auto& [description, patterns] : dialog.filters) {
        QString globs = FromEngine(patterns);
        globs.replace(';', ' ');
        parts << FromEngine(description) + " (" + globs + ")";
    }
    return parts.join(";;");
}

MsgAnswer DesktopHost::MessageBox(const MessageBoxSpec& box) {
    QMessageBox message(QtIcon(box.icon), FromEngine(box.title), FromEngine(box.text),
                        QMessageBox::NoButton, Owner(owner_));
    // File names and script texts are shown as they are, never read as markup.
    message.setTextFormat(Qt::PlainText);
    std::vector<MsgAnswer> answers = ButtonsOf(box.buttons);
    for (MsgAnswer answer : answers) {
        message.addButton(QtButton(answer));
    }
    // An index outside the list falls back to the first button. With Yes and No, 1 picks No, while
    // -1 and 2 pick Yes. The list must hold at least one answer, as answers[pick] is read next.
    size_t pick = box.defaultButton >= 0 && static_cast<size_t>(box.defaultButton) < answers.size()
                      ? static_cast<size_t>(box.defaultButton)
                      : 0;
    message.setDefaultButton(QtButton(answers[pick]));
    // With standard buttons exec returns the value of the pressed one, so the loop below can map
    // it back to an answer.
    int pressed = message.exec();
    for (MsgAnswer answer : answers) {
        if (pressed == QtButton(answer)) {
            return answer;
        }
    }
    // Escape or the close box: the box's way out, as the system's boxes answer it.
    return answers.size() == 1 ? answers[0]
           : std::find(answers.begin(), answers.end(), MsgAnswer::Cancel) != answers.end()
               ? MsgAnswer::Cancel
               : answers.back();
}

std::optional<std::string> DesktopHost::OpenFileDialog(const FileDialogSpec& dialog) {
    return Chosen(QFileDialog::getOpenFileName(Owner(owner_), FromEngine(dialog.title),
                                               FromPath(dialog.initialPath), QtFilterText(dialog)));
}

std::vector<std::string> DesktopHost::OpenFilesDialog(const FileDialogSpec& dialog) {
    std::vector<std::string> paths;
    for (const QString& path :
         QFileDialog::getOpenFileNames(Owner(owner_), FromEngine(dialog.title),
                                       FromPath(dialog.initialPath), QtFilterText(dialog))) {
        paths.push_back(ToPath(path));
    }
    return paths;
}

// Uses a dialog object because Qt's one-call save function has no way to set a default suffix.
std::optional<std::string> DesktopHost::SaveFileDialog(const FileDialogSpec& dialog) {
    QFileDialog chooser(Owner(owner_), FromEngine(dialog.title), FromPath(dialog.initialPath),
                        QtFilterText(dialog));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // The engine's save dialogs mostly name files to read or to write later (a source image,
    // the destinations of a conversion, an element's file), where an existing file is the
    // usual answer; only replacing another project at once would lose work.
    if (!AsksBeforeReplacing(dialog)) {
        chooser.setOption(QFileDialog::DontConfirmOverwrite);
    }
    // Qt adds the suffix to a name typed without one: with "kpj", "plan" comes back as "plan.kpj".
    if (!dialog.defaultExtension.empty()) {
        chooser.setDefaultSuffix(FromEngine(dialog.defaultExtension));
    }
    // The list is tested before first() is called, which needs at least one element.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return Chosen(chooser.selectedFiles().first());
}

// Goes by the file's MIME type rather than its extension alone. inherits also matches types that
// the MIME database derives from a listed one, so a parent type covers its descendants. To refuse
// another kind of file, add its type to the list.
bool SafeToOpen(const QString& path) {
    static const char* const kRunnable[] = {
        "application/x-desktop",     "application/x-executable",  "application/x-pie-executable",
        "application/x-sharedlib",   "application/x-shellscript", "application/x-ms-dos-executable",
        "application/x-msdownload",  "application/vnd.appimage",  "application/x-java-archive",
        "application/x-ms-shortcut",
    };
    QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const char* runnable : kRunnable) {
        if (type.inherits(runnable)) {
            return false;
        }
    }
    return true;
}

bool DesktopHost::OpenDocument(const std::string& path) {
    // The path is made absolute first, because a file URL needs a full path to mean the same file
    // to another program.
    QString file = QFileInfo(FromPath(path)).absoluteFilePath();
    if (!SafeToOpen(file)) {
        return false;
    }
    // Without a desktop launcher (a bare X server, a build machine) the program shows the file
    // itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) || ShowDocumentWindow(file);
}

bool DesktopHost::MoveToTrash(const std::string& path) {
    return MoveToTrashOrAsk(path, [&path](const std::filesystem::path& trash) {
        // Qt's move also knows the trash folders of other disks, but where it looks for the
        // home trash in another folder than this one (a relative XDG_DATA_HOME), it would make
        // one wherever that leads, even inside the project: the engine's move is used then.
        std::filesystem::path qtHomeTrash =
            std::filesystem::path(
                ToPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))) /
            "Trash";
        // With the error code, a folder that does not exist makes equivalent return false instead
        // of throwing, and the engine's move is taken. The test compares the folders themselves,
        // so two spellings of one folder count as equal.
        std::error_code ec;
        if (std::filesystem::equivalent(qtHomeTrash, trash, ec)) {
            return QFile::moveToTrash(FromPath(path));
        }
        return MoveToFreedesktopTrash(path, trash);
    });
}

// The arguments go to the program as a list with no shell between, so spaces in them need no
// quoting. The program runs on by itself, and true means that it was started, not that it
// succeeded.
bool DesktopHost::StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    QStringList arguments;
    for (size_t i = 1; i < argv.size(); ++i) {
        arguments << FromPath(argv[i]);
    }
    return QProcess::startDetached(FromPath(argv[0]), arguments);
}

// The sink is tested first because calling an empty std::function throws.
void DesktopHost::Notice(const std::string& text) {
    if (notice_) {
        notice_(text);
    }
}

bool DesktopHost::Progress(const std::string& what, long long done, long long total) {
    if (progress_) {
        return progress_(what, done, total);
    }
    // Without a sink, windows still get to repaint during long work. User input is held back, so
    // that a click cannot start another command in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

int32_t DesktopHost::TextWidth(const std::string& text) {
    return QFontMetrics(TextFont()).horizontalAdvance(FromEngine(text));
}

// Draws the text into a scratch image and copies its ink pixel by pixel into the surface. The
// point x, y is the top left corner of the text, relative to the surface's origin.
void DesktopHost::DrawText(const TextSurface& surface, int32_t x, int32_t y,
                           const std::string& text, uint32_t colour) {
    QFont font = TextFont();
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(FromEngine(text));
    int height = metrics.height();
    // Empty text has no width, and no painter can work on an image without pixels.
    if (width < 1 || height < 1 || !surface.pixels) {
        return;
    }
    QImage ink(width, height, QImage::Format_ARGB32);
    ink.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read below.
        QPainter painter(&ink);
        painter.setFont(font);
        // The ink colour does not matter as long as it is opaque: only the alpha is read
        // afterwards.
        painter.setPen(Qt::black);
        // Qt places text by its baseline, so the ascent is added to put the top of the font at row
        // 0.
        painter.drawText(0, metrics.ascent(), FromEngine(text));
    }
    for (int j = 0; j < height; ++j) {
        // Clipping is done after the origin is added. With originY 10 and y -12, rows 0 and 1 land
        // at -2 and -1 and are skipped, and row 2 is drawn at 0.
        int32_t ty = surface.originY + y + j;
        if (ty < 0 || ty >= surface.clipHeight) {
            continue;
        }
        uint32_t* row = surface.Row(ty);
        for (int i = 0; i < width; ++i) {
            int32_t tx = surface.originX + x + i;
            if (tx < 0 || tx >= surface.clipWidth || qAlpha(ink.pixel(i, j)) < 128) {
                continue;
            }
            // The top byte of the surface's pixel is kept and the other three are replaced:
            // 0x80102030 with colour 0x00ABCDEF gives 0x80ABCDEF.
            row[tx] = (row[tx] & 0xFF000000u) | (colour & 0x00FFFFFFu);
        }
    }
}
