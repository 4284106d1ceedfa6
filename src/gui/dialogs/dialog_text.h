// Texts between the engine and the widgets: names and messages are Windows-1252 bytes, file
// paths are the bytes the system gives.
#pragma once

#include <QString>
#include <string>

QString FromEngine(const std::string& text);
std::string ToEngine(const QString& text);
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);
