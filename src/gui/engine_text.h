// Texts cross between the engine (Windows-1252 bytes) and Qt (Unicode) only through these.
#pragma once

#include <QString>
#include <string>

#include "base/text_encoding.h"

inline QString FromEngine(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

inline std::string ToEngine(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// Paths are the bytes the system gives, not engine text: they pass unconverted.
inline QString FromPath(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

inline std::string ToPath(const QString& path) {
    return path.toLocal8Bit().toStdString();
}
