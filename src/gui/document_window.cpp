/*
 * Picks a viewer for a file from its MIME type and opens it as a parentless window that deletes
 * itself on close. ShowDocumentWindow refuses unreadable files, then tries HTML, image and text in
 * that order, and returns false before a window exists if none fits. Opened windows are kept as
 * weak pointers in one shared list, which OpenDocumentWindows filters down to those still alive.
 */
#include "gui/document_window.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QList>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBrowser>
#include <QUrl>

#include "gui/engine_text.h"

namespace {
// QPointer entries turn null when their window is deleted, so a closed window leaves an empty
// entry here, not a dangling pointer.
QList<QPointer<QWidget>>& Windows() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool IsHtml(const QMimeType& type) {
    return type.inherits("text/html") || type.inherits("application/xhtml+xml");
}

QWidget* HtmlWindow(const QString& path) {
    auto* browser = new QTextBrowser;
    browser->setOpenExternalLinks(false);
    browser->setOpenLinks(true);
    browser->setSource(QUrl::fromLocalFile(path));
    return browser;
}

// Element files and scripts hold Windows-1252 text, as the engine writes them.
QWidget* TextWindow(const QByteArray& bytes) {
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(FromEngine(bytes.toStdString()));
    return text;
}

QWidget* ImageWindow(const QImage& image) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(image));
    auto* scroll = new QScrollArea;
    scroll->setWidget(label);
    return scroll;
}

// A single zero byte marks the file as binary. An empty file has none and so opens as an empty
// text window.
bool LooksLikeText(const QByteArray& bytes) {
    return !bytes.contains('\0');
}
}  // namespace

bool ShowDocumentWindow(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QWidget* window = nullptr;
    // HTML goes first because it is text too and would otherwise end up as raw source in the plain
    // text window.
    if (IsHtml(type)) {
        window = HtmlWindow(path);
    } else if (type.name().startsWith("image/")) {
        QImage image = QImageReader(path).read();
        // An image type that cannot be decoded ends here; it does not fall through to the text
        // test.
        if (image.isNull()) {
            return false;
        }
        window = ImageWindow(image);
    } else if (QByteArray bytes = file.readAll(); LooksLikeText(bytes)) {
        window = TextWindow(bytes);
    } else {
        return false;
    }
    // Nothing else owns the window, so closing it must delete it; that deletion also clears its
    // entry in Windows().
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("documentWindow");
    window->setWindowTitle(QFileInfo(path).fileName());
    window->resize(720, 560);
    window->show();
    Windows().append(window);
    return true;
}

QList<QWidget*> OpenDocumentWindows() {
    QList<QWidget*> open;
    for (const QPointer<QWidget>& window : Windows()) {
        if (window) {
            open.append(window);
        }
    }
    return open;
}
