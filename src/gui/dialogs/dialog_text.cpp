/*
 * Converts text both ways between engine strings and QString: names and messages go through UTF-8
 * to and from Windows-1252, while paths use Qt's file-name encoding instead.
 */
#include "gui/dialogs/dialog_text.h"

#include <QFile>

#include "base/text_encoding.h"

QString FromEngine(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string ToEngine(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
