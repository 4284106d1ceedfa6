// The engine keeps every text as Windows-1252 bytes (scripts, templates, C files, the project
// file). These convert at the edges: the console and the desktop show UTF-8.
#pragma once

#include <string>

std::string Cp1252ToUtf8(const std::string& text);
// Characters with no Windows-1252 form become "?". Invalid UTF-8 bytes are kept as they are, so
// a text that was already Windows-1252 passes through unchanged.
std::string Utf8ToCp1252(const std::string& text);
